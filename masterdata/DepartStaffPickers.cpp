// The department and staff pickers beside the combo boxes of nearly every form.
#include "MasterPickers.h"

#include "FrmDepartIDListSearch.h"
#include "FrmPensonListSearch.h"
#include "lists/ComboFillers.h"
#include "ui/IdComboBox.h"

#include <QComboBox>

void SelectDepartment(QComboBox* Combo, const QString& ExtraCondition)
{
    if (!Combo) return;
    auto* f = new TFrmDepartIDListSearch;
    f->setExtraCondition(ExtraCondition);
    const PickResult r = TPickerBase::pick(f, Combo->window());
    if (!r.count()) return;
    // a department the combo does not hold leaves it without a selection
    Combo->setCurrentIndex(IndexOfComboObject(Combo, r.id(QStringLiteral("DepartID"))));
    if (Combo->isEnabled()) Combo->setFocus();
}

void SelectStaff(QComboBox* Combo, int RoleKind, int DepartID, const QString& ExtraCondition)
{
    if (!Combo) return;
    auto* f = new TFrmPensonListSearch;
    f->setCaller(RoleKind, DepartID, ExtraCondition);
    const PickResult r = TPickerBase::pick(f, Combo->window());
    if (!r.count()) return;
    const QString code = r.text(QStringLiteral("C_code"));
    SelectComboByCode(Combo, code);
    if (Combo->currentIndex() >= 0) idcombo::setChosenCode(Combo, code);
    if (Combo->isEnabled()) Combo->setFocus();
}
