// The login dialog: checks that program and database belong together, offers the
// operators and logs one in. Accepted after a login (LoginOK tells whether the workstation
// check passed too); rejected when the program is to end.
#pragma once

#include "LoginState.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class TBtnImage;

// The login button's step as the dialog runs it: Login, then its notices in boxes; a
// failure to load the operator's state goes to the error log.
LoginProcess::Result RunLogin(LoginProcess& process, const QString& comboText, const QString& password);

class TFrm_login : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_login(QWidget* parent = nullptr);

    // The program is asked to end (exit, third wrong password, version mismatch).
    bool endRequested() const { return endRequested_; }
    QComboBox* idBox() const { return id_; }
    QLineEdit* pwdBox() const { return pwd_; }
    LoginProcess& process() { return process_; }

    // Runs the steps of showing the dialog (version check, operator list, preselection).
    // Called on the first show; false when the program must end.
    bool Prepare();

public Q_SLOTS:
    void Image2Click();   // login
    void Image4Click();   // exit

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void requestEnd();

    QComboBox* id_;
    QLineEdit* pwd_;
    TBtnImage* Image2;
    TBtnImage* Image4;
    LoginProcess process_;
    QStringList entries_;
    bool prepared_ = false;
    bool endRequested_ = false;
};
