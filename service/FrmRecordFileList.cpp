/*
 * Shows the recordings folder as a flat, read-only file table and hands the chosen file or the
 * folder to the desktop. The constructor wires a QFileSystemModel to the view but leaves it
 * without a folder; formShow then reads RecordDir into folder_ and roots both model and view
 * there. Each action starts from the view's current row: currentFile turns it into a full path
 * through service::recordingPath, and an empty path makes PlayClick and OpenDirClick return false
 * without a hint. A hint appears only when the desktop could not open the path.
 */
#include "FrmRecordFileList.h"

#include "CallRecords.h"
#include "DataModule.h"
#include "sys/Desktop.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

TFrmRecordFileList::TFrmRecordFileList(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmRecordFileList"));
    setCaption(QStringLiteral("录音列表"));
    auto* v = new QVBoxLayout(this);
    ToolBar1 = kit::named(new QToolBar(this), QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BtnPlay = ToolBar1->addAction(QStringLiteral("打开"));
    BtnPlay->setObjectName(QStringLiteral("BtnPlay"));
    BtnOpenDir = ToolBar1->addAction(QStringLiteral("打开文件位置"));
    BtnOpenDir->setObjectName(QStringLiteral("BtnOpenDir"));
    BtnClose = ToolBar1->addAction(QStringLiteral("退出"));
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    v->addWidget(ToolBar1);
    LabFolder = kit::named(new QLabel(this), QStringLiteral("LabFolder"));
    v->addWidget(LabFolder);

    Files = new QFileSystemModel(this);
    Files->setFilter(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    Files->setNameFilters({QStringLiteral("*.wav"), QStringLiteral("*.WAV")});
    // With false, files that fail the name filter are hidden; the default would still list them,
    // greyed out.
    Files->setNameFilterDisables(false);
    Files->setReadOnly(true);
    ShellListView1 = kit::named(new QTreeView(this), QStringLiteral("ShellListView1"));
    ShellListView1->setModel(Files);
    ShellListView1->setRootIsDecorated(false);
    ShellListView1->setItemsExpandable(false);
    ShellListView1->setSortingEnabled(true);
    ShellListView1->setAlternatingRowColors(true);
    ShellListView1->setDragEnabled(true);
    ShellListView1->setDragDropMode(QAbstractItemView::DragOnly);
    ShellListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ShellListView1->setAccessibleName(QStringLiteral("录音列表"));
    ShellListView1->header()->setStretchLastSection(false);
    ShellListView1->header()->resizeSection(0, 320);
    v->addWidget(ShellListView1, 1);

    connect(BtnPlay, &QAction::triggered, this, &TFrmRecordFileList::PlayClick);
    connect(BtnOpenDir, &QAction::triggered, this, &TFrmRecordFileList::OpenDirClick);
    connect(BtnClose, &QAction::triggered, this, &QWidget::close);
    // The activated index is dropped because PlayClick works from the current row, as it does for
    // the toolbar and the menu.
    connect(ShellListView1, &QTreeView::activated, this, [this] { PlayClick(); });
    connect(ShellListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(BtnPlay);
        menu.addAction(BtnOpenDir);
        // The view reports the position in viewport coordinates, so it is mapped through the
        // viewport and not the view, whose header would shift it.
        menu.exec(ShellListView1->viewport()->mapToGlobal(at));
    });
    resize(800, 500);
}

void TFrmRecordFileList::formShow()
{
    // Without a data module the folder is empty and takes the same path as a missing one.
    folder_ = DM_data ? DM_data->RecordDir : QString();
    LabFolder->setText(QStringLiteral("录音文件夹：") + folder_);
    if (folder_.isEmpty() || !QDir(folder_).exists()) {
        LabFolder->setText(LabFolder->text() + QStringLiteral("（文件夹不存在）"));
        return;
    }
    // setRootPath starts the watching of the folder and returns its index, which the view needs as
    // its root.
    ShellListView1->setRootIndex(Files->setRootPath(folder_));
    // Column 3 of QFileSystemModel is the modification time, so the newest recording comes first.
    ShellListView1->sortByColumn(3, Qt::DescendingOrder);
}

QString TFrmRecordFileList::currentFile() const
{
    const QModelIndex i = ShellListView1->currentIndex();
    if (!i.isValid()) return {};
    // only a name listed in the folder, joined with the stored folder
    return service::recordingPath(folder_, Files->fileName(i.siblingAtColumn(0)));
}

bool TFrmRecordFileList::PlayClick()
{
    const QString path = currentFile();
    if (path.isEmpty()) return false;
    if (sys::openWithDesktop(path)) return true;
    showHint(QStringLiteral("本机没有可以播放录音的程序！"));
    return false;
}

bool TFrmRecordFileList::OpenDirClick()
{
    // A row must be chosen even though only its folder is opened.
    if (currentFile().isEmpty() || !QDir(folder_).exists()) return false;
    if (sys::openWithDesktop(QDir(folder_).absolutePath())) return true;
    showHint(QStringLiteral("本机没有可以打开文件夹的程序！"));
    return false;
}
