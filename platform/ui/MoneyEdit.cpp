#include "MoneyEdit.h"

#include <QKeyEvent>

namespace {
MoneyEdit::DecimalsSource& source()
{
    static MoneyEdit::DecimalsSource s;
    return s;
}
} // namespace

void MoneyEdit::setMoneyDecimalsSource(DecimalsSource s) { source() = std::move(s); }

int MoneyEdit::moneyDecimals()
{
    const int d = source() ? source()() : 2;
    return d >= 0 && d <= 4 ? d : 2;
}

QString MoneyEdit::format(Currency v, Kind kind)
{
    if (kind == Money) return v.toString(moneyDecimals());
    QString t = v.toString(4);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    return t;
}

MoneyEdit::MoneyEdit(Kind kind, QWidget* parent) : QLineEdit(parent), kind_(kind)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // what the operator types is what he means
    connect(this, &QLineEdit::textEdited, this, [this] { exact_.reset(); });
}

std::optional<Currency> MoneyEdit::value() const
{
    // an amount set with more decimals than the box shows stays exact until the text changes
    // or the operator edits it
    if (exact_ && text() == exactText_) return exact_;
    const QString t = text().trimmed();
    if (t.isEmpty()) return std::nullopt;
    // only the characters the box lets one type: no exponents
    for (const QChar c : t)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char(',')) return std::nullopt;
    return Currency::parse(t);
}

void MoneyEdit::setValue(std::optional<Currency> v)
{
    exact_.reset();
    if (!v) {
        clear();
        return;
    }
    setText(format(*v, kind_));
    exact_ = v;
    exactText_ = text();
}

QVariant MoneyEdit::variant() const
{
    const auto v = value();
    return v ? v->toVariant() : QVariant();
}

void MoneyEdit::setVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) clear();
    else setValue(Currency::fromVariant(v));
}

bool MoneyEdit::withinLimitDigits(QChar c) const
{
    // the text as it would stand with c typed over the selection at the caret
    QString t = text();
    int caret = cursorPosition();
    if (hasSelectedText()) {
        caret = selectionStart();
        t.remove(caret, selectedText().size());
    }
    t.insert(caret, c);
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    int whole = 0;
    for (qsizetype i = 0; i < (point < 0 ? t.size() : point); ++i)
        if (t[i].isDigit()) ++whole;
    return whole <= Currency::LimitDigits;
}

bool MoneyEdit::accepts(QChar c) const
{
    const QString t = text();
    const int caret = cursorPosition();
    const QString selected = selectedText();
    if (c == QLatin1Char('-')) return allowNegative_;
    // a group separator is typed where the clerk puts it; a misplaced one makes no amount
    if (c == QLatin1Char(',')) return true;
    if (c == QLatin1Char('.')) {
        if (kind_ != Money || !limitDecimals_) return true;
        // not at the start, and only one
        return caret > 0 && (!t.contains(QLatin1Char('.')) || selected.contains(QLatin1Char('.')));
    }
    if (!c.isDigit()) return false;
    if (!withinLimitDigits(c)) return false;
    if (kind_ != Money || !limitDecimals_ || !selected.isEmpty()) return true;
    const int point = t.indexOf(QLatin1Char('.'));
    if (point < 0 || caret <= point) return true;
    return t.size() - point - 1 < moneyDecimals();
}

void MoneyEdit::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable) {
        for (const QChar c : typed) {
            if (!accepts(c)) {
                e->accept();   // refused: nothing typed
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(e);
}
