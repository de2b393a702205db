#include "FrmLogin.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "ui/BtnImage.h"
#include "ui/TextBound.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <utility>

namespace {

// Shows what the last login step has to say.
void showNotices(const LoginProcess& process)
{
    for (const LoginProcess::Notice& n : process.notices()) {
        if (n.error) ShowMessage(n.text, QStringLiteral("错误"), MsgIcon::Error);
        else ShowMessage(n.text, QStringLiteral("提示"), MsgIcon::Information);
    }
}

// Runs a login step; a failure to load the operator's state goes to the error log.
template <class Step>
LoginProcess::Result runStep(const LoginProcess& process, Step step)
{
    const std::optional<LoginProcess::Result> r =
        guarded(QStringLiteral("Unt_login"), QStringLiteral("Image2Click"), QStringLiteral("登录时读取系统数据错误！"), step);
    if (!r) return LoginProcess::Result::LoadFailed;
    showNotices(process);
    return *r;
}

} // namespace

LoginProcess::Result RunLogin(LoginProcess& process, const QString& comboText, const QString& password)
{
    return runStep(process, [&] { return process.Login(comboText, password); });
}

TFrm_login::TFrm_login(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("Frm_login"));
    setWindowTitle(QStringLiteral("登录"));
    setFixedSize(460, 300);

    id_ = kit::named(new QComboBox(this), QStringLiteral("id"));
    id_->setEditable(true);
    id_->setInsertPolicy(QComboBox::NoInsert);
    // a whole line of the list: a staff code (up to 50 characters), "|" and the account's name
    // (up to 50); a shorter limit cut a picked line, which then matched no account
    kit::boundTo(id_->lineEdit(), 50 + 1 + 50);
    id_->installEventFilter(this);
    id_->lineEdit()->installEventFilter(this);

    pwd_ = kit::named(new QLineEdit(this), QStringLiteral("pwd"));
    pwd_->setEchoMode(QLineEdit::Password);
    kit::boundTo(pwd_, 20);

    Image2 = kit::named(new TBtnImage(this), QStringLiteral("Image2"));
    Image4 = kit::named(new TBtnImage(this), QStringLiteral("Image4"));
    Image2->paintDefaultPictures(QStringLiteral("登录"), QSize(96, 34), QColor(0x1f, 0x6f, 0xb8));
    Image4->paintDefaultPictures(QStringLiteral("退出"), QSize(96, 34), QColor(0x7a, 0x86, 0x94));
    Image2->setXActive(true);
    Image4->setXActive(true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(70, 110, 70, 30);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    kit::addField(grid, 0, 0, QStringLiteral("操作员："), id_, 2);
    kit::addField(grid, 1, 0, QStringLiteral("密  码："), pwd_, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Image2);
    buttons->addSpacing(16);
    buttons->addWidget(Image4);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 3);

    connect(Image2, &TBtnImage::clicked, this, &TFrm_login::Image2Click);
    connect(Image4, &TBtnImage::clicked, this, &TFrm_login::Image4Click);
    connect(pwd_, &QLineEdit::returnPressed, this, &TFrm_login::Image2Click);
    connect(id_->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { process_.TakeOperator(id_->currentText(), entries_); });
}

TFrm_login::~TFrm_login()
{
    // a test still running (the program ends meanwhile) finishes before the dialog goes
    if (checkThread_) checkThread_->wait();
}

bool TFrm_login::Prepare()
{
    if (prepared_) return !endRequested_;
    prepared_ = true;
    StepResult version;
    if (!guarded(QStringLiteral("Unt_login"), QStringLiteral("FormShow"), QStringLiteral("读取数据库版本错误！"),
                 [&] { version = process_.CheckVersion(); })) {
        requestEnd();
        return false;
    }
    if (!version) {
        ShowMessage(version.message(), QStringLiteral("提示"), MsgIcon::Information);
        requestEnd();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    id_->clear();
    try {
        entries_ = process_.LoadOperators();
    } catch (const DbError&) {
        entries_.clear();
    }
    id_->addItems(entries_);
    const QString last = DM_data->sysIni().readString(QStringLiteral("Self_Set"), QStringLiteral("Logname"));
    id_->setCurrentIndex(-1);
    id_->setEditText(last);
    if (!last.trimmed().isEmpty()) {
        process_.TakeOperator(last, entries_, true);
        pwd_->setFocus();
    } else {
        id_->setFocus();
    }
    QApplication::restoreOverrideCursor();
    return true;
}

void TFrm_login::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    // A version mismatch ends the dialog through a queued call (requestEnd): exec() shows the
    // dialog before it enters its loop, and an end made here, before the loop, would leave
    // exec() waiting for ever with no window.
    if (!prepared_) Prepare();
}

void TFrm_login::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x2b, 0x5f, 0x9e));
    g.setColorAt(0.35, QColor(0xe8, 0xf0, 0xfa));
    g.setColorAt(1, QColor(0xf6, 0xe5, 0xc3).lighter(105));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 24, width(), 48), Qt::AlignCenter, QStringLiteral("Brixel砖厂综合管理系统软件"));
    p.setPen(QColor(0x2b, 0x5f, 0x9e));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TFrm_login::eventFilter(QObject* o, QEvent* e)
{
    if ((o == id_ || o == id_->lineEdit()) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            process_.TakeOperator(id_->currentText(), entries_);
            pwd_->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrm_login::requestEnd()
{
    endRequested_ = true;
    // queued: the end may be asked for before the dialog's loop runs (from its show event)
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TFrm_login::setChecking(bool on)
{
    if (on) {
        // The keyboard waits with the dialog itself while the inputs are off: a box that lost
        // it would hand it on to the next control, and a second Enter would press "退出".
        setFocus(Qt::OtherFocusReason);
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
    for (QWidget* w : {static_cast<QWidget*>(id_), static_cast<QWidget*>(pwd_), static_cast<QWidget*>(Image2),
                       static_cast<QWidget*>(Image4)})
        w->setEnabled(!on);
}

void TFrm_login::keyPressEvent(QKeyEvent* e)
{
    // what is pressed while the password is tested goes nowhere: Escape does not end the
    // program, Enter does not start a second test
    if (checking()) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFrm_login::reject()
{
    // closing the dialog (Escape, the desktop's close button) does nothing while the
    // password is tested: the test's answer decides, as for the inputs
    if (checking()) return;
    QDialog::reject();
}

void TFrm_login::Image2Click()
{
    if (checking() || endRequested_) return;
    process_.TakeOperator(id_->currentText(), entries_);
    attemptText_ = id_->currentText();
    PasswordCheck check;
    if (const std::optional<LoginProcess::Result> early = process_.BeginLogin(attemptText_, pwd_->text(), &check)) {
        showNotices(process_);
        handleResult(*early);
        return;
    }
    setChecking(true);
    if (whileChecking_) {
        // queued: after the waiting state has been painted, and before the test's answer
        QMetaObject::invokeMethod(this, [this] {
            if (auto work = std::exchange(whileChecking_, nullptr)) work();
        }, Qt::QueuedConnection);
    }
    checkThread_ = QThread::create([this, check] {
        const bool matches = check.matches();
        QMetaObject::invokeMethod(this, [this, matches] { passwordChecked(matches); }, Qt::QueuedConnection);
    });
    checkThread_->setObjectName(QStringLiteral("PasswordCheck"));
    checkThread_->start();
}

void TFrm_login::passwordChecked(bool matches)
{
    checkThread_->wait();
    delete std::exchange(checkThread_, nullptr);
    setChecking(false);
    handleResult(runStep(process_, [&] { return process_.FinishLogin(attemptText_, matches); }));
}

void TFrm_login::handleResult(LoginProcess::Result r)
{
    switch (r) {
    case LoginProcess::Result::Ok:
    case LoginProcess::Result::TerminalRefused:
        accept();
        break;
    case LoginProcess::Result::TooManyFailures:
        requestEnd();
        break;
    case LoginProcess::Result::EmptyUser:
        id_->setFocus();
        break;
    case LoginProcess::Result::EmptyPassword:
        pwd_->setFocus();
        break;
    default:
        pwd_->selectAll();
        pwd_->setFocus();
        break;
    }
    Q_EMIT attemptFinished(int(r));
}

void TFrm_login::Image4Click()
{
    if (checking()) return;   // the login goes on: its answer decides
    requestEnd();
}
