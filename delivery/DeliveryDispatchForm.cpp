/*
 * Assigns vehicles and porters to delivery or pick-up documents, with one class serving both trip
 * kinds. The document list of the base class sits on top with a tick column; below it are two
 * pairs of small lists, available and chosen, held in memory data sets. Double clicks move rows
 * within a pair and touch nothing in the database. Saving gathers the ticked documents and the
 * chosen rows, hands them to DeliverySteps, prints the trip notes if the settings say so, and
 * reads everything again. The lists are filled when the form is shown and after a successful save,
 * which also clears the choice.
 */
#include "DeliveryDispatchForm.h"

#include "Common.h"
#include "DataModule.h"
#include "DeliverySteps.h"
#include "DeliveryTexts.h"
#include "Guarded.h"
#include "InputText.h"
#include "LoginState.h"
#include "TripFilterPanel.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "names/Rights.h"
#include "print/ReportPrint.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace delivery;

namespace {

// A free function because its result goes to the base class constructor, which runs before class_
// is set. The conditions use the alias a, so they hold only as long as the base statement names
// the document table that way.
FlowListConfig dispatchConfig(TripClass c)
{
    const bool song = c == TripClass::Delivery;
    FlowListConfig f;
    f.dateColumns = {{song ? QStringLiteral("销售日期") : QStringLiteral("单据日期"), QStringLiteral("a.InOutDate")},
                     {QStringLiteral("打印日期"), QStringLiteral("a.PrintDate")},
                     {QStringLiteral("审核日期"), QStringLiteral("a.CheckDate")},
                     {song ? QStringLiteral("送货日期") : QStringLiteral("拉货日期"), QStringLiteral("a.SonghuoDate")}};
    // Both are positions in dateColumns: 0 is the sales or document date, 3 the delivery or
    // pick-up date. Reordering that list means changing these as well.
    f.date1 = 0;
    f.date2 = 3;
    f.partner = song ? FlowListConfig::Partner::Customers : FlowListConfig::Partner::Suppliers;
    if (song)
        f.types = {{QStringLiteral("销售出库单"), QStringLiteral("a.InOutType = 16")},
                   {QStringLiteral("销售退货单"), QStringLiteral("a.InOutType = 17")}};
    else
        f.types = {{QStringLiteral("采购单"), QStringLiteral("a.InOutType = 11")},
                   {QStringLiteral("采购退货单"), QStringLiteral("a.InOutType = 12")},
                   {QStringLiteral("调拨单"), QStringLiteral("a.InOutType = 2")}};
    f.roles = {{song ? QStringLiteral("销售员") : QStringLiteral("责任人"), QString()},
               {QStringLiteral("审核人"), QStringLiteral("a.CheckMan")},
               {QStringLiteral("制单员"), QStringLiteral("a.ZDMan")},
               {QStringLiteral("打印员"), QStringLiteral("a.PrintMan")}};
    return f;
}

// The rows of a vehicle list: the id and the driver ride along unseen.
QVector<FieldDef> vehicleFields()
{
    // The order matters: loadVehiclesAndPorters appends its values by position. Recnum gets no
    // grid column, yet SaveClick needs it to identify the vehicle.
    return {FieldDef::of(QStringLiteral("Recnum"), FieldType::Integer), FieldDef::of(QStringLiteral("CarCPH"), FieldType::String),
            FieldDef::of(QStringLiteral("CarName"), FieldType::String)};
}

// Must keep the order code, name, in which loadVehiclesAndPorters appends the porters.
QVector<FieldDef> porterFields()
{
    return {FieldDef::of(QStringLiteral("C_code"), FieldType::String), FieldDef::of(QStringLiteral("C_name"), FieldType::String)};
}

// One of the four small lists: the program's grid over rows of its own, two columns shown.
DataGrid* smallList(QObject* owner, const QString& name, const QVector<FieldDef>& fields, const QStringList& columns,
                    const QStringList& titles, DataSet*& rows)
{
    // The new data set is handed back through the reference and belongs to owner. The grid starts
    // without a parent and gets one when its group box is laid out, so a list that is never placed
    // in a layout would have no owner.
    rows = new DataSet(owner);
    rows->setObjectName(QStringLiteral("ADO") + name);
    rows->createFields(fields);
    auto* g = kit::named(new DataGrid, name);
    g->setDataSet(rows);
    g->setTitleClickSorts(false);
    // columns and titles are read with the same index, so titles must be at least as long as
    // columns.
    for (int i = 0; i < columns.size(); ++i) g->addColumn(columns[i], titles[i], 90);
    return g;
}

// Wraps a list in a captioned box, with the locate button above it if there is one. The layout
// takes over the parentage of both widgets, and the caption doubles as the accessible name of the
// list.
QWidget* titled(const QString& title, QWidget* w, QToolButton* locate = nullptr)
{
    auto* g = new QGroupBox(title);
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(2, 2, 2, 2);
    if (locate) l->addWidget(locate, 0, Qt::AlignLeft);
    l->addWidget(w);
    w->setAccessibleName(title);
    return g;
}

} // namespace

// The order of the steps counts: the small lists must exist before the locate buttons and the
// connections, which capture or use their pointers. The base constructor has already supplied
// DBGrid1 and the command bar functions used here.
TDeliveryDispatchForm::TDeliveryDispatchForm(TripClass c, QWidget* parent) : TDeliveryFlowList(dispatchConfig(c), parent), class_(c)
{
    const bool song = c == TripClass::Delivery;
    setObjectName(song ? QStringLiteral("FrmDeliverySong") : QStringLiteral("FrmDeliveryLahuo"));
    setCaption(song ? QStringLiteral("送货派工") : QStringLiteral("拉货派工"));
    setGridKey(song ? QStringLiteral("DBGrid1_DeliverySongCX") : QStringLiteral("DBGrid1_DeliveryLahuoCX"));
    setExportTitle(song ? QStringLiteral("送货派工表") : QStringLiteral("拉货派工表"));
    BtnSave = addCommand(QStringLiteral("BtnSave"), QStringLiteral("保存派工"));
    addRowAction(BtnSave);

    DBGrid1->addColumn(QStringLiteral("InOutDate"), song ? QStringLiteral("销售日期") : QStringLiteral("单据日期"), 110);
    DBGrid1->addColumn(QStringLiteral("CheckDate"), QStringLiteral("审核日期"), 110);
    DBGrid1->addColumn(QStringLiteral("InOutNo"), QStringLiteral("单据号"), 110);
    DBGrid1->addColumn(QStringLiteral("StoreName"), QStringLiteral("库房"), 80);
    DBGrid1->addColumn(QStringLiteral("ClientName"), song ? QStringLiteral("门店") : QStringLiteral("供应商"), 120);
    DBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("部门"), 80);
    DBGrid1->addColumn(QStringLiteral("UserName"), song ? QStringLiteral("客户姓名") : QStringLiteral("联系人"), 70);
    DBGrid1->addColumn(QStringLiteral("UserTele"), QStringLiteral("联系电话"), 100);
    DBGrid1->addColumn(QStringLiteral("UserAddress"), song ? QStringLiteral("送货地址") : QStringLiteral("拉货地址"), 160);
    DBGrid1->addColumn(QStringLiteral("SonghuoDate"), song ? QStringLiteral("送货日期") : QStringLiteral("拉货日期"), 110);
    // The column is added at this point to stand between the date and the goods; its ticks are
    // what SaveClick collects through tickedRows.
    addTickColumn();
    DBGrid1->addColumn(QStringLiteral("GoodsName"), QStringLiteral("商品内容"), 200);
    DBGrid1->addColumn(QStringLiteral("InOutTypeName"), QStringLiteral("单据类型"), 80);
    DBGrid1->addColumn(QStringLiteral("SellManName"), song ? QStringLiteral("销售员") : QStringLiteral("责任人"), 70);
    DBGrid1->addColumn(QStringLiteral("Note"), QStringLiteral("备注"), 120);

    const QStringList carColumns{QStringLiteral("CarCPH"), QStringLiteral("CarName")};
    const QStringList carTitles{QStringLiteral("车牌号"), QStringLiteral("车辆名称")};
    const QStringList porterColumns{QStringLiteral("C_code"), QStringLiteral("C_name")};
    const QStringList porterTitles{QStringLiteral("人员编号"), QStringLiteral("人员姓名")};
    CarList = smallList(this, QStringLiteral("CarList"), vehicleFields(), carColumns, carTitles, ADOCarList);
    CarChosen = smallList(this, QStringLiteral("CarChosen"), vehicleFields(), carColumns, carTitles, ADOCarChosen);
    PorterList = smallList(this, QStringLiteral("PorterList"), porterFields(), porterColumns, porterTitles, ADOPorterList);
    PorterChosen = smallList(this, QStringLiteral("PorterChosen"), porterFields(), porterColumns, porterTitles, ADOPorterChosen);
    auto* bottom = new QWidget;
    auto* h = new QHBoxLayout(bottom);
    h->setContentsMargins(0, 0, 0, 0);
    // Builds the button for one list. The inner handler keeps copies of the list pointer and the
    // text, because it runs long after this lambda's arguments are gone.
    auto locateButton = [this](const QString& name, DataGrid* list, const QString& what) {
        auto* b = kit::named(new QToolButton, name);
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        b->setText(QStringLiteral("快速定位"));
        b->setToolTip(QStringLiteral("快速定位") + what);
        b->setAccessibleName(QStringLiteral("快速定位") + what);
        connect(b, &QToolButton::clicked, this, [list, what] {
            const QString text = InputText(QStringLiteral("快速定位"), QStringLiteral("请输入要查找的") + what + QStringLiteral("："));
            // Blank input ends the search without a message; the hint below is kept for a text
            // that was really looked for.
            if (text.trimmed().isEmpty()) return;
            if (!locateRow(list, text.trimmed())) ShowSysHint(QStringLiteral("没有找到符合条件的记录！"));
        });
        return b;
    };
    BtnCarLocate = locateButton(QStringLiteral("BtnCarLocate"), CarList, QStringLiteral("车辆"));
    BtnPorterLocate = locateButton(QStringLiteral("BtnPorterLocate"), PorterList, QStringLiteral("搬运员"));
    h->addWidget(titled(QStringLiteral("车辆列表（双击列表车辆派工）"), CarList, BtnCarLocate));
    h->addWidget(titled(QStringLiteral("已派车辆(双击列表撤销选择)"), CarChosen));
    h->addWidget(titled(QStringLiteral("搬运员列表"), PorterList, BtnPorterLocate));
    h->addWidget(titled(QStringLiteral("已派搬运员"), PorterChosen));
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("DispatchSplitter"));
    setGridContainer(split);
    // Adding the grid to the splitter moves it under that parent. The stretch factors below share
    // out extra height 3 to 2 in favour of the documents.
    split->addWidget(DBGrid1);
    split->addWidget(bottom);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    // a double click, or Enter, moves the row (the grid's key rule: Enter does what a double click does)
    connect(CarList, &DataGrid::rowDoubleClicked, this, [this](int r) { moveRow(CarList, r, CarChosen); });
    // Each list is connected to its partner in both directions, so a row can be taken back the
    // same way it was chosen.
    connect(CarChosen, &DataGrid::rowDoubleClicked, this, [this](int r) { moveRow(CarChosen, r, CarList); });
    connect(PorterList, &DataGrid::rowDoubleClicked, this, [this](int r) { moveRow(PorterList, r, PorterChosen); });
    connect(PorterChosen, &DataGrid::rowDoubleClicked, this, [this](int r) { moveRow(PorterChosen, r, PorterList); });
    connect(BtnSave, &QAction::triggered, this, &TDeliveryDispatchForm::SaveClick);
}

// Searches from the row after the current one and wraps round, so repeating a search goes on to
// the next match. With 5 rows and row 3 current the order is 4, 0, 1, 2, 3: the current row comes
// last and is still found if it is the only match. An empty list skips the loop, so the modulo
// never sees zero.
bool TDeliveryDispatchForm::locateRow(DataGrid* list, const QString& text)
{
    DataSet* ds = list->dataSet();
    const int rows = ds->recordCount();
    const int start = ds->currentRow();
    for (int i = 1; i <= rows; ++i) {
        // Adding rows keeps the result from going negative when no row is current: with start -1
        // and 5 rows, the first step gives (-1 + 1 + 5) % 5 = 0.
        const int r = (start + i + rows) % rows;
        for (int c = 0; c < list->gridColumnCount(); ++c) {
            // The comparison uses the text shown in the grid, so the vehicle's Recnum, which has
            // no column, cannot match.
            if (list->cellText(r, c).contains(text, Qt::CaseInsensitive)) {
                ds->setCurrentRow(r);
                // c is a position in the grid while the model index needs a section, hence the
                // conversion.
                list->scrollTo(ds->index(r, list->sectionOfPosition(c)));
                return true;
            }
        }
    }
    return false;
}

void TDeliveryDispatchForm::formShow()
{
    TDeliveryFlowList::formShow();
    loadVehiclesAndPorters();
}

// Also empties the chosen lists, so an unsaved choice is lost on each call. Otherwise a chosen
// vehicle would be read again into the available list and appear on both sides. Clearing comes
// before the guarded reads, so a failed read leaves a list empty rather than showing old rows.
void TDeliveryDispatchForm::loadVehiclesAndPorters()
{
    for (DataSet* d : {ADOCarList, ADOCarChosen, ADOPorterList, ADOPorterChosen}) d->clearRows();
    guarded(this, QStringLiteral("loadVehiclesAndPorters"), [&] {
        // Vehicles whose lowest CarFlag bit is set are left out; the other bits have no influence.
        SqlResult cars = DM_data->ADOConnection1->run(
            QStringLiteral("select Recnum, CarCPH, CarName from CarListInfo where (CarFlag & 1) = 0 order by CarCPH"));
        while (cars.next())
            ADOCarList->appendRow({cars.value(0).toInt(), cars.value(1).toString().trimmed(), cars.value(2).toString().trimmed()});
        // Tests a single bit of UserClass, so a person with other bits set as well still counts:
        // 48 contains 32 and passes, 16 does not.
        SqlResult men = DM_data->ADOConnection1->run(
            QStringLiteral("select C_code, C_name from DepartPeson where (UserClass & 32) = 32 and I_signed = 1 order by C_code"));
        while (men.next()) ADOPorterList->appendRow({men.value(0).toString().trimmed(), men.value(1).toString().trimmed()});
    });
    // Puts the cursor on the first row; since locateRow begins after the current row, a first
    // search looks at this row last.
    for (DataSet* d : {ADOCarList, ADOPorterList}) d->first();
}

// Copies the row by field position, so both data sets must be built from the same field list. The
// row is appended to the target, which means a vehicle put back stands at the end and not in its
// sorted place until the lists are loaded again.
void TDeliveryDispatchForm::moveRow(DataGrid* from, int row, DataGrid* to)
{
    DataSet* source = from->dataSet();
    DataSet* target = to->dataSet();
    // Turns away a row number outside the source, such as -1, before any value is read.
    if (row < 0 || row >= source->recordCount()) return;
    QVariantList values;
    for (int c = 0; c < source->fieldCount(); ++c) values << source->value(row, c);
    target->appendRow(values);
    // deleteCurrent works on the current row, which need not be the one passed in, so the cursor
    // is set first. The values were already copied above.
    source->setCurrentRow(row);
    source->deleteCurrent();
}

// The document condition is joined on with " and ", so the base statement must already end inside
// a WHERE clause.
ListQuery TDeliveryDispatchForm::baseQuery()
{
    return ListQuery(deliverysql::DocumentListBase() + QStringLiteral(" and ")
                     + (class_ == TripClass::Delivery ? deliverysql::DeliveryDocuments() : deliverysql::PickupDocuments()));
}

void TDeliveryDispatchForm::baseConditions(ListQuery& q)
{
    // DispatchCondition returns its text with a leading " and ", while where takes the bare
    // condition, so the first five characters are cut off. If that prefix ever changed, this would
    // cut into the condition itself.
    q.where(DispatchCondition(GetSysbaseValue(SysParam::DeliveryApproval), GetSysbaseValue(SysParam::DispatchCondition)).mid(QStringLiteral(" and ").size()));
}

// Collects the input from the grids, runs the dispatch, then prints and reloads. Empty ticks or an
// empty vehicle list are not tested here but passed on, and the step's result decides what is
// reported.
void TDeliveryDispatchForm::SaveClick()
{
    if (!HasRight(class_ == TripClass::Delivery ? Right::DeliveryDispatch : Right::PickupDispatch)) return;
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    DispatchInput in;
    in.tripClass = class_;
    // Takes the ticked rows, not the current one. Number and type travel with the document id.
    for (int r : tickedRows())
        in.documents << DispatchDocument{documentOf(r), ADOQuery1->value(r, QStringLiteral("InOutNo")).toString(),
                                         ADOQuery1->value(r, QStringLiteral("InOutType")).toInt()};
    for (int r = 0; r < ADOCarChosen->recordCount(); ++r)
        in.vehicles << DispatchVehicle{ADOCarChosen->value(r, QStringLiteral("Recnum")).toInt(),
                                       ADOCarChosen->value(r, QStringLiteral("CarCPH")).toString(),
                                       ADOCarChosen->value(r, QStringLiteral("CarName")).toString()};
    for (int r = 0; r < ADOPorterChosen->recordCount(); ++r)
        in.porters << Porter{ADOPorterChosen->value(r, QStringLiteral("C_code")).toString(),
                             ADOPorterChosen->value(r, QStringLiteral("C_name")).toString(), std::nullopt};

    DispatchOutcome out;
    DeliverySteps steps(Workstation::program());
    StepResult result;
    // A false return means the step did not run through, so result and out must not be used; ticks
    // and chosen lists stay as they were for another try.
    if (!guarded(this, QStringLiteral("SaveClick"), [&] { result = steps.dispatch(in, out); })) return;
    if (!result) {
        // When the step refuses, the choice normally stays so that the user can correct it. The
        // exception is a refusal that points at one of the chosen lists.
        showStep(result);
        // a vehicle or porter deleted or disposed meanwhile: the lists as they stand now
        if (result.focus() == QLatin1String("CarChosen") || result.focus() == QLatin1String("PorterChosen")) loadVehiclesAndPorters();
        return;
    }
    bool printed = false;
    if (!out.trips.isEmpty()) {
        const int p39 = GetSysbaseValue(SysParam::PrintAfterDispatch);
        // 2 prints straight away, 1 asks first, and any other value prints nothing. The question
        // stands behind the test for 1, so it does not appear in the other cases.
        if (p39 == 2 || (p39 == 1 && AskSysQuestion(deliverytext::PrintQuestion, this))) {
            const int kind = int(SlipKindFor(class_, GetSysbaseValue(SysParam::DeliveryNoteWithLines)));
            // the notes' template before any print dialog: a note that cannot be printed is
            // said once, and no trip counts as printed
            if (PrintCanStart(this, QStringLiteral("SaveClick"), QStringLiteral("打印出错！"),
                              [&] { RequireReportFile(DeliverySlipTemplate(kind)); })) {
                // One note is printed for each trip the dispatch created, all of the same kind.
                for (int id : out.trips) deliverylists::printTripNote(id, kind, this);
                printed = true;
            }
        }
    }
    // The plain success text goes into the summary only if nothing was printed. After printing,
    // the message can therefore be empty, and no box is shown.
    const QString message = out.summary(printed ? QString() : deliverytext::DispatchOk).trimmed();
    if (!message.isEmpty()) ShowSysHint(message, this);
    // Reads the documents again under the dispatch condition; the reload after it clears the
    // chosen vehicles and porters, so the next dispatch starts from an empty choice.
    refresh();
    loadVehiclesAndPorters();
}
