/*
 * Lets combo boxes carry ids or codes behind their shown texts, and settles what the text of an
 * editable box stands for. The type of an item's data tells the kinds apart: an int is an id, a
 * string is a code. namedIndex resolves the text to an item; selectedId, selectedCode and
 * namesNothing build on it and consult the stored value that showStored left. State per box lives
 * in dynamic properties, so a plain QComboBox works too. CheckTypedPicks walks a form's boxes and
 * refuses the first enabled one that names nothing.
 */
#include "IdComboBox.h"

#include "FormKit.h"
#include "core/Step.h"

#include <QSet>

namespace idcombo {

namespace {
const char* const ChosenCodeProperty = "chosenCode";
const char* const StoredTextProperty = "storedText";
const char* const StoredValueProperty = "storedValue";
const char* const TakesTextProperty = "takesText";
const char* const NamesNothingTextProperty = "namesNothingText";
} // namespace

// The QVariant holds an int, the type that itemId tests for.
void addIdItem(QComboBox* combo, const QString& text, int id) { combo->addItem(text, QVariant(id)); }

void addCodeItem(QComboBox* combo, const QString& text, const QString& code) { combo->addItem(text, QVariant(code)); }

int itemId(const QComboBox* combo, int index)
{
    if (!combo || index < 0 || index >= combo->count()) return -1;
    const QVariant v = combo->itemData(index, DataRole);
    // The type must match exactly: a code such as "12" is not read as the number 12 but gives 0.
    return v.typeId() == QMetaType::Int ? v.toInt() : 0;
}

QString itemCode(const QComboBox* combo, int index)
{
    if (!combo || index < 0 || index >= combo->count()) return QString();
    const QVariant v = combo->itemData(index, DataRole);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// Looking for 0 finds the first item without an id, which may be one that carries a code. A null
// combo ends the loop at once.
int indexOfId(const QComboBox* combo, int id)
{
    for (int i = 0; combo && i < combo->count(); ++i)
        if (itemId(combo, i) == id) return i;
    return -1;
}

int indexOfCode(const QComboBox* combo, const QString& code)
{
    for (int i = 0; combo && i < combo->count(); ++i) {
        const QVariant v = combo->itemData(i, DataRole);
        // An empty code matches an item whose data is an empty string, not one without data.
        // Letter case counts here, unlike in namedIndex.
        if (v.typeId() == QMetaType::QString && v.toString() == code) return i;
    }
    return -1;
}

int namedIndex(const QComboBox* combo)
{
    if (!combo) return -1;
    const QString text = combo->currentText();
    if (text.trimmed().isEmpty()) return -1;
    const int i = combo->currentIndex();
    // The current index can outlast typing, so the text is compared as well. While it matches, the
    // selected item wins over an earlier one of the same name: of two equal names with the second
    // selected, the answer is 1 and not 0.
    if (!combo->isEditable() || (i >= 0 && text == combo->itemText(i))) return i;
    // typed over: the item that bears the typed name, if one does
    for (const QString& t : {text, text.trimmed()}) {
        // The text as typed goes first, so an item whose own text has outer spaces can still be
        // found.
        const int at = combo->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at >= 0) return at;
    }
    // else the person whose staff code was typed (codes are unique whatever their case)
    for (int at = 0; at < combo->count(); ++at) {
        const QVariant v = combo->itemData(at, DataRole);
        // Tried last, so a name that equals someone's code wins. Integer ids are not compared:
        // typing 12 does not pick the item with id 12.
        if (v.typeId() == QMetaType::QString && !v.toString().isEmpty()
            && v.toString().trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return at;
    }
    return -1;
}

int selectedId(const QComboBox* combo)
{
    const int i = namedIndex(combo);
    // A stored code, being no int, gives -1 here, and selectedCode in turn gives an empty string
    // for a stored id.
    if (i < 0 && showsStored(combo)) {
        const QVariant v = combo->property(StoredValueProperty);
        return v.typeId() == QMetaType::Int ? v.toInt() : -1;
    }
    return i < 0 ? -1 : itemId(combo, i);
}

QString selectedCode(const QComboBox* combo)
{
    const int i = namedIndex(combo);
    if (i < 0 && showsStored(combo)) {
        const QVariant v = combo->property(StoredValueProperty);
        return v.typeId() == QMetaType::QString ? v.toString() : QString();
    }
    return i < 0 ? QString() : itemCode(combo, i);
}

void showStored(QComboBox* combo, const QString& text, const QVariant& value)
{
    if (!combo) return;
    // Goes first because it clears the edit text, and because showsStored requires that no item be
    // current.
    combo->setCurrentIndex(-1);
    if (combo->isEditable()) combo->setEditText(text);
    combo->setProperty(StoredTextProperty, text);
    combo->setProperty(StoredValueProperty, value);
}

bool showsStored(const QComboBox* combo)
{
    if (!combo || combo->currentIndex() >= 0) return false;
    const QVariant stored = combo->property(StoredTextProperty);
    // Nothing has to be reset when the operator chooses or types: a current item or a different
    // text makes this false. Typing the stored text back makes it true again.
    return stored.isValid() && !stored.toString().trimmed().isEmpty() && combo->currentText() == stored.toString();
}

void forgetStored(QComboBox* combo)
{
    if (!combo) return;
    // Setting an invalid QVariant removes a dynamic property. The text on display is left alone.
    combo->setProperty(StoredTextProperty, QVariant());
    combo->setProperty(StoredValueProperty, QVariant());
}

void setTakesText(QComboBox* combo, bool on)
{
    if (combo) combo->setProperty(TakesTextProperty, on);
}

bool takesText(const QComboBox* combo) { return combo && combo->property(TakesTextProperty).toBool(); }

void setNamesNothingText(QComboBox* combo, const QString& sentence)
{
    if (combo) combo->setProperty(NamesNothingTextProperty, sentence);
}

QString namesNothingText(const QComboBox* combo) { return combo ? combo->property(NamesNothingTextProperty).toString() : QString(); }

bool namesNothing(const QComboBox* combo)
{
    // A box that cannot be typed into, is blank or resolves to an item is settled here, before the
    // stored value and the items are looked at.
    if (!combo || !combo->isEditable() || combo->currentText().trimmed().isEmpty() || namedIndex(combo) >= 0) return false;
    if (showsStored(combo) || takesText(combo)) return false;
    // only a picker: a box of free text with suggestions (a title, a summary) takes any text;
    // a picker's items carry ids or codes, and a picker over master data with nothing in its
    // list yet still names none
    for (int i = 0; i < combo->count(); ++i) {
        // One item with an id or a code makes the box a picker; if items exist and none has
        // either, it is a box of suggestions.
        const int type = combo->itemData(i, DataRole).typeId();
        if (type == QMetaType::Int || type == QMetaType::QString) return true;
    }
    // With an empty list the items cannot tell, so the class decides: an IdComboBox counts as a
    // picker, a plain QComboBox does not.
    return combo->count() == 0 && qobject_cast<const IdComboBox*>(combo);
}

QString chosenCode(const QComboBox* combo) { return combo ? combo->property(ChosenCodeProperty).toString() : QString(); }

void setChosenCode(QComboBox* combo, const QString& code)
{
    if (combo) combo->setProperty(ChosenCodeProperty, code);
}

} // namespace idcombo

StepResult CheckTypedPicks(const QWidget* root, QComboBox** box)
{
    // Cleared first, so the caller gets null unless a box is refused.
    if (box) *box = nullptr;
    if (!root) return StepResult::done();
    QSet<const QComboBox*> seen;
    for (QWidget* w : kit::inTabOrder(root)) {
        // the focus chain holds the combo's own text box
        auto* combo = qobject_cast<QComboBox*>(w);
        // An editable combo's text box is its child, so the parent leads back to the combo.
        if (!combo && w->parentWidget()) combo = qobject_cast<QComboBox*>(w->parentWidget());
        if (!combo || seen.contains(combo)) continue;
        // The combo and its text box can both turn up in the chain; each combo is judged once.
        seen.insert(combo);
        // A disabled box is passed over, as the operator could not correct it.
        if (!combo->isEnabled() || !idcombo::namesNothing(combo)) continue;
        QString caption = kit::captionOf(combo);
        if (caption.isEmpty()) caption = QStringLiteral("选择框");
        // Handed out before either refusal, so the caller has the box itself as well as its name.
        if (box) *box = combo;
        if (const QString own = idcombo::namesNothingText(combo); !own.isEmpty()) return StepResult::refuse(own, combo->objectName());
        return StepResult::refuse(caption + QStringLiteral("“") + combo->currentText().trimmed() + QStringLiteral("”不存在！"),
                                  combo->objectName());
    }
    return StepResult::done();
}
