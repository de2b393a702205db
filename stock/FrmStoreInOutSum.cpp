/*
 * Sums up goods movements and current stock over a date range, narrowed by warehouse, partner,
 * department, goods and state. The constructor builds the filters, columns and sum panes;
 * formShow() sets the dates and fills the combo boxes, so the filters are ready only once the form
 * is shown. listQuery() turns the filters into one query, and showSums() totals the rows it
 * brought. What depends on cost is marked in the grid and in the panes, and the right to see it
 * also goes into the query.
 */
#include "FrmStoreInOutSum.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "MasterPickers.h"
#include "StockFilterBoxes.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace stock;

namespace {

// Adds a caption, a combo box and a "..." button, and hands the button back through picker, which
// must not be null. The three take up three grid columns: with col 6 the button lands in column 8,
// and the next filter can start at 9.
IdComboBox* pickerBox(QGridLayout* s, int row, int col, const QString& caption, const QString& name, QToolButton** picker,
                      const QString& pickerName, const QString& pickerCaption)
{
    auto* combo = kit::named(new IdComboBox, name);
    combo->setMinimumWidth(120);
    kit::addField(s, row, col, caption, combo);
    auto* sp = kit::named(new QToolButton, pickerName);
    sp->setText(QStringLiteral("..."));
    sp->setAccessibleName(pickerCaption);
    s->addWidget(sp, row, col + 2);
    *picker = sp;
    return combo;
}

} // namespace

TFrmStoreInOutSum::TFrmStoreInOutSum(QWidget* parent) : TStockQueryList(parent)
{
    setObjectName(QStringLiteral("FrmStoreInOutSum"));
    setCaption(QStringLiteral("商品汇总"));
    setGridKey(QStringLiteral("DBGrid1_StoreInoutsum"));
    setExportTitle(QStringLiteral("商品汇总表"));
    setDisplayDecimals(0);
    setCountPrefix(QStringLiteral("合计:"));
    setCountSuffix(QString());

    QGridLayout* s = searchLayout();
    auto* dates = new QHBoxLayout;
    InOutDate1 = kit::named(new DateEdit, QStringLiteral("InOutDate1"));
    InOutDate2 = kit::named(new DateEdit, QStringLiteral("InOutDate2"));
    kit::addField(dates, QStringLiteral("日期范围"), InOutDate1);
    kit::addField(dates, QStringLiteral("至"), InOutDate2);
    s->addLayout(dates, 0, 0, 1, 3);
    CMBStore = stockui::addWarehouseBox(s, 0, 3, QStringLiteral("库房名称"), &SPStore);
    CMBClientID = pickerBox(s, 0, 6, QStringLiteral("往来单位"), QStringLiteral("CMBClientID"), &SPClientID,
                            QStringLiteral("SPClientID"), QStringLiteral("选择往来单位"));
    CMBDepartID = pickerBox(s, 0, 9, QStringLiteral("部门"), QStringLiteral("CMBDepartID"), &SPDepartID,
                            QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    addGoodsBoxes(1, 0);
    CBGoodsState = stockui::addStateBox(s, 1, 9);
    s->addWidget(BtnQuery, 2, 9);
    s->addWidget(BtnExit, 2, 10);
    connect(SPClientID, &QToolButton::clicked, this, [this] { SelectClient(CMBClientID, 200); });
    connect(SPDepartID, &QToolButton::clicked, this, [this] { SelectDepartment(CMBDepartID); });

    struct Col {
        const char* field;
        const char* title;
        int width;
    };
    const Col cols[] = {
        {"StoreName", "库房", 90}, {"MuluName", "商品类别", 90}, {"SelfCode", "商品编号", 90},
        {"GoodsName", "商品名称", 130}, {"Model", "型号", 90}, {"Style", "规格", 80}, {"Unit", "单位", 50},
        {"RKAmount", "入库数量", 80}, {"RKMoneyes", "入库金额", 90}, {"CKAmount", "出库数量", 80},
        {"CKMoneyes", "出库金额", 90}, {"CKCBMoneyes", "出库成本", 90}, {"Maoli", "毛利", 90},
        {"MaoliLv", "毛利率(%)", 80}, {"DQNumber", "当前库存", 80}, {"DQAvePrice", "当前均价", 80},
        {"DQMoney", "库存金额", 90},
    };
    // The titles are narrow literals with Chinese characters and must be decoded as UTF-8; Latin-1
    // is enough for the plain ASCII field names.
    for (const Col& c : cols) DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
    // The margin belongs here as well as the cost, because the two give each other away: with
    // sales of 100 on view, a margin of 30 tells that the cost was 70. The panes created with true
    // below total or derive from these same fields.
    setCostFields({QStringLiteral("CKCBMoneyes"), QStringLiteral("Maoli"), QStringLiteral("MaoliLv"), QStringLiteral("DQAvePrice"),
                   QStringLiteral("DQMoney")});

    SumInAmount = addSumPane(QStringLiteral("SumInAmount"), QStringLiteral("入库数量:"));
    SumInMoney = addSumPane(QStringLiteral("SumInMoney"), QStringLiteral("入库金额:"));
    SumOutCost = addSumPane(QStringLiteral("SumOutCost"), QStringLiteral("出库成本:"), true);
    SumOutMoney = addSumPane(QStringLiteral("SumOutMoney"), QStringLiteral("出库金额:"));
    SumOutAmount = addSumPane(QStringLiteral("SumOutAmount"), QStringLiteral("出库数量:"));
    SumMargin = addSumPane(QStringLiteral("SumMargin"), QStringLiteral("毛利:"), true);
    SumMarginRate = addSumPane(QStringLiteral("SumMarginRate"), QStringLiteral("毛利率(%):"), true);
}

// The period starts as today to today, by the server's date, so a wrong clock on the workstation
// doesn't shift it.
void TFrmStoreInOutSum::formShow()
{
    TStockQueryList::formShow();
    const QDate today = GetServerDateTime().date();
    InOutDate1->setDate(today);
    InOutDate2->setDate(today);
    // The three fills share one guarded step: if one throws, those after it are skipped and their
    // boxes stay unfilled.
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboByKind(CMBStore, ComboKind::Warehouses, QStringLiteral(" and TypeFlags = 2"), QStringLiteral(" "));
        FillComboByKind(CMBClientID, ComboKind::Partners, QString(), QStringLiteral(" "));
        FillComboByKind(CMBDepartID, ComboKind::Departments, QString(), QStringLiteral(" "));
    });
    for (QComboBox* c : {static_cast<QComboBox*>(CMBStore), static_cast<QComboBox*>(CMBClientID), static_cast<QComboBox*>(CMBDepartID)})
        c->setCurrentIndex(0);
}

// An id below 0 is raised to 0 before it enters the filter: -1 becomes 0, while 7 stays 7. The
// query thus never gets a negative id for warehouse, partner or department.
ListQuery TFrmStoreInOutSum::listQuery()
{
    queries::SummaryFilter f;
    f.From = InOutDate1->date();
    f.To = InOutDate2->date();
    f.StoreID = qMax(CMBStore->currentId(), 0);
    f.ClientID = qMax(CMBClientID->currentId(), 0);
    f.DepartID = qMax(CMBDepartID->currentId(), 0);
    f.goods = goodsFilter();
    f.GoodsState = CBGoodsState->currentText();
    return queries::summaryQuery(OperatorScopes(), f, canViewCost());
}

// Sales and margin are kept in variables because the rate is worked out from them after both have
// been shown.
void TFrmStoreInOutSum::showSums()
{
    const DataSet& d = *ADOQuery1;
    setSum(SumInAmount, queries::sumOf(d, QStringLiteral("RKAmount")));
    setSum(SumInMoney, queries::sumOf(d, QStringLiteral("RKMoneyes")));
    setSum(SumOutCost, queries::sumOf(d, QStringLiteral("CKCBMoneyes")));
    const Currency out = queries::sumOf(d, QStringLiteral("CKMoneyes"));
    setSum(SumOutMoney, out);
    setSum(SumOutAmount, queries::sumOf(d, QStringLiteral("CKAmount")));
    const Currency margin = queries::sumOf(d, QStringLiteral("Maoli"));
    setSum(SumMargin, margin);
    // The rate comes from the totals, not from the rows' MaoliLv. With margins of 10 on sales of
    // 100 and 90 on 300, the totals are 100 on 400, a quarter, whereas averaging the row rates of
    // 10% and 30% would give 20%.
    const auto rate = queries::marginRate(margin, out);
    // When there is no rate, the pane shows an empty text rather than a zero.
    setSumText(SumMarginRate, rate ? rate->toString(2) : QString());
}
