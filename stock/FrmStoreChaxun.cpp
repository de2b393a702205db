/*
 * Lists stock per goods and warehouse, with finished, semi-finished and sample quantities side by
 * side, each with its average price and value. listQuery builds the query from the filter boxes
 * and the operator's scopes; showSums totals the result into four panes, and stockFilter can hide
 * rows without stock. The right to see cost matters twice: in the query and in the columns
 * declared as cost fields.
 */
#include "FrmStoreChaxun.h"

#include "DataModule.h"
#include "StockFilterBoxes.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace stock;

TFrmStoreChaxun::TFrmStoreChaxun(QWidget* parent) : TStockQueryList(parent)
{
    setObjectName(QStringLiteral("FrmStoreChaxun"));
    setCaption(QStringLiteral("库房查询"));
    setGridKey(QStringLiteral("DBGrid1_StoreInfoCX"));
    setExportTitle(QStringLiteral("库房信息表"));

    QGridLayout* s = searchLayout();
    addGoodsBoxes(0, 0);
    CMBStore = stockui::addWarehouseBox(s, 1, 0, QStringLiteral("库房名称"), &SPStore);
    addStockBox(s, 1, 3, QStringLiteral("只显示有库存商品"));
    s->addWidget(BtnQuery, 1, 6);
    s->addWidget(BtnExit, 1, 7);

    struct Col {
        const char* field;
        const char* title;
        int width;
    };
    const Col cols[] = {
        {"MuluName", "商品类别", 90}, {"SelfCode", "商品编号", 90}, {"ChucangCode", "出厂编码", 90},
        {"GoodsName", "商品名称", 130}, {"Model", "型号", 90}, {"Style", "规格", 80}, {"Unit", "单位", 50},
        {"TypeName", "库房", 90}, {"WHNumber", "成品数量", 80}, {"WHAvePrice", "成品均价", 80},
        {"WHMoney", "成品金额", 90}, {"PSNumber", "半成品数量", 80}, {"PSAvePrice", "半成品均价", 80},
        {"PSMoney", "半成品金额", 90}, {"YPNumber", "样品数量", 80}, {"YPAvePrice", "样品均价", 80},
        {"YPMoney", "样品金额", 90}, {"BuyPrice", "采购价", 80}, {"SalePrice", "销售价", 80},
    };
    for (const Col& c : cols) DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
    // SalePrice is left out on purpose of this list of cost columns, as it is a selling price,
    // while BuyPrice counts as cost. A new column that reveals cost has to be added here as well
    // as to the table above.
    setCostFields({QStringLiteral("WHAvePrice"), QStringLiteral("WHMoney"), QStringLiteral("PSAvePrice"), QStringLiteral("PSMoney"),
                   QStringLiteral("YPAvePrice"), QStringLiteral("YPMoney"), QStringLiteral("BuyPrice")});

    SumWH = addSumPane(QStringLiteral("SumWH"), QStringLiteral("成品数量："));
    SumPS = addSumPane(QStringLiteral("SumPS"), QStringLiteral("半成品数量："));
    SumYP = addSumPane(QStringLiteral("SumYP"), QStringLiteral("样品数量："));
    SumMoney = addSumPane(QStringLiteral("SumMoney"), QStringLiteral("库存金额："), true);
}

void TFrmStoreChaxun::formShow()
{
    TStockQueryList::formShow();
    // Runs after the base class has prepared the form, and fills the warehouse box each time the
    // form is shown.
    stockui::fillWarehouses(CMBStore, false, formClassName());
}

ListQuery TFrmStoreChaxun::listQuery()
{
    // The cost right goes into the query itself, so it is read anew each time the query is built.
    // A missing warehouse choice, possibly a negative id, is passed as 0.
    return queries::stockQuery(OperatorScopes(), goodsFilter(), qMax(CMBStore->currentId(), 0), canViewCost());
}

void TFrmStoreChaxun::showSums()
{
    setSum(SumWH, queries::sumOf(*ADOQuery1, QStringLiteral("WHNumber")));
    setSum(SumPS, queries::sumOf(*ADOQuery1, QStringLiteral("PSNumber")));
    setSum(SumYP, queries::sumOf(*ADOQuery1, QStringLiteral("YPNumber")));
    // Adds three columns into one total: values of 100 finished, 50 semi-finished and 20 samples
    // give 170.
    setSum(SumMoney, queries::sumOf(*ADOQuery1, {QStringLiteral("WHMoney"), QStringLiteral("PSMoney"), QStringLiteral("YPMoney")}));
}

// For example, a row with quantities 0, 0 and 3 samples is hidden when the filter is on, while 0
// finished and 2 semi-finished stays.
void TFrmStoreChaxun::stockFilter(bool on)
{
    // finished or semi-finished goods in stock; samples alone do not count
    queries::showNonZero(*ADOQuery1, {QStringLiteral("WHNumber"), QStringLiteral("PSNumber")}, on);
}
