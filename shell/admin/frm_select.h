// "选择": a pick list of "name code" lines over a statement of the caller's (the log query's
// operator box). The chosen line gives PickedHead (its text before the first blank) and
// PickedTail (the rest, from that blank on).
#pragma once

#include "ui/BaseForm.h"

class QListWidget;

class Tfrm_select : public BaseForm {
    Q_OBJECT
public:
    explicit Tfrm_select(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QString PickedHead;
    QString PickedTail;

    // Runs the statement (SQL written in the calling code) and fills one line per row:
    // the trimmed name, a blank, the trimmed code. False when it failed (written to the
    // error log) or listed nothing.
    bool Fill(const QString& PickSQL, const QString& PickCodeField, const QString& PickNameField);
    // Double click, Enter or Escape on a line: takes it and closes; nothing without a line.
    void TakeLine();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the pick list modally; false (and nothing shown) when the statement failed or
// listed nothing, or when the operator closed it without taking a line.
bool PickFromList(const QString& PickSQL, const QString& PickCodeField, const QString& PickNameField, QString* PickedHead,
                  QString* PickedTail);
