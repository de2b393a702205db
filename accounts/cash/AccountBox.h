// The box of a cash or bank account on the money dialogs and the account filters: it holds
// an account (its id, shown as code + "-" + name). The account is picked (the button in the
// box, a double click or F4 open the picker) or typed: a code or name typed into the box is
// looked up among the accounts of the box's kind when the box is left, and the box then shows
// the account found, or says at once why the text names none and keeps the focus. The box
// tells how to pick in its tool tip and, while empty, in its grey hint text.
#pragma once

#include <QLineEdit>

class QAction;

class AccountBox : public QLineEdit {
    Q_OBJECT
public:
    // kind: the accounts the box takes (2 cash, 3 bank, 23 either); 0 looks nothing up.
    explicit AccountBox(int kind = 0, QWidget* parent = nullptr);

    int kind() const { return kind_; }
    void setKind(int kind) { kind_ = kind; }
    int accountId() const { return id_; }
    // Shows the account (id 0 or less: none).
    void setAccount(int id, const QString& text);
    void clearAccount() { setAccount(0, QString()); }
    // An account chosen: an id and text that is not blank.
    bool isChosen() const { return id_ > 0 && !text().trimmed().isEmpty(); }
    // Text typed that names no account yet.
    bool hasTyped() const { return id_ <= 0 && !text().trimmed().isEmpty(); }
    // Looks the typed text up now (a step reads the box before the focus has left it). True
    // when the box is blank or holds an account afterwards; false after the reason was shown,
    // the box focused and its text selected.
    bool takeTyped();
    // The button inside the box.
    QAction* pickAction() const { return pick_; }

Q_SIGNALS:
    void pickRequested();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QAction* pick_;
    int kind_ = 0;
    int id_ = 0;
    bool pending_ = false;
};
