/*
 * Writes a grid to an .xlsx file the operator names, with a progress display that can be
 * cancelled, and returns true only when the file was written. A missing right and a failed write
 * are reported, while backing out of the file dialog or the progress ends quietly with false.
 */
#include "GridExport.h"

#include "Common.h"
#include "DataModule.h"
#include "ui/Busy.h"
#include "ui/DataGrid.h"
#include "ui/FileDialogs.h"
#include "ui/GridXlsx.h"
#include "ui/Messages.h"

#include <QDir>
#include <QStandardPaths>

bool ExportGrid(DataGrid* grid, const QString& title, bool requireExportRight, QWidget* parent)
{
    if (!grid) return false;
    // With no DM_data loaded the right counts as missing.
    if (requireExportRight && !(DM_data && DM_data->CanExport)) {
        ShowSysHint(QStringLiteral("你没有权限导出！"), parent);
        return false;
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    QString path = AskSaveFileName(QStringLiteral("导出"), QDir(folder).filePath(title + QStringLiteral(".xlsx")),
                                   QStringLiteral("Excel 工作簿 (*.xlsx)"), parent ? parent : grid->window());
    if (path.trimmed().isEmpty()) return false;
    // "stock" becomes "stock.xlsx", while "Stock.XLSX" stays as typed.
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
    QString error;
    bool ok = false;
    {
        // The block ends the busy cursor and the progress display before any message box opens.
        const BusyCursor busy;
        // rows that may be years of business; stopping leaves no file, so the operator may
        WorkProgress progress(parent ? parent : grid->window(), QStringLiteral("导出 ") + title,
                              WorkProgress::Cancel::Allowed);
        progress.setPart(QStringLiteral("正在写入电子表格"), QStringLiteral("行"));
        ok = WriteGridXlsx(*grid, title, path, &error,
                           [&progress](int done, int total) { return progress.step(done, total); });
        // Checked before ok, so that a cancelled export is not reported as a failure.
        if (progress.cancelled()) return false;
    }
    if (!ok) {
        ShowMessage(QStringLiteral("导出失败：") + error, QStringLiteral("系统提示"), MsgIcon::Warning, MsgButtons::Ok, parent);
        return false;
    }
    ShowSysHint(QStringLiteral("导出成功！"), parent);
    return true;
}
