/*
 * Ranks trip figures by a chosen grouping and a chosen measure. The two boxes added below the
 * shared filter feed grouping and ranking, which listQuery passes to statsQuery along with the
 * operator's scopes and the filter. A change of grouping closes the result and switches the
 * visible columns; afterRefresh numbers the rows and fills the totals.
 */
#include "FrmDeliverySum.h"

#include "DataModule.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

using namespace deliverylists;

TFrmDeliverySum::TFrmDeliverySum(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmDeliverySum"));
    setCaption(QStringLiteral("配送统计"));
    setDisplayDecimals(2);
    addPanelToggle();
    // the result has no saved layout and no column chooser
    BtnColumnsMenu->setVisible(false);
    Filter = std::make_unique<TripFilterPanel>(this, [this] { QueryClick(); });
    // Both boxes share the row Filter->nextRow, at columns 0 and 2. The item order must match the
    // enum values, because the preset is an enum cast to an index and grouping and ranking cast
    // the index back.
    CBBoxType = Filter->panel().addItems(Filter->nextRow, 0, QStringLiteral("排名内容"), QStringLiteral("CBBoxType"),
                                         statsGroupings(), int(StatsGrouping::Vehicle));
    RzCBPX = Filter->panel().addItems(Filter->nextRow, 2, QStringLiteral("排名方式"), QStringLiteral("RzCBPX"), statsRankings(),
                                      int(StatsRanking::Freight));

    struct Col { const char* field; const char* title; int width; };
    const Col cols[] = {
        {"mc", "名次", 40},           {"DayData", "日期", 100},         {"CarCPH", "车牌号", 80},
        {"CarName", "车辆名称", 90},  {"SongLaManName", "配送人员", 70}, {"TruckManName", "搬运员", 70},
        {"InOutTypeName", "单据类型", 90}, {"SumDan", "笔数", 50},      {"GoodsNumber", "配送总量", 80},
        {"TangNum", "配送次数", 60},  {"AreFee", "运费", 80},           {"TruckageFee", "搬运费", 80},
        {"GuolvFee", "公路费", 80},   {"OntherFee", "其他费", 80},      {"SumFee", "总费用", 90},
    };
    for (const Col& c : cols) DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
    // Runs only now because it needs the grid columns and reads both boxes for the export title.
    // The signals are connected further down, so this call sets the first state.
    groupingChanged();

    StatusAreFee = addStatusPane(QStringLiteral("StatusAreFee"));
    StatusGuolvFee = addStatusPane(QStringLiteral("StatusGuolvFee"));
    StatusTruckageFee = addStatusPane(QStringLiteral("StatusTruckageFee"));
    StatusOntherFee = addStatusPane(QStringLiteral("StatusOntherFee"));
    StatusSumFee = addStatusPane(QStringLiteral("StatusSumFee"));
    StatusSumDan = addStatusPane(QStringLiteral("StatusSumDan"));

    connect(CBBoxType, &QComboBox::currentIndexChanged, this, &TFrmDeliverySum::groupingChanged);
    connect(RzCBPX, &QComboBox::currentIndexChanged, this, &TFrmDeliverySum::updateExportTitle);
}

TFrmDeliverySum::~TFrmDeliverySum() = default;

// A combo box without a selection reports -1; std::max turns that into 0, the first entry, so the
// cast never receives a negative value.
StatsGrouping TFrmDeliverySum::grouping() const { return StatsGrouping(std::max(0, CBBoxType->currentIndex())); }

StatsRanking TFrmDeliverySum::ranking() const { return StatsRanking(std::max(0, RzCBPX->currentIndex())); }

void TFrmDeliverySum::formShow() { Filter->fill(formClassName(), caption()); }

// The loaded rows belong to the previous grouping, so they are dropped before the columns change,
// and the count is updated to match the closed result.
void TFrmDeliverySum::groupingChanged()
{
    // a new grouping closes the result and shows its own columns
    ADOQuery1->close();
    updateCount();
    const QStringList shown = statsVisibleFields(grouping());
    // Every column was added once in the constructor and is only shown or hidden here. Field names
    // are compared without regard to case, so a difference in spelling case does not hide a
    // column.
    for (int p = 0; p < DBGrid1->gridColumnCount(); ++p)
        DBGrid1->setColumnVisibleAt(p, shown.contains(DBGrid1->columns()[p].field, Qt::CaseInsensitive));
    updateExportTitle();
}

// Takes the visible texts of both boxes: with X as grouping and Y as ranking the title is
// 配送统计按X(Y)表.
void TFrmDeliverySum::updateExportTitle()
{
    setExportTitle(QStringLiteral("配送统计按") + CBBoxType->currentText() + QStringLiteral("(") + RzCBPX->currentText()
                   + QStringLiteral(")表"));
}

ListQuery TFrmDeliverySum::listQuery() { return statsQuery(OperatorScopes(), Filter->filter(), grouping(), ranking()); }

void TFrmDeliverySum::QueryClick() { refresh(); }

void TFrmDeliverySum::afterRefresh()
{
    // the ranks, in the order received
    ADOQuery1->disableControls();
    // Row 0 gets rank 1, row 1 rank 2 and so on. Values are not compared, so equal figures still
    // get different ranks, and the ranking rests wholly on the order the query delivers. Controls
    // are disabled meanwhile so that the grid need not follow each single write.
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) ADOQuery1->setValue(r, QStringLiteral("mc"), r + 1);
    ADOQuery1->enableControls();
    const Currency are = columnSum(*ADOQuery1, QStringLiteral("AreFee"));
    const Currency guolv = columnSum(*ADOQuery1, QStringLiteral("GuolvFee"));
    const Currency truckage = columnSum(*ADOQuery1, QStringLiteral("TruckageFee"));
    const Currency onther = columnSum(*ADOQuery1, QStringLiteral("OntherFee"));
    qint64 trips = 0;
    // SumDan is a count per group, so the number of trips is its sum and not the number of rows:
    // groups of 3, 5 and 2 give 10.
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) trips += ADOQuery1->value(r, QStringLiteral("SumDan")).toLongLong();
    StatusAreFee->setText(QStringLiteral("运费：") + feeText(are));
    StatusGuolvFee->setText(QStringLiteral("过路费：") + feeText(guolv));
    StatusTruckageFee->setText(QStringLiteral("搬运费：") + feeText(truckage));
    StatusOntherFee->setText(QStringLiteral("其他费：") + feeText(onther));
    // The grand total is built from the four sums above, not from the SumFee column: 100, 20, 30
    // and 5 give 155. A further kind of fee would have to be added here as well.
    StatusSumFee->setText(QStringLiteral("总费用：") + feeText(are + guolv + truckage + onther));
    StatusSumDan->setText(QStringLiteral("笔数：") + QString::number(trips));
}
