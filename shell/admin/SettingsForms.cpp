/*
 * Ties names to the settings forms, so that they can be opened by a string. Two kinds of entry are
 * made: form classes, whose function creates a new form for the caller, and launchers, whose
 * function opens the dialog itself. RegisterSettingsForms has to run before any of these names is
 * looked up.
 */
#include "SettingsForms.h"

#include "DockUtils.h"
#include "Launchers.h"
#include "admin/FrmABOUT.h"
#include "admin/FrmDataBackup.h"
#include "admin/FrmFixImageInfo.h"
#include "admin/FrmNoticeSet.h"
#include "admin/FrmSysInfoSet.h"
#include "admin/FrmUserFeedback.h"
#include "admin/Frm_BJSZ.h"
#include "admin/Frm_CONSet.h"
#include "admin/Frmsys.h"

#include <QVariant>

void RegisterSettingsForms()
{
    RegisterFormClass(QStringLiteral("TFrm_CONSet"), [] { return new TFrm_CONSet; });
    RegisterFormClass(QStringLiteral("TFrm_BJSZ"), [] { return new TFrm_BJSZ; });
    RegisterLauncher(QStringLiteral("ShowSystemSettings"), [](const QVariantList&) {
        ShowSystemSettings();
        return QVariant(true);
    });
    // Registered as a launcher, not as a class, so that opening by name goes through
    // ShowEnterpriseInfo and its check of the right. The true returned says only that the launcher
    // ran, not that a dialog was shown.
    RegisterLauncher(QStringLiteral("TFrmsys"), [](const QVariantList&) {
        ShowEnterpriseInfo();
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowFeedback"), [](const QVariantList&) {
        ShowFeedback();
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowAbout"), [](const QVariantList&) {
        ShowAbout();
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowNoticeSettings"), [](const QVariantList&) {
        ShowNoticeSettings();
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowDataBackup"), [](const QVariantList&) {
        ShowDataBackup();
        return QVariant(true);
    });
    // (RecordID, DocCode, Flag, ReadOnly)
    RegisterLauncher(QStringLiteral("ShowPictures"), [](const QVariantList& a) {
        // value() gives an empty QVariant for a missing argument, so a short list works: (12,
        // "A1") calls ShowPictures(12, "A1", 0, 0).
        ShowPictures(a.value(0).toInt(), a.value(1).toString(), a.value(2).toInt(), a.value(3).toInt());
        return QVariant(true);
    });
}
