/*
 * Builds seven summary windows: departments, trading partners, customers, staff, return visits,
 * turnover and profit. TSummaryReportForm supplies the shared parts: date and department fields,
 * status panes, the date range and the running of a query. Each constructor places its filter
 * fields, choices and columns; load gathers the field values into a call and passes it to open,
 * which can number the rows as ranks. Where afterLoad is overridden, it sums result columns into
 * the panes. The filter pointers are set in the constructors, so load and range rely on addDates
 * and addDepartments having run there.
 */
#include "SummaryReportForms.h"

#include "DecisionReportKit.h"
#include "LoginState.h"
#include "Workstation.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>

using namespace decisionkit;
using namespace decisionreports;

namespace {

// Used for document counts, which arrive as floating sums. llround rounds halves away from zero,
// so 12.5 becomes "13".
QString whole(double v) { return QString::number(qint64(std::llround(v))); }

// The box goes in directly before the given action. Calls with the same action therefore line up
// left to right in call order, and the tool bar takes over ownership of the box.
QCheckBox* toolCheck(QToolBar* bar, QAction* before, const QString& name, const QString& caption, bool checked)
{
    auto* box = kit::named(new QCheckBox(caption), name);
    box->setChecked(checked);
    bar->insertWidget(before, box);
    return box;
}

} // namespace

// Settings common to the summary windows; a derived constructor runs later and can replace them,
// as the staff window does with the count prefix.
TSummaryReportForm::TSummaryReportForm(QWidget* parent) : TGroupedReportForm(parent)
{
    BtnPrint->setVisible(false);   // these reports print nothing
    setBlankZeros(true);
    BtnColumnsMenu->setVisible(true);
    setCountPrefix(QStringLiteral("合计: "));
    setCountSuffix(QString());
    resize(1100, 700);
}

// Has two layouts. With date kinds, a kind box and the start date share the front of the row and
// the caption is not used; without kinds, the start date gets the caption as its label and no kind
// box is created. Either way both date fields exist afterwards, which range and the load methods
// need.
void TSummaryReportForm::addDates(int row, const QStringList& kinds, const QString& caption)
{
    DocumentFilterPanel& p = panel();
    InOutDate1 = kit::named(new DateEdit, QStringLiteral("InOutDate1"));
    InOutDate2 = kit::named(new DateEdit, QStringLiteral("InOutDate2"));
    if (!kinds.isEmpty()) {
        CBDate = DocumentFilterPanel::itemsBox(QStringLiteral("CBDate"), kinds);
        p.addBare(row, 0, CBDate, QStringLiteral("日期类别"));
        p.addBare(row, 1, InOutDate1, QStringLiteral("开始日期"));
    } else {
        p.field(row, 0, caption, InOutDate1);
    }
    p.field(row, 2, QStringLiteral("至"), InOutDate2);
}

// Creates the department box, attaches its picker and fills its list. The box is returned and also
// kept in DepartID, which the load methods read, so a second call would redirect DepartID to the
// newer box.
IdComboBox* TSummaryReportForm::addDepartments(int row, int col, const QString& caption)
{
    const PickedCombo depart = panel().addPickedCombo(row, col, caption, QStringLiteral("DepartID"));
    DocumentFilterPanel::pickDepartments(depart);
    FillComboByKind(depart.combo, ComboKind::Departments);
    DepartID = depart.combo;
    return DepartID;
}

// The caption is what the pane shows until an afterLoad sets a new text; a pane that is never
// written again keeps it.
QLabel* TSummaryReportForm::pane(const QString& name, const QString& caption)
{
    QLabel* l = addStatusPane(name);
    l->setText(caption);
    return l;
}

// Gives the date kind as an index plus both dates. Kind 0 is used when the window has no kind box
// and also when nothing is selected in it (currentIndex -1). addDates must have run, as the date
// fields are used without a test.
SummaryRange TSummaryReportForm::range() const
{
    return {CBDate ? std::max(0, CBDate->currentIndex()) : 0, InOutDate1->date(), InOutDate2->date()};
}

// Runs the call into the data set, replacing an earlier result. The ranked argument is true for
// the three windows whose grid has an "mc" column and false for the others, which have no place
// for a rank.
void TSummaryReportForm::open(DataSet& out, const ListQuery& call, bool ranked)
{
    out.close();
    out.open(call.sql(), call.params());
    reportFormats(out);
    if (!ranked) return;
    out.disableControls();
    // The rank is the row number plus one, so it is right just as far as the query returns the
    // rows in the order of the chosen measure. Rows with equal values get different ranks, 1 and 2
    // for example.
    for (int row = 0; row < out.recordCount(); ++row) out.setValue(row, QStringLiteral("mc"), row + 1);
    out.enableControls();
    // Returns to the first row after the numbering. An unranked call has already left the method
    // above.
    out.first();
}

// ---------------------------------------------------------------------------- 部门统计
TFrmDepartIDSum::TFrmDepartIDSum(QWidget* parent) : TSummaryReportForm(parent)
{
    setObjectName(QStringLiteral("FrmDepartIDSum"));
    setCaption(QStringLiteral("部门统计"));
    title_ = QStringLiteral("部门统计");
    // The position of a text is the kind number that range passes to the query, so 业务日期 is 0 and
    // 回访日期 is 3. Reordering the texts changes which date is filtered.
    addDates(0, items("业务日期,打印日期,审核日期,回访日期"));
    addDepartments(1, 0, QStringLiteral("部门"));
    panel().placeInCells(1, 3, {addQueryButton(), addCloseButton()});
    Choices c;
    // The chosen index of this list goes to departSumCall as the measure, so list and call must
    // agree on the order.
    c.measures = departSumMeasures();
    c.measureLabel = QStringLiteral("排名方式→");
    c.measure = 8;
    setChoices(c);
    setGridKey(QStringLiteral("DBGrid1_DepartIDListSum"));
    // The field names must match those of the query result. afterLoad sums several of them by the
    // same names, so a renamed field has to be changed in both places.
    addColumns(DBGrid1, Columns{{QStringLiteral("mc"), QStringLiteral("排名")}, {QStringLiteral("DepartName"), QStringLiteral("部门")},
        {QStringLiteral("SumDan"), QStringLiteral("业务笔数")}, {QStringLiteral("HySumDan"), QStringLiteral("会员笔数")},
        {QStringLiteral("SCAmount"), QStringLiteral("生产数量")}, {QStringLiteral("CGAmount"), QStringLiteral("采购数量")},
        {QStringLiteral("CGMoneys"), QStringLiteral("采购金额")}, {QStringLiteral("CGSYMoneys"), QStringLiteral("采购已付")},
        {QStringLiteral("CGQkMoneys"), QStringLiteral("采购未付")}, {QStringLiteral("SumAmount"), QStringLiteral("销售数量")},
        {QStringLiteral("DJMoneys"), QStringLiteral("销售金额")}, {QStringLiteral("SYMoneys"), QStringLiteral("已收金额")},
        {QStringLiteral("QkMoneys"), QStringLiteral("欠款金额")}, {QStringLiteral("NewhySum"), QStringLiteral("新增会员")},
        {QStringLiteral("HuiyuanSum"), QStringLiteral("会员总数")}, {QStringLiteral("DhNumber"), QStringLiteral("兑换数量")},
        {QStringLiteral("CZMoneys"), QStringLiteral("充值提现")}, {QStringLiteral("DKMoneys"), QStringLiteral("余额抵扣")},
        {QStringLiteral("DJQMoney"), QStringLiteral("代金券额")}, {QStringLiteral("SkMoneys"), QStringLiteral("收款金额")},
        {QStringLiteral("FKMoneys"), QStringLiteral("付款金额")}, {QStringLiteral("CYMoneys"), QStringLiteral("收付差额")}});
    // These captions stand until the first load; afterLoad then writes longer captions together
    // with their figures.
    StatusPaneYs = pane(QStringLiteral("StatusPaneYs"), QStringLiteral("数量："));
    StatusPaneYajin = pane(QStringLiteral("StatusPaneYajin"), QStringLiteral("采购："));
    RzStatusPaneYY = pane(QStringLiteral("RzStatusPaneYY"), QStringLiteral("销售："));
    RzStatusPaneYue = pane(QStringLiteral("RzStatusPaneYue"), QStringLiteral("余额："));
}

// The measure is part of the call, so a new ranking needs a new load. The rows are numbered
// afterwards in the order received.
void TFrmDepartIDSum::load(DataSet& out)
{
    open(out, departSumCall(range(), chosenId(DepartID), measure(), Workstation::program().operatorId), true);
}

// Totals are summed from the loaded rows and not asked for by a second query, so they match what
// the grid was given.
void TFrmDepartIDSum::afterLoad()
{
    const DataSet& d = *ADOQuery1;
    // Holds a reference to the local d, so it must not outlive this method.
    auto s = [&d](const char* f) { return sumOf(d, QLatin1String(f)); };
    // The caption names its three figures in the order they are appended: documents as a whole
    // number, then purchased and sold amounts through money. Caption and order must change
    // together.
    StatusPaneYs->setText(QStringLiteral("总笔数/采购数/销售数：") + whole(s("SumDan")) + QLatin1Char('/') + money(s("CGAmount"))
                          + QLatin1Char('/') + money(s("SumAmount")));
    StatusPaneYajin->setText(QStringLiteral("采购金额/已付/未付:") + money(s("CGMoneys")) + QLatin1Char('/') + money(s("CGSYMoneys"))
                             + QLatin1Char('/') + money(s("CGQkMoneys")));
    RzStatusPaneYY->setText(QStringLiteral("销售金额/已收/欠款:") + money(s("DJMoneys")) + QLatin1Char('/') + money(s("SYMoneys"))
                            + QLatin1Char('/') + money(s("QkMoneys")));
    RzStatusPaneYue->setText(QStringLiteral("收款:") + money(s("SkMoneys")) + QStringLiteral(" 付款:") + money(s("FKMoneys")));
}

// ---------------------------------------------------------------------------- 往来单位统计
TFrmClientIDSum::TFrmClientIDSum(QWidget* parent) : TSummaryReportForm(parent)
{
    setObjectName(QStringLiteral("FrmClientIDSum"));
    setCaption(QStringLiteral("往来单位统计"));
    title_ = QStringLiteral("往来单位统计");
    addDates(0, items("业务日期,打印日期,审核日期,回访日期"));
    const PickedCombo client = panel().addPickedCombo(1, 0, QStringLiteral("往来单位"), QStringLiteral("ClientID"));
    ClientID = client.combo;
    // The picker and the list filled on the next line serve the same combo; load reads the result
    // through chosenId, however it was chosen.
    DocumentFilterPanel::pickClients(client, 200);
    FillComboByKind(ClientID, ComboKind::SuppliersAndCustomers);
    panel().placeInCells(1, 3, {addQueryButton(), addCloseButton()});
    Choices c;
    // As in the department window, the index in this list is what clientSumCall receives as its
    // measure.
    c.measures = clientSumMeasures();
    c.measureLabel = QStringLiteral("排名方式→");
    c.measure = 12;
    setChoices(c);
    setGridKey(QStringLiteral("DBGrid1_ClientIDListSum"));
    // The account fields come in pairs: those ending in 2 are the payable side (YueMoney2 is
    // 应付余额), those without it the receivable side (YueMoney is 应收余额). Mixing them up swaps debts
    // and claims without any error.
    addColumns(DBGrid1, Columns{{QStringLiteral("mc"), QStringLiteral("排名")}, {QStringLiteral("ClientName"), QStringLiteral("往来单位")},
        {QStringLiteral("SumDan"), QStringLiteral("业务笔数")}, {QStringLiteral("HySumDan"), QStringLiteral("会员笔数")},
        {QStringLiteral("SCAmount"), QStringLiteral("生产数量")}, {QStringLiteral("WTSumDan"), QStringLiteral("委托笔数")},
        {QStringLiteral("SCMoneys"), QStringLiteral("委托金额")}, {QStringLiteral("SCSYMoneys"), QStringLiteral("委托已付")},
        {QStringLiteral("SCQkMoneys"), QStringLiteral("委托未付")}, {QStringLiteral("CGAmount"), QStringLiteral("采购数量")},
        {QStringLiteral("CGMoneys"), QStringLiteral("采购金额")}, {QStringLiteral("CGSYMoneys"), QStringLiteral("采购已付")},
        {QStringLiteral("CGQkMoneys"), QStringLiteral("采购未付")}, {QStringLiteral("SumAmount"), QStringLiteral("销售数量")},
        {QStringLiteral("DJMoneys"), QStringLiteral("销售金额")}, {QStringLiteral("SYMoneys"), QStringLiteral("已收金额")},
        {QStringLiteral("QkMoneys"), QStringLiteral("欠款金额")}, {QStringLiteral("InitMoney2"), QStringLiteral("上期应付")},
        {QStringLiteral("YwMoney2"), QStringLiteral("应付货款")}, {QStringLiteral("SkMoney2"), QStringLiteral("付款金额")},
        {QStringLiteral("YueMoney2"), QStringLiteral("应付余额")}, {QStringLiteral("InitMoney"), QStringLiteral("上期应收")},
        {QStringLiteral("YwMoney"), QStringLiteral("应收货款")}, {QStringLiteral("SkMoney"), QStringLiteral("收款金额")},
        {QStringLiteral("YueMoney"), QStringLiteral("应收余额")}});
    StatusPaneYs = pane(QStringLiteral("StatusPaneYs"), QStringLiteral("数量："));
    StatusPaneYajin = pane(QStringLiteral("StatusPaneYajin"), QStringLiteral("采购："));
    RzStatusPaneYY = pane(QStringLiteral("RzStatusPaneYY"), QStringLiteral("销售："));
    RzStatusPaneYue = pane(QStringLiteral("RzStatusPaneYue"), QStringLiteral("余额："));
}

void TFrmClientIDSum::load(DataSet& out)
{
    open(out, clientSumCall(range(), chosenId(ClientID), measure(), Workstation::program().operatorId), true);
}

void TFrmClientIDSum::afterLoad()
{
    const DataSet& d = *ADOQuery1;
    auto s = [&d](const char* f) { return sumOf(d, QLatin1String(f)); };
    // Both document counts are rounded to whole numbers, while the purchased and sold amounts go
    // through money.
    StatusPaneYs->setText(QStringLiteral("总笔数/委托笔数/采购数/销售数：") + whole(s("SumDan")) + QLatin1Char('/') + whole(s("WTSumDan"))
                          + QLatin1Char('/') + money(s("CGAmount")) + QLatin1Char('/') + money(s("SumAmount")));
    StatusPaneYajin->setText(QStringLiteral("采购金额/已付/未付:") + money(s("CGMoneys")) + QLatin1Char('/') + money(s("CGSYMoneys"))
                             + QLatin1Char('/') + money(s("CGQkMoneys")));
    RzStatusPaneYY->setText(QStringLiteral("销售金额/已收/欠款:") + money(s("DJMoneys")) + QLatin1Char('/') + money(s("SYMoneys"))
                            + QLatin1Char('/') + money(s("QkMoneys")));
    // The payable balance comes first and takes the field with the 2.
    RzStatusPaneYue->setText(QStringLiteral("应付余额:") + money(s("YueMoney2")) + QStringLiteral(" 应收余额:") + money(s("YueMoney")));
}

// ---------------------------------------------------------------------------- 客户统计
TFrmCustomSum::TFrmCustomSum(QWidget* parent) : TSummaryReportForm(parent)
{
    setObjectName(QStringLiteral("FrmCustomSum"));
    setCaption(QStringLiteral("客户统计"));
    title_ = QStringLiteral("客户人统计");
    DocumentFilterPanel& p = panel();
    addDates(0, items("销售日期,打印日期,审核日期,回访日期"));
    // Row 0 already holds the dates from column 0 up to the end date at column 2, so the
    // department goes to column 4 of the same row.
    addDepartments(0, 4);
    const PickedCombo client = p.addPickedCombo(1, 0, QStringLiteral("门    店"), QStringLiteral("CMBClientID"));
    CMBClientID = client.combo;
    DocumentFilterPanel::pickClients(client, 1);
    // The list is narrowed by an extra condition, handed over as text with its own leading " and
    // ".
    FillComboByKind(CMBClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 1"));
    UserType = DocumentFilterPanel::editableCombo(QStringLiteral("UserType"));
    p.field(1, 2, QStringLiteral("客户类型"), UserType);
    // Fills the member types after the box has its place; load reads the choice back with
    // chosenId.
    FillMemberTypeCombo(UserType);
    CustomCode = p.addText(1, 4, QStringLiteral("客户编号"), QStringLiteral("CustomCode"));
    CustomName = p.addText(2, 0, QStringLiteral("客户名称"), QStringLiteral("CustomName"));
    CustomTel = p.addText(2, 2, QStringLiteral("联系电话"), QStringLiteral("CustomTel"));
    p.placeInCells(2, 5, {addQueryButton(), addCloseButton()});
    Choices c;
    c.measures = customSumMeasures();
    c.measureLabel = QStringLiteral(" 排序方式 → ");
    c.measure = 0;
    setChoices(c);
    auto* label = new QLabel(QStringLiteral("过滤数据 → "));
    // The label goes in before BtnExport first and the check box second, at the same spot, so the
    // label ends up to the left of the box.
    ToolBar1->insertWidget(BtnExport, label);
    // Ticked at the start, so customers who are not members are included until the user clears it.
    CBNoHuiyuan = toolCheck(ToolBar1, BtnExport, QStringLiteral("CBNoHuiyuan"), QStringLiteral("含非会员"), true);
    label->setBuddy(CBNoHuiyuan);
    setGridKey(QStringLiteral("DBGrid1_CustomListSum"));
    addColumns(DBGrid1, Columns{{QStringLiteral("mc"), QStringLiteral("排名")}, {QStringLiteral("TypeName"), QStringLiteral("客户类型")},
        {QStringLiteral("CustomCode"), QStringLiteral("客户编号")}, {QStringLiteral("UserName"), QStringLiteral("客户名称")},
        {QStringLiteral("UserTele"), QStringLiteral("客户电话")}, {QStringLiteral("SumDan"), QStringLiteral("销售笔数")},
        {QStringLiteral("SumAmount"), QStringLiteral("销售数量")}, {QStringLiteral("DJMoneys"), QStringLiteral("销售金额")},
        {QStringLiteral("SYMoneys"), QStringLiteral("已收金额")}, {QStringLiteral("QkMoneys"), QStringLiteral("欠款金额")},
        {QStringLiteral("BegMoneys"), QStringLiteral("上期余额")}, {QStringLiteral("CZMoneys"), QStringLiteral("充值提现")},
        {QStringLiteral("TZMoneys"), QStringLiteral("余额调整")}, {QStringLiteral("DKMoneys"), QStringLiteral("余额抵扣")}, {QStringLiteral("EndMoneys"), QStringLiteral("当期余额")},
        {QStringLiteral("DanMoneys"), QStringLiteral("当前余额")}, {QStringLiteral("BegJifen"), QStringLiteral("上期积分")},
        {QStringLiteral("CZJifen"), QStringLiteral("获得积分")}, {QStringLiteral("DhNumber"), QStringLiteral("兑换数量")},
        {QStringLiteral("DHJifen"), QStringLiteral("兑换积分")}, {QStringLiteral("EndJifen"), QStringLiteral("当期积分")},
        {QStringLiteral("DanJifen"), QStringLiteral("当前积分")}, {QStringLiteral("MinInOutDate"), QStringLiteral("最早销售")},
        {QStringLiteral("MaxInOutDate"), QStringLiteral("最后销售")}});
    // This window creates three panes; the sales money, received and owed, goes into
    // StatusPaneYajin, and there is no separate sales pane to write to.
    StatusPaneYs = pane(QStringLiteral("StatusPaneYs"), QStringLiteral("销售数量："));
    StatusPaneYajin = pane(QStringLiteral("StatusPaneYajin"), QStringLiteral("已收金额："));
    RzStatusPaneYue = pane(QStringLiteral("RzStatusPaneYue"), QStringLiteral("余额："));
}

// Collects the filter fields into one argument object, read at the moment of loading. The three
// text fields are passed as typed, with no trimming here; an empty field is passed as an empty
// text.
void TFrmCustomSum::load(DataSet& out)
{
    CustomSumArgs a;
    a.departId = chosenId(DepartID);
    a.clientId = chosenId(CMBClientID);
    a.memberType = chosenId(UserType);
    a.code = CustomCode->text();
    a.name = CustomName->text();
    a.tel = CustomTel->text();
    a.withNonMembers = CBNoHuiyuan->isChecked();
    a.measure = measure();
    open(out, customSumCall(range(), a, Workstation::program().operatorId), true);
}

// Sums run over the rows loaded with the present filter, so clearing 含非会员 affects these totals
// from the next load on.
void TFrmCustomSum::afterLoad()
{
    const DataSet& d = *ADOQuery1;
    auto s = [&d](const char* f) { return sumOf(d, QLatin1String(f)); };
    StatusPaneYs->setText(QStringLiteral("总笔数/总数量：") + whole(s("SumDan")) + QLatin1Char('/') + money(s("SumAmount")));
    StatusPaneYajin->setText(QStringLiteral("销售金额/已收/欠款:") + money(s("DJMoneys")) + QLatin1Char('/') + money(s("SYMoneys"))
                             + QLatin1Char('/') + money(s("QkMoneys")));
    RzStatusPaneYue->setText(QStringLiteral("当前余额:") + money(s("DanMoneys")) + QStringLiteral(" 抵扣余额:") + money(s("DKMoneys")));
}

// ---------------------------------------------------------------------------- 人员统计
namespace {

// The leading columns shared by the staff and return visit windows; a change here alters both
// grids.
Columns staffColumns()
{
    return {{QStringLiteral("DepartName"), QStringLiteral("部门")}, {QStringLiteral("C_code"), QStringLiteral("人员编号")},
            {QStringLiteral("C_name"), QStringLiteral("人员姓名")}, {QStringLiteral("PensonSx"), QStringLiteral("人员属性")}};
}

} // namespace

TFrmPersonSum::TFrmPersonSum(QWidget* parent) : TSummaryReportForm(parent)
{
    setObjectName(QStringLiteral("FrmPersonSum"));
    setCaption(QStringLiteral("人员统计"));
    title_ = QStringLiteral("人员统计表");
    // An empty list of kinds means no kind box; the load of this window passes the two dates
    // directly instead of using range.
    addDates(0, {});
    addDepartments(1, 0);
    const PickedCombo man = panel().addPickedCombo(1, 2, QStringLiteral("人    员"), QStringLiteral("ZDMan"));
    ZDMan = man.combo;
    DocumentFilterPanel::pickStaff(man, -1);
    FillStaffCombo(ZDMan, StaffRole::Any);
    // Both pointers name the same combo, so code that reads either one sees the same person.
    SellMan = ZDMan;
    panel().placeInCells(1, 5, {addQueryButton(), addCloseButton()});
    // Default choices: this window offers neither a grouping nor a measure.
    setChoices(Choices{});
    setCountPrefix(QStringLiteral("合计:"));
    // Sorting by a click on the title disturbs no rank here, as the grid has no "mc" column.
    DBGrid1->setTitleClickSorts(true);
    setGridKey(QStringLiteral("DBGrid1_PersonListSum"));
    addColumns(DBGrid1, staffColumns() + Columns{
        {QStringLiteral("ZDNumber"), QStringLiteral("制单员数")}, {QStringLiteral("JSNumber"), QStringLiteral("经手人数")},
        {QStringLiteral("DYNumber"), QStringLiteral("打印员数")}, {QStringLiteral("SHNumber"), QStringLiteral("审核员数")},
        {QStringLiteral("ZZNumber"), QStringLiteral("责任人数")}, {QStringLiteral("ZZNumber_XS11"), QStringLiteral("销售员数")},
        {QStringLiteral("ZZNumber_CG11"), QStringLiteral("采购员数")}, {QStringLiteral("SafeNumber12"), QStringLiteral("安全员数")},
        {QStringLiteral("MassNumber12"), QStringLiteral("巡检员数")}, {QStringLiteral("SongLaNumber13"), QStringLiteral("配送员数")},
        {QStringLiteral("BanyunNumber13"), QStringLiteral("搬运员数")}, {QStringLiteral("ResultNumber13"), QStringLiteral("回单员数")},
        {QStringLiteral("HFNumber11"), QStringLiteral("回访员数")}, {QStringLiteral("DZNumber4"), QStringLiteral("对账员数")},
        {QStringLiteral("SQNumber5"), QStringLiteral("申请员数")}, {QStringLiteral("BXNumber5"), QStringLiteral("报销员数")},
        {QStringLiteral("SumNumber"), QStringLiteral("总数量")}});
    // The returned label is not kept, as the text is a fixed note that no later code in this class
    // updates.
    pane(QStringLiteral("RzStatusPane2"),
         QStringLiteral("统计范围：生产、采购、销售、库房、送货、资产、车辆、充值兑换、账务等核心数据选择的人员信息"));
}

// The base runs first, and the start date is then counted back from the end date it leaves: an end
// of 31 March gives a start of 1 March. Moving the base call below would let it work on, or
// replace, the date set here.
void TFrmPersonSum::formShow()
{
    TSummaryReportForm::formShow();
    InOutDate1->setDate(InOutDate2->date().addDays(-30));
}

// The person is passed as the code from GetComboCode, the department as an id from chosenId. The
// department scopes of the workstation go into the call in place of the operator id, and the rows
// are not ranked.
void TFrmPersonSum::load(DataSet& out)
{
    open(out, personSumCall(InOutDate1->date(), InOutDate2->date(), chosenId(DepartID), GetComboCode(ZDMan),
                            Workstation::program().scopes.departs), false);
}

// ---------------------------------------------------------------------------- 回访统计
TFrmHuifangSum::TFrmHuifangSum(QWidget* parent) : TSummaryReportForm(parent)
{
    setObjectName(QStringLiteral("FrmHuifangSum"));
    setCaption(QStringLiteral("回访统计"));
    title_ = QStringLiteral("回访信息表");
    addDates(0, {});
    addDepartments(1, 0);
    const PickedCombo man = panel().addPickedCombo(1, 2, QStringLiteral("人    员"), QStringLiteral("ZDMan"));
    ZDMan = man.combo;
    DocumentFilterPanel::pickStaff(man, -1);
    FillStaffCombo(ZDMan, StaffRole::Any);
    // One combo behind two pointers, as in the staff window.
    SellMan = ZDMan;
    panel().placeInCells(1, 5, {addQueryButton(), addCloseButton()});
    setChoices(Choices{});
    auto* label = new QLabel(QStringLiteral("包含数据 → "));
    ToolBar1->insertWidget(BtnExport, label);
    // Both groups of people start ticked. The order left to right is label, 配送员, 业务员, because each
    // is inserted before BtnExport.
    CBDJY = toolCheck(ToolBar1, BtnExport, QStringLiteral("CBDJY"), QStringLiteral("配送员"), true);
    CBYWY = toolCheck(ToolBar1, BtnExport, QStringLiteral("CBYWY"), QStringLiteral("业务员"), true);
    label->setBuddy(CBDJY);
    DBGrid1->setTitleClickSorts(true);
    setGridKey(QStringLiteral("DBGrid1_HuifangListSum"));
    addColumns(DBGrid1, staffColumns() + Columns{
        {QStringLiteral("DanjuNumber"), QStringLiteral("单据数")}, {QStringLiteral("HuifangNumber"), QStringLiteral("已回访数")},
        {QStringLiteral("NoHuifangNumber"), QStringLiteral("未回访数")}, {QStringLiteral("HuifangLv"), QStringLiteral("回访率(%)")},
        {QStringLiteral("FCMYNumber"), QStringLiteral("非常满意数")}, {QStringLiteral("MYNumber"), QStringLiteral("满意数")},
        {QStringLiteral("YBNumber"), QStringLiteral("一般数")}, {QStringLiteral("NMYNumber"), QStringLiteral("不满意数")},
        {QStringLiteral("FCNMYNumber"), QStringLiteral("非常不满意数")}, {QStringLiteral("ManyiLv"), QStringLiteral("满意率(%)")},
        {QStringLiteral("NoManyiLv"), QStringLiteral("不满意率(%)")}});
    RzStatusPane1 = pane(QStringLiteral("RzStatusPane1"), QStringLiteral("合计:"));
    // The ordinary count pane is hidden because RzStatusPane1 shows the row count itself, together
    // with the rates.
    StatusCount->setVisible(false);
    // The note tells how documents are counted, halves included; that is why afterLoad prints
    // these sums with one decimal.
    auto* fixed = new QLabel(QStringLiteral("说明：对业务员和配送员回访结果进行分析，业务员和配送员同一人算2单；同一单有两个业务员算0.5单。"));
    fixed->setObjectName(QStringLiteral("RzStatusPane4"));
    StatusBar1->addPermanentWidget(fixed);
}

// Same start as the staff window: the base first, then a period reaching 30 days back from the end
// date.
void TFrmHuifangSum::formShow()
{
    TSummaryReportForm::formShow();
    InOutDate1->setDate(InOutDate2->date().addDays(-30));
}

// The two check boxes are folded into one mode by huifangMode. They are read here, so a tick takes
// effect with the next load.
void TFrmHuifangSum::load(DataSet& out)
{
    open(out, huifangSumCall(InOutDate1->date(), InOutDate2->date(), chosenId(DepartID), GetComboCode(ZDMan),
                             huifangMode(CBDJY->isChecked(), CBYWY->isChecked()), Workstation::program().scopes.departs),
         false);
}

// Builds one text from the column sums. The rates are computed from the totals and not averaged
// over the persons, so someone with two documents does not weigh as much as someone with two
// hundred.
void TFrmHuifangSum::afterLoad()
{
    for (const char* f : {"HuifangLv", "ManyiLv", "NoManyiLv"}) ADOQuery1->setDisplayFormat(QLatin1String(f), QStringLiteral("#0.00"));
    const DataSet& d = *ADOQuery1;
    auto s = [&d](const char* f) { return sumOf(d, QLatin1String(f)); };
    const double docs = s("DanjuNumber"), visited = s("HuifangNumber");
    // Each side joins two grades: satisfied and very satisfied, dissatisfied and very
    // dissatisfied. The middle grade YBNumber is in neither, so the two rates need not add up to
    // 100.
    const double pleased = s("MYNumber") + s("FCMYNumber"), displeased = s("NMYNumber") + s("FCNMYNumber");
    QString t = QStringLiteral("合计:") + QString::number(d.recordCount()) + QStringLiteral(" 单据数:") + QString::number(docs, 'f', 1)
        + QStringLiteral(" 已回访数:") + QString::number(visited, 'f', 1);
    // With 40 documents and 30 visited the rate is 75. Without documents the part is left out,
    // which also avoids dividing by zero.
    if (docs != 0) t += QStringLiteral(" 回访率:") + money(visited * 100 / docs) + QStringLiteral("%");
    // The satisfaction rates are shares of the visited documents, not of all: 24 pleased and 3
    // displeased out of 30 give 80 and 10. With nothing visited, this part is left out.
    if (visited != 0)
        t += QStringLiteral(" 满意数:") + QString::number(pleased, 'f', 1) + QStringLiteral(" 不满意数:") + QString::number(displeased, 'f', 1)
            + QStringLiteral(" 满意率:") + money(pleased * 100 / visited) + QStringLiteral("%") + QStringLiteral(" 不满意率:")
            + money(displeased * 100 / visited) + QStringLiteral("%");
    RzStatusPane1->setText(t);
}

// ---------------------------------------------------------------------------- 营业总表, 利润总表
TTotalsReportForm::TTotalsReportForm(TotalsFamily family, QWidget* parent) : TSummaryReportForm(parent), family_(family)
{
    // The family is fixed at construction and decides choices, columns and the note here; later it
    // also steers the title, the query and the cost columns.
    const bool turnover = family == TotalsFamily::Turnover;
    addDates(0, {});
    addDepartments(1, 0, QStringLiteral("部门"));
    panel().placeInCells(1, 3, {addQueryButton(), addCloseButton()});
    Choices c;
    // The index is handed to totalsCall and picks the title of the first column, so both families
    // keep day, month and year at 0 to 2 and the breakdown by unit at 3.
    c.dimensions = turnover ? items("日报表,月报表,年报表,门店表") : items("日报表,月报表,年报表,部门表");
    c.dimensionLabel = QStringLiteral("报表类型→");
    setChoices(c);
    // Renames the choice box of the base after setChoices; code that finds it by object name has
    // to ask for CBType.
    CBBoxType->setObjectName(QStringLiteral("CBType"));
    setCountPrefix(QStringLiteral("合计: "));
    // DangqianDate must stay the first column, as choiceChanged retitles position 0 by number. The
    // same holds for the profit list.
    const Columns turnoverColumns{
        {QStringLiteral("DangqianDate"), QStringLiteral("日期")}, {QStringLiteral("CaigouSum"), QStringLiteral("采购笔数")},
        {QStringLiteral("CaigouAmount"), QStringLiteral("采购数量")}, {QStringLiteral("CaigouMoneys"), QStringLiteral("采购金额")},
        {QStringLiteral("TCaigouSum"), QStringLiteral("采退笔数")}, {QStringLiteral("TCaigouAmount"), QStringLiteral("采退数量")},
        {QStringLiteral("TCaigouMoneys"), QStringLiteral("采退金额")}, {QStringLiteral("CaigouFKMoneys"), QStringLiteral("采购付款")},
        {QStringLiteral("TJCaigouMoneys"), QStringLiteral("采购调价")}, {QStringLiteral("MadeSum"), QStringLiteral("生产笔数")},
        {QStringLiteral("MadeAmout"), QStringLiteral("生产数量")}, {QStringLiteral("MadeWT"), QStringLiteral("委托笔数")},
        {QStringLiteral("MadeWTMoney"), QStringLiteral("委托金额")}, {QStringLiteral("MadeWTFKMoneys"), QStringLiteral("委托付款")},
        {QStringLiteral("MadeCLBJAmout"), QStringLiteral("备料数量")}, {QStringLiteral("MadeCLLJAmout"), QStringLiteral("领料数量")},
        {QStringLiteral("MadeCLYLAmout"), QStringLiteral("用料数量")}, {QStringLiteral("MadeCLTLAmout"), QStringLiteral("退料数量")},
        {QStringLiteral("MadeInAmount"), QStringLiteral("成品入库")}, {QStringLiteral("MadeBCInAmount"), QStringLiteral("半成品入库")},
        {QStringLiteral("MadeWGSum"), QStringLiteral("生产完工")}, {QStringLiteral("SellSum"), QStringLiteral("销售笔数")},
        {QStringLiteral("SellAmount"), QStringLiteral("销售数量")}, {QStringLiteral("SellMoneys"), QStringLiteral("销售金额")},
        {QStringLiteral("TSellSum"), QStringLiteral("销退笔数")}, {QStringLiteral("TSellAmount"), QStringLiteral("销退数量")},
        {QStringLiteral("TSellMoneys"), QStringLiteral("销退金额")}, {QStringLiteral("SellFKMoneys"), QStringLiteral("销售收款")},
        {QStringLiteral("DeliverySum"), QStringLiteral("送货笔数")}, {QStringLiteral("DeliverySum2"), QStringLiteral("拉货笔数")},
        {QStringLiteral("DeliveryWGSum"), QStringLiteral("送货完成")}, {QStringLiteral("DeliveryWGSum2"), QStringLiteral("拉货完成")},
        {QStringLiteral("OntherInSum"), QStringLiteral("其他入库")}, {QStringLiteral("OntherOutSum"), QStringLiteral("其他出库")},
        {QStringLiteral("OntherDBSum"), QStringLiteral("调拨笔数")}, {QStringLiteral("OntherSumIn"), QStringLiteral("入库总数")},
        {QStringLiteral("OntherSumOut"), QStringLiteral("出库总数")}, {QStringLiteral("FixedSum"), QStringLiteral("新增资产")},
        {QStringLiteral("CZMoneys"), QStringLiteral("充值提现")}, {QStringLiteral("DKMoneys"), QStringLiteral("余额抵扣")},
        {QStringLiteral("DJQMoney"), QStringLiteral("代金券额")}, {QStringLiteral("DhNumber"), QStringLiteral("兑换数量")},
        {QStringLiteral("NewhySum"), QStringLiteral("新增会员")}, {QStringLiteral("ToushuSum"), QStringLiteral("投诉次数")},
        {QStringLiteral("WeiZhangCs"), QStringLiteral("违章次数")}, {QStringLiteral("WeiZhangFee"), QStringLiteral("违章金额")},
        {QStringLiteral("AddNumberCs"), QStringLiteral("加油量")}, {QStringLiteral("AddYouFee"), QStringLiteral("加油费用")},
        {QStringLiteral("WeiBaoCs"), QStringLiteral("维保次数")}, {QStringLiteral("WeiBaoFee"), QStringLiteral("维保费用")},
        {QStringLiteral("ShiguCs"), QStringLiteral("事故次数")}, {QStringLiteral("ChesunFee"), QStringLiteral("事故金额")},
        {QStringLiteral("PeichanFee"), QStringLiteral("赔偿金额")}, {QStringLiteral("YearCs"), QStringLiteral("年检次数")},
        {QStringLiteral("YearFee"), QStringLiteral("年检费用")}, {QStringLiteral("BaoxianCs"), QStringLiteral("保险次数")},
        {QStringLiteral("BaoxianFee"), QStringLiteral("保险费用")}, {QStringLiteral("SelfCs"), QStringLiteral("内用次数")},
        {QStringLiteral("SelfFee"), QStringLiteral("内用费用")}, {QStringLiteral("OnthSkMoneys"), QStringLiteral("其他收入")},
        {QStringLiteral("OnthFKMoneys"), QStringLiteral("其他支出")}, {QStringLiteral("OnthCYMoneys"), QStringLiteral("其他差额")},
        {QStringLiteral("FeeSkMoneys"), QStringLiteral("费用申请")}, {QStringLiteral("FeeFKMoneys"), QStringLiteral("费用报销")},
        {QStringLiteral("FeeCYMoneys"), QStringLiteral("费用差额")}, {QStringLiteral("SkMoneys"), QStringLiteral("总收款")},
        {QStringLiteral("FKMoneys"), QStringLiteral("总付款")}, {QStringLiteral("CYMoneys"), QStringLiteral("收付差异")}};
    // Four of these fields, MadeCBMoneys, CBSumMoney, MaoliMoney and MaoliLv, need the cost right
    // and are named again in choiceChanged. A further cost column has to be added to that list as
    // well.
    const Columns profitColumns{
        {QStringLiteral("DangqianDate"), QStringLiteral("日期")}, {QStringLiteral("SellSum"), QStringLiteral("销售笔数")},
        {QStringLiteral("SellAmount"), QStringLiteral("销售数量")}, {QStringLiteral("SumMoneys"), QStringLiteral("销售收入")},
        {QStringLiteral("CaigouSum"), QStringLiteral("采购笔数")}, {QStringLiteral("CaigouAmount"), QStringLiteral("采购数量")},
        {QStringLiteral("CaigouMoneys"), QStringLiteral("采购支出")}, {QStringLiteral("MadeSum"), QStringLiteral("生产笔数")},
        {QStringLiteral("MadeAmount"), QStringLiteral("生产数量")}, {QStringLiteral("MadeWT"), QStringLiteral("委托笔数")},
        {QStringLiteral("MadeWTMoney"), QStringLiteral("委托支出")}, {QStringLiteral("MadeCBMoneys"), QStringLiteral("生产成本")},
        {QStringLiteral("CBSumMoney"), QStringLiteral("支出合计")}, {QStringLiteral("MaoliMoney"), QStringLiteral("毛利")},
        {QStringLiteral("MaoliLv"), QStringLiteral("毛利率(%)")}, {QStringLiteral("SkMoneys"), QStringLiteral("总收款")},
        {QStringLiteral("FKMoneys"), QStringLiteral("总付款")}, {QStringLiteral("CYMoneys"), QStringLiteral("收付差异")},
        {QStringLiteral("DKMoneys"), QStringLiteral("余额抵扣")}, {QStringLiteral("DJQMoney"), QStringLiteral("代金券额")},
        {QStringLiteral("SFKCY"), QStringLiteral("收付实额")}, {QStringLiteral("OnthSkMoneys"), QStringLiteral("其他收入")},
        {QStringLiteral("OnthFKMoneys"), QStringLiteral("其他支出")}, {QStringLiteral("OnthCYMoneys"), QStringLiteral("其他差额")},
        {QStringLiteral("FeeSkMoneys"), QStringLiteral("费用申请")}, {QStringLiteral("FeeFKMoneys"), QStringLiteral("费用报销")},
        {QStringLiteral("FeeCYMoneys"), QStringLiteral("费用差额")}, {QStringLiteral("CarFuzhuFee"), QStringLiteral("车辆费用")},
        {QStringLiteral("SelfFee"), QStringLiteral("内用费用")}};
    addColumns(DBGrid1, turnover ? turnoverColumns : profitColumns);
    // The note that the profit figures are for reference goes into the status bar of the profit
    // family alone.
    if (!turnover) {
        auto* fixed = new QLabel(QStringLiteral("特殊说明：利润表只做参考，由于工资和其他不定因素暂时未统计，还有部分收支、费用申请均有可能未进入收付款操作.."));
        fixed->setObjectName(QStringLiteral("RzStatusPane1"));
        StatusBar1->addPermanentWidget(fixed);
    }
}

// Puts the family before the chosen report type, so the profit family with 月报表 gives 利润月报表.
QString TTotalsReportForm::resultTitle() const
{
    return (family_ == TotalsFamily::Turnover ? QStringLiteral("营业") : QStringLiteral("利润")) + CBBoxType->currentText();
}

// One call serves both families, told apart by family_. The cost right is passed to the query too,
// in addition to the hidden columns, and the rows stay unranked because neither column list has
// "mc".
void TTotalsReportForm::load(DataSet& out)
{
    open(out, totalsCall(family_, dimension(), InOutDate1->date(), InOutDate2->date(), chosenId(DepartID),
                         Workstation::program().operatorId, canViewCost()),
         false);
}

// Fits the first column's title to the report type and hides the cost columns of the profit family
// from users without the cost right.
void TTotalsReportForm::choiceChanged()
{
    static const char* const titles[] = {"日期", "月份", "年份", "部门"};
    // The clamp keeps the index within the four titles: -1 for no selection gives 日期. The titles
    // are plain char strings, so they are converted from UTF-8.
    DBGrid1->setColumnTitleAt(0, QString::fromUtf8(titles[std::clamp(dimension(), 0, 3)]));
    if (family_ == TotalsFamily::Profit && !canViewCost()) {
        static const QStringList cost{QStringLiteral("MadeCBMoneys"), QStringLiteral("CBSumMoney"), QStringLiteral("MaoliMoney"),
                                      QStringLiteral("MaoliLv")};
        // Hides and never reveals: a column that is already invisible stays so, and a cost column
        // goes whatever its state. The names are compared without regard to case.
        showColumns(DBGrid1, [this](const QString& f) {
            return !cost.contains(f, Qt::CaseInsensitive) && DBGrid1->columns()[DBGrid1->positionOfField(f)].visible;
        });
    }
}

// Adds names and a grid key to the turnover family. The base constructor has already built the
// columns by the time the key is set.
TFrmYingyeSum::TFrmYingyeSum(QWidget* parent) : TTotalsReportForm(TotalsFamily::Turnover, parent)
{
    setObjectName(QStringLiteral("FrmYingyeSum"));
    setCaption(QStringLiteral("营业总表"));
    setGridKey(QStringLiteral("DBGrid1_YingyeRepSum"));
}

// Differs from the turnover window in the family it passes; its own grid key keeps the two column
// sets apart.
TFrmLirunSumRep::TFrmLirunSumRep(QWidget* parent) : TTotalsReportForm(TotalsFamily::Profit, parent)
{
    setObjectName(QStringLiteral("FrmLirunSumRep"));
    setCaption(QStringLiteral("利润总表"));
    setGridKey(QStringLiteral("DBGrid1_LirunRepSum"));
}
