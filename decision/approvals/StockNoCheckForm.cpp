/*
 * Builds the approval list for five kinds of stock document and approves them from the list
 * itself. The constructor creates the boxes and columns its list needs, filter() and listQuery()
 * turn the boxes into a statement, and a row change loads the lines of the current document.
 * Approval takes either the ticked rows or the current one, passes each id with the state shown in
 * the list to InPlaceApproval, opens any follow-up forms and reads the list again. canApprove()
 * guards both ways in.
 */
#include "StockNoCheckForm.h"

#include "core/Utf8.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "Launchers.h"
#include "LoginState.h"
#include "StockFilterBoxes.h"
#include "StockTexts.h"
#include "approvals/InPlaceApproval.h"
#include "db/DataSet.h"
#include "lists/GridExport.h"
#include "lists/FormStyle.h"
#include "lists/GridLayout.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>

using namespace decision;

namespace {

using Columns = std::initializer_list<std::pair<const char*, const char*>>;

// Adds each column with the same width of 80. The captions are UTF-8 literals and need fromUtf8,
// while the field names are plain Latin-1.
void addGridColumns(DataGrid* grid, Columns columns)
{
    for (const auto& [f, t] : columns) grid->addColumn(QLatin1String(f), QString::fromUtf8(t), 80);
}

} // namespace

// setup_ refers to a static record inside stockListSetup, so it outlives the form. Which boxes
// exist depends on the list; the others stay null, and filter() and rowChanged() test for that
// before they use them.
TStockNoCheckForm::TStockNoCheckForm(StockList list, QWidget* parent)
    : TDocumentQueryForm(stockui::documentQueryParts(), parent), list_(list), setup_(stockListSetup(list))
{
    setObjectName(setup_.formName);
    setCaption(setup_.caption);
    setGridKey(setup_.gridKey);
    setExportTitle(setup_.exportTitle);

    BtnCheck = addCommand(QStringLiteral("BtnCheck"), u("立即审核"), [this] { approveRows(); });
    // Null when the setup has no detail view, as with transfers.
    if (setup_.detail) BtnDanju = addCommand(QStringLiteral("BtnDanju"), u("单据详情"), [this] { showDetail(); });
    addQueryBar();
    SPNum->hide();
    SPMoneys->hide();

    // ---- the filter panel
    const bool sales = list == StockList::Sales, purchase = list == StockList::Purchase, transfer = list == StockList::Transfer;
    DocumentFilterPanel& p = panel();
    addGoodsRow(DocumentFilterPanel::GoodsRow::FolderOnly);
    if (sales) CustomCode = p.addText(0, 8, u("客户编号"), QStringLiteral("CustomCode"));
    // A transfer has no partner label, so it gets an empty picker title. For the others the
    // padding is squeezed out: "门    店" becomes "门店", giving "选择门店".
    const PartyPickers pickers = p.addParties({transfer ? QString() : u("选择") + setup_.partnerLabel.simplified().remove(QLatin1Char(' ')),
                                               setup_.personRoles, setup_.partnerFill, setup_.partnerCondition,
                                               setup_.partnerPickKind, QString()});
    addSearchPickField(1, 0, transfer ? u("出库库房") : u("库房名称"), CMBStore, pickers.store);
    if (transfer) {
        // a transfer names no partner
        CMBClientID->setAccessibleName(u("往来单位"));
        CMBClientID->hide();
        pickers.partner->hide();
    } else {
        addSearchPickField(1, 2, setup_.partnerLabel, CMBClientID, pickers.partner);
    }
    addSearchPickField(1, 4, u("部    门"), CMBDepartID, pickers.depart);
    // Both boxes are created for every list, because they belong to the shared filter fields; only
    // their placing differs below.
    UserName = DocumentFilterPanel::text(QStringLiteral("UserName"));
    UserTele = DocumentFilterPanel::text(QStringLiteral("UserTele"));
    if (transfer) {
        // a transfer names no user: the boxes stay empty and out of sight
        UserName->setAccessibleName(u("联系人"));
        UserTele->setAccessibleName(u("联系电话"));
        for (QLineEdit* box : {UserName, UserTele}) {
            // No layout takes these boxes on a transfer, so the form becomes their parent: it
            // deletes them with itself, and they cannot turn into windows of their own.
            box->setParent(this);
            box->hide();
        }
    } else {
        p.field(1, 6, sales ? u("用户姓名") : u("联 系 人"), UserName);
        p.field(1, 8, u("联系电话"), UserTele);
        UserAddress = p.addText(2, 0, setup_.addressLabel, QStringLiteral("UserAddress"));
    }
    // The same box and column serve two numbers: the order behind a sale, or the plan behind a
    // purchase.
    if (sales || purchase) OldInOutNo = p.addText(2, 2, sales ? u("订 单 号") : u("计划单号"), QStringLiteral("OldInOutNo"));
    InOutNo = p.addText(2, 4, setup_.numberLabel, QStringLiteral("InOutNo"));
    Note = p.addText(2, 6, u("备    注"), QStringLiteral("Note"));
    Notes = p.addText(2, 8, u("说    明"), QStringLiteral("Notes"));
    // The item position is the number stockListQuery tests: 1 asks for the printed bit clear, 2
    // for it set, and 0 leaves the bit alone. The approval box below works the same way.
    cmbPrint = p.addItems(3, 0, u("打印状态"), QStringLiteral("cmbPrint"), {QString(), u("未打印"), u("已打印")}, 2);
    COMcheck = p.addItems(3, 2, u("审核状态"), QStringLiteral("COMcheck"), {QString(), u("未审核"), u("已审核")}, 1);
    // The blank item in front shifts the types by one, so index 0 means no choice and index 1 is
    // the first entry of typeItems.
    if (!setup_.typeItems.isEmpty())
        InOutType = p.addItems(3, 4, u("单据类型"), QStringLiteral("InOutType"), QStringList{QString()} + setup_.typeItems);
    // Index 1 means that transport is needed and 2 that it is not, for deliveries and collections
    // alike; stockListQuery tests one flag for both.
    if (sales || purchase)
        cmbSonghuo = p.addItems(3, 6, sales ? u("送货情况") : u("拉货情况"), QStringLiteral("cmbSonghuo"),
                                sales ? QStringList{QString(), u("需送货"), u("不需送货")}
                                      : QStringList{QString(), u("需拉货"), u("不需拉货")});
    if (purchase)
        cmbPay = p.addItems(3, 8, u("付款状态"), QStringLiteral("cmbPay"), {QString(), u("未付款"), u("已付部分")});
    p.grid()->addWidget(CBpenson, 4, 0, Qt::AlignRight);
    p.addBarePicked(4, 1, SellMan, pickers.person, u("责 任 人"));
    // The position of a label in dateItems is the index that stockDateColumn maps to a column, so
    // the two orders have to agree.
    p.addDateRows(5, setup_.dateItems, u("制单日期"));
    // secondDate is an index into the same labels; 1, for example, is 打印日期.
    CBDate2->setCurrentIndex(setup_.secondDate);
    addQueryButton();
    addCloseButton();
    p.placeInStrip(4, 6, 4, {BtnChaxun, BtnCloseForm});

    // ---- the list and the lines
    addTickColumn();
    // Field names must match the columns and aliases selected by stockListQuery. StoreNameIn, for
    // example, is joined in for transfers only, and so only the transfer grid lists it.
    switch (list) {
    case StockList::Purchase:
        addColumns({{"InOutDate", "采购日期"}, {"InOutNo", "采购单号"}, {"StoreName", "库房"}, {"ClientName", "供应商"},
                    {"DepartName", "部门"}, {"UserName", "联系人"}, {"UserTele", "联系电话"}, {"UserAddress", "拉货地址"},
                    {"SonghuoDate", "拉货日期"}, {"DJMoneys", "采购金额"}, {"OldInOutNo", "计划单号"}, {"ZDManName", "制单人"},
                    {"SellManName", "责任人"}, {"PrintManName", "打印人"}, {"PrintDate", "打印日期"}, {"Note", "备注"}});
        break;
    case StockList::Sales:
        addColumns({{"InOutDate", "销售日期"}, {"InOutNo", "销售单号"}, {"StoreName", "库房"}, {"ClientName", "门店"},
                    {"DepartName", "部门"}, {"DJMoneys", "销售金额"}, {"CustomCode", "客户编号"}, {"UserName", "用户姓名"},
                    {"UserTele", "联系电话"}, {"UserAddress", "送货地址"}, {"SonghuoDate", "送货日期"}, {"OldInOutNo", "订单号"},
                    {"ZDManName", "制单人"}, {"SellManName", "销售员"}, {"SellManName2", "销售员二"}, {"PrintManName", "打印人"},
                    {"PrintDate", "打印日期"}, {"Note", "备注"}});
        break;
    case StockList::OtherIn:
        addColumns({{"InOutDate", "单据日期"}, {"InOutNo", "入库单号"}, {"StoreName", "库房"}, {"ClientName", "供应商"},
                    {"DepartName", "部门"}, {"UserName", "联系人"}, {"UserTele", "联系电话"}, {"UserAddress", "用户地址"},
                    {"ZDManName", "制单人"}, {"SellManName", "责任人"}, {"PrintManName", "打印人"}, {"PrintDate", "打印日期"},
                    {"Note", "备注"}});
        break;
    case StockList::OtherOut:
        addColumns({{"InOutDate", "单据日期"}, {"InOutNo", "出库单号"}, {"StoreName", "库房"}, {"ClientName", "门店"},
                    {"DepartName", "部门"}, {"DJMoneys", "单据金额"}, {"UserName", "用户姓名"}, {"UserTele", "联系电话"},
                    {"UserAddress", "用户地址"}, {"ZDManName", "制单人"}, {"SellManName", "责任人"}, {"PrintManName", "打印人"},
                    {"PrintDate", "打印日期"}, {"Note", "备注"}});
        break;
    case StockList::Transfer:
        addColumns({{"InOutDate", "单据日期"}, {"InOutNo", "调拨单号"}, {"StoreName", "调出库房"}, {"StoreNameIn", "调入库房"},
                    {"DepartName", "部门"}, {"ZDManName", "制单人"}, {"SellManName", "责任人"}, {"PrintManName", "打印人"},
                    {"PrintDate", "打印日期"}, {"Note", "备注"}});
        break;
    }

    ADOQuery2 = new DataSet(this);
    ADOQuery2->setObjectName(QStringLiteral("ADOQuery2"));
    DBGrid2 = new DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataSet(ADOQuery2);
    DBGrid2->setAccessibleName(u("单据明细"));
    // A transfer line shows both sides: the plain fields come from the out row, and the In… fields
    // from the matching line of the in row, as paired by stockLinesQuery.
    if (transfer)
        addGridColumns(DBGrid2, {{"SelfCode", "商品编号"}, {"ChucangCode", "出厂编码"}, {"GoodsName", "商品名称"}, {"Model", "型号"},
                                 {"Style", "规格"}, {"Unit", "单位"}, {"Amount", "数量"}, {"GoodsState", "出库状态"},
                                 {"SalePrice", "出库价格"}, {"Moneys", "金额"}, {"InGoodsState", "入库状态"},
                                 {"InSalePrice", "入库价格"}, {"InMoneys", "入库金额"}, {"Notes", "说明"}});
    else if (sales)
        addGridColumns(DBGrid2, {{"SelfCode", "商品编号"}, {"ChucangCode", "出厂编码"}, {"GoodsName", "商品名称"}, {"Model", "型号"},
                                 {"Style", "规格"}, {"Unit", "单位"}, {"GoodsState", "状态"}, {"Amount", "数量"},
                                 {"OldSalePrice", "原价"}, {"Discount", "折扣"}, {"SalePrice", "价格"}, {"Moneys", "金额"},
                                 {"Notes", "说明"}});
    else
        addGridColumns(DBGrid2, {{"SelfCode", "商品编号"}, {"ChucangCode", "出厂编码"}, {"GoodsName", "商品名称"}, {"Model", "型号"},
                                 {"Style", "规格"}, {"Unit", "单位"}, {"GoodsState", "状态"}, {"Amount", "数量"},
                                 {"SalePrice", "价格"}, {"Moneys", "金额"}, {"Notes", "说明"}});
    AddDetailGridMenu(DBGrid2, [this] { ExportGrid(DBGrid2, caption() + u("明细表"), false, this); });
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("LinesSplitter"));
    setGridContainer(split);
    split->addWidget(DBGrid1);
    // addWidget makes the splitter the parent of the grid; being added second, the lines stand
    // below the list.
    split->addWidget(DBGrid2);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    // Stays off until formShow has asked for the right. canApprove also reads this state, so
    // nothing can be approved before the form has shown.
    BtnCheck->setEnabled(false);
    resize(1200, 700);
}

// Gathers the boxes into the numbers and texts stockListQuery expects. A box this list does not
// have leaves its field at the default of the filter.
StockListFilter TStockNoCheckForm::filter() const
{
    StockListFilter f;
    readSharedFilter(f);
    // The partner box of a transfer exists but is hidden, so whatever it holds must not narrow the
    // list.
    if (list_ == StockList::Transfer) f.clientId = 0;
    if (UserAddress) f.userAddress = UserAddress->text();
    if (OldInOutNo) f.orderNo = OldInOutNo->text();
    if (CustomCode) f.customCode = CustomCode->text();
    // A combo box with no selection reports -1; the max turns that into 0, which means no
    // restriction for these state boxes.
    if (InOutType) f.type = std::max(0, InOutType->currentIndex());
    if (cmbSonghuo) f.delivery = std::max(0, cmbSonghuo->currentIndex());
    if (cmbPay) f.payment = std::max(0, cmbPay->currentIndex());
    f.print = std::max(0, cmbPrint->currentIndex());
    f.approval = std::max(0, COMcheck->currentIndex());
    f.personRole = std::max(0, CBpenson->currentIndex());
    return f;
}

// Closes the lines first, so that those of an earlier document do not stand below the new list.
// ADOQuery2 is used without a null test, so the constructor must have finished.
ListQuery TStockNoCheckForm::listQuery()
{
    ADOQuery2->close();
    return stockListQuery(list_, OperatorScopes(), filter());
}

// Sets the button by the right alone and then reads the list; an empty list does not disable the
// button, since canApprove checks for that itself.
void TStockNoCheckForm::formShow()
{
    TDocumentQueryForm::formShow();
    BtnCheck->setEnabled(HasRight(setup_.approveRight));
    refresh();
}

// The button state carries the right as it was when the form showed, and HasRight asks for it
// again now, so a right withdrawn in between stops the approval. A closed or empty list stops it
// too.
bool TStockNoCheckForm::canApprove() const
{
    return BtnCheck->isEnabled() && HasRight(setup_.approveRight) && ADOQuery1->isActive() && !ADOQuery1->isEmpty();
}

void TStockNoCheckForm::rowChanged()
{
    // The detail command follows the current row, whereas the approval button is not touched here.
    if (BtnDanju) BtnDanju->setEnabled(ADOQuery1->isActive() && !ADOQuery1->isEmpty());
    readLines();
}

void TStockNoCheckForm::readLines()
{
    // A row change can arrive before the constructor has created the second data set.
    if (!ADOQuery2) return;
    const int id = currentId();
    // Without a current document the lines are closed, not left as they were.
    if (id <= 0) {
        ADOQuery2->close();
        return;
    }
    // Only the transfer statement selects InOutRecnumIn, so the field may not be read on the other
    // lists; they pass 0, which stockLinesQuery ignores for them.
    const int in = list_ == StockList::Transfer ? ADOQuery1->asInteger(QStringLiteral("InOutRecnumIn")) : 0;
    const ListQuery q = stockLinesQuery(list_, id, in);
    // When opening fails, the second lambda closes the data set, so the grid does not keep lines
    // of another document.
    guarded(
        this, QStringLiteral("ADOQuery1AfterScroll"),
        [&] {
            ADOQuery2->open(q.sql(), q.params());
            SetFieldDisplayFormats(*ADOQuery2, DM_data ? DM_data->MoneyDecimals : 2);
        },
        [&] { ADOQuery2->close(); });
}

// Approves the current row alone and ignores any ticks. The list is read again only after a
// success; a refused or failed step leaves it standing as it was.
bool TStockNoCheckForm::approveCurrent()
{
    if (!canApprove()) return false;
    InPlaceApproval approval(list_, Workstation::program());
    const int id = currentId();
    // Taken from the list row before the step, so the approval is given the state the operator had
    // in view and not one read later.
    const lifecycle::SeenState shown = stockListShown(*ADOQuery1);
    const std::optional<bool> done = guardedStep(this, QStringLiteral("BtnCheckClick"), stocktext::ApproveFailed,
                                                 [&] { return showStep(approval.approve(id, shown)); });
    // No value means the guarded step ended in an error, and false means the approval was refused;
    // both count as not approved, and neither opens a follow-up form.
    if (!done.value_or(false)) return false;
    // the approval has committed: its message, then the receipt or payment it asks for
    showHint(stocktext::ApproveOk);
    OpenFollowUps(approval.takeFollowUps());
    refresh();
    return true;
}

// Chooses between the two ways of approving: with no ticks it falls back to the current document,
// otherwise it works through the ticked rows. Unlike approveCurrent it refreshes the list whatever
// the outcome, since some rows may have been approved and others not.
bool TStockNoCheckForm::approveRows()
{
    if (!canApprove()) return false;
    const QList<int> ticked = tickedRows();
    if (ticked.isEmpty()) return approveCurrent();
    // Ids, numbers and shown states are copied out before the first approval, so the run does not
    // depend on grid rows while follow-up forms are opening.
    QList<InPlaceApproval::Item> items;
    for (int row : ticked)
        items.push_back({ADOQuery1->value(row, QStringLiteral("InOutRecnum")).toInt(),
                         ADOQuery1->value(row, QStringLiteral("InOutNo")).toString(), stockListShown(*ADOQuery1, row)});
    InPlaceApproval approval(list_, Workstation::program());
    // The first callback opens the follow-up forms, and the second writes an error to the log
    // under the button's name. Neither touches the list; that waits until approveAll has returned.
    const InPlaceApproval::Outcome out = approval.approveAll(
        items, [](const QVector<FollowUp>& follow) { OpenFollowUps(follow); },
        [this](const std::exception& e) { WriteErrorLog(e, formClassName(), QStringLiteral("BtnCheckClick"), caption()); });
    showHint(ApprovalSummary(out));
    refresh();
    // One success is enough: with three ticked and one approved the result is true, and the
    // summary tells about the other two.
    return out.approved > 0;
}

// The row argument is not used: approval goes by the current row of the data set, even while other
// rows are ticked.
void TStockNoCheckForm::rowDoubleClicked(int row)
{
    Q_UNUSED(row);
    approveCurrent();
}

// Returns false when there is no current document or when no detail launcher is registered, and
// true once the launcher has been called.
bool TStockNoCheckForm::showDetail()
{
    const int id = currentId();
    if (id <= 0 || !HasLauncher(QStringLiteral("ShowDocumentDetail"))) return false;
    CallLauncher(QStringLiteral("ShowDocumentDetail"), {id});
    return true;
}
