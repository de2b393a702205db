/*
 * Fills combo boxes from database queries and keeps staff boxes in step with the codes stored in
 * records. The fillers query first and only then rebuild the list through Refill, which silences
 * the combo's signals and leaves nothing selected, so a caller selects its value after filling.
 * Some fillers log a DbError and leave the combo empty; FillComboByKind and FillStaffCombo let it
 * through to the caller. For staff boxes, ShowStoredStaff displays the stored code, and
 * CheckStaffCombo later checks what was typed, either called directly or when the focus leaves a
 * box given InstallStaffComboCheck.
 */
#include "ComboFillers.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

// Fills the combo without announcing each change; nothing stays selected, as after the
// items were replaced.
class Refill {
public:
    // The blocker is initialised before the body runs, so the clearing is already silent.
    explicit Refill(QComboBox* c) : combo_(c), block_(c) { combo_->clear(); }
    // Needed because Qt may select the first item added to an empty combo. Members are destroyed
    // after this body, so the reset is silent as well; code listening for index changes hears
    // nothing of a refill.
    ~Refill() { combo_->setCurrentIndex(-1); }

private:
    QComboBox* combo_;
    QSignalBlocker block_;
};

void addItems(QComboBox* combo, const QVector<ComboItem>& items)
{
    for (const ComboItem& i : items) {
        // The exact type of the data decides how a line is stored: an Int as an id, a QString as a
        // code. Anything else, even a wider integer, leaves only the text.
        if (i.data.typeId() == QMetaType::Int) idcombo::addIdItem(combo, i.text, i.data.toInt());
        else if (i.data.typeId() == QMetaType::QString) idcombo::addCodeItem(combo, i.text, i.data.toString());
        else combo->addItem(i.text);
    }
}

// The small fillers: a failure is logged and leaves the combo empty.
void fillQuietly(QComboBox* combo, QVector<ComboItem> (*query)(), const char* routine)
{
    if (!combo) return;
    QVector<ComboItem> items;
    try {
        // Only DbError is caught here; any other exception reaches the caller with the combo still
        // unchanged.
        items = query();
    } catch (const DbError& e) {
        Refill r(combo);
        WriteErrorLog(e, QStringLiteral("uShare"), QString::fromLatin1(routine), QString());
        return;
    }
    Refill r(combo);
    addItems(combo, items);
}

} // namespace

void FillComboByKind(QComboBox* combo, ComboKind kind, const QString& extraCondition, const QString& leadingItem,
                     const SqlParams& params)
{
    if (!combo) return;
    // Runs before Refill exists, so an exception leaves the former items in place.
    const QVector<ComboItem> items = ComboItemsByKind(Workstation::program(), kind, extraCondition, params);
    Refill r(combo);
    if (!leadingItem.isEmpty()) combo->addItem(leadingItem);
    addItems(combo, items);
}

void FillStaffCombo(QComboBox* combo, StaffRole role, bool includeStopped, bool blankFirst, const QString& extraCondition,
                    const SqlParams& params)
{
    if (!combo) return;
    const QVector<ComboItem> items = StaffComboItems(Workstation::program(), role, includeStopped, extraCondition, params);
    Refill r(combo);
    // The blank line lets the operator choose nobody; it is offered, not selected.
    if (blankFirst) combo->addItem(QString());
    addItems(combo, items);
}

// Fills from one dictionary entry. For two items and an empty leadingItem, Values gives two lines
// and the other mode three; with no items at all they give none and one. After a DbError the combo
// is empty in both modes, without a leading line.
void FillComboFromDictionary(QComboBox* combo, int itemId, DictionaryMode mode, const QString& leadingItem)
{
    if (!combo) return;
    QVector<ComboItem> items;
    try {
        items = DictionaryItems(itemId);
    } catch (const DbError& e) {
        Refill r(combo);
        WriteErrorLog(e, QStringLiteral("uShare"), QStringLiteral("FillComboFromDictionary"),
                      QStringLiteral("ItemID=") + QString::number(itemId));
        return;
    }
    Refill r(combo);
    if (mode == DictionaryMode::Values) {
        if (!items.isEmpty() && !leadingItem.isEmpty()) combo->addItem(leadingItem);
        addItems(combo, items);
    } else {
        combo->addItem(leadingItem);   // the leading item, or an empty one
        // In this mode only the texts are added, so no id or code can be read back from the lines.
        for (const ComboItem& i : items) combo->addItem(i.text);
    }
}

void FillCarPlateCombo(QComboBox* combo) { fillQuietly(combo, CarPlateItems, "FillCarPlateCombo"); }

void FillMemberTypeCombo(QComboBox* combo) { fillQuietly(combo, MemberTypeItems, "FillMemberTypeCombo"); }

void FillGiftCombo(QComboBox* combo) { fillQuietly(combo, GiftItems, "FillGiftCombo"); }

void SelectComboByCode(QComboBox* combo, const QString& code)
{
    if (!combo) return;
    // Dropped first, or a stored person shown for an earlier record could still count as this
    // one's value.
    idcombo::forgetStored(combo);
    combo->setCurrentIndex(code.isEmpty() ? -1 : idcombo::indexOfCode(combo, code));
}

// Shows a record's staff code in one of three ways: selected when the list holds it, blank when
// the code is blank, otherwise as a stored person outside the list.
void ShowStoredStaff(QComboBox* combo, const QString& code)
{
    if (!combo) return;
    SelectComboByCode(combo, code.trimmed());
    if (code.trimmed().isEmpty() || combo->currentIndex() >= 0) {
        // Setting index -1 again changes nothing in Qt, so text typed earlier would remain in an
        // editable box.
        if (combo->currentIndex() < 0 && combo->isEditable()) combo->setEditText(QString());
        return;
    }
    // a person the list does not hold (stopped, of another department, or an operator without
    // a staff row): shown by name, and kept by a save that leaves the box as it is
    QString name;
    guarded(QStringLiteral("uShare"), QStringLiteral("ShowStoredStaff"), code.trimmed(), [&] { name = GetOperatorName(code.trimmed()); });
    // When no name was found the code itself is shown, so the box never looks empty for a stored
    // person.
    idcombo::showStored(combo, name.trimmed().isEmpty() ? code.trimmed() : name.trimmed(), code.trimmed());
}

// Accepts a listed name, a staff code whose name is listed, a stored person or a blank text, and
// returns true. Anything else is reported, cleared and given the focus again, with false as the
// result; a null combo also gives false.
bool CheckStaffCombo(QComboBox* combo)
{
    if (!combo) return false;
    // the stored person the record was loaded with, shown by name: no typed text to check
    if (idcombo::showsStored(combo)) return true;
    const QString text = combo->currentText();
    int idx = combo->findText(text, Qt::MatchExactly);
    if (idx < 0 && !text.trimmed().isEmpty()) {
        // not a name of the list: perhaps a staff code
        QString name;
        guarded(QStringLiteral("uShare"), QStringLiteral("CheckStaffCombo"), text.trimmed(),
                [&] { name = GetOperatorName(text.trimmed()); });
        // A valid code is not enough: its name must also be in this list, so a person outside the
        // list's selection is refused.
        idx = name.isEmpty() ? -1 : combo->findText(name, Qt::MatchExactly);
        if (idx < 0) {
            ShowMessage(QStringLiteral("此人员不存在!"), QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, combo);
            combo->setCurrentIndex(-1);
            if (combo->isEditable()) combo->setEditText(QString());
            combo->setFocus();
            return false;
        }
        combo->setCurrentIndex(idx);
        // Keeps the code of the matched line along with the index, since the box itself shows just
        // a name.
        idcombo::setChosenCode(combo, idcombo::itemCode(combo, idx));
        return true;
    }
    if (idx >= 0) {
        combo->setCurrentIndex(idx);
        if (!text.trimmed().isEmpty()) idcombo::setChosenCode(combo, idcombo::itemCode(combo, idx));
    }
    return true;
}

namespace {
// Runs the check after the focus has settled elsewhere, so the message box of a refusal
// does not open inside the focus change.
class StaffComboCheck : public QObject {
public:
    // Being a child of the combo, the filter is destroyed with it.
    explicit StaffComboCheck(QComboBox* combo) : QObject(combo), combo_(combo) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            // Opening a popup or switching to another window does not mean the operator has
            // finished with the box. The pending flag merges several focus losses, as from the
            // combo and its line edit, into one check.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !pending_) {
                pending_ = true;
                QPointer<QComboBox> c(combo_);
                QTimer::singleShot(0, this, [this, c] {
                    pending_ = false;
                    // By the time the timer fires the combo may be gone or have the focus back; in
                    // both cases there is nothing to check.
                    if (c && !c->hasFocus()) CheckStaffCombo(c);
                });
            }
        }
        // The event is only observed; returning true would keep the focus change from the widget
        // itself.
        return false;
    }

private:
    QComboBox* combo_;
    bool pending_ = false;
};
} // namespace

// Call it once for a combo, after making it editable: each call adds another filter, and a line
// edit created later would not be watched.
void InstallStaffComboCheck(QComboBox* combo)
{
    if (!combo) return;
    auto* check = new StaffComboCheck(combo);
    combo->installEventFilter(check);
    if (combo->lineEdit()) combo->lineEdit()->installEventFilter(check);
}

// The three lookups below go through idcombo, as addItems does when storing ids and codes, so both
// sides agree on where they are kept.
int GetComboObjectId(const QComboBox* combo) { return idcombo::selectedId(combo); }

QString GetComboCode(const QComboBox* combo) { return idcombo::selectedCode(combo); }

int IndexOfComboObject(const QComboBox* combo, int id) { return idcombo::indexOfId(combo, id); }
