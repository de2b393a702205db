/*
 * Lists goods whose stock has passed a maximum or minimum limit, with the differences totalled in
 * the sum panes. The filter boxes feed listQuery, which picks the limits to test and builds the
 * query; showSums then totals the loaded rows and stockFilter narrows them. Both work on
 * ADOQuery1, the data set shared with the base class.
 */
#include "FrmStoreBaojing.h"

#include "DataModule.h"
#include "StockFilterBoxes.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace stock;

TFrmStoreBaojing::TFrmStoreBaojing(QWidget* parent) : TStockQueryList(parent)
{
    setObjectName(QStringLiteral("FrmStoreBaojing"));
    setCaption(QStringLiteral("库存报警"));
    setGridKey(QStringLiteral("DBGrid1_Storebaojing"));
    setExportTitle(QStringLiteral("库存报警信息表"));
    setDisplayDecimals(0);

    QGridLayout* s = searchLayout();
    addGoodsBoxes(0, 0);
    CMBStore = stockui::addWarehouseBox(s, 1, 0, QStringLiteral("库房名称"), &SPStore);
    CBGoodsState = stockui::addStateBox(s, 1, 3);
    addStockBox(s, 1, 5, QStringLiteral("只显示有库存商品"));
    // The two boxes are independent and may both be ticked; listQuery decides what each
    // combination means.
    CBMax = kit::named(new QCheckBox(QStringLiteral("只判断最大库存")), QStringLiteral("CBMax"));
    CBMin = kit::named(new QCheckBox(QStringLiteral("只判断最小库存")), QStringLiteral("CBMin"));
    s->addWidget(CBMax, 2, 0, 1, 2);
    s->addWidget(CBMin, 2, 2, 1, 2);
    s->addWidget(BtnQuery, 2, 6);
    s->addWidget(BtnExit, 2, 7);
    // the alarm boxes take effect at the next 查询; their clicks re-apply the stock filter
    for (QCheckBox* b : {CBMax, CBMin})
        connect(b, &QCheckBox::toggled, this, [this] {
            // Before the first query there are no rows to filter, so the click is ignored until
            // the data set is open.
            if (ADOQuery1->isActive()) stockFilter(CBStock->isChecked());
        });

    struct Col {
        const char* field;
        const char* title;
        int width;
    };
    const Col cols[] = {
        {"MuluName", "商品类别", 90}, {"SelfCode", "商品编号", 90}, {"ChucangCode", "出厂编码", 90},
        {"GoodsName", "商品名称", 130}, {"Model", "型号", 90}, {"Style", "规格", 80}, {"Unit", "单位", 50},
        {"TypeName", "库房", 90}, {"WHNumber", "当前数量", 80}, {"MaxNumber", "最大库存", 80},
        {"MaxChayi", "最大差异", 80}, {"MinNumber", "最小库存", 80}, {"MinChayi", "最小差异", 80},
    };
    // Field names are plain ASCII, but the titles are Chinese text in UTF-8 and would be garbled
    // by fromLatin1.
    for (const Col& c : cols) DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);

    SumMax = addSumPane(QStringLiteral("SumMax"), QStringLiteral("最大差异：："));
    SumMin = addSumPane(QStringLiteral("SumMin"), QStringLiteral("最小差异："));
    SumStock = addSumPane(QStringLiteral("SumStock"), QStringLiteral("当前库存："));
}

void TFrmStoreBaojing::formShow()
{
    TStockQueryList::formShow();
    stockui::fillWarehouses(CMBStore, false, formClassName());
}

ListQuery TFrmStoreBaojing::listQuery()
{
    // Equal boxes, both ticked or both clear, mean either limit. Only when they differ does one
    // count: CBMax ticked and CBMin clear gives MaxOnly, the reverse gives MinOnly. Ticking both
    // therefore widens the test and does not ask for goods that break both limits.
    const queries::AlarmTest test = CBMax->isChecked() == CBMin->isChecked() ? queries::AlarmTest::Either
        : CBMax->isChecked()                                                  ? queries::AlarmTest::MaxOnly
                                                                              : queries::AlarmTest::MinOnly;
    // With no warehouse chosen the id may be negative, and qMax makes it 0.
    return queries::alarmQuery(OperatorScopes(), goodsFilter(), qMax(CMBStore->currentId(), 0), CBGoodsState->currentText(), test);
}

void TFrmStoreBaojing::showSums()
{
    setSum(SumMax, queries::sumOf(*ADOQuery1, QStringLiteral("MaxChayi")));
    setSum(SumMin, queries::sumOf(*ADOQuery1, QStringLiteral("MinChayi")));
    setSum(SumStock, queries::sumOf(*ADOQuery1, QStringLiteral("WHNumber")));
}

// Tests the current quantity only, not the differences, and works on the loaded rows without
// building a new query.
void TFrmStoreBaojing::stockFilter(bool on) { queries::showNonZero(*ADOQuery1, {QStringLiteral("WHNumber")}, on); }
