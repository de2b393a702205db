/*
 * Runs pg_dump as a child process and takes one dump from the form's checks to a finished file.
 * BtnStartClick() refuses bad input, fixes target_ and starts the process; the outcome arrives
 * later through QProcess signals in processFinished() or processFailed(), and both end a run in
 * endRun(), which resets the controls, shows the message and emits backupEnded(). The dump is
 * written under PartialPath(target_) and counts as a backup only after FinishDump() succeeds; a
 * failed or cancelled run removes the partial file. cancelled_ must be set before the process is
 * killed, since it tells a cancel from a crash.
 */
#include "FrmDataBackup.h"

#include "DataModule.h"
#include "Workstation.h"
#include "admin/BackupSteps.h"
#include "db/Connection.h"
#include "sys/SysInfo.h"
#include "ui/Busy.h"
#include "ui/FileDialogs.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

const QString kCaption = QStringLiteral("数据备份");

void backupBox(const QString& text, MsgIcon icon, QWidget* parent) { ShowMessage(text, kCaption, icon, MsgButtons::Ok, parent); }

} // namespace

TFrmDataBackup::TFrmDataBackup(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmDataBackup"));
    setCaption(kCaption);
    auto* root = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("将整个数据库备份到一个文件（PostgreSQL 自定义格式，可用 pg_restore 恢复）。"));
    intro->setObjectName(QStringLiteral("LabIntro"));
    intro->setWordWrap(true);
    root->addWidget(intro);

    auto* fileRow = new QHBoxLayout;
    EdFile = kit::named(new QLineEdit, QStringLiteral("EdFile"));
    BtnBrowse = kit::button(QStringLiteral("BtnBrowse"), QStringLiteral("选择..."));
    kit::addField(fileRow, QStringLiteral("备份文件"), EdFile);
    fileRow->addWidget(BtnBrowse);
    root->addLayout(fileRow);

    Progress = kit::named(new QProgressBar, QStringLiteral("Progress"));
    Progress->setRange(0, 0);   // busy: pg_dump tells nothing of how far it is
    Progress->setTextVisible(false);
    Progress->setVisible(false);
    Progress->setAccessibleName(QStringLiteral("备份进度"));
    root->addWidget(Progress);
    LabStatus = kit::named(new QLabel, QStringLiteral("LabStatus"));
    LabStatus->setWordWrap(true);
    root->addWidget(LabStatus);
    root->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnStart = kit::button(QStringLiteral("BtnStart"), QStringLiteral("开始备份"));
    BtnCancel = kit::button(QStringLiteral("BtnCancel"), QStringLiteral("取消备份"));
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    BtnCancel->setEnabled(false);
    buttons->addWidget(BtnStart);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnClose);
    root->addLayout(buttons);
    resize(520, 220);

    QString catalog;
    if (Connection::hasMain()) catalog = Connection::main().catalog();
    // Proposes a file in the workstation folder; catalog stays empty when there is no main
    // connection.
    EdFile->setText(backup::DefaultBackupPath(sys::workstationFolder(), catalog, QDateTime::currentDateTime()));

    // Keeps stderr apart, because processFinished() takes its error text from there.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    connect(&process_, &QProcess::finished, this, &TFrmDataBackup::processFinished);
    connect(&process_, &QProcess::errorOccurred, this, &TFrmDataBackup::processFailed);
    connect(BtnBrowse, &QPushButton::clicked, this, [this] { BtnBrowseClick(); });
    connect(BtnStart, &QPushButton::clicked, this, [this] { BtnStartClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

TFrmDataBackup::~TFrmDataBackup()
{
    // Disconnected first, so that killing the process can't call processFinished() and open a
    // message box on a form being destroyed. The partial file is therefore removed here, after
    // waiting up to five seconds for pg_dump to end.
    if (running()) {
        cancelled_ = true;
        process_.disconnect(this);
        process_.kill();
        process_.waitForFinished(5000);
        QFile::remove(backup::PartialPath(target_));
    }
}

void TFrmDataBackup::BtnBrowseClick()
{
    const QString path = AskSaveFileName(QStringLiteral("选择备份文件"), EdFile->text(),
                                         QStringLiteral("数据备份 (*.backup);;所有文件 (*)"), this);
    if (!path.isEmpty()) EdFile->setText(path);
}

bool TFrmDataBackup::BtnStartClick()
{
    if (running()) return false;
    const Workstation ws = Workstation::program();
    if (StepResult r = backup::CheckBackupRight(ws); !r) {
        ShowInfoBox(r.message());
        return false;
    }
    const QString file = EdFile->text().trimmed();
    if (file.isEmpty()) {
        ShowInfoBox(QStringLiteral("请选择备份文件"));
        EdFile->setFocus();
        return false;
    }
    const QFileInfo target(file);
    if (!target.absoluteDir().exists()) {
        backupBox(QStringLiteral("备份文件所在的文件夹不存在：%1").arg(target.absolutePath()), MsgIcon::Warning, this);
        EdFile->setFocus();
        return false;
    }
    if (!DM_data || !Connection::hasMain()) return false;
    const Result<QString> pgDump = backup::FindPgDump(DM_data->sysIni());
    if (!pgDump) {
        backupBox(pgDump.message(), MsgIcon::Warning, this);
        return false;
    }
    const Result<ConnectionSettings> server = backup::BackupServer(DM_data->sysIni(), Connection::main().settings());
    if (!server) {
        backupBox(server.message(), MsgIcon::Warning, this);
        return false;
    }
    StepResult usable;
    {
        // The block ends the busy cursor before a message box can open.
        const BusyCursor busy;
        usable = backup::CheckBackupServer(*server);
    }
    if (!usable) {
        backupBox(usable.message(), MsgIcon::Warning, this);
        return false;
    }
    // Made absolute and kept for the whole run, as the later slots work from target_ and not from
    // the edit box.
    target_ = target.absoluteFilePath();
    // A leftover from an earlier run would keep its own permissions when overwritten; the umask
    // set below acts only on a newly created file.
    QFile::remove(backup::PartialPath(target_));
    const backup::DumpCommand cmd = backup::MakeDumpCommand(*pgDump, *server, backup::PartialPath(target_));
    cancelled_ = false;
    process_.setProgram(cmd.program);
    process_.setArguments(cmd.arguments);
    process_.setProcessEnvironment(cmd.environment);
    // the dump holds every table: pg_dump creates it readable by its owner only, whatever
    // the workstation's umask
    process_.setChildProcessModifier([] { ::umask(077); });
    // Comes before start(): a program that can't be launched may report it from inside start(),
    // and endRun() must have the last word on the controls.
    setRunning(true);
    LabStatus->setText(QStringLiteral("正在备份到 %1 ...").arg(target_));
    process_.start();
    return true;
}

void TFrmDataBackup::BtnCancelClick()
{
    if (!running()) return;
    // Set before the kill, which only requests the end: clean-up and message follow in
    // processFinished().
    cancelled_ = true;
    LabStatus->setText(QStringLiteral("正在取消..."));
    process_.kill();
}

// Closing during a run needs consent. waitForFinished() delivers finished() while it waits, so
// processFinished() cleans up and shows its message before this returns. If the dump ends while
// the question is open, BtnCancelClick() finds nothing running and the form just closes.
bool TFrmDataBackup::canClose()
{
    if (!running()) return true;
    if (!AskSysQuestion(QStringLiteral("备份正在进行，是否取消备份并关闭？"), this)) return false;
    BtnCancelClick();
    process_.waitForFinished(5000);
    return true;
}

void TFrmDataBackup::setRunning(bool on)
{
    Progress->setVisible(on);
    BtnStart->setEnabled(!on);
    BtnBrowse->setEnabled(!on);
    EdFile->setReadOnly(on);
    BtnCancel->setEnabled(on);
}

void TFrmDataBackup::processFinished(int exitCode, QProcess::ExitStatus status)
{
    const QByteArray err = process_.readAllStandardError();
    // Checked before the exit status, because a killed process also counts as crashed; a dump that
    // completed just before the kill is dropped too.
    if (cancelled_) {
        QFile::remove(backup::PartialPath(target_));
        endRun(false, QStringLiteral("备份已取消"));
        return;
    }
    if (status != QProcess::NormalExit || exitCode != 0) {
        QFile::remove(backup::PartialPath(target_));
        QString text = backup::ErrorText(err);
        // With no error text from stderr the exit code stands in, so exit code 1 gives 代码 1.
        if (text.isEmpty()) text = QStringLiteral("pg_dump 异常结束（代码 %1）").arg(exitCode);
        endRun(false, QStringLiteral("备份失败：\n%1").arg(text));
        return;
    }
    QString error;
    if (!backup::FinishDump(target_, &error)) {
        QFile::remove(backup::PartialPath(target_));
        endRun(false, QStringLiteral("备份失败：\n%1").arg(error));
        return;
    }
    // Logged only for a finished backup; refused, failed and cancelled runs leave no entry here.
    Workstation::program().writeLogAfter(kCaption, QStringLiteral("备份到 %1").arg(target_));
    endRun(true, QStringLiteral("备份完成。\n文件：%1\n大小：%2").arg(target_, backup::SizeText(QFileInfo(target_).size())));
}

void TFrmDataBackup::processFailed(QProcess::ProcessError error)
{
    // a program that could not start sends no finished(); every other error is followed by it
    if (error != QProcess::FailedToStart) return;
    QFile::remove(backup::PartialPath(target_));
    endRun(false, QStringLiteral("无法启动 pg_dump：%1\n%2").arg(process_.program(), process_.errorString()));
}

void TFrmDataBackup::endRun(bool ok, const QString& message)
{
    setRunning(false);
    // The label takes the first line only: a failure shows 备份失败： there and leaves the details to
    // the message box.
    LabStatus->setText(message.section(QLatin1Char('\n'), 0, 0));
    backupBox(message, ok ? MsgIcon::Information : (cancelled_ ? MsgIcon::Information : MsgIcon::Warning), this);
    emit backupEnded(ok);
}

void ShowDataBackup() { ShowFormModal(new TFrmDataBackup); }
