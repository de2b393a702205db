// Date and date-time boxes with the program's conventions: the masks "9999-99-99" and
// "9999-99-99 99:99"; entering an empty or invalid box shows "0000-00-00" ("0000-00-00 00:00")
// to type over; leaving it with an invalid date clears it; a double click fills today (the
// current time) when the box is editable and holds no valid date. A date before 1901-01-02
// counts as empty, as stored dates of that age mean "none".
//
//   auto* d = kit::named(new DateEdit, QStringLiteral("Date_broday"));
//   d->setDate(QDate(1980, 5, 1));
//   QDate born = d->date();          // invalid when the box holds none
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <functional>

class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date shown; invalid when the box is empty or holds no valid date.
    QDate date() const;
    // An invalid date, or one before 1901-01-02, empties the box.
    void setDate(const QDate& d);
    bool isEmpty() const { return !date().isValid(); }
    // The value for a data set: the date, or a null QVariant.
    QVariant value() const;
    void setValue(const QVariant& v);

    // Where "today" comes from: the site's clock (core/SiteClock.h), which the shell sets to
    // the server's; the workstation's clock until then.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);
    static QDateTime now();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class DateTimeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateTimeEdit(QWidget* parent = nullptr);

    // The date and time shown (to the minute); invalid when empty or not valid.
    QDateTime dateTime() const;
    void setDateTime(const QDateTime& dt);
    bool isEmpty() const { return !dateTime().isValid(); }
    QVariant value() const;
    void setValue(const QVariant& v);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};
