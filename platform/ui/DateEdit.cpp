#include "DateEdit.h"

#include "core/ShownDates.h"
#include "core/SiteClock.h"

#include <QFocusEvent>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Dates before this one are the old programs' "no date".
const QDate kFirstDate = dates::firstShown();

QDate parseDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() && d >= kFirstDate ? d : QDate();
}

QDateTime parseDateTime(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2}) (\\d{1,2}):(\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt());
    if (!d.isValid() || !t.isValid() || d < kFirstDate) return {};
    return QDateTime(d, t);
}

QDate dateOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return parseDate(v.toString().left(10));
}

// The box is entered: an empty or invalid text becomes the zeros to type over.
void showZeros(QLineEdit* e, const QString& zeros)
{
    if (e->isReadOnly()) return;
    e->setText(zeros);
    // after the focus event the line edit places the cursor itself: put it back first
    QTimer::singleShot(0, e, [e] { e->setCursorPosition(0); });
    e->setCursorPosition(0);
}

} // namespace

void DateEdit::setClock(Clock c) { site::setClock(std::move(c)); }

QDateTime DateEdit::now() { return site::now(); }

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) { setInputMask(QStringLiteral("9999-99-99; ")); }

QDate DateEdit::date() const { return parseDate(text()); }

void DateEdit::setDate(const QDate& d)
{
    if (d.isValid() && d >= kFirstDate) setText(d.toString(QStringLiteral("yyyy-MM-dd")));
    else clear();
}

QVariant DateEdit::value() const
{
    const QDate d = date();
    return d.isValid() ? QVariant(d) : QVariant();
}

void DateEdit::setValue(const QVariant& v) { setDate(dateOf(v)); }

void DateEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (!date().isValid()) showZeros(this, QStringLiteral("0000-00-00"));
}

void DateEdit::focusOutEvent(QFocusEvent* e)
{
    if (!date().isValid()) clear();
    QLineEdit::focusOutEvent(e);
}

void DateEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!isReadOnly() && isEnabled() && !date().isValid()) {
        setDate(now().date());
        return;
    }
    QLineEdit::mouseDoubleClickEvent(e);
}

DateTimeEdit::DateTimeEdit(QWidget* parent) : QLineEdit(parent) { setInputMask(QStringLiteral("9999-99-99 99:99; ")); }

QDateTime DateTimeEdit::dateTime() const { return parseDateTime(text()); }

void DateTimeEdit::setDateTime(const QDateTime& dt)
{
    if (dt.isValid() && dt.date() >= kFirstDate) setText(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    else clear();
}

QVariant DateTimeEdit::value() const
{
    const QDateTime dt = dateTime();
    return dt.isValid() ? QVariant(dt) : QVariant();
}

void DateTimeEdit::setValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        clear();
        return;
    }
    if (v.typeId() == QMetaType::QDateTime) setDateTime(v.toDateTime());
    else if (v.typeId() == QMetaType::QDate) setDateTime(QDateTime(v.toDate(), QTime(0, 0)));
    else setDateTime(parseDateTime(v.toString().left(16)));
}

void DateTimeEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (!dateTime().isValid()) showZeros(this, QStringLiteral("0000-00-00 00:00"));
}

void DateTimeEdit::focusOutEvent(QFocusEvent* e)
{
    if (!dateTime().isValid()) clear();
    QLineEdit::focusOutEvent(e);
}

void DateTimeEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!isReadOnly() && isEnabled() && !dateTime().isValid()) {
        const QDateTime n = DateEdit::now();
        setDateTime(QDateTime(n.date(), QTime(n.time().hour(), n.time().minute())));
        return;
    }
    QLineEdit::mouseDoubleClickEvent(e);
}
