/*
 * Carries a grid's column settings between the DataGrid and the workstation's FieldData.ini, and
 * builds the column chooser, the reset and the detail grid's menu on top of that. Loading copies
 * the grid's columns, lays the stored values over the copy and hands the result back with
 * setColumns; saving writes the grid's present columns out. Entries belong to positions, not to
 * fields: one section says how position p looks, its "_sx" partner which field stands there.
 * LoadGridColumns runs before LoadGridCaptions, which takes visibility and width from the
 * positions already loaded.
 */
#include "GridLayout.h"

#include "lists/CheckCol.h"
#include "lists/FrmDingwei.h"
#include "ini/IniFile.h"
#include "sys/SysInfo.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QAction>
#include <QDir>

#include <algorithm>
#include <optional>

namespace {

// Positions count from 0 in the code and from 1 in the file: position 0 is "FieldName1".
QString entryName(int position) { return QStringLiteral("FieldName") + QString::number(position + 1); }

// "n,v,w," — the parts that can be read; anything else keeps the design value.
struct ColumnEntry {
    // Kept only so that SaveGridColumns can write it back; loading does not use it to place a
    // column.
    QString n;
    std::optional<bool> visible;
    std::optional<int> width;
};

ColumnEntry parseColumnEntry(const QString& value)
{
    // "3,1,80," splits into "3", "1", "80" and an empty tail. value(i) gives an empty string for a
    // part that is not there, so a short entry such as "3" leaves visible and width unset.
    const QStringList parts = value.split(QLatin1Char(','));
    ColumnEntry e;
    e.n = parts.value(0).trimmed();
    const QString v = parts.value(1).trimmed();
    if (v == QLatin1String("1") || v == QLatin1String("0")) e.visible = v == QLatin1String("1");
    bool ok = false;
    const int w = parts.value(2).trimmed().toInt(&ok);
    // A width of 0 or less counts as unreadable; only the second part can hide a column.
    if (ok && w > 0) e.width = w;
    return e;
}

// "field,title," — the title is everything after the first comma up to the closing one, so
// a title with a comma in it comes back whole.
std::optional<std::pair<QString, QString>> parseCaptionEntry(const QString& value)
{
    // "PlanDate,日期,计划," gives the field "PlanDate" and the title "日期,计划". Without a comma, or with
    // one at the very start, there is no field name and the entry is refused.
    const int comma = value.indexOf(QLatin1Char(','));
    if (comma <= 0) return std::nullopt;
    const QString field = value.left(comma).trimmed();
    QString title = value.mid(comma + 1);
    if (title.endsWith(QLatin1Char(','))) title.chop(1);
    if (field.isEmpty()) return std::nullopt;
    return std::make_pair(field, title.trimmed());
}

QString columnEntry(const QString& n, bool visible, int width)
{
    // A width of 64 is stored as 63, while LoadGridColumns turns a 64 of the design into 65;
    // either way the entry written does not say 64.
    return n + QLatin1Char(',') + (visible ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char(',')
        + QString::number(width == 64 ? 63 : width) + QLatin1Char(',');
}

} // namespace

QString FieldDataPath() { return sys::workstationFile(QStringLiteral("FieldData.ini")); }

void LoadGridColumns(DataGrid* grid, const QString& key)
{
    if (!grid || key.trimmed().isEmpty()) return;
    IniFile ini(FieldDataPath());
    IniFile::Batch batch(ini);
    // A copy: the grid sees nothing of the changes below until setColumns at the end.
    QVector<GridColumn> cols = grid->columns();
    // a width of exactly 64 is the toolkit's default and is never kept as such
    for (GridColumn& c : cols)
        if (c.width == 64) c.width = 65;
    for (int p = 0; p < cols.size(); ++p) {
        const QString name = entryName(p);
        if (!ini.valueExists(key, name)) {
            // A first run, or a column added to the design later, leaves its present state in the
            // file, so SaveGridColumns finds an n to keep.
            ini.writeString(key, name,
                            QString::number(p + 1) + QLatin1Char(',') + (cols[p].visible ? QLatin1Char('1') : QLatin1Char('0'))
                                + QLatin1Char(',') + QString::number(cols[p].width) + QLatin1Char(','));
            continue;
        }
        const ColumnEntry e = parseColumnEntry(ini.readString(key, name));
        if (e.visible) cols[p].visible = *e.visible;
        if (e.width) cols[p].width = *e.width;
    }
    grid->setColumns(cols);
}

void LoadGridCaptions(DataGrid* grid, const QString& key)
{
    if (!grid || key.trimmed().isEmpty()) return;
    IniFile ini(FieldDataPath());
    IniFile::Batch batch(ini);
    const QVector<GridColumn> cols = grid->columns();
    const int n = int(cols.size());
    QVector<std::optional<std::pair<QString, QString>>> stored(n);
    for (int p = 0; p < n; ++p) {
        const QString name = entryName(p);
        if (!ini.valueExists(key, name)) {
            ini.writeString(key, name, cols[p].field + QLatin1Char(',') + cols[p].title + QLatin1Char(','));
            // The entry just written is taken as read, so a new position claims its own design
            // column unless an earlier position has already placed it.
            stored[p] = std::make_pair(cols[p].field, cols[p].title);
        } else {
            stored[p] = parseCaptionEntry(ini.readString(key, name));
        }
    }
    // Each position takes the column of its stored field with the stored title; visibility
    // and width stay those of the position. A position whose entry names no column of the
    // grid (or one already placed) takes the next column not placed yet.
    auto columnOf = [&cols](const QString& field) {
        for (int q = 0; q < cols.size(); ++q)
            if (cols[q].field.compare(field, Qt::CaseInsensitive) == 0) return q;
        return -1;
    };
    // used counts by design column, filled by position. Example: the grid has A, B, C and the file
    // says C, X, A. Position 0 takes C, position 1 stays open because X is unknown, position 2
    // takes A; the second pass then puts B into position 1.
    QVector<bool> used(n, false), filled(n, false);
    QVector<GridColumn> out(n);
    for (int p = 0; p < n; ++p) {
        if (!stored[p]) continue;
        const int q = columnOf(stored[p]->first);
        if (q < 0 || used[q]) continue;
        used[q] = filled[p] = true;
        GridColumn c = cols[q];
        // An empty stored title does not blank the heading; the design title stays.
        if (!stored[p]->second.isEmpty()) c.title = stored[p]->second;
        c.visible = cols[p].visible;
        c.width = cols[p].width;
        out[p] = c;
    }
    int next = 0;
    for (int p = 0; p < n; ++p) {
        if (filled[p]) continue;
        while (next < n && used[next]) ++next;
        // Each filled position has used up exactly one column, so there are as many free columns
        // as open positions; this is only a bound for the index.
        if (next >= n) break;
        used[next] = true;
        // The column is taken over whole, with its own title, visibility and width, not those of
        // the position.
        out[p] = cols[next];
    }
    grid->setColumns(out);
}

void SaveGridColumns(DataGrid* grid, const QString& key)
{
    if (!grid || key.trimmed().isEmpty()) return;
    IniFile ini(FieldDataPath());
    IniFile::Batch batch(ini);
    const QVector<GridColumn>& cols = grid->columns();
    for (int p = 0; p < cols.size(); ++p) {
        const QString name = entryName(p);
        // The old n is read back before the entry is overwritten; an entry that yields none gets
        // its position counted from 1.
        QString n = parseColumnEntry(ini.readString(key, name)).n;
        if (n.isEmpty()) n = QString::number(p + 1);
        ini.writeString(key, name, columnEntry(n, cols[p].visible, cols[p].width));
    }
}

void SaveGridCaptions(DataGrid* grid, const QString& key)
{
    // The key must already end in "_sx". Both sections use the same entry names, so the bare key
    // would overwrite the visibility and width entries.
    if (!grid || key.trimmed().isEmpty()) return;
    IniFile ini(FieldDataPath());
    IniFile::Batch batch(ini);
    const QVector<GridColumn>& cols = grid->columns();
    for (int p = 0; p < cols.size(); ++p)
        ini.writeString(key, entryName(p), cols[p].field + QLatin1Char(',') + cols[p].title + QLatin1Char(','));
}

bool ResetGridColumns(const QString& key)
{
    if (ShowMessage(QStringLiteral("是否恢复默认显示列？"), QStringLiteral("提示"), MsgIcon::Question, MsgButtons::YesNo)
        != MsgResult::Yes)
        return false;
    IniFile ini(FieldDataPath());
    // Takes the bare key and adds "_sx" itself. With the entries gone, the next load finds nothing
    // stored and writes the design values anew; saving a grid that is still open would put its
    // present columns back.
    ini.beginUpdate();
    ini.eraseSection(key);
    ini.eraseSection(key + QStringLiteral("_sx"));
    // both sections go in one write; a file that cannot be written keeps them, and the
    // operator is told so rather than to reopen a form that would look as before
    if (!ini.endUpdate()) {
        ShowMessage(FieldDataUnwritable(ini.path()), QStringLiteral("错误"), MsgIcon::Error);
        return false;
    }
    ShowMessage(QStringLiteral("恢复成功，请重新打开界面后查看！"), QStringLiteral("提示"), MsgIcon::Information);
    return true;
}

QString FieldDataUnwritable(const QString& path)
{
    return QStringLiteral("恢复失败：无法写入文件“%1”（文件只读、文件夹不可写或磁盘已满），列设置没有改变。")
        .arg(QDir::toNativeSeparators(path));
}

void LoadGridLayouts(QWidget* form)
{
    if (!form) return;
    for (DataGrid* g : form->findChildren<DataGrid*>()) {
        // This test is needed although both loads refuse a blank key: with "_sx" added, an empty
        // key is no longer blank and would reach a section shared by all such grids.
        // SaveGridLayout tests for the same reason.
        if (g->layoutKey().isEmpty()) continue;
        LoadGridColumns(g, g->layoutKey());
        LoadGridCaptions(g, g->layoutKey() + QStringLiteral("_sx"));
    }
}

void SaveGridLayout(DataGrid* grid)
{
    if (!grid || grid->layoutKey().isEmpty()) return;
    SaveGridColumns(grid, grid->layoutKey());
    SaveGridCaptions(grid, grid->layoutKey() + QStringLiteral("_sx"));
}

DataGrid* ShowColumnChooser(DataGrid* grid, const QString& key)
{
    if (!grid) return grid;
    // The dialog's result is not looked at, so the return value does not tell whether the operator
    // changed something; it is null only for a null grid.
    TCheckCol dlg(grid, key);
    execModal(&dlg);
    return grid;
}

void AddDetailGridMenu(DataGrid* grid, std::function<void()> exportLines)
{
    // With this policy Qt builds the pop-up from the grid's own actions, in the order they were
    // added. A second call for the same grid would add the items again.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto item = [grid](const char* name, const char* caption, std::function<void()> fn) {
        auto* a = new QAction(QString::fromUtf8(caption), grid);
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, grid, std::move(fn));
        grid->addAction(a);
    };
    item("N1", "导出明细", std::move(exportLines));
    // Without a current cell the column is -1, and the search starts at column 0.
    item("N2", "快速定位", [grid] { ShowQuickLocate(grid, std::max(0, grid->currentIndex().column())); });
    // The layout key is read when the item is chosen, so it may be set after the menu was made.
    item("N3", "列设置", [grid] {
        if (ShowColumnChooser(grid, grid->layoutKey())) SaveGridLayout(grid);
    });
    item("N4", "恢复列", [grid] { ResetGridColumns(grid->layoutKey()); });
}
