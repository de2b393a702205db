/*
 * Builds four lists of documents with an open balance out of two switches, the side and whether
 * only agreed dates count. The filter panel's boxes are gathered by filter(), and openBalanceQuery
 * turns them into the list. A change of row goes to rowChanged(), which sets the buttons and loads
 * that document's lines into GoodsList below. settleRow() opens the receipt or payment dialog for
 * the row and refreshes the list afterwards. Some boxes exist on one side only, so filter() tests
 * their pointers first.
 */
#include "OpenBalanceForm.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "Launchers.h"
#include "LoginState.h"
#include "StockFilterBoxes.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>

using namespace accounts;

namespace {


// A leading comma gives an empty first entry: ",未打印,已打印" becomes an empty text at 0, 未打印 at 1 and
// 已打印 at 2. filter() passes these positions on, with 0 for no choice.
QStringList items(const char* text) { return QString::fromUtf8(text).split(QLatin1Char(',')); }

} // namespace

TOpenBalanceForm::TOpenBalanceForm(OpenSide side, bool agreed, QWidget* parent)
    : TDocumentQueryForm(stockui::documentQueryParts(), parent), side_(side), agreed_(agreed)
{
    const bool sales = side == OpenSide::Sales;
    const QString caption = agreed ? (sales ? QStringLiteral("约定收款") : QStringLiteral("约定付款"))
                                   : (sales ? QStringLiteral("余款处理") : QStringLiteral("未付款处理"));
    setCaption(caption);
    // Each of the four lists has its own key, so what is kept for one grid does not reach another.
    setGridKey(agreed ? (sales ? QStringLiteral("DBGrid1_SellYuYueCX") : QStringLiteral("DBGrid1_CaigouYuYueCX"))
                      : (sales ? QStringLiteral("DBGrid1_SellYukuanCX") : QStringLiteral("DBGrid1_CaigouYukuanCX")));
    setExportTitle(caption + QStringLiteral("信息表"));
    BtnDanju = addCommand(QStringLiteral("BtnDanju"), QStringLiteral("单据详情"), [this] { showDetail(); });
    addPanelToggle();

    DocumentFilterPanel& p = panel();
    addGoodsRow(DocumentFilterPanel::GoodsRow::FolderOnly);
    // The partners offered are limited by LeixingFlag, 1 for sales and 0 for purchases. The inner
    // addParties call runs first, since its result is an argument of addPartyRow.
    p.addPartyRow(1,
                  p.addParties({sales ? QStringLiteral("选择门店") : QStringLiteral("选择供应商"),
                                sales ? items("销售员,审核人,制单员,打印员,回访员") : items("责任人,审核人,制单员,打印员"),
                                ComboKind::Partners, sales ? QStringLiteral(" and LeixingFlag = 1") : QStringLiteral(" and LeixingFlag = 0"),
                                sales ? 1 : 0, QString()}),
                  sales ? QStringLiteral("门    店") : QStringLiteral("供 应 商"));
    UserName = p.addText(2, 0, sales ? QStringLiteral("用户姓名") : QStringLiteral("联 系 人"), QStringLiteral("UserName"));
    UserTele = p.addText(2, 2, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserAddress = p.addText(2, 4, sales ? QStringLiteral("用户地址") : QStringLiteral("拉货地址"), QStringLiteral("UserAddress"));
    Note = p.addText(2, 6, QStringLiteral("备    注"), QStringLiteral("Note"));
    Notes = p.addText(2, 8, QStringLiteral("说    明"), QStringLiteral("Notes"));
    OldInOutNo = p.addText(3, 0, sales ? QStringLiteral("订 单 号") : QStringLiteral("计划单号"), QStringLiteral("OldInOutNo"));
    InOutNo = p.addText(3, 2, sales ? QStringLiteral("销售单号") : QStringLiteral("采购单号"), QStringLiteral("InOutNo"));
    // Only the position goes into the filter, so 采购调价单 is item 3. Reordering the texts would
    // change what a choice means to the query.
    InOutType = p.addItems(3, 4, QStringLiteral("单据类型"), QStringLiteral("InOutType"),
                           sales ? items(",销售单,销售退货单") : items(",采购入库单,采购退货单,采购调价单"));
    cmbPrint = p.addItems(3, 6, QStringLiteral("打印状态"), QStringLiteral("cmbPrint"), items(",未打印,已打印"));
    COMcheck2 = p.addItems(3, 8, QStringLiteral("审核状态"), QStringLiteral("COMcheck"), items(",未审核,已审核"));
    // Both members point to the same box; filter() reads it as COMcheck2.
    COMcheck = COMcheck2;
    YewuFlag = p.addItems(4, 8, sales ? QStringLiteral("送货情况") : QStringLiteral("拉货情况"), QStringLiteral("YewuFlag"),
                          sales ? items(",需送货,不需送货") : items(",需拉货,不需拉货"));
    // Just one of CustomCode and cmbMoney is created. filter() tests both pointers, so the other
    // one has to be null.
    if (sales)
        CustomCode = p.addText(5, 8, QStringLiteral("客户编号"), QStringLiteral("CustomCode"));
    else
        cmbMoney = p.addItems(5, 8, QStringLiteral("付款状态"), QStringLiteral("cmbMoney"), items(",未付款,已付部分"));
    p.addDateRows(4, sales ? items("销售日期,打印日期,审核日期,送货日期,回访日期,约定收款日期")
                           : items("采购日期,打印日期,审核日期,拉货日期,约定付款日期"),
                  QStringLiteral("制单日期"));
    // Selects the last entry by counting, so this must come after the box has been filled.
    CBDate2->setCurrentIndex(CBDate2->count() - 1);
    BtnShoukuan = p.button(QStringLiteral("BtnShoukuan"), sales ? QStringLiteral("立即收款") : QStringLiteral("立即付款"));
    connect(BtnShoukuan, &QPushButton::clicked, this, [this] { settleRow(); });
    p.placeInCells(5, 4, {addQueryButton(), BtnShoukuan, addCloseButton()});

    // The columns depend on the side alone; the agreed-date list and the general list of a side
    // show the same ones.
    if (sales)
        addColumns({{"InOutDate", "销售日期"}, {"InOutNo", "销售单号"}, {"StoreName", "库房"}, {"ClientName", "门店"},
                    {"DepartName", "部门"}, {"DJMoneys", "销售金额"}, {"SYmoneys", "已收金额"}, {"WKmoneys", "未收金额"},
                    {"NextSkDate", "约定收款日期"}, {"CustomCode", "客户编号"}, {"UserName", "用户姓名"}, {"UserTele", "联系电话"},
                    {"UserAddress", "送货地址"}, {"SonghuoDate", "送货日期"}, {"OldInOutNo", "订单号"}, {"InoutName", "单据状态"},
                    {"ZDManName", "制单人"}, {"SellManName", "销售员"}, {"SellManName2", "销售员二"}, {"CheckManName", "审核人"},
                    {"CheckDate", "审核日期"}, {"PrintManName", "打印人"}, {"PrintDate", "打印日期"},
                    {"EndHuifangManName", "回访人员"}, {"HuifangEnd", "送货员回访"}, {"YewuHuifangResult", "销售员回访"},
                    {"EndHuifangDate", "回访日期"}, {"Note", "备注"}});
    else
        addColumns({{"InOutDate", "采购日期"}, {"InOutNo", "采购单号"}, {"StoreName", "库房"}, {"ClientName", "供应商"},
                    {"DepartName", "部门"}, {"DJMoneys", "采购金额"}, {"SYmoneys", "已付金额"}, {"WKmoneys", "未付金额"},
                    {"NextSkDate", "约定付款日期"}, {"UserName", "联系人"}, {"UserTele", "联系电话"}, {"UserAddress", "拉货地址"},
                    {"SonghuoDate", "拉货日期"}, {"OldInOutNo", "计划单号"}, {"InoutName", "单据状态"}, {"ZDManName", "制单人"},
                    {"SellManName", "责任人"}, {"CheckManName", "审核人"}, {"CheckDate", "审核日期"},
                    {"PrintManName", "打印人"}, {"PrintDate", "打印日期"}, {"Note", "备注"}});

    // the lines of the current document under the list
    GoodsList = new DataSet(Connection::main(), this);
    RzDBGrid2 = new DataGrid(this);
    RzDBGrid2->setObjectName(QStringLiteral("RzDBGrid2"));
    RzDBGrid2->setDataSet(GoodsList);
    // Purchases leave out the original price and the discount, which makes 11 columns against 13
    // for sales. The names are compared by content with qstrcmp, because == on these pointers
    // would compare addresses.
    for (const auto& [f, t] : std::initializer_list<std::pair<const char*, const char*>>{
             {"SelfCode", "商品编号"}, {"ChucangCode", "出厂编码"}, {"GoodsName", "商品名称"}, {"Model", "型号"}, {"Style", "规格"},
             {"Unit", "单位"}, {"GoodsState", "状态"}, {"Amount", "数量"}, {"OldSalePrice", "原价"}, {"Discount", "折扣"},
             {"SalePrice", "价格"}, {"Moneys", "金额"}, {"Notes", "说明"}})
        if (sales || (qstrcmp(f, "OldSalePrice") != 0 && qstrcmp(f, "Discount") != 0))
            RzDBGrid2->addColumn(QLatin1String(f), QString::fromUtf8(t), 80);
    auto* split = new QSplitter(Qt::Vertical, this);
    setGridContainer(split);
    // Adding the grids makes them children of the splitter; the first one added is the upper one.
    split->addWidget(DBGrid1);
    split->addWidget(RzDBGrid2);
    // Extra height is shared roughly three to one: of 400 more pixels the list takes about 300 and
    // the lines about 100.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    resize(1100, 700);
}

void TOpenBalanceForm::formShow()
{
    // The base goes first because query() reads the filter boxes as they stand at that moment.
    TDocumentQueryForm::formShow();
    if (agreed_) query();   // the agreed-date lists open on what is due
}

OpenBalanceFilter TOpenBalanceForm::filter() const
{
    OpenBalanceFilter f;
    // The parts are matched by position: whether the range is switched on, which date it applies
    // to, then its two ends. The second range is built the same way from its own boxes.
    f.range1 = {CBZhidan->isChecked(), CBDate->currentIndex(), InOutDate1->date(), InOutDate2->date()};
    f.range2 = {CBZhidan2->isChecked(), CBDate2->currentIndex(), InOutDate3->date(), InOutDate4->date()};
    // Negative ids become 0 here and in the two lines below.
    f.storeId = std::max(0, GetComboObjectId(CMBStore));
    f.clientId = std::max(0, GetComboObjectId(CMBClientID));
    f.departId = std::max(0, GetComboObjectId(CMBDepartID));
    f.selfCode = SelfCode->text();
    f.goodsName = GoodsName->text();
    f.model = Model->text();
    f.folderId = ComboTag(CBMGoodsType);
    f.userName = UserName->text();
    f.userTele = UserTele->text();
    f.userAddress = UserAddress->text();
    f.oldInOutNo = OldInOutNo->text();
    f.inOutNo = InOutNo->text();
    f.note = Note->text();
    f.notes = Notes->text();
    if (CustomCode) f.customCode = CustomCode->text();
    // currentIndex is -1 when nothing is selected; raising it to 0 makes that equal to the empty
    // first entry.
    f.delivery = std::max(0, YewuFlag->currentIndex());
    f.approval = std::max(0, COMcheck2->currentIndex());
    f.print = std::max(0, cmbPrint->currentIndex());
    f.typeItem = std::max(0, InOutType->currentIndex());
    if (cmbMoney) f.payment = std::max(0, cmbMoney->currentIndex());
    f.person = GetComboCode(SellMan);
    f.personRole = std::max(0, CBpenson->currentIndex());
    // Only the agreed-date lists set the window, from a system parameter and not from a box; a
    // negative setting counts as 0. The other lists keep the field's initial value.
    if (agreed_) f.agreedWindow = std::max(0, GetSysbaseValue(SysParam::AgreedPaymentReminderDays));
    return f;
}

ListQuery TOpenBalanceForm::listQuery() { return openBalanceQuery(side_, filter(), OperatorScopes()); }

void TOpenBalanceForm::rowChanged()
{
    const int id = currentId();
    // The button needs both a current record and a registered launcher for this side's dialog.
    BtnShoukuan->setEnabled(id > 0 && HasLauncher(side_ == OpenSide::Sales ? launchername::ShowSalesReceipt : launchername::ShowPurchasePayment));
    BtnDanju->setEnabled(id > 0 && HasLauncher(launchername::ShowDocumentDetail));
    // Without a document the lines are closed, so those of the previous row do not stay on screen.
    if (id <= 0) {
        GoodsList->close();
        return;
    }
    const ListQuery q = openDocumentLines(side_, id);
    // Runs one query for each change of row; the id selects the document and the side decides the
    // statement.
    guarded(this, QStringLiteral("GoodsInfoAfterScroll"), [&] { GoodsList->open(q.sql(), q.params()); });
}

// The row index is ignored, since settleRow() works from the current record.
void TOpenBalanceForm::rowDoubleClicked(int) { settleRow(); }

// The launcher gets the record, the source kind (12 for sales, 11 for purchases), an empty note
// and a zero amount, which for the sales receipt means that no amount is fixed.
void TOpenBalanceForm::settleRow()
{
    const int id = currentId();
    const QString launcher = side_ == OpenSide::Sales ? launchername::ShowSalesReceipt : launchername::ShowPurchasePayment;
    // A double click gets here without passing the button, so the button's conditions are tested
    // again.
    if (id <= 0 || !HasLauncher(launcher)) return;
    // the dialog saves in a transaction of its own; this list holds none while it is open
    CallLauncher(launcher, {id, side_ == OpenSide::Sales ? 12 : 11, QString(), Currency().toVariant()});
    // Reloads whatever the dialog's outcome, so the amounts and the open documents are read anew
    // after a payment.
    refresh();
}

void TOpenBalanceForm::showDetail()
{
    const int id = currentId();
    // Repeats the conditions of the button for calls that come from elsewhere; if either fails,
    // nothing happens.
    if (id > 0 && HasLauncher(launchername::ShowDocumentDetail)) CallLauncher(launchername::ShowDocumentDetail, {id});
}
