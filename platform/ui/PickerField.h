// A box with its "…" picker beside it, as the record editors place their department, staff
// and partner fields:
//
//   DepartID = kit::typedCombo("DepartID");
//   SPDepartID = kit::pickerButton("SPDepartID", "选择部门");
//   kit::addField(g, 7, 0, "部    门", kit::withPicker(DepartID, SPDepartID))->setBuddy(DepartID);
//   kit::onDoubleClick(GoodsCode, this, [this] { pickGoods(); });
#pragma once

#include <QString>
#include <functional>

class IdComboBox;
class QObject;
class QToolButton;
class QWidget;

namespace kit {

// The "…" button: its caption is the accessible name and the tool tip; it takes no focus.
QToolButton* pickerButton(const QString& name, const QString& caption);
// box and its picker in one cell (no margins, one pixel apart; the box takes the width).
QWidget* withPicker(QWidget* box, QToolButton* picker);
// An editable combo that accepts typed text without adding it as an item.
IdComboBox* typedCombo(const QString& name);
// A double click into box runs pick (and goes no further), and so does the picker key F4 in
// it; the filter belongs to owner. (F4 in any box of a form opens the picker inside the box or
// the "…" beside it: BaseForm.)
void onDoubleClick(QWidget* box, QObject* owner, std::function<void()> pick);

} // namespace kit
