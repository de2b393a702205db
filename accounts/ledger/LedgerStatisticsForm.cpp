/*
 * Serves both sides of the ledger with one form; the side chosen at construction decides wording,
 * filter choices, keys, queries and the print template. query() is the main path: it refreshes the
 * detail list, whose statement comes from listQuery(), then opens Summary with the same side,
 * filters and operator scopes and writes the totals into the status panes. rowChanged() switches
 * the commands to suit the current detail row, and showDetail() and reprintRow() act on that row
 * after testing it again.
 */
#include "LedgerStatisticsForm.h"
#include "core/SiteClock.h"

#include "ClientIDTypeFM.h"
#include "DataModule.h"
#include "Guarded.h"
#include "Launchers.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "SettlementSheet.h"
#include "bases/TreeDropDown.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace accounts;

namespace {


} // namespace

TLedgerStatisticsForm::TLedgerStatisticsForm(LedgerSide side, QWidget* parent) : TListFormBase(parent), side_(side)
{
    const bool r = side == LedgerSide::Receivable;
    setCaption(r ? QStringLiteral("应收统计") : QStringLiteral("应付统计"));
    // Each side has its own key here and another for the summary grid, four in all, so what is
    // kept under them does not mix.
    setGridKey(r ? QStringLiteral("DBGrid1_ClientYewuYShouInfoCX") : QStringLiteral("DBGrid1_ClientYewuYFInfoCX"));
    setExportTitle(caption() + QStringLiteral("表(明细)"));
    BtnPrint = addCommand(QStringLiteral("BtnPrint"), r ? QStringLiteral("收款打印") : QStringLiteral("付款打印"));
    // Prefix of the side's labels: with 单号 it gives 收款单号 on the receivable side and 付款单号 on the
    // payable side.
    const QString pay = r ? QStringLiteral("收款") : QStringLiteral("付款");

    QGridLayout* g = searchLayout();
    CMBClientID = kit::named(new IdComboBox(this), QStringLiteral("CMBClientID"));
    CMBClientID->setEditable(true);
    auto* SPClientID = searchPickerButton(QStringLiteral("SPClientID"), QStringLiteral("选择往来单位"));
    addSearchPickField(0, 0, r ? QStringLiteral("往来单位") : QStringLiteral("供 应 商"), CMBClientID, SPClientID);
    CMBClientIDType = kit::named(new TreeComboBox(this), QStringLiteral("CMBClientIDType"));
    // The choice is made in a dropped-down tree, so filter() reads it with ComboTag and not by
    // list index.
    CMBClientIDType->setDropDown([](QComboBox* c) { ShowClientTypeDropDown(c, 200); });
    kit::addField(g, 0, 2, QStringLiteral("单位范围"), CMBClientIDType);
    ZDMan = kit::named(new IdComboBox(this), QStringLiteral("ZDMan"));
    ZDMan->setEditable(true);
    auto* SPSellMan2 = searchPickerButton(QStringLiteral("SPSellMan2"), QStringLiteral("选择") + pay + QStringLiteral("人"));
    addSearchPickField(0, 4, r ? QStringLiteral("收 款 人") : QStringLiteral("付 款 人"), ZDMan, SPSellMan2);
    SellMan = kit::named(new IdComboBox(this), QStringLiteral("SellMan"));
    SellMan->setEditable(true);
    auto* SPSellMan = searchPickerButton(QStringLiteral("SPSellMan"), QStringLiteral("选择责任人"));
    addSearchPickField(0, 6, QStringLiteral("责 任 人"), SellMan, SPSellMan);
    InOutNo = kit::named(new QLineEdit(this), QStringLiteral("InOutNo"));
    kit::addField(g, 1, 0, QStringLiteral("业务单号"), InOutNo);
    SFcode = kit::named(new QLineEdit(this), QStringLiteral("SFcode"));
    kit::addField(g, 1, 2, pay + QStringLiteral("单号"), SFcode);
    Note = kit::named(new QLineEdit(this), QStringLiteral("Note"));
    kit::addField(g, 1, 4, QStringLiteral("备    注"), Note);
    SKtype = kit::named(new IdComboBox(this), QStringLiteral("SKtype"));
    kit::addField(g, 1, 6, pay + QStringLiteral("方式"), SKtype);
    Danjutype = kit::named(new QComboBox(this), QStringLiteral("Danjutype"));
    // filter() takes the text of this box as it stands, so a typed kind is passed on just like a
    // listed one. The empty first entry allows the choice to be taken back.
    Danjutype->setEditable(true);
    // the kinds of postings the side's ledger holds
    Danjutype->addItems(r ? QStringList{QString(), QStringLiteral("销售货款"), QStringLiteral("销售收款"), QStringLiteral("预收款"),
                                        QStringLiteral("其他出库货款"), QStringLiteral("调价货款"), QStringLiteral("期初")}
                          : QStringList{QString(), QStringLiteral("入库货款"), QStringLiteral("调价货款"), QStringLiteral("采购付款"),
                                        QStringLiteral("预付款"), QStringLiteral("期初")});
    kit::addField(g, 2, 0, pay + QStringLiteral("类型"), Danjutype);
    InOutDate1 = kit::named(new DateEdit(this), QStringLiteral("InOutDate1"));
    InOutDate2 = kit::named(new DateEdit(this), QStringLiteral("InOutDate2"));
    kit::addField(g, 2, 2, QStringLiteral("制单日期"), InOutDate1);
    kit::addField(g, 2, 4, QStringLiteral("至"), InOutDate2);
    BtnChaxun = kit::button(QStringLiteral("BtnChaxun"), QStringLiteral("查询"), this);
    BtnDanju = kit::button(QStringLiteral("BtnDanju"), QStringLiteral("单据详情"), this);
    // The member is BtnClose2 but the object name is BtnClose; a search by object name needs the
    // latter.
    BtnClose2 = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    g->addWidget(BtnChaxun, 2, 6);
    g->addWidget(BtnDanju, 2, 7);
    g->addWidget(BtnClose2, 2, 8);

    const QString partner = r ? QStringLiteral("往来单位") : QStringLiteral("供应商");
    // The field names have to match the result of ledgerDetailQuery. The row commands also read
    // InOutType and InOutRecnum from it, although neither has a column here.
    DBGrid1->addColumn(QStringLiteral("ClientName"), partner, 140);
    DBGrid1->addColumn(QStringLiteral("YwDate"), QStringLiteral("日期"), 120);
    DBGrid1->addColumn(QStringLiteral("DataType"), pay + QStringLiteral("类型"), 90);
    DBGrid1->addColumn(QStringLiteral("DanCode"), QStringLiteral("业务单号"), 110);
    DBGrid1->addColumn(QStringLiteral("YwMoney"), QStringLiteral("货款金额"), 90);
    DBGrid1->addColumn(QStringLiteral("SkMoney"), pay + QStringLiteral("金额"), 90);
    DBGrid1->addColumn(QStringLiteral("SKtypeName"), pay + QStringLiteral("方式"), 80);
    DBGrid1->addColumn(QStringLiteral("ZDManName"), pay + QStringLiteral("人"), 80);
    DBGrid1->addColumn(QStringLiteral("SellManName"), QStringLiteral("责任人"), 80);
    DBGrid1->addColumn(QStringLiteral("SFcode"), pay + QStringLiteral("单号"), 110);
    DBGrid1->addColumn(QStringLiteral("Note"), QStringLiteral("备注"), 160);

    // A data set of its own lets the summary stay open beside the detail rows in ADOQuery1.
    Summary = new DataSet(Connection::main(), this);
    RzDBGrid2 = kit::named(new DataGrid(this), QStringLiteral("RzDBGrid2"));
    RzDBGrid2->setDataSet(Summary);
    RzDBGrid2->setLayoutKey(r ? QStringLiteral("DBGrid2_ClientYewuYShouInfoCX") : QStringLiteral("DBGrid2_ClientYewuYFInfoCX"));
    RzDBGrid2->addColumn(QStringLiteral("ClientName"), partner, 160);
    // query() adds up InitMoney, YwMoney, SkMoney and Yue by these names for the status panes, so
    // a renamed field must be changed there too.
    RzDBGrid2->addColumn(QStringLiteral("InitMoney"), QStringLiteral("上期期初"), 100);
    RzDBGrid2->addColumn(QStringLiteral("YwMoney"), QStringLiteral("货款金额"), 100);
    RzDBGrid2->addColumn(QStringLiteral("SkMoney"), pay + QStringLiteral("金额"), 100);
    RzDBGrid2->addColumn(QStringLiteral("Yue"), QStringLiteral("余额"), 100);
    RzPageControl1 = kit::named(new QTabWidget(this), QStringLiteral("RzPageControl1"));
    setGridContainer(RzPageControl1);
    // addTab makes the grid a child of the tab widget, so DBGrid1 leaves its former place in the
    // window.
    RzPageControl1->addTab(DBGrid1, QStringLiteral("明细表"));
    RzPageControl1->addTab(RzDBGrid2, QStringLiteral("汇总表"));

    PaneInit = addStatusPane(QStringLiteral("PaneInit"));
    PaneGoods = addStatusPane(QStringLiteral("PaneGoods"));
    PanePaid = addStatusPane(QStringLiteral("PanePaid"));
    PaneBalance = addStatusPane(QStringLiteral("PaneBalance"));

    connect(SPClientID, &QToolButton::clicked, this, [this, r] { SelectClient(CMBClientID, r ? 100 : 0); });
    // Mind the pairing: SPSellMan fills SellMan, while SPSellMan2 fills ZDMan.
    connect(SPSellMan, &QToolButton::clicked, this, [this] { SelectStaff(SellMan, -1, -1); });
    connect(SPSellMan2, &QToolButton::clicked, this, [this] { SelectStaff(ZDMan, -1, -1); });
    connect(BtnChaxun, &QPushButton::clicked, this, &TLedgerStatisticsForm::query);
    connect(BtnDanju, &QPushButton::clicked, this, &TLedgerStatisticsForm::showDetail);
    connect(BtnClose2, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnPrint, &QAction::triggered, this, [this] { reprintRow(); });
    connect(ADOQuery1, &DataSet::afterScroll, this, [this] { rowChanged(); });
    // Gives the commands their first state; as long as no list is open, both are off.
    rowChanged();
    resize(1000, 640);
}

void TLedgerStatisticsForm::formShow()
{
    guarded(this, QStringLiteral("FormShow"), [&] {
        // The partners offered follow the side: LeixingFlag 0 for payables, every other value for
        // receivables.
        FillComboByKind(CMBClientID, ComboKind::Partners,
                        side_ == LedgerSide::Receivable ? QStringLiteral(" and LeixingFlag <> 0") : QStringLiteral(" and LeixingFlag = 0"));
        FillStaffCombo(SellMan, StaffRole::Any);
        FillStaffCombo(ZDMan, StaffRole::Any);
    });
    FillComboFromDictionary(SKtype, 11, DictionaryMode::Values);
    // Both ends start on today, so a query with untouched dates covers a single day.
    InOutDate1->setDate(site::today());
    InOutDate2->setDate(site::today());
}

StatisticsFilter TLedgerStatisticsForm::filter() const
{
    StatisticsFilter f;
    f.from = InOutDate1->date();
    f.to = InOutDate2->date();
    // A negative id is raised to 0 before it reaches the query.
    f.clientId = std::max(0, GetComboObjectId(CMBClientID));
    f.danCode = InOutNo->text();
    f.sfCode = SFcode->text();
    f.note = Note->text();
    f.dataType = Danjutype->currentText();
    // A blank method is passed as -1, whereas a blank partner range below is passed as 0; the two
    // must not be swapped.
    f.sfType = SKtype->currentText().trimmed().isEmpty() ? -1 : GetComboObjectId(SKtype);
    f.sellMan = GetComboCode(SellMan);
    f.zdMan = GetComboCode(ZDMan);
    // The text is tested first, so a cleared box counts as no choice whatever tag it may still
    // carry.
    f.typeId = CMBClientIDType->currentText().trimmed().isEmpty() ? 0 : ComboTag(CMBClientIDType);
    return f;
}

// The boxes are read afresh at each call, so a refresh uses the filters as they stand at that
// moment.
ListQuery TLedgerStatisticsForm::listQuery() { return ledgerDetailQuery(side_, filter(), OperatorScopes()); }

void TLedgerStatisticsForm::query()
{
    // If the detail list cannot be refreshed, the summary and the panes keep their previous
    // contents.
    if (!refresh()) return;
    // Uses the same side, filters and scopes as listQuery(), so that both tabs describe the same
    // selection.
    const ListQuery s = ledgerSummaryQuery(side_, filter(), OperatorScopes());
    // A failed summary returns here, before any pane is written, so the panes never show sums of a
    // result that did not open.
    if (!guarded(this, QStringLiteral("BtnChaxunClick"), [&] { Summary->open(s.sql(), s.params()); })) return;
    const bool r = side_ == LedgerSide::Receivable;
    // The totals come from the summary rows because the opening amount and the balance are fields
    // of that result.
    PaneInit->setText(QStringLiteral("期初：") + columnSum(*Summary, QStringLiteral("InitMoney")).toString(2));
    PaneGoods->setText(QStringLiteral("货款：") + columnSum(*Summary, QStringLiteral("YwMoney")).toString(2));
    PanePaid->setText((r ? QStringLiteral("收款：") : QStringLiteral("付款：")) + columnSum(*Summary, QStringLiteral("SkMoney")).toString(2));
    PaneBalance->setText(QStringLiteral("余额：") + columnSum(*Summary, QStringLiteral("Yue")).toString(2));
    // Detail rows first, then summary rows: 25 postings of 4 partners give 合计：25/4.
    StatusCount->setText(QStringLiteral("合计：%1/%2").arg(ADOQuery1->recordCount()).arg(Summary->recordCount()));
}

// Sets the commands again after a reload, so that their state does not depend on a scroll signal
// alone.
void TLedgerStatisticsForm::afterRefresh() { rowChanged(); }

void TLedgerStatisticsForm::rowChanged()
{
    const bool row = ADOQuery1->isActive() && !ADOQuery1->isEmpty();
    // Only a row with a receipt or payment number has a sheet to print; reprintRow() repeats the
    // test for its other callers.
    BtnPrint->setEnabled(row && !ADOQuery1->isNull(QStringLiteral("SFcode")));
    // Negative types have no document to show: 0 passes the test, -1 does not.
    BtnDanju->setEnabled(row && ADOQuery1->asInteger(QStringLiteral("InOutType")) >= 0);
}

void TLedgerStatisticsForm::showDetail()
{
    // With no current row or no registered launcher the call quietly does nothing.
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || !HasLauncher(launchername::ShowDocumentDetail)) return;
    CallLauncher(launchername::ShowDocumentDetail, {ADOQuery1->asInteger(QStringLiteral("InOutRecnum"))});
}

bool TLedgerStatisticsForm::reprintRow()
{
    // False here means that nothing was sent to the printer.
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->isNull(QStringLiteral("SFcode"))) return false;
    SettlementSheet s;
    s.DanjutypeName = ADOQuery1->value(QStringLiteral("DataType")).toString();
    s.SKtypeName = ADOQuery1->value(QStringLiteral("SKtypeName")).toString();
    s.SFcode = ADOQuery1->value(QStringLiteral("SFcode")).toString();
    // The sheet is filled from the row in the list without a new query, and its amounts are passed
    // as text with two decimals.
    s.SKMoneys = ADOQuery1->asCurrency(QStringLiteral("SkMoney")).toString(2);
    // Drops the time of day. In Qt formats MM is the month and mm the minute, so the case matters.
    s.InOutDate = ADOQuery1->asDateTime(QStringLiteral("YwDate")).toString(QStringLiteral("yyyy-MM-dd"));
    s.SellMan = ADOQuery1->value(QStringLiteral("SellManName")).toString();
    s.ClientName = ADOQuery1->value(QStringLiteral("ClientName")).toString();
    s.ZDName = ADOQuery1->value(QStringLiteral("ZDManName")).toString();
    return PrintSettlementSheet(this, sideTexts(side_).templateName, s);
}
