// "录音列表": the "*.wav" recordings of the recordings folder (RecordDir), kept up to date
// while the folder changes. A double click or Enter opens a recording with the desktop's
// player; "打开文件位置" opens its folder with the desktop's file manager. Paths are built
// only from the stored folder and a listed file name.
#pragma once

#include "ui/BaseForm.h"

class QAction;
class QFileSystemModel;
class QLabel;
class QToolBar;
class QTreeView;

class TFrmRecordFileList : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmRecordFileList(QWidget* parent = nullptr);

    QToolBar* ToolBar1;
    QAction *BtnPlay, *BtnOpenDir, *BtnClose;
    QTreeView* ShellListView1;
    QFileSystemModel* Files;
    QLabel* LabFolder;

    QString folder() const { return folder_; }
    // The recording of the current row (its full path), empty when none is chosen.
    QString currentFile() const;
    // 打开: the recording with the desktop's player.
    bool PlayClick();
    // 打开文件位置: the folder with the desktop's file manager.
    bool OpenDirClick();

protected:
    void formShow() override;

private:
    QString folder_;
};
