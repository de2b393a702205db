/*
 * Registers five launchers that unpack a variant list into typed arguments and call the matching
 * picker on the combo box in first place. Their result is true even when no combo was passed, so
 * it does not tell whether a picker opened.
 */
#include "MasterPickers.h"

#include "GoodsTypeFM.h"
#include "Launchers.h"
#include "lists/DocumentFilterPanel.h"

#include <QComboBox>

namespace {

// A missing argument, or an object that is not a QComboBox, gives null, and the launchers then
// skip the picker.
QComboBox* comboOf(const QVariantList& a) { return qobject_cast<QComboBox*>(a.value(0).value<QObject*>()); }

} // namespace

void RegisterMasterPickers()
{
    RegisterLauncher(masterpick::StoreLauncher, [](const QVariantList& a) {
        if (QComboBox* c = comboOf(a)) SelectStore(c, a.value(1).toString());
        return QVariant(true);
    });
    RegisterLauncher(masterpick::ClientLauncher, [](const QVariantList& a) {
        if (QComboBox* c = comboOf(a)) SelectClient(c, a.value(1).toInt(), a.value(2).toString());
        return QVariant(true);
    });
    RegisterLauncher(masterpick::DepartmentLauncher, [](const QVariantList& a) {
        if (QComboBox* c = comboOf(a)) SelectDepartment(c, a.value(1).toString());
        return QVariant(true);
    });
    RegisterLauncher(masterpick::StaffLauncher, [](const QVariantList& a) {
        // The defaults must be -1 (no restriction), because a missing role read as 0 would ask for
        // the first role.
        if (QComboBox* c = comboOf(a)) SelectStaff(c, a.value(1, -1).toInt(), a.value(2, -1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(masterpick::GoodsFolderLauncher, [](const QVariantList& a) {
        if (QComboBox* c = comboOf(a)) ShowGoodsFolderDropDown(c, a.value(1, -1).toInt());
        return QVariant(true);
    });
}
