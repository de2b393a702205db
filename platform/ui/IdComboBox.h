// Combo boxes over master data: each item carries the record's integer id (department,
// warehouse, partner, lookup value) or, for persons, the staff code. Forms store the id or
// the code, never the shown name. The helpers work on any QComboBox; IdComboBox adds them
// as members.
#pragma once

#include <QComboBox>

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
// The id of the selected item; -1 when nothing is selected, when the text is blank, or when
// the typed text is not the selected item's.
int selectedId(const QComboBox* combo);
// The staff code the last leave check of a staff combo settled on.
QString chosenCode(const QComboBox* combo);
void setChosenCode(QComboBox* combo, const QString& code);

} // namespace idcombo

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
