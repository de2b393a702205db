/*
 * Fills the two registries through which the rest of the program reaches the service forms by
 * name. Forms are registered as factories, so none is built until its name is asked for; launchers
 * unpack a QVariantList by position into the typed arguments of a function and return an empty
 * QVariant. The names and the argument positions are a contract with the callers that the compiler
 * cannot check.
 */
#include "ServiceForms.h"

#include "DockUtils.h"
#include "DuanXinEdit.h"
#include "Duanxin.h"
#include "FrmFixComeTelCx.h"
#include "FrmFixComeTelSum.h"
#include "FrmHuifangEdit.h"
#include "FrmHuifangList.h"
#include "FrmKefuToushu.h"
#include "FrmKefuToushuEdit.h"
#include "FrmMsgChuxiao.h"
#include "FrmMsgSet.h"
#include "FrmMsginfoSum.h"
#include "FrmPlmsg.h"
#include "FrmRecordFileList.h"
#include "Launchers.h"
#include "db/DataSet.h"

void RegisterServiceForms()
{
    // Each lambda makes a new form without a parent on every call.
    RegisterFormClass(QStringLiteral("TFrmFixComeTelCx"), [] { return new TFrmFixComeTelCx; });
    RegisterFormClass(QStringLiteral("TFrmFixComeTelSum"), [] { return new TFrmFixComeTelSum; });
    RegisterFormClass(QStringLiteral("TFrmRecordFileList"), [] { return new TFrmRecordFileList; });
    RegisterFormClass(QStringLiteral("TFrmHuifangList"), [] { return new TFrmHuifangList; });
    RegisterFormClass(QStringLiteral("TFrmKefuToushu"), [] { return new TFrmKefuToushu; });
    RegisterFormClass(QStringLiteral("TDuanxin"), [] { return new TDuanxin; });
    RegisterFormClass(QStringLiteral("TFrmMsginfoSum"), [] { return new TFrmMsginfoSum; });
    // (Key: InOutRecnum in mode 0, else CustomID; Mode; the caller's list as the object it is)
    RegisterLauncher(QStringLiteral("ShowFollowUpVisit"), [](const QVariantList& a) {
        // An argument left out reads as 0 here, and a missing object, or one that is not a
        // DataSet, becomes a null pointer through qobject_cast.
        ShowFollowUpVisit(a.value(0).toInt(), a.value(1).toInt(), qobject_cast<DataSet*>(a.value(2).value<QObject*>()));
        return QVariant();
    });
    // (the caller's list, Kind, DocCode)
    RegisterLauncher(QStringLiteral("ShowSmsSend"), [](const QVariantList& a) {
        // The caller's list comes first here, not last as in ShowFollowUpVisit.
        ShowSmsSend(qobject_cast<DataSet*>(a.value(0).value<QObject*>()), a.value(1).toInt(), a.value(2).toString());
        return QVariant();
    });
    RegisterLauncher(QStringLiteral("ShowSmsSettings"), [](const QVariantList&) {
        ShowSmsSettings();
        return QVariant();
    });
    RegisterLauncher(QStringLiteral("ShowSmsPromotion"), [](const QVariantList&) {
        ShowSmsPromotion();
        return QVariant();
    });
    // (Key: TsRecnum or 0, Mode 0 modify, 1 handle)
    RegisterLauncher(QStringLiteral("EditComplaint"), [](const QVariantList& a) {
        EditComplaint(a.value(0).toInt(), a.value(1).toInt());
        return QVariant();
    });
    // (Mode 0 add, 1 modify; bh)
    RegisterLauncher(QStringLiteral("EditSmsRecord"), [](const QVariantList& a) {
        // The mode precedes the key, the reverse of EditComplaint.
        EditSmsRecord(a.value(0).toInt(), a.value(1).toInt());
        return QVariant();
    });
}
