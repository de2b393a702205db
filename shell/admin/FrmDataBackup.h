// "数据备份": a copy of the whole database into one file (pg_dump's custom format, which
// pg_restore reads back), written by pg_dump on a direct connection to the backup server
// (admin/BackupSteps.h), readable by its owner only. The dialog stays usable while pg_dump
// runs and can cancel it.
#pragma once

#include "ui/BaseForm.h"

#include <QProcess>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TFrmDataBackup : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmDataBackup(QWidget* parent = nullptr);
    ~TFrmDataBackup() override;

    QLineEdit* EdFile;          // 备份文件
    QPushButton* BtnBrowse;     // 选择...
    QProgressBar* Progress;     // busy while pg_dump runs
    QLabel* LabStatus;
    QPushButton* BtnStart;      // 开始备份
    QPushButton* BtnCancel;     // 取消备份
    QPushButton* BtnClose;      // 关闭

    void BtnBrowseClick();
    // Starts pg_dump; false when it was refused or could not start (the reason shown).
    bool BtnStartClick();
    void BtnCancelClick();
    bool running() const { return process_.state() != QProcess::NotRunning; }

Q_SIGNALS:
    // The run has ended (done, failed or cancelled) and its message has been shown.
    void backupEnded(bool ok);

protected:
    bool canClose() override;

private:
    void setRunning(bool on);
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void processFailed(QProcess::ProcessError error);
    void endRun(bool ok, const QString& message);

    QProcess process_;
    QString target_;
    bool cancelled_ = false;
};

// Shows "数据备份" modally.
void ShowDataBackup();
