/*
 * Builds three reports on the grouped-report frame: goods movement, shortage, and sales targets
 * against sales. Each constructor lays out the filter panel, the choices, the grid columns and the
 * status panes. load() then turns the boxes into a filter, has a query built within the operator's
 * scopes and opens it in the given data set, and afterLoad() sums the result in ADOQuery1 for the
 * panes. The grid's field names must therefore agree with the columns the queries return.
 */
#include "GoodsReportForms.h"

#include "DecisionReportKit.h"
#include "Workstation.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "reports/GoodsShortageQuery.h"
#include "reports/SalesTargetQuery.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

using namespace decisionkit;
using namespace decisionreports;

namespace {

// The box has no parent when it is returned; the caller hands it to the filter panel, which places
// it.
DateEdit* dateBox(const QString& name) { return kit::named(new DateEdit, name); }

// The caption stands in the pane until afterLoad() replaces the whole text with caption and
// figure.
QLabel* pane(TListFormBase* form, const QString& name, const QString& caption)
{
    QLabel* l = form->addStatusPane(name);
    l->setText(caption);
    return l;
}


} // namespace

// ---------------------------------------------------------------------------- 商品统计
TFrmGoodsCodeSum::TFrmGoodsCodeSum(QWidget* parent) : TGroupedReportForm(parent)
{
    BtnPrint->setVisible(false);   // these reports print nothing
    setObjectName(QStringLiteral("FrmGoodsCodeSum"));
    setCaption(QStringLiteral("商品统计"));
    DocumentFilterPanel& p = panel();
    // The goods row is asked for the folder alone, so the state box is added separately in the
    // next step.
    p.addGoodsRow(DocumentFilterPanel::GoodsRow::FolderOnly);
    // The blank first entry makes the state text empty, which load() passes on as no chosen state.
    CBGoodsState = p.addItems(0, 8, QStringLiteral("状态"), QStringLiteral("CBGoodsState"), items(",成品,半成品,样品"));
    const PickedCombo store = p.addPickedCombo(1, 0, QStringLiteral("库房名称"), QStringLiteral("CMBStore"));
    const PickedCombo client = p.addPickedCombo(1, 2, QStringLiteral("往来单位"), QStringLiteral("CMBClientID"));
    const PickedCombo depart = p.addPickedCombo(1, 4, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"));
    CMBStore = store.combo;
    CMBClientID = client.combo;
    CMBDepartID = depart.combo;
    // Each picker is tied to the same combo that is filled below, so a choice made in either way
    // ends up in one box and is read from there by load().
    DocumentFilterPanel::pickStores(store);
    DocumentFilterPanel::pickClients(client, 200);
    DocumentFilterPanel::pickDepartments(depart);
    FillComboByKind(CMBStore, ComboKind::Warehouses);
    FillComboByKind(CMBClientID, ComboKind::Partners);
    FillComboByKind(CMBDepartID, ComboKind::Departments);
    InOutDate1 = dateBox(QStringLiteral("InOutDate1"));
    InOutDate2 = dateBox(QStringLiteral("InOutDate2"));
    p.field(2, 0, QStringLiteral("日期范围"), InOutDate1);
    p.field(2, 2, QStringLiteral("至"), InOutDate2);
    p.placeInCells(2, 5, {addQueryButton(), addCloseButton()});

    Choices c;
    // The order matters: load() and choiceChanged() take index 1 as the report per warehouse and
    // index 0 as the report over the goods alone. Inserting an entry before 库房商品汇总表 would shift
    // that test.
    c.dimensions = items("商品汇总表,库房商品汇总表");
    c.dimensionLabel = QStringLiteral("报表类型 → ");
    // Starts with the report per warehouse, the one that shows the StoreName column.
    c.dimension = 1;
    setChoices(c);
    BtnColumnsMenu->setVisible(true);
    // The key names this grid's stored layout; changing it would part the grid from layouts saved
    // under the old key.
    setGridKey(QStringLiteral("DBGrid1_GoodsCodeSum"));
    setCountPrefix(QStringLiteral("合计:"));
    setCountSuffix(QString());
    // The first column, StoreName, is shown or hidden by choiceChanged() according to the report
    // type. The cost fields listed there must keep the same spelling as here, or they would stay
    // visible without the cost right.
    addColumns(DBGrid1, Columns{
        {QStringLiteral("StoreName"), QStringLiteral("库房")},       {QStringLiteral("MuluName"), QStringLiteral("商品类别")},
        {QStringLiteral("SelfCode"), QStringLiteral("商品编号")},    {QStringLiteral("GoodsName"), QStringLiteral("商品名称")},
        {QStringLiteral("Model"), QStringLiteral("型号")},           {QStringLiteral("Style"), QStringLiteral("规格")},
        {QStringLiteral("Unit"), QStringLiteral("单位")},            {QStringLiteral("RKNum"), QStringLiteral("入库总笔数")},
        {QStringLiteral("SCNum"), QStringLiteral("生产笔数")},       {QStringLiteral("CGNum"), QStringLiteral("采购笔数")},
        {QStringLiteral("CLNum"), QStringLiteral("退料笔数")},       {QStringLiteral("RKAmount"), QStringLiteral("入库总数量")},
        {QStringLiteral("SCAmount"), QStringLiteral("生产数量")},    {QStringLiteral("CGAmount"), QStringLiteral("采购数量")},
        {QStringLiteral("CLAmount"), QStringLiteral("退料数量")},    {QStringLiteral("OnAmount"), QStringLiteral("其他入库数")},
        {QStringLiteral("RKMoneyes"), QStringLiteral("入库总金额")}, {QStringLiteral("CKNum"), QStringLiteral("出库总笔数")},
        {QStringLiteral("CLOutNum"), QStringLiteral("材料出库笔数")}, {QStringLiteral("XSOutNum"), QStringLiteral("销售笔数")},
        {QStringLiteral("OnOutNum"), QStringLiteral("其他出库笔数")}, {QStringLiteral("CKAmount"), QStringLiteral("出库总数量")},
        {QStringLiteral("CLOutAmount"), QStringLiteral("材料出库数")}, {QStringLiteral("XSOutAmount"), QStringLiteral("销售出库数")},
        {QStringLiteral("OnOutAmount"), QStringLiteral("其他出库数")}, {QStringLiteral("CKMoneyes"), QStringLiteral("出库总金额")},
        {QStringLiteral("CKCBMoneyes"), QStringLiteral("出库成本")}, {QStringLiteral("Maoli"), QStringLiteral("毛利")},
        {QStringLiteral("MaoliLv"), QStringLiteral("毛利率(%)")},    {QStringLiteral("DQNumber"), QStringLiteral("当前库存")},
        {QStringLiteral("DQAvePrice"), QStringLiteral("当前均价")},  {QStringLiteral("DQMoney"), QStringLiteral("库存金额")}});
    SPRKAmount = pane(this, QStringLiteral("SPRKAmount"), QStringLiteral("入库数量："));
    SPRKMoneyes = pane(this, QStringLiteral("SPRKMoneyes"), QStringLiteral("入库金额："));
    SPCKCB = pane(this, QStringLiteral("SPCKCB"), QStringLiteral("出库成本："));
    SPCKMoneyes = pane(this, QStringLiteral("SPCKMoneyes"), QStringLiteral("出库金额："));
    SPCKAmount = pane(this, QStringLiteral("SPCKAmount"), QStringLiteral("出库数量："));
    SPMaoli = pane(this, QStringLiteral("SPMaoli"), QStringLiteral("毛利："));
    SPMaoliLv = pane(this, QStringLiteral("SPMaoliLv"), QStringLiteral("毛利率(%)："));
    resize(1100, 700);
}

// The title follows the chosen report type, so the two reports carry different headings.
QString TFrmGoodsCodeSum::resultTitle() const { return CBBoxType->currentText(); }

// Reads the boxes afresh on each run. Both dates go to the query as entered; this form does not
// compare or swap them.
void TFrmGoodsCodeSum::load(DataSet& out)
{
    GoodsStatsFilter f;
    f.from = InOutDate1->date();
    f.to = InOutDate2->date();
    // The three ids arrive as 0 when nothing is chosen, never as a negative number.
    f.storeId = chosenId(CMBStore);
    f.clientId = chosenId(CMBClientID);
    f.departId = chosenId(CMBDepartID);
    f.goodsState = CBGoodsState->currentText();
    f.folderId = ComboTag(CBMGoodsType);
    f.selfCode = SelfCode->text();
    f.goodsName = GoodsName->text();
    f.model = Model->text();
    // The query is told the grouping, the operator's scopes and the cost right, so the cost right
    // takes part in building the statement as well as in hiding columns.
    const ListQuery q = goodsStatsQuery(f, Workstation::program().scopes, dimension() == 1, canViewCost());
    // The previous result is closed before the data set is opened with the new statement and its
    // parameters.
    out.close();
    out.open(q.sql(), q.params());
    // The masks need the field names of the new result, so they are set after opening.
    reportFormats(out);
}

// Runs on the loaded result: first the two-decimal masks, which override those set in load(), then
// the totals of the panes.
void TFrmGoodsCodeSum::afterLoad()
{
    for (const char* f : {"RKMoneyes", "CKMoneyes", "CKCBMoneyes", "Maoli", "MaoliLv", "DQAvePrice", "DQMoney"})
        ADOQuery1->setDisplayFormat(QLatin1String(f), QStringLiteral("#0.00"));
    const bool cost = canViewCost();
    // Sales amount and gross profit are kept as numbers because the margin below is worked out
    // from both.
    const double out = sumOf(*ADOQuery1, QStringLiteral("CKMoneyes"));
    const double maoli = sumOf(*ADOQuery1, QStringLiteral("Maoli"));
    SPRKAmount->setText(QStringLiteral("入库数量:") + sumText(*ADOQuery1, QStringLiteral("RKAmount")));
    SPRKMoneyes->setText(QStringLiteral("入库金额:") + sumText(*ADOQuery1, QStringLiteral("RKMoneyes")));
    // Without the cost right the caption stands alone, with no figure that would give the cost
    // away.
    SPCKCB->setText(QStringLiteral("出库成本:") + (cost ? sumText(*ADOQuery1, QStringLiteral("CKCBMoneyes")) : QString()));
    SPCKMoneyes->setText(QStringLiteral("出库金额:") + money(out));
    SPCKAmount->setText(QStringLiteral("出库数量:") + sumText(*ADOQuery1, QStringLiteral("CKAmount")));
    SPMaoli->setText(QStringLiteral("毛利:") + (cost ? money(maoli) : QString()));
    // The margin comes from the totals, not from the rows' rates. Two rows with sales 100 and 900
    // and profits 50 and 90 give 140 * 100 / 1000 = 14.00, while the mean of their rates would be
    // 30. With sales near zero the figure is left out, which avoids the division; the absolute
    // value lets a negative total through.
    SPMaoliLv->setText(QStringLiteral("毛利率(%):") + (cost && std::abs(out) > 0.0001 ? money(maoli * 100 / out) : QString()));
}

// Sets column visibility from the report type and the cost right, while other columns keep the
// state they have.
void TFrmGoodsCodeSum::choiceChanged()
{
    const bool perStore = dimension() == 1;
    const bool cost = canViewCost();
    // The amounts RKMoneyes and CKMoneyes are not in this list, so they remain available to an
    // operator without the cost right.
    static const QStringList costFields{QStringLiteral("CKCBMoneyes"), QStringLiteral("Maoli"), QStringLiteral("MaoliLv"),
                                        QStringLiteral("DQAvePrice"), QStringLiteral("DQMoney")};
    // The order of the tests decides: StoreName follows the report type whatever the saved layout
    // says, then the cost right can hide a column, and what remains returns its present state. The
    // cost right thus never turns on a column the operator has hidden.
    showColumns(DBGrid1, [&](const QString& f) {
        if (f == QLatin1String("StoreName")) return perStore;
        if (costFields.contains(f) && !cost) return false;
        return DBGrid1->columns()[DBGrid1->positionOfField(f)].visible;   // as the operator's layout has it
    });
    // The three panes that depend on cost disappear with their columns, since their captions would
    // otherwise stand empty.
    for (QLabel* l : {SPCKCB, SPMaoli, SPMaoliLv}) l->setVisible(cost);
}

// Applies the same rules after a change of columns, so a cost column switched on without the right
// is hidden again and StoreName goes back to following the report type.
void TFrmGoodsCodeSum::columnsChosen() { choiceChanged(); }

// ---------------------------------------------------------------------------- 缺货分析
TFrmStoreQuehuo::TFrmStoreQuehuo(QWidget* parent) : TGroupedReportForm(parent)
{
    BtnPrint->setVisible(false);   // these reports print nothing
    setObjectName(QStringLiteral("FrmStoreQuehuo"));
    setCaption(QStringLiteral("缺货分析"));
    DocumentFilterPanel& p = panel();
    p.addGoodsRow(DocumentFilterPanel::GoodsRow::FolderOnly);
    const PickedCombo store = p.addPickedCombo(1, 0, QStringLiteral("库房名称"), QStringLiteral("CMBStore"));
    CMBStore = store.combo;
    // every warehouse in use, whatever the scope of the box fillers; the statement keeps to
    // the operator's warehouses
    DocumentFilterPanel::pickStores(store, QStringLiteral(" and ZTFlags = 0"));
    // The fill repeats the condition given to the picker; if the two differed, a warehouse could
    // be picked that the box does not hold.
    FillComboByKind(CMBStore, ComboKind::Warehouses, QStringLiteral(" and ZTFlags = 0"));
    CBGoodsState = p.addItems(1, 2, QStringLiteral("状    态"), QStringLiteral("CBGoodsState"), items(",成品,半成品,样品"));
    p.placeInCells(1, 5, {addQueryButton(), addCloseButton()});

    // Empty choices: this report has no grouping or measure lists. Its one option is the tick box
    // put on the toolbar below.
    Choices c;
    setChoices(c);
    CBSK = kit::named(new QCheckBox(QStringLiteral("按各库房算")), QStringLiteral("CBSK"));
    // Ticked at the start, so the first run computes the shortage for each warehouse separately.
    CBSK->setChecked(true);
    auto* label = new QLabel(QStringLiteral(" 分析方式 → "));
    label->setBuddy(CBSK);
    // Inserting before the first action puts the label at the far left. That needs a toolbar which
    // already holds an action, as the frame's does here.
    ToolBar1->insertWidget(ToolBar1->actions().first(), label);
    // The label is now action 0, so inserting before action 1 puts the tick box directly after it
    // and ahead of the former first button. Swapping the two inserts would break these positions.
    ToolBar1->insertWidget(ToolBar1->actions().at(1), CBSK);
    BtnColumnsMenu->setVisible(true);
    setGridKey(QStringLiteral("DBGrid1_StoreQuehuo"));
    // TypeName carries the warehouse here, unlike the goods report, where the field is StoreName.
    addColumns(DBGrid1, Columns{{QStringLiteral("MuluName"), QStringLiteral("商品类别")}, {QStringLiteral("SelfCode"), QStringLiteral("商品编号")},
                                {QStringLiteral("ChucangCode"), QStringLiteral("出厂编码")}, {QStringLiteral("GoodsName"), QStringLiteral("商品名称")},
                                {QStringLiteral("Model"), QStringLiteral("型号")},          {QStringLiteral("Style"), QStringLiteral("规格")},
                                {QStringLiteral("Unit"), QStringLiteral("单位")},           {QStringLiteral("TypeName"), QStringLiteral("库房")},
                                {QStringLiteral("WHNumber"), QStringLiteral("当前数量")},   {QStringLiteral("MinNumber"), QStringLiteral("最低库存")},
                                {QStringLiteral("MinChayi"), QStringLiteral("缺货数")}});
    SPChayi = pane(this, QStringLiteral("SPChayi"), QStringLiteral("缺货数："));
    SPNumber = pane(this, QStringLiteral("SPNumber"), QStringLiteral("当前库存："));
    resize(1000, 650);
}

// Fixed text, whether or not the shortage is computed per warehouse.
QString TFrmStoreQuehuo::resultTitle() const { return QStringLiteral("缺货分析信息表"); }

// The tick box and the warehouse are separate conditions: the first sets how the shortage is
// computed, the second narrows it to one warehouse, with 0 for no choice.
void TFrmStoreQuehuo::load(DataSet& out)
{
    ShortageFilter f;
    f.perStore = CBSK->isChecked();
    f.storeId = chosenId(CMBStore);
    f.goodsState = CBGoodsState->currentText();
    f.folderId = ComboTag(CBMGoodsType);
    f.selfCode = SelfCode->text();
    f.goodsName = GoodsName->text();
    f.model = Model->text();
    // The scopes go along with the filter because the box offers warehouses beyond the operator's
    // own.
    const ListQuery q = shortageQuery(f, Workstation::program().scopes);
    out.close();
    out.open(q.sql(), q.params());
    reportFormats(out);
}

// Both panes add up the rows of the result as loaded, so they change with the filter and the way
// of computing.
void TFrmStoreQuehuo::afterLoad()
{
    SPChayi->setText(QStringLiteral("缺货数：") + sumText(*ADOQuery1, QStringLiteral("MinChayi")));
    SPNumber->setText(QStringLiteral("当前库存：") + sumText(*ADOQuery1, QStringLiteral("WHNumber")));
}

// ---------------------------------------------------------------------------- 销售任务分析
TFrmSellRenwuFenxi::TFrmSellRenwuFenxi(QWidget* parent) : TGroupedReportForm(parent)
{
    BtnPrint->setVisible(false);   // these reports print nothing
    setObjectName(QStringLiteral("FrmSellRenwuFenxi"));
    setCaption(QStringLiteral("销售任务分析"));
    DocumentFilterPanel& p = panel();
    CBZhidan = kit::named(new QCheckBox(QStringLiteral("任务日期")), QStringLiteral("CBZhidan"));
    // The date condition is on from the start; unticking it turns the range off while the dates
    // stay in their boxes.
    CBZhidan->setChecked(true);
    InOutDate1 = dateBox(QStringLiteral("InOutDate1"));
    InOutDate2 = dateBox(QStringLiteral("InOutDate2"));
    // The tick box itself serves as the label of the first date, so both are placed without a
    // printed caption.
    p.addBare(0, 0, CBZhidan, QStringLiteral("任务日期"));
    p.addBare(0, 1, InOutDate1, QStringLiteral("任务日期从"));
    p.field(0, 2, QStringLiteral("至"), InOutDate2);
    const PickedCombo depart = p.addPickedCombo(1, 0, QStringLiteral("部    门"), QStringLiteral("DepartID"));
    const PickedCombo man = p.addPickedCombo(1, 2, QStringLiteral("人    员"), QStringLiteral("ZDMan"));
    DepartID = depart.combo;
    ZDMan = man.combo;
    DocumentFilterPanel::pickDepartments(depart);
    // Picker and combo use the same staff role, so that a person picked is also found in the list.
    DocumentFilterPanel::pickStaff(man, int(StaffRole::Salesman));
    FillComboByKind(DepartID, ComboKind::Departments);
    FillStaffCombo(ZDMan, StaffRole::Salesman);
    SellMan = ZDMan;   // the person typed must be a known one
    p.placeInCells(1, 5, {addQueryButton(), addCloseButton()});

    Choices c;
    setChoices(c);
    // Zero figures appear as empty cells, which makes targets without sales stand out.
    setBlankZeros(true);
    BtnColumnsMenu->setVisible(true);
    setGridKey(QStringLiteral("DBGrid1_SellRenwuFenxi"));
    DBGrid1->setTitleClickSorts(true);
    addColumns(DBGrid1, Columns{{QStringLiteral("DepartName"), QStringLiteral("部门")},     {QStringLiteral("C_code"), QStringLiteral("人员编号")},
                                {QStringLiteral("C_name"), QStringLiteral("姓名")},         {QStringLiteral("BeginDate"), QStringLiteral("开始日期")},
                                {QStringLiteral("EndDate"), QStringLiteral("结束日期")},    {QStringLiteral("SetNumber"), QStringLiteral("任务数量")},
                                {QStringLiteral("SellNumber"), QStringLiteral("销售数量")}, {QStringLiteral("NumberLv"), QStringLiteral("数量完成率(%)")},
                                {QStringLiteral("SetValue"), QStringLiteral("任务金额")},   {QStringLiteral("SellMoney"), QStringLiteral("销售金额")},
                                {QStringLiteral("MoneysLv"), QStringLiteral("金额完成率(%)")}, {QStringLiteral("Notes"), QStringLiteral("任务说明")}});
    RzStatusPane2 = pane(this, QStringLiteral("RzStatusPane2"), QStringLiteral("数量："));
    RzStatusPane3 = pane(this, QStringLiteral("RzStatusPane3"), QStringLiteral("金额："));
    resize(1000, 650);
}

QString TFrmSellRenwuFenxi::resultTitle() const { return QStringLiteral("销售任务分析表"); }

// The dates are passed even when the box is unticked; byDate tells the query whether they count.
void TFrmSellRenwuFenxi::load(DataSet& out)
{
    SalesTargetFilter f;
    f.byDate = CBZhidan->isChecked();
    f.from = InOutDate1->date();
    f.to = InOutDate2->date();
    f.departId = chosenId(DepartID);
    // The person goes in by staff code rather than by the displayed name, which two people may
    // share.
    f.person = GetComboCode(ZDMan);
    const ListQuery q = salesTargetQuery(f, Workstation::program().scopes);
    out.close();
    out.open(q.sql(), q.params());
    reportFormats(out);
}

// The masks set here replace those from load(), so quantities, amounts and rates alike show two
// decimals.
void TFrmSellRenwuFenxi::afterLoad()
{
    for (const char* f : {"SetNumber", "SellNumber", "NumberLv", "SetValue", "SellMoney", "MoneysLv"})
        ADOQuery1->setDisplayFormat(QLatin1String(f), QStringLiteral("#0.00"));
    // Builds one pane from a target column and a sales column. The rate is taken from the sums:
    // target 200 and sales 150 give 150 * 100 / 200, shown as 75.00%. With a target sum of 0 the
    // rate is left off, which avoids the division.
    auto line = [this](const char* set, const char* sold, const QString& a, const QString& b) {
        const double s = sumOf(*ADOQuery1, QLatin1String(set)), d = sumOf(*ADOQuery1, QLatin1String(sold));
        QString t = a + money(s) + b + money(d);
        if (s != 0) t += QStringLiteral(" 完成率：") + money(d * 100 / s) + QStringLiteral("%");
        return t;
    };
    // The quantity pane and the amount pane differ in their columns and captions alone; the rate
    // columns NumberLv and MoneysLv are not summed, since added percentages would mean nothing.
    RzStatusPane2->setText(line("SetNumber", "SellNumber", QStringLiteral("任务数量："), QStringLiteral(" 销售数量：")));
    RzStatusPane3->setText(line("SetValue", "SellMoney", QStringLiteral("任务金额："), QStringLiteral(" 销售金额：")));
}
