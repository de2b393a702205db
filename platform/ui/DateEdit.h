// Date and date-time boxes. A box keeps every key typed, as the money box does, so what it
// shows is what the operator typed, and it reads that text strictly: "2026-12-01",
// "2026-12-1", "2026/12/1" and "20261201" are the first of December 2026; a date-time box
// takes the time after a blank ("2026-12-1 9:30", "2026-12-01 09:30", "202612010930"), and a
// date alone is that day at 00:00. The full-width digits and separators of an input method
// are the characters they stand for. Text the box does not read — another form, a day the
// calendar lacks ("2026-02-30", "25:00"), a time in a date box — is never read as another
// date and never as "no date": it stays as typed, marked (red, the reason in its tool tip),
// and the form's check before a save (CheckTypedFigures) refuses it by the box's caption
// ("送货日期输入错误！（请按 年-月-日 时:分 输入，如 2026-12-01 09:30）"); a date outside
// 1901-01-02 … 9999-12-30 is refused as out of range.
//
// Leaving a box that reads shows its date the one way ("2026-12-01", "2026-12-01 09:30"). An
// empty box shows the form to type, greyed ("年-月-日"); a double click fills today (the
// current time) when the box is editable and holds no date. A stored date before 1901-01-02
// counts as empty, as stored dates of that age mean "none".
//
//   auto* d = kit::named(new DateEdit, QStringLiteral("Date_broday"));
//   d->setDate(QDate(1980, 5, 1));
//   QDate born = d->date();          // invalid when the box holds none (or text it does not read)
#pragma once

#include "FaultMark.h"
#include "core/Step.h"

#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <functional>
#include <optional>

// What the date and date-time boxes share (and the grids' date cells, which are such boxes).
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    bool takesTime() const { return withTime_; }

    // The caption its refusals name: set, else the text of its label (the label whose buddy it
    // is, without blanks and the colon), else its accessible name.
    QString caption() const;
    void setCaption(const QString& caption) { caption_ = caption; }

    // The text read as the box takes it: an empty box gives no date; text it does not read
    // gives the refusal that names it (caption) and focuses it (object name). A date box's
    // value has the time 00:00.
    Result<std::optional<QDateTime>> read() const;
    // Text read as a box of that kind reads it; the refusal names caption and focus.
    static Result<std::optional<QDateTime>> readText(const QString& text, bool withTime, const QString& caption,
                                                     const QString& focus = QString());
    // The text a box of that kind shows for a value.
    static QString format(const QDateTime& value, bool withTime);

    // Where "today" comes from: the site's clock (core/SiteClock.h), which the shell sets to
    // the server's; the workstation's clock until then.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);
    static QDateTime now();

protected:
    DateBox(bool withTime, QWidget* parent);
    // The value the box shows, or none: an empty box and one holding text it does not read.
    std::optional<QDateTime> shownValue() const;
    void showValue(const std::optional<QDateTime>& value);

    void focusOutEvent(QFocusEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void typedOver();
    void markFault();

    bool withTime_;
    QString caption_;
    FaultMark fault_;
};

class DateEdit : public DateBox {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date shown; invalid when the box is empty or holds text it does not read.
    QDate date() const;
    // An invalid date, or one before 1901-01-02, empties the box.
    void setDate(const QDate& d);
    bool isEmpty() const { return !date().isValid(); }
    // The value for a data set: the date, or a null QVariant.
    QVariant value() const;
    void setValue(const QVariant& v);
    // A moment shown as its day: the day the box holds, at the time of day it was last given
    // (a period that runs from the moment it was set up); invalid when the box holds no date.
    void setMoment(const QDateTime& t);
    QDateTime moment() const;

private:
    QTime timeOfDay_ = QTime(0, 0);
};

class DateTimeEdit : public DateBox {
    Q_OBJECT
public:
    explicit DateTimeEdit(QWidget* parent = nullptr);

    // The date and time shown (to the minute); invalid when empty or not read.
    QDateTime dateTime() const;
    void setDateTime(const QDateTime& dt);
    bool isEmpty() const { return !dateTime().isValid(); }
    QVariant value() const;
    void setValue(const QVariant& v);
};
