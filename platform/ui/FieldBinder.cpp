/*
 * Moves values between form widgets and the DataSet's current row through a list of bindings.
 * value() reads a widget for its column and show() does the reverse, both choosing by the
 * binding's kind and the column's type. Each binding keeps as clean what its widget gave after the
 * last load(), clear() or markClean(), and isModified(), store() and codesWritten() compare the
 * present value with it. Text that is no number reads as NULL in value(), so check() has to pass
 * before store() runs.
 */
#include "FieldBinder.h"

#include "TextBound.h"

#include "CodeLookupEdit.h"
#include "DateEdit.h"
#include "FormKit.h"
#include "IdComboBox.h"
#include "MemoEdit.h"
#include "MoneyEdit.h"
#include "db/DataSet.h"

#include <climits>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace {

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Two NULLs are the same and a NULL differs from a value, so emptying a filled box counts as a
// change.
bool same(const QVariant& a, const QVariant& b)
{
    if (isNull(a) || isNull(b)) return isNull(a) == isNull(b);
    // One Currency side is enough to compare both as Currency, whatever type the other side holds.
    if (a.typeId() == qMetaTypeId<Currency>() || b.typeId() == qMetaTypeId<Currency>())
        return Currency::fromVariant(a) == Currency::fromVariant(b);
    return a == b;
}

bool numberColumn(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::LargeInt || type == FieldType::Float || type == FieldType::Money;
}

// A number typed into a plain box, for a column of that type, read by the one strict reader
// of typed amounts (a whole-number column takes no point); the refusal names the box.
Result<QVariant> readNumber(const QString& text, FieldType type, const QWidget* box)
{
    const QString t = MoneyEdit::halfWidth(text.trimmed());
    // An empty box is NULL and no error; whether a field may stay empty is not decided here.
    if (t.isEmpty()) return QVariant();
    const auto refuse = [&] {
        return Result<QVariant>::refuse(kit::captionOf(box) + QStringLiteral("输入错误！") + Currency::separatorFault(t),
                                        box->objectName());
    };
    if (type == FieldType::Integer || type == FieldType::LargeInt) {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        // The range test keeps int(v) below from wrapping: 3000000000 fits a qint64, so a LargeInt
        // column takes it, while an Integer column refuses it.
        if (!ok || t.contains(QLatin1Char(' ')) || (type == FieldType::Integer && (v > INT_MAX || v < INT_MIN))) return refuse();
        return type == FieldType::Integer ? QVariant(int(v)) : QVariant(v);
    }
    // Empty text has already returned, and the two dereferences below count on that: a successful
    // read must hold an amount here.
    const Result<std::optional<Currency>> v = ReadTypedAmount(t, kit::captionOf(box), box->objectName(), AmountSign::AnySign);
    if (!v) return Result<QVariant>(v.refusal());
    if (type == FieldType::Float) return QVariant((*v)->toDouble());
    return (*v)->toVariant();
}

// A number typed into a plain box, for a column of that type; NULL when it is none (check()
// has refused it before a form stores it).
QVariant numberFor(const QString& t, FieldType type, const QWidget* box)
{
    const Result<QVariant> v = readNumber(t, type, box);
    return v ? *v : QVariant();
}

// A box whose text a binding reads as a number of its column, not a MoneyEdit or a date.
bool plainNumberBox(const QWidget* w) { return !qobject_cast<const MoneyEdit*>(w) && !qobject_cast<const DateEdit*>(w) && !qobject_cast<const DateTimeEdit*>(w); }

QString textOf(const QVariant& v, FieldType type)
{
    if (isNull(v)) return QString();
    switch (type) {
    case FieldType::Money: return MoneyEdit::format(Currency::fromVariant(v), MoneyEdit::Quantity);
    // Fifteen significant digits drop the binary tail of a double: 0.30000000000000004 shows as
    // 0.3.
    case FieldType::Float: return QString::number(v.toDouble(), 'g', 15);
    case FieldType::Date: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::DateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    default: return v.toString().trimmed();
    }
}

} // namespace

FieldBinder::FieldBinder(QObject* parent) : QObject(parent) {}

FieldBinder::~FieldBinder() = default;

void FieldBinder::setDataSet(DataSet* ds) { ds_ = ds; }

void FieldBinder::label(QGridLayout* grid, int row, int col, const QString& caption, QWidget* w, int span)
{
    kit::addField(grid, row, col, caption, w, span);
}

void FieldBinder::label(QFormLayout* form, const QString& caption, QWidget* w) { kit::addField(form, caption, w); }

void FieldBinder::bind(QWidget* w, const QString& field)
{
    // Combos leave early because they need a ComboValue as well as a kind: an IdComboBox gets Id,
    // another combo Text. A widget of a type not named below, or one with an empty field, goes to
    // lockAlso() and so takes no part in load(), store() or check().
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        bindCombo(combo, field, qobject_cast<IdComboBox*>(combo) ? ComboValue::Id : ComboValue::Text);
        return;
    }
    Binding b;
    b.widget = w;
    b.field = field;
    if (qobject_cast<QLineEdit*>(w)) b.kind = Kind::Line;
    else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) b.kind = Kind::Memo;
    else if (qobject_cast<QCheckBox*>(w)) b.kind = Kind::Check;
    else if (qobject_cast<QSpinBox*>(w)) b.kind = Kind::Spin;
    else {
        lockAlso(w);
        return;
    }
    if (field.isEmpty()) {
        lockAlso(w);
        return;
    }
    bindings_.push_back(b);
    // Applied at once, so a widget bound after setReadOnly(true) is locked like the ones before
    // it.
    applyReadOnly(w);
}

void FieldBinder::bindCombo(QComboBox* combo, const QString& field, ComboValue how)
{
    // a column that keeps the text: its items are suggestions, and any text typed is a value
    if (how == ComboValue::Text) idcombo::setTakesText(combo);
    if (field.isEmpty()) {
        lockAlso(combo);
        return;
    }
    Binding b;
    b.widget = combo;
    b.field = field;
    b.kind = Kind::Combo;
    b.how = how;
    bindings_.push_back(b);
    applyReadOnly(combo);
}

QCheckBox* FieldBinder::bindBit(QCheckBox* check, const QString& field, int bit)
{
    // Several check boxes may share one column, each with its own binding and bit; store() merges
    // them into the one integer.
    Binding b;
    b.widget = check;
    b.field = field;
    b.kind = Kind::Bit;
    b.bit = bit;
    bindings_.push_back(b);
    applyReadOnly(check);
    return check;
}

void FieldBinder::lockAlso(QWidget* w)
{
    locked_.push_back(w);
    applyReadOnly(w);
}

QWidget* FieldBinder::widgetOf(const QString& field) const
{
    // The first binding of the column wins, so for a column split into bits this gives the check
    // box bound first.
    for (const Binding& b : bindings_)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0) return b.widget;
    return nullptr;
}

QString FieldBinder::fieldOf(const QWidget* w) const
{
    for (const Binding& b : bindings_)
        if (b.widget == w) return b.field;
    return QString();
}

QVariant FieldBinder::valueOf(const QWidget* w) const
{
    for (const Binding& b : bindings_)
        if (b.widget == w) return value(b);
    return {};
}

QVariant FieldBinder::value(const Binding& b) const
{
    QWidget* w = b.widget;
    // The QPointer turns null when the widget is destroyed; its binding stays in the list and
    // gives no value.
    if (!w) return {};
    const int col = ds_ ? ds_->fieldIndex(b.field) : -1;
    // Without a DataSet, or with a column it does not have, the type falls back to String, so a
    // plain box gives its trimmed text.
    const FieldType type = col >= 0 ? ds_->field(col).type : FieldType::String;
    switch (b.kind) {
    case Kind::Line: {
        if (auto* d = qobject_cast<DateEdit*>(w)) {
            const QVariant v = d->value();
            // A date box on a DateTime column gives midnight of its day, so that the value has the
            // column's type.
            return !isNull(v) && type == FieldType::DateTime ? QVariant(QDateTime(v.toDate(), QTime(0, 0))) : v;
        }
        if (auto* d = qobject_cast<DateTimeEdit*>(w)) return d->value();
        if (auto* m = qobject_cast<MoneyEdit*>(w)) {
            const QVariant v = m->variant();
            // A Float column takes a double, so the exact amount is converted here and not in
            // store().
            return !isNull(v) && type == FieldType::Float ? QVariant(Currency::fromVariant(v).toDouble()) : v;
        }
        const QString t = static_cast<QLineEdit*>(w)->text().trimmed();
        if (type == FieldType::String || type == FieldType::Unknown) return t.isEmpty() ? QVariant() : QVariant(t);
        if (type == FieldType::Date || type == FieldType::DateTime) {
            // Only the first ten characters are read, so the hour and minute that textOf() shows
            // do not come back. The clean value passes through the same reading, so they mark no
            // change by themselves.
            const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
            return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
        }
        return numberFor(t, type, w);
    }
    case Kind::Memo: {
        const QString t = qobject_cast<QPlainTextEdit*>(w) ? static_cast<QPlainTextEdit*>(w)->toPlainText()
                                                           : static_cast<QTextEdit*>(w)->toPlainText();
        return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed());
    }
    case Kind::Check: return static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0;
    // A bool, not the column's integer: store() works the bit into the integer, and load() hands
    // show() the whole integer.
    case Kind::Bit: return static_cast<QCheckBox*>(w)->isChecked();
    case Kind::Spin: return static_cast<QSpinBox*>(w)->value();
    case Kind::Combo: {
        auto* c = static_cast<QComboBox*>(w);
        switch (b.how) {
        case ComboValue::Id: {
            const int id = idcombo::selectedId(c);
            // A negative id stands for no selection and becomes NULL here, while IdOrMinusOne
            // passes it on as it is.
            return id < 0 ? QVariant() : QVariant(id);
        }
        case ComboValue::IdOrMinusOne: return idcombo::selectedId(c);
        case ComboValue::Index: return c->currentIndex() < 0 ? QVariant() : QVariant(c->currentIndex());
        case ComboValue::Text: {
            const QString t = c->currentText().trimmed();
            return t.isEmpty() ? QVariant() : QVariant(t);
        }
        case ComboValue::Code: {
            // the person the text names: a typed name of the list, the chosen item, or the
            // stored person shown by name
            const QString code = idcombo::selectedCode(c);
            return code.isEmpty() ? QVariant() : QVariant(code);
        }
        }
        return {};
    }
    }
    return {};
}

void FieldBinder::show(const Binding& b, const QVariant& v)
{
    QWidget* w = b.widget;
    if (!w) return;
    const int col = ds_ ? ds_->fieldIndex(b.field) : -1;
    const FieldType type = col >= 0 ? ds_->field(col).type : FieldType::String;
    switch (b.kind) {
    case Kind::Line:
        if (auto* d = qobject_cast<DateEdit*>(w)) d->setValue(v);
        else if (auto* d = qobject_cast<DateTimeEdit*>(w)) d->setValue(v);
        else if (auto* m = qobject_cast<MoneyEdit*>(w)) m->setVariant(v);
        else static_cast<QLineEdit*>(w)->setText(textOf(v, type));
        break;
    case Kind::Memo:
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(isNull(v) ? QString() : v.toString());
        else static_cast<QTextEdit*>(w)->setPlainText(isNull(v) ? QString() : v.toString());
        break;
    case Kind::Check: static_cast<QCheckBox*>(w)->setChecked(!isNull(v) && v.toInt() != 0); break;
    // Each bit of the mask must be set: with a mask of 6, a stored 2 gives 2 & 6 = 2 and the box
    // stays clear.
    case Kind::Bit: static_cast<QCheckBox*>(w)->setChecked(!isNull(v) && (v.toInt() & b.bit) == b.bit); break;
    // A spin box cannot show NULL. In an edited row an untouched box still leaves the NULL alone,
    // because its clean value is read after this; in a new row store() writes the number shown.
    case Kind::Spin: static_cast<QSpinBox*>(w)->setValue(isNull(v) ? 0 : v.toInt()); break;
    case Kind::Combo: {
        auto* c = static_cast<QComboBox*>(w);
        int index = -1;
        if (!isNull(v)) {
            switch (b.how) {
            case ComboValue::Id:
            case ComboValue::IdOrMinusOne: index = idcombo::indexOfId(c, v.toInt()); break;
            // A position past the end selects nothing: 5 in a list of three items gives -1.
            case ComboValue::Index: index = v.toInt() < c->count() ? v.toInt() : -1; break;
            case ComboValue::Text: index = c->findText(v.toString().trimmed()); break;
            case ComboValue::Code: index = idcombo::indexOfCode(c, v.toString().trimmed()); break;
            }
        }
        c->setCurrentIndex(index);
        // A stored text outside the list is still a value of a Text combo, so it goes into the
        // edit line. The other kinds are blanked, since an id, position or code without an item
        // has no text to show.
        if (index < 0 && c->isEditable())
            c->setEditText(b.how == ComboValue::Text && !isNull(v) ? v.toString().trimmed() : QString());
        break;
    }
    }
}

void FieldBinder::applyLength(const Binding& b)
{
    if (!ds_ || !b.widget) return;
    const int col = ds_->fieldIndex(b.field);
    // Only a String column of known size limits its box. Columns are looked up anew at each load()
    // or clear(), so the DataSet may be set after the widgets are bound.
    if (col < 0 || ds_->field(col).type != FieldType::String || ds_->field(col).size <= 0) return;
    const int size = ds_->field(col).size;
    // by characters, as the column counts them (TextBound.h)
    if ((b.kind == Kind::Line && !qobject_cast<DateEdit*>(b.widget) && !qobject_cast<DateTimeEdit*>(b.widget)
         && !qobject_cast<MoneyEdit*>(b.widget))
        || b.kind == Kind::Combo || (b.kind == Kind::Memo && qobject_cast<MemoEdit*>(b.widget.data())))
        kit::boundTo(b.widget.data(), size);
}

void FieldBinder::load()
{
    // Without a current row each value stays NULL, so the fields are emptied and do not keep the
    // record shown before.
    const bool row = ds_ && ds_->isActive() && !ds_->isEmpty() && ds_->currentRow() >= 0;
    for (Binding& b : bindings_) {
        applyLength(b);
        const int col = ds_ ? ds_->fieldIndex(b.field) : -1;
        QVariant v;
        if (row && col >= 0) v = ds_->value(b.field);
        if (b.kind == Kind::Bit && isNull(v)) v = 0;
        show(b, v);
    }
    markClean();
}

void FieldBinder::clear()
{
    for (Binding& b : bindings_) {
        applyLength(b);
        show(b, b.kind == Kind::Bit || b.kind == Kind::Check ? QVariant(0) : QVariant());
    }
    markClean();
}

void FieldBinder::markClean()
{
    // Read back from the widget and not from the row, so what showing alters is no change: a
    // stored "A01 " is shown and read as "A01", and that becomes the clean value.
    for (Binding& b : bindings_) b.clean = value(b);
}

bool FieldBinder::isModified() const
{
    for (const Binding& b : bindings_)
        if (b.widget && !same(value(b), b.clean)) return true;
    return false;
}

void FieldBinder::store()
{
    if (!ds_) return;
    const bool insert = ds_->state() == DataSet::State::Insert;
    for (const Binding& b : bindings_) {
        if (!b.widget || ds_->fieldIndex(b.field) < 0) continue;
        const QVariant v = value(b);
        const bool changed = !same(v, b.clean);
        if (b.kind == Kind::Bit) {
            // In a new row a ticked box is written even when unchanged, because markClean() may
            // have taken a default tick as the clean state.
            if (!changed && !(insert && v.toBool())) continue;
            // The integer is read again for each box, so boxes on one column build on each other:
            // from 4, ticking bit 1 gives 5, and then clearing bit 4 gives 1.
            int flags = ds_->isNull(b.field) ? 0 : ds_->asInteger(b.field);
            flags = v.toBool() ? (flags | b.bit) : (flags & ~b.bit);
            ds_->setValue(b.field, flags);
            continue;
        }
        // A new row skips NULLs but writes defaults the operator left alone. An edited row writes
        // only changes, and a NULL among them is how an emptied box empties its column.
        if (insert ? isNull(v) : !changed) continue;
        ds_->setValue(b.field, v);
    }
}

QVector<std::pair<QComboBox*, QString>> FieldBinder::codesWritten(bool newRow) const
{
    QVector<std::pair<QComboBox*, QString>> out;
    for (const Binding& b : bindings_) {
        if (b.kind != Kind::Combo || b.how != ComboValue::Code || !b.widget) continue;
        const QVariant v = value(b);
        // The same choice as in store(), except that a code emptied in an existing row is left
        // out, as there is no code to report.
        if (isNull(v) || (!newRow && same(v, b.clean))) continue;
        out.push_back({static_cast<QComboBox*>(b.widget.data()), v.toString()});
    }
    return out;
}

StepResult FieldBinder::check() const
{
    for (const Binding& b : bindings_) {
        if (b.kind != Kind::Line || !b.widget) continue;
        auto* e = static_cast<QLineEdit*>(b.widget.data());
        // A box the operator cannot type into is not judged, so he is not sent to one he could not
        // correct.
        if (!e->isEnabled() || e->isReadOnly()) continue;
        const int col = ds_ ? ds_->fieldIndex(b.field) : -1;
        if (auto* m = qobject_cast<MoneyEdit*>(e)) {
            const auto r = m->read();
            if (!r) return r.refusal();
            // a whole-number column keeps a whole number within its type, or names the box
            // (the server's "out of range" names none)
            const FieldType type = col >= 0 ? ds_->field(col).type : FieldType::Unknown;
            if (const std::optional<Currency>& v = *r; v && (type == FieldType::Integer || type == FieldType::LargeInt)) {
                // raw() counts in parts of which Scale make one unit, so a remainder means a
                // fraction. An empty box has no amount and passes.
                if (v->raw() % Currency::Scale != 0)
                    return StepResult::refuse(m->caption() + QStringLiteral("输入错误！（只能输入整数）"), m->objectName());
                if (type == FieldType::Integer && (v->units() > INT_MAX || v->units() < INT_MIN))
                    return StepResult::refuse(m->caption() + QStringLiteral("超出范围（%1到%2）！").arg(m->allowsNegative() ? INT_MIN : 0).arg(INT_MAX),
                                              m->objectName());
            }
            continue;
        }
        // Text columns, columns the DataSet does not have and date boxes are passed over.
        if (col < 0 || !numberColumn(ds_->field(col).type) || !plainNumberBox(e)) continue;
        // The same reader that value() uses, so text accepted here is stored as the number read
        // here.
        if (const Result<QVariant> r = readNumber(e->text(), ds_->field(col).type, e); !r) return r.refusal();
    }
    return StepResult::done();
}

QLineEdit* FieldBinder::refusedBox() const
{
    const StepResult r = check();
    if (r) return nullptr;
    // The refusal carries only an object name, so the bound line edits need distinct names; of two
    // with the same name, the one bound first is returned.
    for (const Binding& b : bindings_)
        if (b.kind == Kind::Line && b.widget && b.widget->objectName() == r.focus()) return static_cast<QLineEdit*>(b.widget.data());
    return nullptr;
}

void FieldBinder::setReadOnly(bool on)
{
    readOnly_ = on;
    for (const Binding& b : bindings_) applyReadOnly(b.widget);
    for (const auto& w : locked_) applyReadOnly(w);
}

void FieldBinder::applyReadOnly(QWidget* w)
{
    if (!w) return;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setReadOnly(readOnly_);
        // A read-only line edit still lets its actions run, so the pick action has to be switched
        // off separately.
        if (auto* code = qobject_cast<CodeLookupEdit*>(w)) code->pickAction()->setEnabled(!readOnly_);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setReadOnly(readOnly_);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setReadOnly(readOnly_);
    } else {
        // Text boxes above stay enabled so their text can still be selected and copied; the rest
        // are disabled. Leaving read-only enables these again, even one the form had disabled for
        // a reason of its own, so such a form must disable it anew.
        w->setEnabled(!readOnly_);
    }
}
