/*
 * Analyses the assets over a date range on two pages, one row per asset and one per month. query
 * checks the dates and calls refresh; the base fills the first grid from listQuery, and
 * afterRefresh then opens the month statement into ADOQuery2 and writes both counts. Both
 * statements are built from the same filter, so the pages answer the same conditions. The toolbar
 * commands are rewired to act on the page shown.
 */
#include "FrmFixedSum.h"

#include "AssetFormKit.h"
#include "DataModule.h"
#include "Guarded.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Field and heading of the figures common to both pages. The constructor adds each entry to both
// grids, so a new measure needs its field in the asset statement and in the month statement.
const char* const kMeasures[][2] = {{"ZheOldFee", "折旧金额"}, {"SgCs", "事故次数"},   {"SgssFee", "损失金额"},
                                    {"WBCs", "维保次数"},      {"WBFee", "维保费用"},   {"AddCs", "能耗次数"},
                                    {"AddNumber", "能耗量"},   {"AddYouFee", "能耗金额"}, {"XjCs", "巡检次数"},
                                    {"ZjCs", "租借次数"}};

// Counts only the rows whose px is 0; rows with another value are shown in the grid but left out
// of the count. Rows with px 0, 0 and 1 give 2.
int dataRows(const DataSet& ds)
{
    int n = 0;
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.value(r, QStringLiteral("px")).toInt() == 0) ++n;
    return n;
}

} // namespace

TFrmFixedSum::TFrmFixedSum(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmFixedSum"));
    setCaption(QStringLiteral("资产分析"));
    setGridKey(QStringLiteral("DBGrid1_FixedListSum"));
    setExportTitle(QStringLiteral("资产分析表"));

    QGridLayout* s = searchLayout();
    InOutDate1 = kit::named(new DateEdit, QStringLiteral("InOutDate1"));
    InOutDate2 = kit::named(new DateEdit, QStringLiteral("InOutDate2"));
    kit::addField(s, 0, 0, QStringLiteral("日期范围"), InOutDate1);
    kit::addField(s, 0, 2, QStringLiteral("到"), InOutDate2);
    SelfCode = kit::named(new QLineEdit, QStringLiteral("SelfCode"));
    GoodsName = kit::named(new QLineEdit, QStringLiteral("GoodsName"));
    Model = kit::named(new QLineEdit, QStringLiteral("Model"));
    kit::addField(s, 0, 4, QStringLiteral("资产编号"), SelfCode);
    kit::addField(s, 0, 6, QStringLiteral("资产名称"), GoodsName);
    kit::addField(s, 1, 0, QStringLiteral("资产型号"), Model);
    DepartID = kit::named(new IdComboBox, QStringLiteral("DepartID"));
    addSearchPickField(1, 2, QStringLiteral("部门"), DepartID, searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("部门选择")));
    FixFlag = assetkit::stateCombo("FixFlag");
    kit::addField(s, 1, 4, QStringLiteral("资产状态"), FixFlag);
    ShiyongType = kit::named(new QComboBox, QStringLiteral("ShiyongType"));
    kit::addField(s, 1, 6, QStringLiteral("使用情况"), ShiyongType);
    AddType = kit::named(new QComboBox, QStringLiteral("AddType"));
    kit::addField(s, 2, 0, QStringLiteral("增加方式"), AddType);
    ZheOldType = assetkit::methodCombo("ZheOldType");
    kit::addField(s, 2, 2, QStringLiteral("折旧方式"), ZheOldType);
    FixCome = kit::named(new QComboBox, QStringLiteral("FixCome"));
    kit::addField(s, 2, 4, QStringLiteral("资产来源"), FixCome);
    Note = kit::named(new QLineEdit, QStringLiteral("Note"));
    kit::addField(s, 2, 6, QStringLiteral("备注"), Note);
    BtnQuery = kit::button(QStringLiteral("BtnQuery"), QStringLiteral("查询"), RzPanelShow);
    BtnCloseForm = kit::button(QStringLiteral("BtnCloseForm"), QStringLiteral("关闭"), RzPanelShow);
    s->addWidget(BtnQuery, 3, 6);
    s->addWidget(BtnCloseForm, 3, 7);

    // This is the base's own grid under a second name, not a new one, so the base's refresh fills
    // the first page.
    RzDBGrid1 = DBGrid1;
    RzDBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("部门"), 80);
    RzDBGrid1->addColumn(QStringLiteral("FixClassName"), QStringLiteral("资产类型"), 80);
    RzDBGrid1->addColumn(QStringLiteral("FixFlagName"), QStringLiteral("资产状态"), 60);
    RzDBGrid1->addColumn(QStringLiteral("FixCode"), QStringLiteral("资产编号"), 80);
    RzDBGrid1->addColumn(QStringLiteral("FixName"), QStringLiteral("资产名称"), 100);
    RzDBGrid1->addColumn(QStringLiteral("FixModel"), QStringLiteral("资产型号"), 80);
    // The month page has its own data set, owned by the form and opened in afterRefresh.
    ADOQuery2 = new DataSet(this);
    ADOQuery2->setObjectName(QStringLiteral("ADOQuery2"));
    RzDBGrid2 = kit::named(new DataGrid(this), QStringLiteral("RzDBGrid2"));
    RzDBGrid2->setDataSet(ADOQuery2);
    RzDBGrid2->setLayoutKey(QStringLiteral("DBGrid2_FixedListSum"));
    RzDBGrid2->addColumn(QStringLiteral("Lyear"), QStringLiteral("年"), 60);
    RzDBGrid2->addColumn(QStringLiteral("LMonth"), QStringLiteral("月"), 40);
    for (const auto& m : kMeasures) {
        RzDBGrid1->addColumn(QString::fromLatin1(m[0]), QString::fromUtf8(m[1]), 70);
        RzDBGrid2->addColumn(QString::fromLatin1(m[0]), QString::fromUtf8(m[1]), 70);
    }
    PageControl1 = kit::named(new QTabWidget, QStringLiteral("PageControl1"));
    // The tab widget takes the place of the single grid in the base's layout, and the base grid
    // becomes its first page.
    setGridContainer(PageControl1);
    // The order of the pages matters: shownGrid and exportShown take index 1 for the months.
    PageControl1->addTab(RzDBGrid1, QStringLiteral("资产汇总"));
    PageControl1->addTab(RzDBGrid2, QStringLiteral("年月汇总"));

    // 列设置, 搜索 and 导出 act on the grid of the page shown
    for (QAction* a : {BtnSearch, BtnColumns, BtnResetColumns, BtnExport}) a->disconnect(this);
    // The base's connections to this form were cut above, otherwise its handlers would run on the
    // same click as well. The grid is looked up at the click, so the command follows the page.
    connect(BtnSearch, &QAction::triggered, this, [this] { ShowQuickLocate(shownGrid(), shownGrid()->currentPosition()); });
    connect(BtnColumns, &QAction::triggered, this, [this] {
        DataGrid* g = shownGrid();
        // The first grid uses the form's key, the second a literal that must stay the same here,
        // in the reset command, in setLayoutKey and in formShow.
        const QString key = g == RzDBGrid1 ? gridKey() : QStringLiteral("DBGrid2_FixedListSum");
        ShowColumnChooser(g, key);
        SaveGridColumns(g, key);
        // Headings are stored apart from the columns, under the key with _sx added. formShow reads
        // the second grid's headings back under that same name.
        SaveGridCaptions(g, key + QStringLiteral("_sx"));
    });
    connect(BtnResetColumns, &QAction::triggered, this, [this] {
        ResetGridColumns(shownGrid() == RzDBGrid1 ? gridKey() : QStringLiteral("DBGrid2_FixedListSum"));
    });
    connect(BtnExport, &QAction::triggered, this, &TFrmFixedSum::exportShown);
    connect(BtnQuery, &QPushButton::clicked, this, &TFrmFixedSum::query);
    connect(BtnCloseForm, &QPushButton::clicked, this, [this] { close(); });
    connect(findChild<QToolButton*>(QStringLiteral("SPDepartID")), &QToolButton::clicked, this,
            [this] { masterpick::department(DepartID); });
}

// Starts on the asset page, restores the layout of the second grid, then fills the lists and sets
// the dates. A list that cannot be read does not keep the dates from being set.
void TFrmFixedSum::formShow()
{
    PageControl1->setCurrentIndex(0);
    LoadGridColumns(RzDBGrid2, QStringLiteral("DBGrid2_FixedListSum"));
    LoadGridCaptions(RzDBGrid2, QStringLiteral("DBGrid2_FixedListSum_sx"));
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        // Plain texts are enough for these three, as filter passes on their currentText.
        FillComboFromDictionary(ShiyongType, 28, DictionaryMode::PlainTexts);
        FillComboFromDictionary(AddType, 26, DictionaryMode::PlainTexts);
        FillComboFromDictionary(FixCome, 27, DictionaryMode::PlainTexts);
    });
    const QDate today = DateEdit::now().date();
    // Counting both ends the range covers 31 days: on 31 March it starts at 1 March.
    InOutDate1->setDate(today.addDays(-30));
    InOutDate2->setDate(today);
}

// Index 1 alone means the month grid; any other index, also -1 for no page, falls back to the
// asset grid.
DataGrid* TFrmFixedSum::shownGrid() const { return PageControl1->currentIndex() == 1 ? RzDBGrid2 : RzDBGrid1; }

// Gathers the conditions for both statements. The date range is always part of them, which is why
// query insists on valid dates first.
AssetQueries::AnalysisFilter TFrmFixedSum::filter() const
{
    AssetQueries::AnalysisFilter f;
    f.from = InOutDate1->date();
    f.to = InOutDate2->date();
    f.code = SelfCode->text();
    f.name = GoodsName->text();
    f.model = Model->text();
    f.note = Note->text();
    f.use = ShiyongType->currentText();
    f.addType = AddType->currentText();
    f.method = ZheOldType->currentText();
    f.source = FixCome->currentText();
    f.department = GetComboObjectId(DepartID);
    // The position in the combo is taken as the enum value, so both orders must agree.
    f.state = AssetQueries::AssetState(FixFlag->currentIndex());
    return f;
}

ListQuery TFrmFixedSum::listQuery() { return AssetQueries::analysisByAsset(OperatorScopes(), filter()); }

// Returns false without touching the grids when either date is missing or invalid; otherwise the
// result is that of refresh.
bool TFrmFixedSum::query()
{
    if (!InOutDate1->date().isValid() || !InOutDate2->date().isValid()) {
        showHint(QStringLiteral("请输入正确的日期范围！"));
        return false;
    }
    return refresh();
}

// Second half of a query: the asset rows are already in ADOQuery1, and the month rows are read
// now. The fields are read again for this, through the same filter as before.
void TFrmFixedSum::afterRefresh()
{
    const ListQuery q = AssetQueries::analysisByMonth(OperatorScopes(), filter());
    guarded(this, QStringLiteral("BtnQueryClick"), [&] {
        ADOQuery2->open(q.sql(), q.params());
        // The display formats are set after open, because they apply to the fields the statement
        // has returned.
        SetFieldDisplayFormats(*ADOQuery2, 0);
    }, [&] { ADOQuery2->close(); });
    // Twelve assets over three months read 合计：12条, 3条, with the rows that dataRows skips left out.
    StatusCount->setText(QStringLiteral("合计：") + QStringLiteral("%1条, %2条").arg(dataRows(*ADOQuery1)).arg(dataRows(*ADOQuery2)));
}

// Exports the page shown under a title of its own. Before the first query the data set is not
// active, and then, as with an empty result, nothing is exported.
void TFrmFixedSum::exportShown()
{
    const bool months = PageControl1->currentIndex() == 1;
    DataSet* ds = months ? ADOQuery2 : ADOQuery1;
    if (!ds->isActive() || ds->isEmpty()) return;
    ExportGrid(shownGrid(), months ? QStringLiteral("资产分析表(年月汇总)") : QStringLiteral("资产分析表"), true, this);
}
