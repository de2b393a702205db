/*
 * Lists the operation log and lets the operator filter, delete, clear and export it. filter_ holds
 * the conditions in force: listQuery turns them into the statement, so each method that changes
 * them does so before it calls refresh. After a read or a clearing, setButtons brings the commands
 * in line with what is listed. Deleting and clearing go through SysLogSteps, and the list changes
 * only when the step succeeded.
 */
#include "admin/frm_syslog.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "admin/Frm_syslog_query.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QWheelEvent>

namespace {
const QString kUnit = QStringLiteral("usyslog");
}

Tfrm_syslog::Tfrm_syslog(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("Tfrm_syslog"));
    setCaption(QStringLiteral("系统日志"));
    setLogVisits(false);
    setGridKey(QStringLiteral("DBGrid1_SysLog"));
    setExportTitle(QStringLiteral("操作日志表"));
    BtnClear = addCommand(QStringLiteral("BtnClear"), QStringLiteral("清除"));
    BtnDelete = addCommand(QStringLiteral("BtnDelete"), QStringLiteral("删除"));
    BtnQuery = addCommand(QStringLiteral("BtnQuery"), QStringLiteral("查询"));
    BtnRefresh = addCommand(QStringLiteral("BtnRefresh"), QStringLiteral("刷新"));
    BtnSearch->setVisible(false);
    BtnColumnsMenu->setVisible(false);
    const std::pair<QAction*, const char*> keys[] = {{BtnClear, "Alt+A"},  {BtnDelete, "Alt+O"}, {BtnQuery, "Alt+Q"},
                                                     {BtnRefresh, "Alt+R"}, {BtnExport, "Alt+I"}, {BtnClose, "Alt+K"}};
    // Adding each action to the form gives its key a widget to work in: with this context it fires
    // while the focus is in the form or in one of its children, and not in other windows.
    for (const auto& [a, k] : keys) {
        a->setShortcut(QKeySequence(QString::fromLatin1(k)));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    // Stays off until a row is clicked; the handler of the grid's click below switches it on.
    BtnDelete->setEnabled(false);

    DBGrid1->addColumn(QStringLiteral("dt_date"), QStringLiteral("操作日期"), 140);
    DBGrid1->addColumn(QStringLiteral("c_username"), QStringLiteral("操作员"), 90);
    DBGrid1->addColumn(QStringLiteral("c_menu"), QStringLiteral("操作模块"), 140);
    DBGrid1->addColumn(QStringLiteral("c_remarks"), QStringLiteral("操作"), 420);
    DBGrid1->setMultiSelect(true);
    DBGrid1->setToolTip(QStringLiteral("按CTRL键可多选"));
    // Wheel events reach the viewport of a scrolling view, not the view itself, so the filter is
    // installed there.
    DBGrid1->viewport()->installEventFilter(this);

    connect(BtnClear, &QAction::triggered, this, &Tfrm_syslog::ClearClick);
    connect(BtnDelete, &QAction::triggered, this, &Tfrm_syslog::DeleteClick);
    connect(BtnQuery, &QAction::triggered, this, &Tfrm_syslog::QueryClick);
    connect(BtnRefresh, &QAction::triggered, this, &Tfrm_syslog::RefreshClick);
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] {
        BtnDelete->setEnabled(ADOQuery1->isActive() && !ADOQuery1->isEmpty());
    });
}

ListQuery Tfrm_syslog::listQuery() { return SysLogSteps::ListFor(filter_); }

// Delete is switched off here when nothing is listed but not switched on: that is left to a click
// on a row. Export needs rows and the right kept in DM_data, and stays off while DM_data is null.
void Tfrm_syslog::setButtons()
{
    const bool rows = ADOQuery1->isActive() && !ADOQuery1->isEmpty();
    BtnClear->setEnabled(rows);
    BtnExport->setEnabled(rows && DM_data && DM_data->CanExport);
    if (!rows) BtnDelete->setEnabled(false);
}

void Tfrm_syslog::CheckSize()
{
    int rows = 0;
    if (!guarded(kUnit, QStringLiteral("FormShow"), QStringLiteral("检测是否超过了日志报警数目！"),
                 [&] { rows = SysLogSteps::CountUpTo(SysLogSteps::kWarnRows); }))
        return;
    // A count equal to kWarnRows passes without a question; one row more asks.
    if (rows <= SysLogSteps::kWarnRows) return;
    if (ShowQuestionBox(QStringLiteral("系统日志已经超过") + QString::number(SysLogSteps::kWarnRows)
                            + QStringLiteral("  条，需要清除吗?"),
                        this)
        != MsgResult::Yes)
        return;
    guarded(kUnit, QStringLiteral("FormShow"), QStringLiteral("清除所有日志！"),
            [&] { showStep(SysLogSteps::ClearAll(Workstation::program())); });
}

void Tfrm_syslog::formShow()
{
    // The size check comes before the read, so that a log cleared on its question is already empty
    // when refresh lists it.
    CheckSize();
    filter_ = SysLogSteps::Filter();
    refresh();
    setButtons();
}

void Tfrm_syslog::RefreshClick()
{
    filter_ = SysLogSteps::Filter();
    refresh();
    setButtons();
}

void Tfrm_syslog::QueryClick()
{
    SysLogSteps::Filter f;
    if (!AskSysLogFilter(&f, this)) f = SysLogSteps::Filter();   // "返回": the whole log
    ApplyFilter(f);
}

void Tfrm_syslog::ApplyFilter(const SysLogSteps::Filter& filter)
{
    filter_ = filter;
    // After a failed read nothing is said about missing records, since an empty grid would then
    // not mean that none matched.
    if (!refresh()) return;
    setButtons();
    if (ADOQuery1->isEmpty()) showHint(QStringLiteral("没有满足条件的记录！"));
}

void Tfrm_syslog::DeleteClick()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    const QList<int> rows = DBGrid1->selectedRows();
    if (rows.isEmpty()) return;
    if (!askQuestion(QStringLiteral("您确定要删除您选定的日志信息吗?"))) return;
    // The step needs the i_id of each entry; the grid's row numbers mean nothing outside this
    // list.
    QList<int> ids;
    for (int r : rows) ids << ADOQuery1->value(r, QStringLiteral("i_id")).toInt();
    if (!guarded(kUnit, QStringLiteral("BtnDeleteClick"), QStringLiteral("删除您选定的日志信息！"),
                 [&] { return showStep(SysLogSteps::DeleteRows(ids, Workstation::program())); })
             .value_or(false))
        return;
    // Besides reading the list again this drops the filter, so after a deletion the whole log is
    // shown.
    RefreshClick();
}

void Tfrm_syslog::ClearClick()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    if (!askQuestion(QStringLiteral("您确定要清除所有的日志信息吗?"))) return;
    if (!guarded(kUnit, QStringLiteral("BtnClearClick"), QStringLiteral("清除所有的日志信息！"),
                 [&] { return showStep(SysLogSteps::ClearAll(Workstation::program())); })
             .value_or(false))
        return;
    // The list is closed rather than read again. setButtons then finds the query inactive and
    // switches off Clear, Export and Delete.
    ADOQuery1->close();
    updateCount();
    setButtons();
}

bool Tfrm_syslog::eventFilter(QObject* watched, QEvent* event)
{
    // the wheel moves the current row by one, towards later rows when turned down
    if (watched == DBGrid1->viewport() && event->type() == QEvent::Wheel && ADOQuery1->isActive() && !ADOQuery1->isEmpty()) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0) {
            // One step per event, whatever the size of the turn: with 10 rows and row 4 current, a
            // delta of -120 goes to row 5. The clamp keeps row 9 at 9 when turned down and row 0
            // at 0 when turned up.
            const int row = std::clamp(ADOQuery1->currentRow() + (delta < 0 ? 1 : -1), 0, ADOQuery1->recordCount() - 1);
            ADOQuery1->setCurrentRow(row);
        }
        // Taken for a delta of 0 as well, so the grid doesn't scroll on its own beside the moved
        // row.
        return true;
    }
    return TListFormBase::eventFilter(watched, event);
}
