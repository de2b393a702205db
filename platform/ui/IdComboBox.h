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
// first item whose text is the typed text (trimmed); -1 when the text is blank or names none.
// A box that is not editable: its selected item.
int namedIndex(const QComboBox* combo);
// The id of the item the box names (namedIndex); -1 when it names none (nothing selected,
// blank text, or typed text that is no item's).
int selectedId(const QComboBox* combo);
// The staff code of the item the box names; empty when it names none or the item has none.
QString selectedCode(const QComboBox* combo);
// Whether the box is a picker (its items carry ids or codes) holding typed text that names
// none of them: "二店X" in a department box. Such a box is neither a department nor "every
// department", which only an empty box means; a step it narrows refuses it
// (CheckTypedPicks).
bool namesNothing(const QComboBox* combo);
// The staff code the last leave check of a staff combo settled on.
QString chosenCode(const QComboBox* combo);
void setChosenCode(QComboBox* combo, const QString& code);

} // namespace idcombo

// The first picker under root, in the order Tab walks them, that the operator can type into
// (enabled) and whose text names none of its items (idcombo::namesNothing); its refusal names
// it by its caption and the text ("部门“二店X”不存在！") and carries its object name. Done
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
