// The login dialog: checks that program and database belong together, offers the
// operators and logs one in. Accepted after a login (LoginOK tells whether the workstation
// check passed too); rejected when the program is to end.
//
// The password test runs on a thread of its own; meanwhile the dialog stays painted with its
// inputs switched off, and the caller may build what does not depend on who logs in. Nothing
// pressed meanwhile (a second Enter, Escape, "退出") ends the program: the login goes on.
#pragma once

#include "LoginState.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QThread;
class QLineEdit;
class TBtnImage;

// The login button's step as the dialog runs it: Login, then its notices in boxes; a
// failure to load the operator's state goes to the error log.
LoginProcess::Result RunLogin(LoginProcess& process, const QString& comboText, const QString& password);

class TFrm_login : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_login(QWidget* parent = nullptr);
    ~TFrm_login() override;

    // The program is asked to end (exit, third wrong password, version mismatch).
    bool endRequested() const { return endRequested_; }
    QComboBox* idBox() const { return id_; }
    QLineEdit* pwdBox() const { return pwd_; }
    LoginProcess& process() { return process_; }

    // Runs the steps of showing the dialog (version check, operator list, preselection).
    // Called on the first show; false when the program must end (the dialog then ends
    // itself as soon as its loop runs).
    bool Prepare();

    // Work to do on this thread while the first password test runs (the main window is
    // built then). Runs once, after the dialog has painted its waiting state.
    void setWhileChecking(std::function<void()> work) { whileChecking_ = std::move(work); }
    // A password test is running.
    bool checking() const { return checkThread_ != nullptr; }

Q_SIGNALS:
    // An attempt of the login button has ended (a LoginProcess::Result).
    void attemptFinished(int result);

public Q_SLOTS:
    void Image2Click();   // login
    void Image4Click();   // exit (nothing while the password is tested)
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void requestEnd();
    void passwordChecked(bool matches);
    void handleResult(LoginProcess::Result r);
    void setChecking(bool on);

    QComboBox* id_;
    QLineEdit* pwd_;
    TBtnImage* Image2;
    TBtnImage* Image4;
    LoginProcess process_;
    QStringList entries_;
    QString attemptText_;                 // the combo text of the running attempt
    QThread* checkThread_ = nullptr;
    std::function<void()> whileChecking_;
    bool prepared_ = false;
    bool endRequested_ = false;
};
