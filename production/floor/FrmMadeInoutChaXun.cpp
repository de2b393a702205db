/*
 * Searches the lines of production stock documents through the shared document query form. The
 * constructor lays out the filter boxes, columns and commands; filter() turns the boxes into a
 * plain structure, and listQuery() joins that with the operator's scopes into the statement. Each
 * change of row decides anew whether the privileged reprint is offered. The list boxes for
 * direction, kind, date and role travel as index numbers, so the order of their items is part of
 * the query.
 */
#include "FrmMadeInoutChaXun.h"

#include "DataModule.h"
#include "FrmGoodscodeInoutInfo.h"
#include "LoginState.h"
#include "StockFilterBoxes.h"
#include "StockKind.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

TFrmMadeInoutChaXun::TFrmMadeInoutChaXun(QWidget* parent) : TDocumentQueryForm(stockui::documentQueryParts(), parent)
{
    setObjectName(QStringLiteral("FrmMadeInoutChaXun"));
    setCaption(QStringLiteral("生产出入库查询"));
    setLogName(QStringLiteral("生产出入库查询"));
    setGridKey(QStringLiteral("DBGrid1_MadeInoutInfoCX"));
    setExportTitle(QStringLiteral("生产出入库信息表"));
    setHidesCost();
    BtnDanju = addDetailCommand(Right::ProductionStockQueryDetail, [this] { showDetail(); });
    BtnTequan = addCommand(QStringLiteral("BtnTequan"), QStringLiteral("特权打印"), [this] { reprintRow(); });
    addQueryBar();

    DocumentFilterPanel& p = panel();
    addGoodsRow(DocumentFilterPanel::GoodsRow::StateThenFolder);
    const PartyPickers pickers = p.addParties({QStringLiteral("选择往来单位"),
                                               {QStringLiteral("责任人"), QStringLiteral("审核人"), QStringLiteral("制单员"),
                                                QStringLiteral("打印员")}});
    // no partner filter here: its box and picker stay out of sight and out of the statement
    for (QWidget* w : {static_cast<QWidget*>(CMBClientID), static_cast<QWidget*>(pickers.partner)}) {
        // Moving the widget to the form takes it off the panel without destroying it, so pointers
        // to it stay valid. filter() does not read the partner box.
        w->setParent(this);
        w->hide();
        w->setEnabled(false);
    }
    addSearchPickField(1, 0, QStringLiteral("库房名称"), CMBStore, pickers.store);
    addSearchPickField(1, 2, QStringLiteral("部    门"), CMBDepartID, pickers.depart);
    addSearchPickField(1, 4, QStringLiteral("责 任 人"), SellMan, pickers.person);
    p.grid()->addWidget(CBpenson, 1, 6, 1, 2);
    UserName = p.addText(2, 0, QStringLiteral("客户姓名"), QStringLiteral("UserName"));
    UserTele = p.addText(2, 2, QStringLiteral("客户电话"), QStringLiteral("UserTele"));
    UserAddress = p.addText(2, 4, QStringLiteral("客户地址"), QStringLiteral("UserAddress"));
    YewuCode = p.addText(2, 6, QStringLiteral("生产单号"), QStringLiteral("YewuCode"));
    InOutNo = p.addText(2, 8, QStringLiteral("出入单号"), QStringLiteral("InOutNo"));
    Note = p.addText(3, 0, QStringLiteral("备    注"), QStringLiteral("Note"));
    // filter() passes the index, not the text: blank is 0, 入库 is 1 and 出库 is 2. New items belong
    // at the end unless the query is changed with them.
    InoutFlag = p.addItems(3, 2, QStringLiteral("出入方向"), QStringLiteral("InoutFlag"), {QString(), QStringLiteral("入库"), QStringLiteral("出库")});
    // Also passed by index, from 0 for blank to 3 for 生产入库单.
    InOutType = p.addItems(3, 4, QStringLiteral("单据类型"), QStringLiteral("InOutType"),
                           {QString(), QStringLiteral("材料入库"), QStringLiteral("材料出库"), QStringLiteral("生产入库单")});
    p.addDateRows(4, {QStringLiteral("制单日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期")}, QString());
    CBDate2->setCurrentIndex(2);
    p.placeInCells(5, 8, {addQueryButton(), addCloseButton()});

    addColumns({
        {"InOutDate", "制单日期"},   {"InOutNo", "出入单号"},     {"YewuCode", "生产单号"},   {"StoreName", "库房"},
        {"DepartName", "部门"},      {"MuluName", "商品类别"},    {"SelfCode", "商品编号"},   {"GoodsName", "商品名称"},
        {"Model", "型号"},           {"Style", "规格"},           {"Unit", "单位"},           {"GoodsState", "商品状态"},
        {"Amount", "数量"},          {"SalePrice", "单价"},       {"Moneyes", "金额"},        {"CBPrice", "成本价"},
        {"CBMoneyes", "成本金额"},   {"InOutTypeName", "单据类型"}, {"ZDManName", "制单人"},  {"SellManName", "责任人"},
        {"UserName", "客户姓名"},    {"UserTele", "客户电话"},    {"UserAddress", "客户地址"}, {"Note", "备注"},
    });
    // Sets the first state of the reprint command while no row exists yet, so it has to follow the
    // creation of BtnTequan.
    rowChanged();
    resize(1100, 700);
}

// Reads the boxes as they stand at the call and stores nothing in the form.
production::ProductionStockFilter TFrmMadeInoutChaXun::filter() const
{
    production::ProductionStockFilter f;
    // Each range holds its check box, the index of the date kind, and the first and last date. An
    // unchecked range still carries its dates, so the query has to look at the flag.
    f.range1 = {CBZhidan->isChecked(), CBDate->currentIndex(), InOutDate1->date(), InOutDate2->date()};
    f.range2 = {CBZhidan2->isChecked(), CBDate2->currentIndex(), InOutDate3->date(), InOutDate4->date()};
    // Negative ids become 0 here, as do the negative indexes further down.
    f.storeId = std::max(0, GetComboObjectId(CMBStore));
    f.departId = std::max(0, GetComboObjectId(CMBDepartID));
    f.selfCode = SelfCode->text();
    f.goodsName = GoodsName->text();
    f.model = Model->text();
    f.goodsState = CBGoodsState->currentText();
    f.folderId = ComboTag(CBMGoodsType);
    f.userName = UserName->text();
    f.userTele = UserTele->text();
    f.userAddress = UserAddress->text();
    f.yewuCode = YewuCode->text();
    f.inOutNo = InOutNo->text();
    f.note = Note->text();
    // A combo box without a selection reports -1, which becomes 0, the same as its blank first
    // item.
    f.direction = std::max(0, InoutFlag->currentIndex());
    f.typeItem = std::max(0, InOutType->currentIndex());
    // The person's code and the role index below belong together: the role tells in which capacity
    // the person is searched for.
    f.person = GetComboCode(SellMan);
    f.personRole = std::max(0, CBpenson->currentIndex());
    return f;
}

// Scopes and filter are fetched anew on each call, so the statement follows the current boxes.
ListQuery TFrmMadeInoutChaXun::listQuery() { return production::productionStockQuery(OperatorScopes(), filter()); }

void TFrmMadeInoutChaXun::rowChanged()
{
    // a printed document is printed again under the query's privileged print
    const lifecycle::DocKind life = stock::stockDocumentLife(ADOQuery1->isActive() && !ADOQuery1->isEmpty()
                                                                 ? ADOQuery1->asInteger(QStringLiteral("InOutType"))
                                                                 : 0);
    // Only the reprint right is filled in, and only the reprint answer is read from the result
    // below; the other rights keep their defaults.
    lifecycle::KindRights rights;
    rights.reprint = Right::ProductionStockQueryPrivilegedPrint;
    BtnTequan->setEnabled(currentId() > 0
                          && lifecycle::commands(life, currentRowState(life), [](Right r) { return HasRight(r); }, rights).reprint);
}

void TFrmMadeInoutChaXun::showDetail()
{
    // The method is public, so it tests the right itself and does not depend on the state of the
    // command.
    if (HasRight(Right::ProductionStockQueryDetail) && currentId() > 0) ShowDocumentDetail(currentId(), this);
}

// Without a current row it returns false before anything is printed. The right is not tested here
// but handed to reprintDocument together with the production reprint function.
bool TFrmMadeInoutChaXun::reprintRow()
{
    return currentId() > 0
        && reprintDocument(currentId(), Right::ProductionStockQueryPrivilegedPrint, production::reprintProductionStockDocument);
}
