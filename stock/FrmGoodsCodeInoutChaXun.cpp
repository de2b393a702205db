/*
 * Queries the lines of stock documents through a panel of filter boxes and offers commands on the
 * current row. For a query, filter() turns the boxes into a MovementFilter, and listQuery() joins
 * it with the operator's scopes and the shown fields. rowChanged() enables editing and privileged
 * printing from the row's kind, its state and the operator's rights, and editRow() tests the same
 * condition again before acting. Kinds 0 and 1 open by a direct call, other kinds through a
 * launcher found by name, and the list is refreshed afterwards.
 */
#include "FrmGoodsCodeInoutChaXun.h"

#include "DataModule.h"
#include "FrmGoodscodeInoutInfo.h"
#include "FrmInStoreInfo.h"
#include "FrmOutStoreInfo.h"
#include "Launchers.h"
#include "LoginState.h"
#include "names/Documents.h"
#include "StockFilterBoxes.h"
#include "StockKind.h"
#include "db/DataSet.h"

#include <QAction>
#include <QLineEdit>

TFrmGoodsCodeInoutChaXun::TFrmGoodsCodeInoutChaXun(QWidget* parent)
    : TDocumentQueryForm(stockui::documentQueryParts(), parent)
{
    setObjectName(QStringLiteral("FrmGoodsCodeInoutChaXun"));
    setCaption(QStringLiteral("出入查询"));
    setLogName(QStringLiteral("出入库查询"));
    setGridKey(QStringLiteral("DBGrid1_GoodsInoutInfoCX"));
    setExportTitle(QStringLiteral("出入库信息表"));
    setExportNeedsRight(false);
    setHidesCost();
    // the shared tool buttons under this form's names
    BtnSearch->setObjectName(QStringLiteral("RzToolButton7"));
    BtnColumnsMenu->setObjectName(QStringLiteral("RzToolButton1"));
    BtnExport->setObjectName(QStringLiteral("RzToolButton2"));
    BtnClose->setObjectName(QStringLiteral("RzToolButton4"));
    BtnDanju = addDetailCommand(Right::StockMovementQueryDetail, [this] { showDetail(); });
    BtnUpdate = addCommand(QStringLiteral("BtnUpdate"), QStringLiteral("修改"), [this] { editRow(); });
    BtnTequan = addCommand(QStringLiteral("BtnTequan"), QStringLiteral("特权打印"), [this] { reprintRow(); });
    addQueryBar();

    // ---- the filter panel
    DocumentFilterPanel& p = panel();
    addGoodsRow(DocumentFilterPanel::GoodsRow::StateThenFolder);
    p.addPartyRow(1,
                  p.addParties({QStringLiteral("选择往来单位"),
                                {QStringLiteral("责任人销售员"), QStringLiteral("审核人"), QStringLiteral("制单员"),
                                 QStringLiteral("打印员")},
                                ComboKind::Partners, QString(), 200, QStringLiteral(" and TypeFlags = 2")}),
                  QStringLiteral("往来单位"));
    UserName = p.addText(2, 0, QStringLiteral("客户姓名"), QStringLiteral("UserName"));
    UserTele = p.addText(2, 2, QStringLiteral("客户电话"), QStringLiteral("UserTele"));
    UserAddress = p.addText(2, 4, QStringLiteral("客户地址"), QStringLiteral("UserAddress"));
    YewuCode = p.addText(2, 6, QStringLiteral("业务单号"), QStringLiteral("YewuCode"));
    InOutNo = p.addText(2, 8, QStringLiteral("出入单号"), QStringLiteral("InOutNo"));
    Note = p.addText(3, 0, QStringLiteral("备    注"), QStringLiteral("Note"));
    Notes = p.addText(3, 2, QStringLiteral("说    明"), QStringLiteral("Notes"));
    // filter() passes on the position in this list, not the text, so the order is part of the
    // query's meaning. The leading comma makes split() give an empty first item, position 0; 调拨单
    // is then position 3. Insert or reorder items only together with the code that reads typeItem.
    InOutType = p.addItems(3, 4, QStringLiteral("单据类型"), QStringLiteral("InOutType"),
                           QString::fromUtf8(",入库单,出库单,调拨单,盘点单,组装拆分单,调价单,采购入库单,采购退货单,"
                                             "采购调价单,销售出库单,销售退货单,材料入库,材料出库,生产入库单")
                               .split(QLatin1Char(',')));
    YewuFlag = p.addItems(3, 6, QStringLiteral("送货拉货"), QStringLiteral("YewuFlag"),
                          {QString(), QStringLiteral("需送拉货"), QStringLiteral("不需要送拉货")});
    // Positions count here too: the blank item is 0, 未打印 is 1 and 已打印未审核 is 4.
    COMcheck = p.addItems(3, 8, QStringLiteral("打印审核"), QStringLiteral("COMcheck"),
                          QString::fromUtf8(",未打印,已打印,未审核,已打印未审核,已审核").split(QLatin1Char(',')));
    InoutFlag = p.addItems(4, 8, QStringLiteral("出入方向"), QStringLiteral("InoutFlag"),
                           {QString(), QStringLiteral("入库"), QStringLiteral("出库")});
    p.addDateRows(4, {QStringLiteral("制单日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期")}, QString());
    CBDate2->setCurrentIndex(2);
    p.placeInCells(5, 8, {addQueryButton(), addCloseButton()});

    addColumns({
        {"InOutDate", "制单日期"},   {"InOutNo", "出入单号"},      {"StoreName", "库房"},       {"ClientName", "往来单位"},
        {"DepartName", "部门"},      {"MuluName", "商品类别"},     {"SelfCode", "商品编号"},    {"ChucangCode", "出厂编码"},
        {"GoodsName", "商品名称"},   {"Model", "型号"},            {"Style", "规格"},           {"Unit", "单位"},
        {"GoodsState", "商品状态"},  {"Amount", "数量"},           {"SalePrice", "单价"},       {"Moneyes", "金额"},
        {"CBPrice", "成本价"},       {"CBMoneyes", "成本金额"},    {"Notes", "说明"},           {"InOutTypeName", "单据类型"},
        {"InoutName", "单据状态"},   {"ZDManName", "制单人"},      {"SellManName", "责任人"},   {"CheckManName", "审核人"},
        {"CheckDate", "审核日期"},   {"PrintManName", "打印人"},   {"PrintDate", "打印日期"},   {"YewuCode", "业务单号"},
        {"UserName", "客户姓名"},    {"UserTele", "客户电话"},     {"UserAddress", "客户地址"}, {"Note", "备注"},
    });
    // Run once by hand so that the two row commands start in the right state before any query has
    // been made.
    rowChanged();
    resize(1100, 700);
}

stock::MovementFilter TFrmGoodsCodeInoutChaXun::filter() const
{
    stock::MovementFilter f;
    // Fills the fields whose boxes belong to the base form; the lines below add the ones
    // particular to this query.
    readSharedFilter(f);
    f.goodsState = CBGoodsState->currentText();
    f.userAddress = UserAddress->text();
    f.yewuCode = YewuCode->text();
    // A combo box without a current item reports -1, which max() turns into 0, the blank item. For
    // this box 1 means 入库 and 2 means 出库. The other positions below are clamped the same way.
    f.direction = std::max(0, InoutFlag->currentIndex());
    f.printState = std::max(0, COMcheck->currentIndex());
    f.delivery = std::max(0, YewuFlag->currentIndex());
    f.typeItem = std::max(0, InOutType->currentIndex());
    f.personRole = std::max(0, CBpenson->currentIndex());
    return f;
}

// The filter is read from the boxes anew each time the query is built, so a refresh after an edit
// uses what the boxes hold at that moment.
ListQuery TFrmGoodsCodeInoutChaXun::listQuery() { return stock::movementQuery(OperatorScopes(), filter(), shownFields()); }

// An empty name means the kind has no launcher. rowEditable() takes that as nothing to look up,
// and editRow() calls the functions for kinds 0 and 1 directly. A new kind opened by launcher
// needs its name here.
QString TFrmGoodsCodeInoutChaXun::editLauncher(int type) const
{
    if (type == int(StockDocType::Transfer)) return QStringLiteral("ShowTransferDocument");
    if (type == int(StockDocType::Assembly)) return QStringLiteral("ShowAssemblyDocument");
    return QString();
}

// The current document's commands as its kind tells them, under the query's rights.
static lifecycle::RowCommands commandsOf(const TFrmGoodsCodeInoutChaXun& f, int type)
{
    // The life cycle of the kind is used twice, to read the row's state and to decide which
    // commands that state allows, so both must come from the same type.
    const lifecycle::DocKind life = stock::stockDocumentLife(type);
    lifecycle::KindRights rights;
    // The right to edit differs by kind, while reprinting takes one right for the whole query.
    rights.edit = stock::movementEditRight(type);
    rights.reprint = Right::StockMovementQueryPrivilegedPrint;
    return lifecycle::commands(life, f.currentRowState(life), [](Right r) { return HasRight(r); }, rights);
}

bool TFrmGoodsCodeInoutChaXun::rowEditable() const
{
    // Without a current document there is no row to read, so this test must come before InOutType
    // is fetched.
    if (currentId() <= 0) return false;
    const int type = ADOQuery1->asInteger(QStringLiteral("InOutType"));
    // only the kinds this query edits
    if (stock::movementEditRight(type) == Right{} || !commandsOf(*this, type).edit) return false;
    // the transfer and the assembly open through their area's launchers, once registered
    const QString launcher = editLauncher(type);
    // Kinds opened directly need no launcher. For a transfer or an assembly, the command stays
    // disabled until its launcher is registered, so editRow() does not call a name that nobody
    // answers to.
    return launcher.isEmpty() || HasLauncher(launcher);
}

void TFrmGoodsCodeInoutChaXun::rowChanged()
{
    // The id is tested first; && then skips reading the kind when there is no row.
    BtnTequan->setEnabled(currentId() > 0 && commandsOf(*this, ADOQuery1->asInteger(QStringLiteral("InOutType"))).reprint);
    BtnUpdate->setEnabled(rowEditable());
}

void TFrmGoodsCodeInoutChaXun::showDetail()
{
    // The right is tested here as well as being given to the command, so a direct call of this
    // method is also covered.
    if (HasRight(Right::StockMovementQueryDetail) && currentId() > 0) ShowDocumentDetail(currentId(), this);
}

bool TFrmGoodsCodeInoutChaXun::editRow()
{
    // The method is public and can be called without the button, so the button's enabled state is
    // not relied on.
    if (!rowEditable()) return false;
    switch (const int type = ADOQuery1->asInteger(QStringLiteral("InOutType"))) {
    case 0: ShowOtherInDocument(currentId(), -1, 1, this); break;
    case 1: ShowOtherOutDocument(currentId(), -1, 1, this); break;
    // The launcher takes the document number, not the id used by the two cases above. The values
    // follow the parameter order of ShowTransferDocument: number, edit flag, modal flag; the edit
    // flag -1 is nonzero and so opens the document in editing.
    default: CallLauncher(editLauncher(type), {ADOQuery1->asString(QStringLiteral("InOutNo")), -1, 1}); break;
    }
    // The document may have been changed in its form, so the rows are read again. The true
    // returned below means that the document was opened, not that anything was saved.
    refresh();
    return true;
}

bool TFrmGoodsCodeInoutChaXun::reprintRow()
{
    // Without a document the result is false and nothing is printed; otherwise it is whatever
    // reprintDocument returns, which is given the right to apply.
    return currentId() > 0
        && reprintDocument(currentId(), Right::StockMovementQueryPrivilegedPrint, stock::reprintStockDocument);
}
