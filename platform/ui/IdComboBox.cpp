#include "IdComboBox.h"

namespace idcombo {

namespace {
const char* const ChosenCodeProperty = "chosenCode";
}

void addIdItem(QComboBox* combo, const QString& text, int id) { combo->addItem(text, QVariant(id)); }

void addCodeItem(QComboBox* combo, const QString& text, const QString& code) { combo->addItem(text, QVariant(code)); }

int itemId(const QComboBox* combo, int index)
{
    if (!combo || index < 0 || index >= combo->count()) return -1;
    const QVariant v = combo->itemData(index, DataRole);
    return v.typeId() == QMetaType::Int ? v.toInt() : 0;
}

QString itemCode(const QComboBox* combo, int index)
{
    if (!combo || index < 0 || index >= combo->count()) return QString();
    const QVariant v = combo->itemData(index, DataRole);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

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
        if (v.typeId() == QMetaType::QString && v.toString() == code) return i;
    }
    return -1;
}

int selectedId(const QComboBox* combo)
{
    if (!combo) return -1;
    const int i = combo->currentIndex();
    if (i < 0 || combo->currentText().trimmed().isEmpty()) return -1;
    if (combo->isEditable() && combo->currentText() != combo->itemText(i)) return -1;
    return itemId(combo, i);
}

QString chosenCode(const QComboBox* combo) { return combo ? combo->property(ChosenCodeProperty).toString() : QString(); }

void setChosenCode(QComboBox* combo, const QString& code)
{
    if (combo) combo->setProperty(ChosenCodeProperty, code);
}

} // namespace idcombo
