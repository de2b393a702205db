/*
 * Lists the stock of goods as a total, an average price and an amount, with one quantity column
 * per warehouse. The constructor reads the warehouses once, and that list shapes both the grid
 * columns and the later queries, so a warehouse enabled afterwards shows only in a newly created
 * form. The query, the sum panes and the stock filter are overrides that work on the base list's
 * data set.
 */
#include "FrmStoreFenbu.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "StockFilterBoxes.h"
#include "db/DataSet.h"
#include "db/Connection.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace stock;

TFrmStoreFenbu::TFrmStoreFenbu(QWidget* parent) : TStockQueryList(parent)
{
    setObjectName(QStringLiteral("FrmStoreFenbu"));
    setCaption(QStringLiteral("库存分布"));
    setExportTitle(QStringLiteral("库存分布信息表"));
    setCountSuffix(QString());
    // no kept layout: 搜索, 导出, 退出
    BtnColumnsMenu->setVisible(false);

    QGridLayout* s = searchLayout();
    addGoodsBoxes(0, 0);
    CBGoodsState = stockui::addStateBox(s, 1, 0);
    addStockBox(s, 1, 2, QStringLiteral("只查有库存"));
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
        {"WHNumber", "总数量", 80}, {"WHAvePrice", "均价", 80}, {"WHMoney", "金额", 90},
    };
    for (const Col& c : cols) DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
    guarded(this, QStringLiteral("FormCreate"), [&] {
        warehouses_ = queries::enabledWarehouses(Connection::main(), std::optional<DataScopes>(OperatorScopes()));
    });
    // Columns count from 1 while the list counts from 0: warehouses_[0] fills Amount1,
    // warehouses_[2] fills Amount3. An empty list adds no column.
    for (int n = 0; n < warehouses_.size(); ++n)
        DBGrid1->addColumn(QStringLiteral("Amount%1").arg(n + 1), warehouses_[n].TypeName, 60);
    setCostFields({QStringLiteral("WHAvePrice"), QStringLiteral("WHMoney")});

    SumNumber = addSumPane(QStringLiteral("SumNumber"), QStringLiteral("数量："));
    SumMoney = addSumPane(QStringLiteral("SumMoney"), QStringLiteral("库存金额："), true);
}

ListQuery TFrmStoreFenbu::listQuery()
{
    // The list must go in with the order the columns were built from, or a quantity would stand
    // under another warehouse's title.
    return queries::distributionQuery(OperatorScopes(), goodsFilter(), CBGoodsState->currentText(), warehouses_, canViewCost());
}

void TFrmStoreFenbu::showSums()
{
    setSum(SumNumber, queries::sumOf(*ADOQuery1, QStringLiteral("WHNumber")));
    setSum(SumMoney, queries::sumOf(*ADOQuery1, QStringLiteral("WHMoney")));
}

// Goes by the total in WHNumber alone; the per-warehouse columns play no part.
void TFrmStoreFenbu::stockFilter(bool on) { queries::showNonZero(*ADOQuery1, {QStringLiteral("WHNumber")}, on); }
