// The box of a cash or bank account on the money dialogs and the account filters: it holds
// the account chosen from the account picker (its id, shown as code + "-" + name). Its
// button, a double click or F4 ask for the picker; typing into it drops the account, so a
// box counts as holding an account only while it shows what the picker put there.
#pragma once

#include <QLineEdit>

class QAction;

class AccountBox : public QLineEdit {
    Q_OBJECT
public:
    explicit AccountBox(QWidget* parent = nullptr);

    int accountId() const { return id_; }
    // Shows the account (id 0 or less: none).
    void setAccount(int id, const QString& text);
    void clearAccount() { setAccount(0, QString()); }
    // An account chosen: an id and text that is not blank.
    bool isChosen() const { return id_ > 0 && !text().trimmed().isEmpty(); }
    // The button inside the box.
    QAction* pickAction() const { return pick_; }

Q_SIGNALS:
    void pickRequested();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QAction* pick_;
    int id_ = 0;
};
