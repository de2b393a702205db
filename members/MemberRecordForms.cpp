/*
 * Makes the member record screens reachable by name, so that a caller needs the registered string
 * and not the form's header. The three lists are registered as form factories; the editors, the
 * picker and the type dialog are launchers that take their arguments by position from a
 * QVariantList.
 */
#include "MemberRecordForms.h"

#include "DockUtils.h"
#include "FrmCustomBrth.h"
#include "FrmCustomList.h"
#include "FrmCustomListEdit.h"
#include "FrmCustomType.h"
#include "FrmHeimingdan.h"
#include "FrmHeimingdanEdit.h"
#include "Launchers.h"
#include "db/DataSet.h"

void RegisterMemberRecordForms()
{
    RegisterFormClass(QStringLiteral("TFrmCustomList"), [] { return new TFrmCustomList; });
    RegisterFormClass(QStringLiteral("TFrmCustomBrth"), [] { return new TFrmCustomBrth; });
    RegisterFormClass(QStringLiteral("TFrmHeimingdan"), [] { return new TFrmHeimingdan; });
    // (CustomID, Mode, the caller's member list as the object it is)
    RegisterLauncher(QStringLiteral("EditMember"), [](const QVariantList& a) {
        // The cast gives null when the third argument is missing or is no DataSet, so EditMember
        // can be called without a list.
        EditMember(a.value(0).toInt(), a.value(1).toInt(), qobject_cast<DataSet*>(a.value(2).value<QObject*>()));
        return QVariant();
    });
    // the chosen member's code, empty when none was chosen
    RegisterLauncher(QStringLiteral("SelectMember"), [](const QVariantList&) { return QVariant(SelectMember()); });
    RegisterLauncher(QStringLiteral("ShowMemberTypes"), [](const QVariantList& a) {
        ShowMemberTypes(a.value(0).toInt());
        return QVariant();
    });
    RegisterLauncher(QStringLiteral("EditBlacklistEntry"), [](const QVariantList& a) {
        EditBlacklistEntry(a.value(0).toInt());
        return QVariant();
    });
}
