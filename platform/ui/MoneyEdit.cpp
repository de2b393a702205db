/*
 * Keeps the text of an amount box and the exact amount behind it in step. read() is the centre:
 * value(), variant(), the fault mark and CheckTypedFigures go through it, so they agree on what
 * the box takes. setValue stores the exact amount beside the text that shows it, and read()
 * prefers that amount while the text still matches; an operator's edit drops it. Changing the
 * kind, sign rule or range judges the standing text again.
 */
#include "MoneyEdit.h"

#include "DateEdit.h"
#include "FieldBinder.h"
#include "FormKit.h"

namespace {
MoneyEdit::DecimalsSource& source()
{
    static MoneyEdit::DecimalsSource s;
    return s;
}

bool typedInto(const QLineEdit* e) { return e->isEnabled() && !e->isReadOnly(); }
} // namespace

void MoneyEdit::setMoneyDecimalsSource(DecimalsSource s) { source() = std::move(s); }

int MoneyEdit::moneyDecimals()
{
    const int d = source() ? source()() : 2;
    // A figure outside 0 to 4 is replaced by 2, not moved to the nearest end: 5 gives 2 decimals,
    // not 4.
    return d >= 0 && d <= 4 ? d : 2;
}

QString MoneyEdit::format(Currency v, Kind kind)
{
    if (kind == Money) return v.toString(moneyDecimals());
    if (kind == Count) return v.toString(0);
    // Zeros go only while a point is left: "1.5000" becomes "1.5", and "30.0000" loses its zeros
    // and then the point, which ends the loop with "30" and not "3".
    QString t = v.toString(4);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    return t;
}

QString MoneyEdit::halfWidth(const QString& text)
{
    QString out = text;
    // The full-width forms lie 0xFEE0 above their ASCII characters: 0xFF11 - 0xFEE0 = 0x31, the
    // digit 1. One character replaces one, so the length stays the same.
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // ０-９, ＋ ， － ． : the same characters, full width
        if ((u >= 0xFF10 && u <= 0xFF19) || u == 0xFF0B || u == 0xFF0C || u == 0xFF0D || u == 0xFF0E) c = QChar(u - 0xFEE0);
    }
    return out;
}

MoneyEdit::MoneyEdit(Kind kind, QWidget* parent) : QLineEdit(parent), kind_(kind)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // what the operator types is what he means
    connect(this, &QLineEdit::textEdited, this, &MoneyEdit::typedOver);
    // textChanged also fires when the program sets the text, which textEdited does not, so the
    // mark follows both.
    connect(this, &QLineEdit::textChanged, this, &MoneyEdit::markFault);
}

void MoneyEdit::setKind(Kind kind)
{
    kind_ = kind;
    markFault();
}

void MoneyEdit::setAllowNegative(bool on)
{
    allowNegative_ = on;
    markFault();
}

// Money takes four decimals too, however few moneyDecimals() shows.
int MoneyEdit::decimals() const { return kind_ == Count ? 0 : 4; }

void MoneyEdit::setRange(Currency lowest, Currency highest)
{
    lowest_ = lowest;
    highest_ = highest;
    markFault();
}

QString MoneyEdit::caption() const
{
    if (!caption_.isEmpty()) return caption_;
    const QString c = kit::captionOf(this);
    if (!c.isEmpty()) return c;
    return kind_ == Money ? QStringLiteral("金额") : QStringLiteral("数量");
}

Result<std::optional<Currency>> MoneyEdit::read() const
{
    using Read = Result<std::optional<Currency>>;
    // an amount set with more decimals than the box shows stays exact until the text changes
    // or the operator edits it
    if (exact_ && text() == exactText_) return Read(exact_);
    // Converted here as well, because text the program puts in with setText does not pass through
    // typedOver.
    const QString t = halfWidth(text().trimmed());   // as typing shows it
    if (t.isEmpty()) return Read(std::optional<Currency>());
    const AmountSign sign = allowNegative_ ? AmountSign::AnySign : AmountSign::NotNegative;
    // the caption is looked for only when a refusal names it
    const Read r = ReadTypedAmount(t, QString(), QString(), sign, decimals());
    if (!r) return ReadTypedAmount(t, caption(), objectName(), sign, decimals());
    // Both bounds are inclusive and either may be missing: with 1 to 31, 31 is taken and 32 is
    // refused. An empty optional skips the test.
    if (const std::optional<Currency>& v = *r; v && ((lowest_ && *v < *lowest_) || (highest_ && *v > *highest_))) {
        const QString lo = lowest_ ? format(*lowest_, kind_) : QString(), hi = highest_ ? format(*highest_, kind_) : QString();
        // The last case needs no test of its own: a refusal means at least one bound is set, so
        // without a lowest it is the highest.
        const QString range = lowest_ && highest_ ? lo + QStringLiteral("到") + hi
            : lowest_                             ? QStringLiteral("不小于") + lo
                                                  : QStringLiteral("不大于") + hi;
        return Read::refuse(caption() + QStringLiteral("超出范围（") + range + QStringLiteral("）！"), objectName());
    }
    return r;
}

std::optional<Currency> MoneyEdit::value() const
{
    // An empty box and a refused text both end as nullopt; a caller that must tell them apart uses
    // read().
    const Result<std::optional<Currency>> r = read();
    return r ? *r : std::nullopt;
}

void MoneyEdit::setValue(std::optional<Currency> v)
{
    exact_.reset();
    if (!v) {
        clear();
        return;
    }
    // When the text changes, setText fires markFault before exact_ is in place, so the box is
    // first judged by its rounded text. The markFault at the end judges it again with the exact
    // amount.
    setText(format(*v, kind_));
    exact_ = v;
    exactText_ = text();
    markFault();
}

QVariant MoneyEdit::variant() const
{
    const auto v = value();
    if (!v) return QVariant();
    // a count goes into a whole-number column as a whole number
    return kind_ == Count ? QVariant(qint64(v->units())) : v->toVariant();
}

void MoneyEdit::setVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) clear();
    else setValue(Currency::fromVariant(v));
}

void MoneyEdit::typedOver()
{
    // Dropped even if the text ends up the same: with 30.864 shown as "30.86", an operator who
    // retypes "30.86" means 30.86, and a kept exact_ would still read 30.864.
    exact_.reset();
    // the digits of an input method in full-width mode are the digits they are: shown so
    kit::showTypedAs(*this, &MoneyEdit::halfWidth);
    markFault();
}

void MoneyEdit::markFault()
{
    // text the box does not take shows so while it stands, the reason in the tool tip
    const Result<std::optional<Currency>> r = read();
    fault_.show(*this, r ? QString() : r.message());
}

StepResult CheckTypedFigures(const QWidget* root, QLineEdit** box)
{
    if (box) *box = nullptr;
    for (QWidget* w : kit::inTabOrder(root)) {
        auto* e = qobject_cast<QLineEdit*>(w);
        if (!e || !typedInto(e)) continue;
        StepResult r;
        // A line edit that is neither kind leaves r at its default; a plain bound box is checked
        // through its binder in the second loop.
        if (auto* m = qobject_cast<MoneyEdit*>(e)) r = m->read().refusal();
        else if (auto* d = qobject_cast<DateBox*>(e)) r = d->read().refusal();
        if (!r) {
            if (box) *box = e;
            return r;
        }
    }
    // The binders are asked once the first loop has found nothing to refuse.
    for (const FieldBinder* b : root->findChildren<FieldBinder*>()) {
        if (StepResult r = b->check(); !r) {
            if (box) *box = b->refusedBox();
            return r;
        }
    }
    return StepResult::done();
}
