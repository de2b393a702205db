#include "GridExport.h"

#include "Common.h"
#include "DataModule.h"
#include "ui/DataGrid.h"
#include "ui/FileDialogs.h"
#include "ui/GridXlsx.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

bool ExportGrid(DataGrid* grid, const QString& title, bool requireExportRight, QWidget* parent)
{
    if (!grid) return false;
    if (requireExportRight && !(DM_data && DM_data->CanExport)) {
        ShowSysHint(QStringLiteral("你没有权限导出！"), parent);
        return false;
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    QString path = AskSaveFileName(QStringLiteral("导出"), QDir(folder).filePath(title + QStringLiteral(".xlsx")),
                                   QStringLiteral("Excel 工作簿 (*.xlsx)"), parent ? parent : grid->window());
    if (path.trimmed().isEmpty()) return false;
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = WriteGridXlsx(*grid, title, path, &error);
    RestoreCursor();
    if (!ok) {
        ShowMessage(QStringLiteral("导出失败：") + error, QStringLiteral("系统提示"), MsgIcon::Warning, MsgButtons::Ok, parent);
        return false;
    }
    ShowSysHint(QStringLiteral("导出成功！"), parent);
    return true;
}
