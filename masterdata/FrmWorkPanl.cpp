/*
 * Lists the work plans with their own filters and opens the editor to change or complete one. The
 * constructor adds the filters and grid columns to what TWorkEntryList supplies, and formShow
 * fills the two dictionary combos. listQuery turns the filter state into the SQL whose aliases the
 * grid columns name, so the two must be changed together. updateButtons decides whether completion
 * is open for the current row, and FinishClick relies on that decision before it opens the editor.
 */
#include "FrmWorkPanl.h"

#include "FrmWorkPanlEdit.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

TFrmWorkPanl::TFrmWorkPanl(QWidget* parent)
    : TWorkEntryList(EntryKind::WorkPlan,
                     {QStringLiteral("PlanDate"), QStringLiteral("制单日期"), QStringLiteral("ZherenMan"), QStringLiteral("责任人")}, parent)
{
    setObjectName(QStringLiteral("FrmWorkPanl"));
    setCaption(QStringLiteral("工作计划"));
    setGridKey(QStringLiteral("DBGrid1_WorkPanl"));
    setExportTitle(QStringLiteral("工作计划表"));
    BtnFinish = new QAction(QStringLiteral("完成处理"), this);
    BtnFinish->setObjectName(QStringLiteral("BtnFinish"));
    ToolBar1->insertAction(BtnQuery, BtnFinish);

    QGridLayout* s = filters();
    // The filters take two rows from r on, and the next free one is handed back below: with r = 3
    // they fill rows 3 and 4 and setNextFilterRow gets 5.
    const int r = nextFilterRow();
    CMBType = kit::named(new IdComboBox, QStringLiteral("CMBType"));
    kit::addField(s, r, 0, QStringLiteral("计划类型"), CMBType);
    CMBResult = kit::named(new IdComboBox, QStringLiteral("CMBResult"));
    kit::addField(s, r, 2, QStringLiteral("处理结果"), CMBResult);
    CMBFinish = kit::named(new QComboBox, QStringLiteral("CMBFinish"));
    // listQuery switches on the index in this list, not on the text, so a reordered or inserted
    // entry needs the same change in its cases.
    CMBFinish->addItems({QString(), QStringLiteral("未完成"), QStringLiteral("未完成已到期"), QStringLiteral("已完成"),
                         QStringLiteral("已完成已到期")});
    kit::addField(s, r, 4, QStringLiteral("完成状态"), CMBFinish);
    EditContent = kit::named(new QLineEdit, QStringLiteral("EditContent"));
    kit::addField(s, r + 1, 0, QStringLiteral("计划内容"), EditContent, 3);
    setNextFilterRow(r + 2);

    // The first of each pair must be a column or alias selected by listQuery. The captions hold
    // Chinese text and are therefore read as UTF-8, the field names as Latin-1.
    const std::pair<const char*, const char*> cols[] = {
        {"JihuaCode", "计划单号"},     {"PlanDate", "制单日期"},      {"JihuaTypeName", "计划类型"}, {"MailTile", "计划内容"},
        {"BeginDate", "开始日期"},     {"EndDate", "到期日期"},       {"DepartName", "部门"},        {"ZherenManName", "责任人"},
        {"ResultFlagName", "处理结果"}, {"ResultNote", "处理说明"},   {"SjWanchengDate", "完成日期"}, {"Notes", "备注"},
        {"InputManName", "制单人"},    {"PrintManName", "打印人"},    {"PrintDate", "打印日期"},     {"PrintNum", "打印次数"},
        {"CheckManName", "审核人"},    {"CheckDate", "审核日期"}};
    for (const auto& [f, t] : cols) DBGrid1->addColumn(QString::fromLatin1(f), QString::fromUtf8(t), 90);
    // completed plans in blue
    DBGrid1->setCellStyler([plan = &life()](const DataGrid& grid, int row, int, bool selected, CellStyle& style) {
        if (selected || !grid.dataSet()) return;
        if (lifecycle::rowState(*plan, *grid.dataSet(), row).completed) style.foreground = Qt::blue;
    });
    StatusLegend = addStatusPane(QStringLiteral("StatusLegend"));
    StatusLegend->setText(QStringLiteral("已完成：蓝色字体显示"));
    connect(BtnFinish, &QAction::triggered, this, &TFrmWorkPanl::FinishClick);
}

void TFrmWorkPanl::formShow()
{
    FillComboFromDictionary(CMBType, 22, DictionaryMode::Values);
    FillComboFromDictionary(CMBResult, 23, DictionaryMode::Values);
    // A blank entry goes in front after the fill and is selected, so the list opens without a type
    // or result condition; listQuery passes these on only for an id above 0.
    CMBType->insertItem(0, QString());
    CMBResult->insertItem(0, QString());
    CMBType->setCurrentIndex(0);
    CMBResult->setCurrentIndex(0);
    TWorkEntryList::formShow();
}

ListQuery TFrmWorkPanl::listQuery()
{
    // The left joins keep a plan whose type, result, person or department has no match; its name
    // column is then null. Lists 22 and 23 are the ones the filter combos are filled from. xmin is
    // PostgreSQL's row version, which changes with each update.
    ListQuery q(QStringLiteral(
        "select a.*, a.xmin::text as RowVersion, t.SBValues as JihuaTypeName, r.SBValues as ResultFlagName, im.C_name as InputManName, "
        "zm.C_name as ZherenManName, d.DepartName, cm.C_name as CheckManName, pm.C_name as PrintManName "
        "from Workplan a "
        "left join SBItemValue t on t.ItemID = 22 and t.ValueOrder = a.JihuaType "
        "left join SBItemValue r on r.ItemID = 23 and r.ValueOrder = a.ResultFlag "
        "left join DepartPeson im on im.C_code = a.InputMan "
        "left join DepartPeson zm on zm.C_code = a.ZherenMan "
        "left join DepartPeson cm on cm.C_code = a.CheckMan "
        "left join DepartPeson pm on pm.C_code = a.PrintMan "
        "left join Department d on d.DepartID = a.DepartID "
        "where 1 = 1"));
    addCommonConditions(q);
    const int type = CMBType->currentId(), result = CMBResult->currentId();
    q.equals(QStringLiteral("a.JihuaType"), type, type > 0);
    q.equals(QStringLiteral("a.ResultFlag"), result, result > 0);
    q.contains(QStringLiteral("a.MailTile"), EditContent->text());
    switch (CMBFinish->currentIndex()) {
    case 1: q.where(QStringLiteral("a.SjWanchengDate is null")); break;
    // A plan is overdue only from the day after its end date: due on 10 March, it is listed from
    // 11 March. A null EndDate matches neither this case nor case 4.
    case 2: q.where(QStringLiteral("a.SjWanchengDate is null and a.EndDate::date < current_date")); break;
    case 3: q.where(QStringLiteral("a.SjWanchengDate is not null")); break;
    // Compares the completion with the due date, not with today: due on 10 March and completed on
    // the 11th matches, completed on the 10th does not.
    case 4: q.where(QStringLiteral("a.SjWanchengDate is not null and a.SjWanchengDate::date > a.EndDate::date")); break;
    default: break;
    }
    return q.orderBy(QStringLiteral("a.PlanDate desc"));
}

void TFrmWorkPanl::updateButtons()
{
    TWorkEntryList::updateButtons();
    // the completion of an approved plan, once, as its step takes it
    const lifecycle::RowState s = currentState();
    BtnFinish->setEnabled(s.exists && s.approved && !s.completed && HasRight(entryKind(kind()).complete));
}

bool TFrmWorkPanl::openEditor(int recnum) { return ShowWorkPlanEditor(recnum, 0, this); }

void TFrmWorkPanl::FinishClick()
{
    // The buttons are worked out afresh for the current row, and the enabled state then serves as
    // the check of state and right, so the rule stands in updateButtons alone.
    updateButtons();
    if (!BtnFinish->isEnabled()) return;
    const int recnum = currentRecnum();
    if (ShowWorkPlanEditor(recnum, 1, this)) {
        refresh();
        // The refresh reads the list again, so the plan is looked up by its Recnum to make it
        // current once more.
        ADOQuery1->locate(QStringLiteral("Recnum"), recnum);
    }
}
