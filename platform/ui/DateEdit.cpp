#include "DateEdit.h"

#include "FormKit.h"
#include "core/ShownDates.h"
#include "core/SiteClock.h"

#include <QFocusEvent>
#include <QRegularExpression>

namespace {

// The characters an input method in full-width mode gives for digits, separators and the
// blank, as the characters they stand for.
QString halfWidth(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // ０-９ － ／ ：
        if ((u >= 0xFF10 && u <= 0xFF19) || u == 0xFF0D || u == 0xFF0F || u == 0xFF1A) c = QChar(u - 0xFEE0);
        else if (u == 0x3000) c = QLatin1Char(' ');
    }
    return out;
}

enum class Fault { None, Form, Range };

// The text as a date, with the time when the box takes one; Fault says why there is none.
std::optional<QDateTime> readDate(const QString& typed, bool withTime, Fault& fault)
{
    fault = Fault::None;
    const QString t = halfWidth(typed).trimmed();
    if (t.isEmpty()) return std::nullopt;
    fault = Fault::Form;
    // a year of four digits, then month and day of one or two digits joined by "-" or "/"
    // (the same both times), or the eight digits of a date typed through; a date-time box
    // then takes a blank and the time ("9:30", "09:30"), or the twelve digits typed through
    static const QRegularExpression joined(QStringLiteral("^(\\d{4})([-/])(\\d{1,2})\\2(\\d{1,2})$"));
    static const QRegularExpression through(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    static const QRegularExpression twelve(QStringLiteral("^(\\d{8})(\\d{2})(\\d{2})$"));
    static const QRegularExpression blank(QStringLiteral("\\s"));
    QString datePart = t, timePart;
    if (const auto m = twelve.match(t); m.hasMatch()) {
        datePart = m.captured(1);
        timePart = m.captured(2) + QLatin1Char(':') + m.captured(3);
    } else if (const int at = t.indexOf(blank); at >= 0) {
        datePart = t.left(at);
        timePart = t.mid(at).trimmed();
    }
    if (!timePart.isEmpty() && !withTime) return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    if (const auto m = joined.match(datePart); m.hasMatch()) {
        y = m.captured(1).toInt();
        mo = m.captured(3).toInt();
        d = m.captured(4).toInt();
    } else if (const auto n = through.match(datePart); n.hasMatch()) {
        y = n.captured(1).toInt();
        mo = n.captured(2).toInt();
        d = n.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    if (!timePart.isEmpty()) {
        const auto m = clock.match(timePart);
        if (!m.hasMatch()) return std::nullopt;
        h = m.captured(1).toInt();
        mi = m.captured(2).toInt();
    }
    const QDate day(y, mo, d);
    const QTime time(h, mi);
    if (!day.isValid() || !time.isValid()) return std::nullopt;
    if (!dates::shown(day)) {
        fault = Fault::Range;
        return std::nullopt;
    }
    fault = Fault::None;
    return QDateTime(day, time);
}

QDateTime dateTimeOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    Fault fault;
    const QString t = v.toString();
    // a stored text: the date and time as the program writes them (seconds dropped)
    std::optional<QDateTime> r = readDate(t.left(16), true, fault);
    if (!r) r = readDate(t.left(10), false, fault);
    return r ? *r : QDateTime();
}

} // namespace

void DateBox::setClock(Clock c) { site::setClock(std::move(c)); }

QDateTime DateBox::now() { return site::now(); }

DateBox::DateBox(bool withTime, QWidget* parent) : QLineEdit(parent), withTime_(withTime)
{
    setPlaceholderText(withTime ? QStringLiteral("年-月-日 时:分") : QStringLiteral("年-月-日"));
    connect(this, &QLineEdit::textEdited, this, &DateBox::typedOver);
    connect(this, &QLineEdit::textChanged, this, &DateBox::markFault);
}

QString DateBox::caption() const
{
    if (!caption_.isEmpty()) return caption_;
    const QString c = kit::captionOf(this);
    return c.isEmpty() ? QStringLiteral("日期") : c;
}

QString DateBox::format(const QDateTime& value, bool withTime)
{
    return value.toString(withTime ? QStringLiteral("yyyy-MM-dd HH:mm") : QStringLiteral("yyyy-MM-dd"));
}

Result<std::optional<QDateTime>> DateBox::readText(const QString& text, bool withTime, const QString& caption,
                                                   const QString& focus)
{
    using Read = Result<std::optional<QDateTime>>;
    Fault fault;
    const std::optional<QDateTime> v = readDate(text, withTime, fault);
    switch (fault) {
    case Fault::None:
        return Read(v);
    case Fault::Range:
        return Read::refuse(caption + QStringLiteral("超出范围（1901-01-02到9999-12-30）！"), focus);
    case Fault::Form:
        break;
    }
    return Read::refuse(caption
                            + (withTime ? QStringLiteral("输入错误！（请按 年-月-日 时:分 输入，如 2026-12-01 09:30）")
                                        : QStringLiteral("输入错误！（请按 年-月-日 输入，如 2026-12-01）")),
                        focus);
}

Result<std::optional<QDateTime>> DateBox::read() const
{
    // the caption is looked for only when a refusal names it
    const auto r = readText(text(), withTime_, QString());
    if (r) return r;
    return readText(text(), withTime_, caption(), objectName());
}

std::optional<QDateTime> DateBox::shownValue() const
{
    const auto r = readText(text(), withTime_, QString());
    return r ? *r : std::nullopt;
}

void DateBox::showValue(const std::optional<QDateTime>& value)
{
    if (value && value->isValid() && dates::shown(value->date())) setText(format(*value, withTime_));
    else clear();
}

void DateBox::typedOver()
{
    // the digits and separators of an input method in full-width mode are the characters
    // they stand for: shown so
    kit::showTypedAs(*this, halfWidth);
}

void DateBox::markFault()
{
    // text the box does not read shows so while it stands, the reason in the tool tip
    const auto r = read();
    fault_.show(*this, r ? QString() : r.message());
}

void DateBox::focusOutEvent(QFocusEvent* e)
{
    // a date read is shown the one way; text that is none stays as typed, for the save to name
    if (!isReadOnly()) {
        if (const auto v = shownValue(); v && text() != format(*v, withTime_)) setText(format(*v, withTime_));
    }
    QLineEdit::focusOutEvent(e);
}

void DateBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!isReadOnly() && isEnabled() && !shownValue()) {
        const QDateTime n = now();
        showValue(withTime_ ? QDateTime(n.date(), QTime(n.time().hour(), n.time().minute())) : QDateTime(n.date(), QTime(0, 0)));
        return;
    }
    QLineEdit::mouseDoubleClickEvent(e);
}

DateEdit::DateEdit(QWidget* parent) : DateBox(false, parent) {}

QDate DateEdit::date() const
{
    const auto v = shownValue();
    return v ? v->date() : QDate();
}

void DateEdit::setDate(const QDate& d) { showValue(d.isValid() ? std::optional(QDateTime(d, QTime(0, 0))) : std::nullopt); }

QVariant DateEdit::value() const
{
    const QDate d = date();
    return d.isValid() ? QVariant(d) : QVariant();
}

void DateEdit::setValue(const QVariant& v) { setDate(dateTimeOf(v).date()); }

void DateEdit::setMoment(const QDateTime& t)
{
    timeOfDay_ = t.isValid() ? t.time() : QTime(0, 0);
    setDate(t.date());
}

QDateTime DateEdit::moment() const
{
    const QDate d = date();
    return d.isValid() ? QDateTime(d, timeOfDay_) : QDateTime();
}

DateTimeEdit::DateTimeEdit(QWidget* parent) : DateBox(true, parent) {}

QDateTime DateTimeEdit::dateTime() const
{
    const auto v = shownValue();
    return v ? *v : QDateTime();
}

void DateTimeEdit::setDateTime(const QDateTime& dt)
{
    // to the minute, as the box shows it
    showValue(dt.isValid() ? std::optional(QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute()))) : std::nullopt);
}

QVariant DateTimeEdit::value() const
{
    const QDateTime dt = dateTime();
    return dt.isValid() ? QVariant(dt) : QVariant();
}

void DateTimeEdit::setValue(const QVariant& v) { setDateTime(dateTimeOf(v)); }
