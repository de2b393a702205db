// Combo boxes over master data: each item carries the record's integer id (department,
// warehouse, partner, lookup value) or, for persons, the staff code. Forms store the id or
// the code, never the shown name. The helpers work on any QComboBox; IdComboBox adds them
// as members.
#pragma once

#include <QComboBox>

class StepResult;

namespace idcombo {

// The data role the id or code is kept under.
constexpr int DataRole = Qt::UserRole;

void addIdItem(QComboBox* combo, const QString& text, int id);
void addCodeItem(QComboBox* combo, const QString& text, const QString& code);
// The id of an item; 0 for an item that carries none (a leading "all" item), -1 for no item.
int itemId(const QComboBox* combo, int index);
// The staff code of an item; empty when it carries none.
QString itemCode(const QComboBox* combo, int index);
// The first item whose id equals id (an item without id counts as 0); -1 when none.
int indexOfId(const QComboBox* combo, int id);
// The first item whose code equals code exactly; -1 when none.
int indexOfCode(const QComboBox* combo, const QString& code);
// The item an editable box's text names: the selected item while its text stands, else the
// first item whose text is the typed text (trimmed), else the person whose staff code it is
// (letter case aside: a code typed for the name the list shows); -1 when the text is blank or
// names none. A box that is not editable: its selected item.
int namedIndex(const QComboBox* combo);
// The id of the item the box names (namedIndex); -1 when it names none (nothing selected,
// blank text, or typed text that is no item's).
int selectedId(const QComboBox* combo);
// The staff code of the item the box names; empty when it names none or the item has none.
QString selectedCode(const QComboBox* combo);
// Whether the box is a picker (its items carry ids or codes) holding typed text that names
// none of them: "二店X" in a department box. Such a box is neither a department nor "every
// department", which only an empty box means; a step it narrows refuses it
// (CheckTypedPicks). A box that shows the stored value it was loaded with (showStored) or
// keeps its text as typed (takesText) names what it shows.
bool namesNothing(const QComboBox* combo);
// A value the record holds that none of the box's items carries — a person no longer on the
// staff list, shown by name; a lookup text since renamed — shown as the box's text. While that
// text stands the box names it: selectedId and selectedCode give the stored value back, and a
// save takes it unchanged. Choosing an item or typing over the text ends it.
void showStored(QComboBox* combo, const QString& text, const QVariant& value);
// Whether the box shows the stored value showStored gave it, its text unchanged.
bool showsStored(const QComboBox* combo);
// The box shows no stored value any more (another record is shown).
void forgetStored(QComboBox* combo);
// A box whose column keeps its text as typed (its items are suggestions): any text names
// what it says. The field binder marks the combos it binds by their text.
void setTakesText(QComboBox* combo, bool on = true);
bool takesText(const QComboBox* combo);
// The sentence a form refuses the box's typed text that names nothing with, where its own
// words say it ("你输入的经办人不存在，请重新选择!"); empty: CheckTypedPicks's own sentence.
void setNamesNothingText(QComboBox* combo, const QString& sentence);
QString namesNothingText(const QComboBox* combo);
// The staff code the last leave check of a staff combo settled on.
QString chosenCode(const QComboBox* combo);
void setChosenCode(QComboBox* combo, const QString& code);

} // namespace idcombo

// The first picker under root, in the order Tab walks them, that the operator can type into
// (enabled) and whose text names none of its items (idcombo::namesNothing); its refusal names
// it by its caption and the text ("部门“二店X”不存在！"), or in the form's own words where it
// gave the box some (idcombo::setNamesNothingText), and carries its object name. Done
// when every picker names an item or is empty. A step that an empty picker widens to every
// row (a clearing, a list's or a report's query, a batch) asks it first:
// BaseForm::picksTaken() shows it.
StepResult CheckTypedPicks(const QWidget* root, QComboBox** box = nullptr);

class IdComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit IdComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}

    void addIdItem(const QString& text, int id) { idcombo::addIdItem(this, text, id); }
    void addCodeItem(const QString& text, const QString& code) { idcombo::addCodeItem(this, text, code); }
    int itemId(int index) const { return idcombo::itemId(this, index); }
    QString itemCode(int index) const { return idcombo::itemCode(this, index); }
    int indexOfId(int id) const { return idcombo::indexOfId(this, id); }
    int currentId() const { return idcombo::selectedId(this); }
    QString currentCode() const { return idcombo::itemCode(this, currentIndex()); }
    // Selects the item with that id (none when there is no such item).
    void selectId(int id) { setCurrentIndex(indexOfId(id)); }
};
