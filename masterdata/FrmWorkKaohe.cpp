/*
 * Lists overtime and leave entries on one page and their totals per person on a second, both from
 * the same filter boxes. listQuery supplies the entries; afterRefresh then adds up the loaded rows
 * for the status bar and opens summaryQuery for the second grid. addCommonConditions and
 * ownConditions are applied to both queries, so a new filter belongs in there to keep the pages in
 * step. An InoutType of 1 is leave, while 0 or null counts as overtime.
 */
#include "FrmWorkKaohe.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmWorkKaoheEdit.h"
#include "Guarded.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/FormStyle.h"
#include "lists/FrmDingwei.h"
#include "lists/GridExport.h"
#include "lists/GridLayout.h"
#include "lists/PagedGrids.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

namespace {
// Formats the hours total as well, so hours and money share the same two decimals in the status
// bar.
QString money2(Currency v) { return v.toString(2); }
} // namespace

TFrmWorkKaohe::TFrmWorkKaohe(QWidget* parent)
    : TWorkEntryList(EntryKind::OvertimeLeave,
                     {QStringLiteral("DanDate"), QStringLiteral("发生日期"), QStringLiteral("C_code"), QStringLiteral("加班/请假人")}, parent)
{
    setObjectName(QStringLiteral("FrmWorkKaohe"));
    setCaption(QStringLiteral("加班请假"));
    setGridKey(QStringLiteral("DBGrid1_WorkKaohe"));
    setExportTitle(QStringLiteral("加班请假表"));

    QGridLayout* s = filters();
    // The form's own filters take the next free row of the base's filter grid, and r + 1 is handed
    // back so that a later row does not land on top of them.
    const int r = nextFilterRow();
    CMBInoutType = kit::named(new QComboBox, QStringLiteral("CMBInoutType"));
    CMBInoutType->addItems({QString(), QStringLiteral("加班"), QStringLiteral("请假")});
    kit::addField(s, r, 0, QStringLiteral("加班请假"), CMBInoutType);
    CMBTimeDuan = kit::named(new IdComboBox, QStringLiteral("CMBTimeDuan"));
    kit::addField(s, r, 2, QStringLiteral("工作时段"), CMBTimeDuan);
    CMBDayType = kit::named(new IdComboBox, QStringLiteral("CMBDayType"));
    kit::addField(s, r, 4, QStringLiteral("工作日类型"), CMBDayType);
    setNextFilterRow(r + 1);

    const std::pair<const char*, const char*> cols[] = {
        {"Danhao", "考核单号"},        {"InoutTypeName", "加班请假"},   {"DanDate", "发生日期"},     {"C_codeName", "加班请假人"},
        {"DepartName", "部门"},        {"WorkDayTypeName", "工作日类型"}, {"WorkTimeDuanName", "工作时段"}, {"BeginDate", "开始时间"},
        {"EndDate", "结束时间"},       {"HourAmount", "发生小时"},      {"BuZhuMoneys", "补助金额"}, {"KouMoneys", "扣款金额"},
        {"Notes", "备注"},             {"InputManName", "制单人"},      {"PrintManName", "打印人"},  {"PrintDate", "打印日期"},
        {"PrintNum", "打印次数"},      {"CheckManName", "审核人"},      {"CheckDate", "审核日期"}};
    for (const auto& [f, t] : cols) DBGrid1->addColumn(QString::fromLatin1(f), QString::fromUtf8(t), 90);
    // leave in red
    DBGrid1->setCellStyler([](const DataGrid& grid, int row, int, bool selected, CellStyle& style) {
        if (selected || !grid.dataSet()) return;
        if (grid.dataSet()->value(row, QStringLiteral("InoutType")).toInt() == 1) style.foreground = Qt::red;
    });

    // the pages: the entries and their sums per person
    const SecondPage second = AddSecondGridPage(this, QStringLiteral("明细表"), QStringLiteral("汇总表"), QStringLiteral("DBGrid2_WorkKaohe"));
    PageControl1 = second.pages;
    DBGrid2 = second.grid;
    ADOQuery2 = second.data;
    const std::pair<const char*, const char*> sums[] = {
        {"DepartName", "部门"},       {"C_code", "人员编号"},      {"C_name", "人员姓名"},      {"C_addtel", "联系电话"},
        {"JiabanHour", "加班小时"},   {"QingjiaHour", "请假小时"}, {"ChayiHour", "差异小时"},   {"BuZhuMoneys", "补助金额"},
        {"KouMoneys", "扣款金额"},    {"ChayiMoneys", "差异金额"}};
    for (const auto& [f, t] : sums) DBGrid2->addColumn(QString::fromLatin1(f), QString::fromUtf8(t), 90);

    StatusHours = addStatusPane(QStringLiteral("StatusHours"));
    StatusBuzhu = addStatusPane(QStringLiteral("StatusBuzhu"));
    StatusKou = addStatusPane(QStringLiteral("StatusKou"));
    StatusDiff = addStatusPane(QStringLiteral("StatusDiff"));
    addStatusPane(QStringLiteral("StatusLegend"))->setText(QStringLiteral("请假：红色字体显示"));

    // 搜索, 设置显示列, 恢复默认列 and 导出 act on the grid of the page in front
    ActOnShownPage(this, PageControl1, DBGrid2, QStringLiteral("加班请假表"), QStringLiteral("加班请假汇总表"));
}

DataGrid* TFrmWorkKaohe::shownGrid() const { return ShownPageGrid(PageControl1, DBGrid1, DBGrid2); }

// The combos are filled and set to their blank item before the base's formShow, so a query started
// from there finds the filters ready. The blanks go in after the fill, ahead of the dictionary
// values.
void TFrmWorkKaohe::formShow()
{
    FillComboFromDictionary(CMBTimeDuan, 24, DictionaryMode::Values);
    FillComboFromDictionary(CMBDayType, 25, DictionaryMode::Values);
    CMBTimeDuan->insertItem(0, QString());
    CMBDayType->insertItem(0, QString());
    CMBTimeDuan->setCurrentIndex(0);
    CMBDayType->setCurrentIndex(0);
    TWorkEntryList::formShow();
}

namespace {
// The conditions of the form's own filter boxes, on the entries of alias a.
void ownConditions(ListQuery& q, const IdComboBox* timeDuan, const IdComboBox* dayType, const QComboBox* inoutType)
{
    // An id of 0 or below means no choice and adds no condition.
    const int t = timeDuan->currentId(), d = dayType->currentId();
    q.equals(QStringLiteral("a.WorkTimeDuan"), t, t > 0);
    q.equals(QStringLiteral("a.WorkDayType"), d, d > 0);
    // 加班 also takes entries without a type
    if (inoutType->currentIndex() == 1) q.where(QStringLiteral("coalesce(a.InoutType, 0) = 0"));
    // The index runs one ahead of the stored value because of the blank first item: index 2 stands
    // for InoutType 1, and index 0 adds nothing.
    if (inoutType->currentIndex() == 2) q.where(QStringLiteral("a.InoutType = 1"));
}
} // namespace

ListQuery TFrmWorkKaohe::listQuery()
{
    // PostgreSQL gives a row a new xmin when it is updated, so RowVersion can tell whether an
    // entry has changed since it was read. The left joins keep an entry whose person, department
    // or dictionary value is not found; the joined names are then null.
    ListQuery q(QStringLiteral(
        "select a.*, a.xmin::text as RowVersion, (case when coalesce(a.InoutType, 0) = 0 then '加班' else '请假' end) as InoutTypeName, "
        "w.SBValues as WorkDayTypeName, t.SBValues as WorkTimeDuanName, im.C_name as InputManName, cc.C_name as C_codeName, "
        "d.DepartName, cm.C_name as CheckManName, pm.C_name as PrintManName "
        "from WorkKaohe a "
        "left join SBItemValue w on w.ItemID = 25 and w.ValueOrder = a.WorkDayType "
        "left join SBItemValue t on t.ItemID = 24 and t.ValueOrder = a.WorkTimeDuan "
        "left join DepartPeson im on im.C_code = a.InputMan "
        "left join DepartPeson cc on cc.C_code = a.C_code "
        "left join DepartPeson cm on cm.C_code = a.CheckMan "
        "left join DepartPeson pm on pm.C_code = a.PrintMan "
        "left join Department d on d.DepartID = a.DepartID "
        "where 1 = 1"));
    addCommonConditions(q);
    ownConditions(q, CMBTimeDuan, CMBDayType, CMBInoutType);
    return q.orderBy(QStringLiteral("a.DanDate desc"));
}

// For a person with 8 hours of overtime and 3 of leave the row shows JiabanHour 8, QingjiaHour 3
// and ChayiHour 8 - 3 = 5. ChayiMoneys takes a missing amount as 0 within each entry: without the
// coalesce, a subsidy of 50 beside a null deduction would give null and drop out of the sum.
ListQuery TFrmWorkKaohe::summaryQuery() const
{
    // the person's own department; entries of a person no longer on the staff are not summed
    ListQuery q(QStringLiteral(
        "select x.DepartName, b.C_code, b.C_name, b.C_addtel, "
        "sum(case when coalesce(a.InoutType, 0) = 0 then a.HourAmount else 0 end) as JiabanHour, "
        "sum(case when a.InoutType = 1 then a.HourAmount else 0 end) as QingjiaHour, "
        "sum(case when coalesce(a.InoutType, 0) = 0 then a.HourAmount else -a.HourAmount end) as ChayiHour, "
        "sum(a.BuZhuMoneys) as BuZhuMoneys, sum(a.KouMoneys) as KouMoneys, "
        "sum(coalesce(a.BuZhuMoneys, 0) - coalesce(a.KouMoneys, 0)) as ChayiMoneys "
        "from WorkKaohe a join DepartPeson b on a.C_code = b.C_code "
        "left join Department x on x.DepartID = b.DepartID "
        "where 1 = 1"));
    addCommonConditions(q);
    ownConditions(q, CMBTimeDuan, CMBDayType, CMBInoutType);
    // The group by rides on the last condition, with true completing the and before it. A where
    // added after this line would end up behind the group by and break the SQL.
    q.where(QStringLiteral("true group by x.DepartName, b.C_code, b.C_name, b.C_addtel"));
    return q.orderBy(QStringLiteral("x.DepartName, b.C_code, b.C_name, b.C_addtel"));
}

void TFrmWorkKaohe::afterRefresh()
{
    // the sums of the entries listed, as the status bar shows money
    Currency hours, buzhu, kou;
    // These totals run over the rows of ADOQuery1 and so include entries whose person is missing
    // from DepartPeson, which the inner join in summaryQuery drops. The status bar and the second
    // page can differ by those entries.
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) {
        hours += Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("HourAmount")));
        buzhu += Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("BuZhuMoneys")));
        kou += Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("KouMoneys")));
    }
    StatusHours->setText(QStringLiteral("小时：") + money2(hours));
    StatusBuzhu->setText(QStringLiteral("补助金额：") + money2(buzhu));
    StatusKou->setText(QStringLiteral("扣款金额：") + money2(kou));
    // Subsidies less deductions: 150 and 40 give 110, and the figure turns negative when the
    // deductions are larger.
    StatusDiff->setText(QStringLiteral("补扣差异：") + money2(buzhu - kou));

    const ListQuery s = summaryQuery();
    // When the query fails ADOQuery2 is closed, so the second page does not keep the sums of an
    // earlier filter beside the new entries.
    guarded(
        this, QStringLiteral("summary"),
        [&] {
            ADOQuery2->open(s.sql(), s.params());
            SetFieldDisplayFormats(*ADOQuery2, 2);
        },
        [&] { ADOQuery2->close(); });
    // Carries the row count of the summary: 5 rows make the suffix 条,5条. It is set ahead of the
    // base's afterRefresh, so the base finds the current count.
    setCountSuffix(QStringLiteral("条,") + QString::number(ADOQuery2->recordCount()) + QStringLiteral("条"));
    TWorkEntryList::afterRefresh();
}

// The number goes straight on to the editor, which takes 0 or less as a new entry.
bool TFrmWorkKaohe::openEditor(int recnum) { return ShowOvertimeLeaveEditor(recnum, this); }
