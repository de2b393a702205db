/*
 * Lists the server's connections and lets an authorised operator end one. The list base class
 * supplies toolbar, grid and query, while this class gives it the SQL, the columns and the two
 * commands. The list is read when the form is shown, on "刷新" and after each attempt to delete.
 */
#include "admin/FrmZhongduan.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "admin/ConnectionSteps.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/Modal.h"

#include <QAction>
#include <QToolBar>

TFrmZhongduan::TFrmZhongduan(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("TFrmZhongduan"));
    setCaption(QStringLiteral("在线终端"));
    setGridKey(QStringLiteral("DBGrid1_Zhongduan"));
    setCountPrefix(QStringLiteral("合计:"));
    setCountSuffix(QString());
    BtnRefresh = addCommand(QStringLiteral("BtnRefresh"), QStringLiteral("刷新"));
    // "导出" stands before "删除", as the dialog has always had them
    BtnDelete = new QAction(QStringLiteral("删除"), this);
    BtnDelete->setObjectName(QStringLiteral("BtnDelete"));
    // insertAction places the new action directly before BtnClose, hence after the commands
    // already standing there.
    ToolBar1->insertAction(BtnClose, BtnDelete);
    BtnSearch->setVisible(false);
    BtnColumnsMenu->setVisible(false);
    DBGrid1->addColumn(QStringLiteral("spid"), QStringLiteral("ID"), 70);
    DBGrid1->addColumn(QStringLiteral("hostName"), QStringLiteral("终端名"), 180);
    DBGrid1->addColumn(QStringLiteral("login_time"), QStringLiteral("登录时间"), 160);
    resize(480, 420);

    connect(BtnRefresh, &QAction::triggered, this, [this] { refresh(); });
    connect(BtnDelete, &QAction::triggered, this, &TFrmZhongduan::DeleteClick);
}

ListQuery TFrmZhongduan::listQuery() { return ListQuery(ConnectionSteps::ListSql()); }

void TFrmZhongduan::formShow() { refresh(); }

void TFrmZhongduan::DeleteClick()
{
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(ConnectionSteps::kNoDeleteRight);
        return;
    }
    // Nothing can be ended without an open list and a current row, so this is checked before the
    // question.
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->currentRow() < 0) return;
    if (ShowQuestionBox(QStringLiteral("您是否确定要删除该用户的登录信息？"), this) != MsgResult::Yes) return;
    // Taken from the row into a local, so the step works with a fixed number.
    const int pid = ADOQuery1->asInteger(QStringLiteral("spid"));
    guardedStep(QStringLiteral("UntZhongduan"), QStringLiteral("BtnDeleteClick"), QStringLiteral("删除出错!"),
                QStringLiteral("系统提示"), [&] {
                    const StepResult r = ConnectionSteps::Terminate(pid, Workstation::program());
                    // A refusal by the step is shown as its own message; errors go through
                    // guardedStep instead.
                    showHint(r ? ConnectionSteps::kDone : r.message());
                });
    // Runs after success and failure alike, since the connections may have changed in the
    // meantime.
    refresh();
}

// Opening the list and deleting from it need different rights, so an operator may see connections
// without being able to end them.
void ShowConnections()
{
    if (!HasRight(Right::OnlineWorkstations)) return;
    ShowFormModal(new TFrmZhongduan);
}
