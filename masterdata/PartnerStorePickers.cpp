// SelectClient and SelectStore of MasterPickers.h.
#include "MasterPickers.h"

#include "FrmClientIDListSearch.h"
#include "FrmStoreIDListSearch.h"
#include "lists/ComboFillers.h"

#include <QComboBox>

namespace {

// The chosen row becomes the combo's selection (none when the combo lacks it), and the
// focus goes back into the combo.
void takeChoice(QComboBox* Combo, const PickResult& r, const QString& idField)
{
    if (!Combo || !r.chosen() || r.isEmpty()) return;
    Combo->setCurrentIndex(IndexOfComboObject(Combo, r.id(idField)));
    if (Combo->isEnabled()) Combo->setFocus();
}

} // namespace

void SelectClient(QComboBox* Combo, int Kind, const QString& ExtraCondition)
{
    const PickResult r = TPickerBase::pick(new TFrmClientIDListSearch(Kind, ExtraCondition), Combo ? Combo->window() : nullptr);
    takeChoice(Combo, r, QStringLiteral("ClientID"));
}

void SelectStore(QComboBox* Combo, const QString& ExtraCondition)
{
    const PickResult r = TPickerBase::pick(new TFrmStoreIDListSearch(ExtraCondition), Combo ? Combo->window() : nullptr);
    takeChoice(Combo, r, QStringLiteral("StoreID"));
}
