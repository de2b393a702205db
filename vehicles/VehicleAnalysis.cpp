/*
 * Shows the figures of one filter twice, per vehicle and per month, on two tabs. The constructor
 * builds the filter panel, both grids and the tool-bar actions that follow the visible tab;
 * formShow fills the filter boxes but runs no query. QueryClick goes through the base's refresh(),
 * which takes the first grid's statement from listQuery, and afterRefresh then opens the month
 * query from the same boxes. The count text built there is kept in countText_, because a later
 * model reset has to put it back.
 */
#include "VehicleAnalysis.h"
#include "core/SiteClock.h"

#include "core/Utf8.h"

#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/FormStyle.h"
#include "lists/FrmDingwei.h"
#include "lists/GridExport.h"
#include "lists/GridLayout.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

struct Col {
    const char* field;
    const char* title;
};
// The order here is the order of the columns on screen, and each field name must match a column of
// the analysis queries.
const Col kTripCols[] = {{"PeisongCs", "配送笔数"},     {"PsGoodsNumber", "总运量"}, {"PsTangNum", "总里程"},
                         {"PsAreFee", "运费"},          {"PsTruckageFee", "搬运费"}, {"PsGuolvFee", "过路费"},
                         {"PsOntherFee", "其他费用"},   {"PsSumFee", "总配送费"}};
const Col kRecordCols[] = {{"SelfCs", "内用次数"},   {"SelfFee", "内用费用"},   {"YearCs", "年检次数"},  {"YearFee", "年检费用"},
                           {"BaoxianCs", "保险次数"}, {"BaoxianFee", "保险费用"}, {"WBCs", "维保次数"},  {"WBFee", "维保费用"},
                           {"AddCs", "加油次数"},     {"AddNumber", "加油量"},    {"AddYouFee", "加油费用"}, {"WzCs", "违章次数"},
                           {"WzFee", "违章费用"},     {"SgCs", "事故次数"},       {"ChesunFee", "车损金额"}, {"PeichanFee", "赔偿金额"}};

// Both grids get their figures from here, so the two tabs show the same columns in the same order,
// with the trips ahead of the records.
void addFigures(DataGrid* g, bool withTrips)
{
    if (withTrips)
        for (const Col& c : kTripCols) g->addColumn(QString::fromLatin1(c.field), u(c.title), 80);
    for (const Col& c : kRecordCols) g->addColumn(QString::fromLatin1(c.field), u(c.title), 80);
}

} // namespace

TVehicleAnalysis::TVehicleAnalysis(bool withTrips, const QString& gridKey2, const QString& exportTitle2, QWidget* parent)
    : TListFormBase(parent), withTrips_(withTrips), exportTitle2_(exportTitle2)
{
    addPanelToggle();
    DocumentFilterPanel p(this);
    CMBCarCPH = p.typedBox(QStringLiteral("CMBCarCPH"));
    p.field(0, 0, u("车 牌 号"), CMBCarCPH);
    EditName = p.addText(0, 2, u("车辆名称"), QStringLiteral("EditName"));
    CMBType = DocumentFilterPanel::editableCombo(QStringLiteral("CMBType"));
    p.field(0, 4, u("车辆类型"), CMBType);
    CMBYanse = p.typedBox(QStringLiteral("CMBYanse"));
    p.field(0, 6, u("车辆颜色"), CMBYanse);
    const PickedCombo depart = p.addPickedCombo(1, 0, u("部    门"), QStringLiteral("CMBDepart"));
    CMBDepart = depart.combo;
    SPDepart = depart.picker;
    DocumentFilterPanel::pickDepartments(depart);
    CMBRanyou = DocumentFilterPanel::editableCombo(QStringLiteral("CMBRanyou"));
    p.field(1, 2, u("燃油类型"), CMBRanyou);
    DateBegin = kit::named(new DateEdit, QStringLiteral("DateBegin"));
    DateEnd = kit::named(new DateEdit, QStringLiteral("DateEnd"));
    DateEnd->setAccessibleName(u("终止日期"));
    {
        // Both dates share one cell of the panel, so they are wrapped in a widget; the label's
        // buddy is then set to the first date, as the wrapper itself takes no input.
        auto* range = new QWidget(RzPanelShow);
        auto* h = new QHBoxLayout(range);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(DateBegin);
        h->addWidget(new QLabel(u("至")));
        h->addWidget(DateEnd);
        p.field(1, 4, u("日期范围"), range)->setBuddy(DateBegin);
    }
    BtnChaxun = p.queryButton([this] { QueryClick(); });
    BtnGuanbi = p.closeButton(QStringLiteral("BtnGuanbi"));
    p.placeInCells(1, 6, {BtnChaxun, BtnGuanbi});

    const std::pair<const char*, const char*> vehicle[] = {{"DepartName", "部门"}, {"CarTypeName", "车辆类型"}, {"CarCPH", "车牌号"},
                                                           {"CarName", "车辆名称"}, {"CarYanse", "颜色"}, {"RanyouTypeName", "燃油类型"}};
    for (const auto& [f, t] : vehicle) DBGrid1->addColumn(QString::fromLatin1(f), u(t), 90);
    addFigures(DBGrid1, withTrips);

    PageControl1 = kit::named(new QTabWidget(this), QStringLiteral("PageControl1"));
    setGridContainer(PageControl1);
    // DBGrid1 comes from the base form and is reparented into the tab widget here. The order of
    // the two addTab calls matters, because shownGrid goes by tab index.
    PageControl1->addTab(DBGrid1, u("车辆汇总"));
    ADOQuery2 = new DataSet(this);
    ADOQuery2->setObjectName(QStringLiteral("ADOQuery2"));
    DBGrid2 = kit::named(new DataGrid(this), QStringLiteral("DBGrid2"));
    DBGrid2->setDataSet(ADOQuery2);
    DBGrid2->setLayoutKey(gridKey2);
    DBGrid2->addColumn(QStringLiteral("Lyear"), u("年"), 60);
    DBGrid2->addColumn(QStringLiteral("LMonth"), u("月"), 40);
    addFigures(DBGrid2, withTrips);
    PageControl1->addTab(DBGrid2, u("年月汇总"));
    PageControl1->setCurrentIndex(0);

    // 搜索, 列设置 and 导出 act on the grid of the tab shown
    for (QAction* a : {BtnSearch, BtnColumns, BtnResetColumns, BtnExport}) disconnect(a, &QAction::triggered, this, nullptr);
    // With the earlier connections to this form removed, each action has just the handler given
    // here; otherwise one click would run both.
    connect(BtnSearch, &QAction::triggered, this, [this] { ShowQuickLocate(shownGrid(), shownGrid()->currentPosition()); });
    connect(BtnColumns, &QAction::triggered, this, [this] {
        DataGrid* g = shownGrid();
        // The first grid's layout is stored under the form's grid key, the second's under its own.
        // The same key has to serve the chooser, the columns and the captions, the last with "_sx"
        // added.
        const QString key = g == DBGrid1 ? gridKey() : g->layoutKey();
        ShowColumnChooser(g, key);
        SaveGridColumns(g, key);
        SaveGridCaptions(g, key + QStringLiteral("_sx"));
    });
    connect(BtnResetColumns, &QAction::triggered, this,
            [this] { ResetGridColumns(shownGrid() == DBGrid1 ? gridKey() : DBGrid2->layoutKey()); });
    connect(BtnExport, &QAction::triggered, this, [this] {
        if (!HasRight(Right::Export)) return;
        DataGrid* g = shownGrid();
        // Before the first query the data set is not active, so exporting does nothing then, just
        // as it does for an empty result.
        if (!g->dataSet()->isActive() || g->dataSet()->isEmpty()) return;
        ExportGrid(g, g == DBGrid1 ? exportTitle() : exportTitle2_, true, this);
    });
    // a sort by a title keeps the form's own count
    connect(ADOQuery1, &QAbstractItemModel::modelReset, this, [this] {
        // countText_ is empty until the first refresh has finished, so until then the status text
        // is left alone. Qt calls slots in the order of connection, so this one runs after those
        // the base constructor connected to the same signal.
        if (!countText_.isEmpty() && ADOQuery1->isActive()) StatusCount->setText(countText_);
    });
    // the totals in bold
    const auto bold = [](const DataGrid& grid, int row, int, bool, CellStyle& style) {
        // RowKind 1 marks the total row; both queries have to deliver that field for the row to
        // stand out.
        if (grid.dataSet() && grid.dataSet()->value(row, QStringLiteral("RowKind")).toInt() == 1) style.bold = true;
    };
    DBGrid1->setCellStyler(bold);
    DBGrid2->setCellStyler(bold);
}

// Index 1 is the month tab; any other index, including -1 for no tab, falls back to the vehicle
// grid.
DataGrid* TVehicleAnalysis::shownGrid() const { return PageControl1->currentIndex() == 1 ? DBGrid2 : DBGrid1; }

void TVehicleAnalysis::formShow()
{
    // The default range covers 31 days with both ends counted: on 31 March it runs from 1 March to
    // 31 March.
    const QDate today = site::today();
    DateBegin->setDate(today.addDays(-30));
    DateEnd->setDate(today);
    FillCarPlateCombo(CMBCarCPH);
    FillComboFromDictionary(CMBType, 4, DictionaryMode::Values);
    FillComboFromDictionary(CMBYanse, 5, DictionaryMode::PlainTexts);
    FillComboFromDictionary(CMBRanyou, 6, DictionaryMode::Values);
    guarded(this, QStringLiteral("formShow"), [&] { FillComboByKind(CMBDepart, ComboKind::Departments); });
    // Index -1 selects no entry, so filling the boxes leaves no filter preset. The casts give the
    // list one common pointer type.
    for (QComboBox* c : {CMBCarCPH, static_cast<QComboBox*>(CMBType), CMBYanse, static_cast<QComboBox*>(CMBRanyou),
                         static_cast<QComboBox*>(CMBDepart)})
        c->setCurrentIndex(-1);
}

vehicles::AnalysisFilter TVehicleAnalysis::filter() const
{
    vehicles::AnalysisFilter f;
    f.plate = CMBCarCPH->currentText();
    f.name = EditName->text();
    f.colour = CMBYanse->currentText();
    f.typeId = GetComboObjectId(CMBType);
    f.departId = GetComboObjectId(CMBDepart);
    f.fuelId = GetComboObjectId(CMBRanyou);
    // A cleared date opens its side of the range, and each side is handled alone: with no start
    // and 31 March 2024 as the end, the range is 1901-01-02 to 2024-03-31.
    f.from = DateBegin->date().isValid() ? DateBegin->date() : QDate(1901, 1, 2);
    f.to = DateEnd->date().isValid() ? DateEnd->date() : QDate(9999, 12, 30);
    return f;
}

ListQuery TVehicleAnalysis::listQuery() { return vehicles::analysisPerVehicle(OperatorScopes(), filter(), withTrips_); }

void TVehicleAnalysis::QueryClick() { refresh(); }

// The filter is read from the boxes again for the month query, so both tabs agree as long as the
// boxes have not changed since listQuery ran.
void TVehicleAnalysis::afterRefresh()
{
    const ListQuery q = vehicles::analysisPerMonth(OperatorScopes(), filter(), withTrips_);
    int months = 0;
    // If the month query fails, months stays 0 and the count of vehicles is still shown.
    if (guarded(this, QStringLiteral("QueryClick"), [&] { ADOQuery2->open(q.sql(), q.params()); })) {
        SetFieldDisplayFormats(*ADOQuery2, 0);
        months = std::max(0, ADOQuery2->recordCount() - 1);
    }
    // The total row is not counted, and max keeps an empty result at 0 instead of -1. With 6 rows
    // per vehicle and 4 per month the text reads "合计：5条, 3条".
    const int vehicles = std::max(0, ADOQuery1->recordCount() - 1);
    countText_ = u("合计：%1条, %2条").arg(vehicles).arg(months);
    StatusCount->setText(countText_);
}
