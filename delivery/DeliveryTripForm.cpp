/*
 * Lists delivery trips above an editor in which the current trip is settled as delivered or picked
 * up, or an already settled one is corrected. The mode fixed at construction picks the texts,
 * filters, columns, list condition, required right and save step. Moving in the list or refreshing
 * it leads to loadTrip, which empties the editor and fills it from the database, porters included.
 * SaveClick gathers the editor into a TripInput and leaves the judging and storing to
 * DeliverySteps. loadedTrip_ and seen_ tie the two together: they hold the trip on show and the
 * row version it was read at, so both must change together.
 */
#include "DeliveryTripForm.h"

#include "Common.h"
#include "DataModule.h"
#include "DeliverySteps.h"
#include "DeliveryTexts.h"
#include "Guarded.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "names/Rights.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"
#include "ui/MemoEdit.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace delivery;

namespace {

// The braces in textsOf fill these members by position, so their order here is the order of the
// strings there. All are QString: two swapped entries would still compile and just show the wrong
// caption.
struct TripTexts {
    QString caption, grid, exportTitle, success, failure, resultDate, nextDate, reason, group, person, goods, loads, save, done;
};

// Gives the wording for a mode. The two settlements return from inside the switch, while Correct
// leaves it and takes the strings at the end, which speak of both directions at once ("拉/送").
TripTexts textsOf(TDeliveryTripForm::Mode m)
{
    switch (m) {
    case TDeliveryTripForm::Mode::SettleDelivery:
        return {QStringLiteral("送达核算"), QStringLiteral("DBGrid1_SongHesuanCX"), QStringLiteral("送达核算表"),
                QStringLiteral("已送到"), QStringLiteral("未送到"), QStringLiteral("送到日期"), QStringLiteral("下次送货日期"),
                QStringLiteral("未送到原因"), QStringLiteral("送货情况"), QStringLiteral("送货人员"), QStringLiteral("送货总量"),
                QStringLiteral("送货车数"), QStringLiteral("保存核算"), QStringLiteral("送回处理成功！")};
    case TDeliveryTripForm::Mode::SettlePickup:
        return {QStringLiteral("拉回核算"), QStringLiteral("DBGrid1_LahuoHesuanCX"), QStringLiteral("拉回核算表"),
                QStringLiteral("已拉回"), QStringLiteral("未拉回"), QStringLiteral("拉回日期"), QStringLiteral("下次拉货日期"),
                QStringLiteral("未拉回原因"), QStringLiteral("拉货情况"), QStringLiteral("拉货人员"), QStringLiteral("拉货总量"),
                QStringLiteral("拉货车数"), QStringLiteral("保存核算"), QStringLiteral("拉回处理成功！")};
    case TDeliveryTripForm::Mode::Correct: break;
    }
    return {QStringLiteral("配送修改"), QStringLiteral("DBGrid1_DeliveryUpdateCX"), QStringLiteral("配送修改表"),
            QStringLiteral("已拉/送回"), QStringLiteral("未拉/送回"), QStringLiteral("拉送完成日期"), QStringLiteral("下次拉/是送货"),
            QStringLiteral("未拉/送回原因"), QStringLiteral("配送结果"), QStringLiteral("配送人员"), QStringLiteral("配送总量"),
            QStringLiteral("配送车数"), QStringLiteral("保存修改"), deliverytext::CorrectOk};
}

// Builds the filter setup handed to the base class. It is a free function because it runs in the
// constructor's initializer list, before the form and its mode_ exist.
FlowListConfig tripConfig(TDeliveryTripForm::Mode m)
{
    FlowListConfig c;
    const bool song = m == TDeliveryTripForm::Mode::SettleDelivery;
    if (m == TDeliveryTripForm::Mode::Correct) {
        // Each entry pairs a caption with a column of the list query. The prefixes must match the
        // aliases used in TripListBase: "a" for the document's own columns, "b" for those of the
        // trip.
        c.dateColumns = {{QStringLiteral("单据日期"), QStringLiteral("a.InOutDate")},
                         {QStringLiteral("打印日期"), QStringLiteral("a.PrintDate")},
                         {QStringLiteral("审核日期"), QStringLiteral("a.CheckDate")},
                         {QStringLiteral("拉送日期"), QStringLiteral("a.SonghuoDate")},
                         {QStringLiteral("配送日期"), QStringLiteral("b.DelDate")},
                         {QStringLiteral("拉送完成日期"), QStringLiteral("b.ResultDate")}};
        c.partner = FlowListConfig::Partner::CustomersAndSuppliers;
        // Each type carries a ready SQL condition. The correction offers the types of both
        // settlements together: 16 and 17 from the delivery side, 11, 12 and 2 from the pickup
        // side.
        c.types = {{QStringLiteral("调拨单"), QStringLiteral("a.InOutType = 2")},
                   {QStringLiteral("采购入库单"), QStringLiteral("a.InOutType = 11")},
                   {QStringLiteral("采购退货单"), QStringLiteral("a.InOutType = 12")},
                   {QStringLiteral("销售出库单"), QStringLiteral("a.InOutType = 16")},
                   {QStringLiteral("销售退货单"), QStringLiteral("a.InOutType = 17")}};
        c.roles = {{QStringLiteral("责任人"), QString()},
                   {QStringLiteral("审核人"), QStringLiteral("a.CheckMan")},
                   {QStringLiteral("制单员"), QStringLiteral("a.ZDMan")},
                   {QStringLiteral("打印员"), QStringLiteral("a.PrintMan")},
                   {QStringLiteral("配送员"), QStringLiteral("b.SongLaMan")}};
        // Trip number, trip notes and failure filters are switched on for the correction alone;
        // the settlements keep the defaults of FlowListConfig.
        c.delCode = c.tripNotes = c.failureFilters = true;
    } else {
        c.dateColumns = {{song ? QStringLiteral("销售日期") : QStringLiteral("单据日期"), QStringLiteral("a.InOutDate")},
                         {QStringLiteral("打印日期"), QStringLiteral("a.PrintDate")},
                         {QStringLiteral("审核日期"), QStringLiteral("a.CheckDate")},
                         {song ? QStringLiteral("送货日期") : QStringLiteral("拉货日期"), QStringLiteral("a.SonghuoDate")},
                         {QStringLiteral("配送日期"), QStringLiteral("b.DelDate")}};
        // A settlement deals with one side only, so the partner filter, the types and several
        // captions follow song: customers for deliveries, suppliers for pickups.
        c.partner = song ? FlowListConfig::Partner::Customers : FlowListConfig::Partner::Suppliers;
        if (song)
            c.types = {{QStringLiteral("销售出库单"), QStringLiteral("a.InOutType = 16")},
                       {QStringLiteral("销售退货单"), QStringLiteral("a.InOutType = 17")}};
        else
            c.types = {{QStringLiteral("采购单"), QStringLiteral("a.InOutType = 11")},
                       {QStringLiteral("采购退货单"), QStringLiteral("a.InOutType = 12")},
                       {QStringLiteral("调拨单"), QStringLiteral("a.InOutType = 2")}};
        c.roles = {{song ? QStringLiteral("销售员") : QStringLiteral("责任人"), QString()},
                   {QStringLiteral("审核人"), QStringLiteral("a.CheckMan")},
                   {QStringLiteral("制单员"), QStringLiteral("a.ZDMan")},
                   {QStringLiteral("打印员"), QStringLiteral("a.PrintMan")}};
    }
    // Positions in dateColumns, counted from 0: 0 is a.InOutDate and 4 is b.DelDate in both lists.
    // The correction's extra b.ResultDate stands last, at 5, so that 4 keeps its meaning; a column
    // inserted earlier would shift it.
    c.date1 = 0;
    c.date2 = 4;
    c.plate = true;
    return c;
}

// Makes a named box for one figure of the trip; whole selects the counting kind, used for TangNum,
// instead of the quantity kind.
MoneyEdit* figureBox(const QString& name, bool whole)
{
    // a figure as typed, none negative (the loads whole ones); the step reads the text again
    auto* e = kit::named(new MoneyEdit(whole ? MoneyEdit::Count : MoneyEdit::Quantity), name);
    e->setAllowNegative(false);
    return e;
}

} // namespace

// Builds the whole form for one mode. The config goes to the base first, then come the grid
// columns, the three editor groups and last the connections, so that building the widgets runs
// none of the handlers.
TDeliveryTripForm::TDeliveryTripForm(Mode mode, QWidget* parent) : TDeliveryFlowList(tripConfig(mode), parent), mode_(mode)
{
    const TripTexts t = textsOf(mode);
    const bool correct = mode == Mode::Correct;
    setObjectName(mode == Mode::SettleDelivery ? QStringLiteral("FrmSongHesuan")
                  : mode == Mode::SettlePickup ? QStringLiteral("FrmLahuoHesuan")
                                               : QStringLiteral("FrmDeliveryUpdate"));
    setCaption(t.caption);
    setGridKey(t.grid);
    setExportTitle(t.exportTitle);
    BtnSave = addCommand(correct ? QStringLiteral("BtnUpdate") : QStringLiteral("BtnSave"), t.save);
    addRowAction(BtnSave);

    const bool song = mode == Mode::SettleDelivery;
    // The first argument of each column is a field name that the list query has to deliver. Fields
    // are the same for all modes except the few under correct; mostly only the captions change.
    DBGrid1->addColumn(QStringLiteral("DelDate"), QStringLiteral("配送日期"), 110);
    if (correct) DBGrid1->addColumn(QStringLiteral("ResultDate"), QStringLiteral("拉送完成日期"), 110);
    DBGrid1->addColumn(QStringLiteral("DelCode"), QStringLiteral("配送单号"), 110);
    DBGrid1->addColumn(QStringLiteral("CarCPH"), QStringLiteral("车牌号"), 80);
    DBGrid1->addColumn(QStringLiteral("SongLaManName"), correct ? QStringLiteral("配送人员") : QStringLiteral("送货人"), 70);
    DBGrid1->addColumn(QStringLiteral("TruckManName"), QStringLiteral("搬运员"), 100);
    DBGrid1->addColumn(QStringLiteral("InOutNo"), QStringLiteral("单据号"), 110);
    DBGrid1->addColumn(QStringLiteral("InOutDate"), correct || !song ? QStringLiteral("单据日期") : QStringLiteral("销售日期"), 110);
    DBGrid1->addColumn(QStringLiteral("StoreName"), QStringLiteral("库房"), 80);
    DBGrid1->addColumn(QStringLiteral("ClientName"), correct ? QStringLiteral("业务对象") : song ? QStringLiteral("门店") : QStringLiteral("供应商"), 120);
    DBGrid1->addColumn(QStringLiteral("UserName"), QStringLiteral("联系人"), 70);
    DBGrid1->addColumn(QStringLiteral("UserTele"), QStringLiteral("联系电话"), 100);
    DBGrid1->addColumn(QStringLiteral("UserAddress"), correct ? QStringLiteral("地址") : song ? QStringLiteral("送货地址") : QStringLiteral("拉货地址"), 160);
    DBGrid1->addColumn(QStringLiteral("SonghuoDate"), correct ? QStringLiteral("拉送货日期") : song ? QStringLiteral("送货日期") : QStringLiteral("拉货日期"), 110);
    DBGrid1->addColumn(QStringLiteral("GoodsName"), QStringLiteral("商品内容"), 200);
    DBGrid1->addColumn(QStringLiteral("InOutTypeName"), QStringLiteral("单据类型"), 80);
    DBGrid1->addColumn(QStringLiteral("SellManName"), correct || !song ? QStringLiteral("责任人") : QStringLiteral("销售员"), 70);
    DBGrid1->addColumn(QStringLiteral("Note"), correct ? QStringLiteral("业务备注") : QStringLiteral("备注"), 120);
    if (correct) {
        DBGrid1->addColumn(QStringLiteral("NoSuceeNote"), QStringLiteral("未拉/送回原因"), 120);
        DBGrid1->addColumn(QStringLiteral("Notes"), QStringLiteral("配送备注"), 120);
    }

    // the editor
    auto* editor = new QWidget;
    editor->setObjectName(QStringLiteral("TripEditor"));
    auto* h = new QHBoxLayout(editor);
    h->setContentsMargins(4, 4, 4, 4);

    auto* resultBox = kit::named(new QGroupBox(t.group), QStringLiteral("GroupResult"));
    auto* r = new QGridLayout(resultBox);
    RBSuccess = kit::named(new QRadioButton(t.success), QStringLiteral("RBSuccess"));
    RBNo = kit::named(new QRadioButton(t.failure), QStringLiteral("RBNo"));
    auto* group = new QButtonGroup(this);
    // With exclusivity off the buttons no longer clear each other; chooseResult does that through
    // the toggled handlers connected below.
    group->setExclusive(false);   // "neither" is a state the correction can load
    group->addButton(RBSuccess);
    group->addButton(RBNo);
    ResultDate = kit::named(new DateTimeEdit, QStringLiteral("ResultDate"));
    NextDate = kit::named(new DateTimeEdit, QStringLiteral("NextDate"));
    NoSuceeNote = kit::named(new QLineEdit, QStringLiteral("NoSuceeNote"));
    r->addWidget(RBSuccess, 0, 0, 1, 2);
    kit::addField(r, 1, 0, t.resultDate, ResultDate);
    r->addWidget(RBNo, 2, 0, 1, 2);
    kit::addField(r, 3, 0, t.nextDate, NextDate);
    kit::addField(r, 4, 0, t.reason, NoSuceeNote);
    h->addWidget(resultBox);

    auto* figures = kit::named(new QGroupBox(QStringLiteral("核算情况")), QStringLiteral("GroupFigures"));
    auto* f = new QGridLayout(figures);
    CarCPH = kit::named(new IdComboBox, QStringLiteral("CarCPH"));
    kit::addField(f, 0, 0, QStringLiteral("车 牌 号"), CarCPH);
    SongLaMan = kit::named(new IdComboBox, QStringLiteral("SongLaMan"));
    // Combo and picker button share one container so that they take a single field cell of the
    // grid. The accessible name is therefore set on the combo itself further down.
    auto* personBox = new QWidget;
    auto* ph = new QHBoxLayout(personBox);
    ph->setContentsMargins(0, 0, 0, 0);
    ph->addWidget(SongLaMan, 1);
    auto* pickPerson = kit::named(new QToolButton, QStringLiteral("BtnSongLaMan"));
    pickPerson->setText(QStringLiteral("…"));
    pickPerson->setAccessibleName(t.person + QStringLiteral("选择"));
    ph->addWidget(pickPerson);
    kit::addField(f, 0, 2, t.person, personBox);
    SongLaMan->setAccessibleName(t.person);
    GoodsNumber = figureBox(QStringLiteral("GoodsNumber"), false);
    TangNum = figureBox(QStringLiteral("TangNum"), true);
    AreFee = figureBox(QStringLiteral("AreFee"), false);
    TruckageFee = figureBox(QStringLiteral("TruckageFee"), false);
    GongliNum = figureBox(QStringLiteral("GongliNum"), false);
    GuolvFee = figureBox(QStringLiteral("GuolvFee"), false);
    OntherFee = figureBox(QStringLiteral("OntherFee"), false);
    kit::addField(f, 1, 0, t.goods, GoodsNumber);
    kit::addField(f, 1, 2, t.loads, TangNum);
    kit::addField(f, 2, 0, QStringLiteral("运    费"), AreFee);
    kit::addField(f, 2, 2, QStringLiteral("搬 运 费"), TruckageFee);
    kit::addField(f, 3, 0, QStringLiteral("公 里 数"), GongliNum);
    kit::addField(f, 3, 2, QStringLiteral("过 路 费"), GuolvFee);
    kit::addField(f, 4, 0, QStringLiteral("其他费用"), OntherFee);
    Notes = kit::named(new MemoEdit, QStringLiteral("Notes"));
    Notes->setMaximumHeight(60);
    kit::addField(f, 5, 0, QStringLiteral("备注"), Notes, 3);
    h->addWidget(figures, 1);

    auto* porterBox = kit::named(new QGroupBox(QStringLiteral("搬运员费用明细")), QStringLiteral("GroupPorters"));
    auto* pv = new QVBoxLayout(porterBox);
    // Holds the porters of the trip on show while they are edited. Changes made here reach the
    // database only through SaveClick, which reads the rows with porters().
    ADOPensonList = NewPorterList(this);
    PorterGrid = kit::named(new DataGrid, QStringLiteral("PorterGrid"));
    PorterGrid->setDataSet(ADOPensonList);
    PorterGrid->setTitleClickSorts(false);
    PorterGrid->addColumn(QStringLiteral("TruckMan"), QStringLiteral("人员编号"), 70);
    PorterGrid->addColumn(QStringLiteral("C_name"), QStringLiteral("人员姓名"), 90);
    PorterGrid->addColumn(QStringLiteral("TruckFee"), QStringLiteral("搬运费"), 80);
    PorterGrid->setAccessibleName(QStringLiteral("搬运员费用明细"));
    pv->addWidget(PorterGrid);
    auto* addRow = new QHBoxLayout;
    TruckMan = kit::named(new IdComboBox, QStringLiteral("TruckMan"));
    TruckMan->setAccessibleName(QStringLiteral("人员"));
    auto* pickPorter = kit::named(new QToolButton, QStringLiteral("BtnTruckMan"));
    pickPorter->setText(QStringLiteral("…"));
    pickPorter->setAccessibleName(QStringLiteral("搬运员选择"));
    BtnAddPorter = kit::button(QStringLiteral("BtnAddPorter"), QStringLiteral("新增"));
    BtnDelPorter = kit::button(QStringLiteral("BtnDelPorter"), QStringLiteral("删除"));
    addRow->addWidget(TruckMan, 1);
    addRow->addWidget(pickPorter);
    addRow->addWidget(BtnAddPorter);
    addRow->addWidget(BtnDelPorter);
    pv->addLayout(addRow);
    h->addWidget(porterBox, 1);

    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("TripSplitter"));
    setGridContainer(split);
    split->addWidget(DBGrid1);
    split->addWidget(editor);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    // Sets the starting state before the handlers are connected.
    chooseResult(true);
    // Only switching on is acted upon. Say RBSuccess is checked and RBNo is clicked: RBNo reports
    // true, chooseResult(false) clears RBSuccess, and that false is ignored here. Setting a button
    // to the state it already has emits nothing, so the nested calls end. Ignoring false also lets
    // other code uncheck a button without changing which fields are enabled.
    connect(RBSuccess, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chooseResult(true);
    });
    connect(RBNo, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chooseResult(false);
    });
    connect(pickPerson, &QToolButton::clicked, this, [this] { SelectStaff(SongLaMan, int(StaffRole::Driver)); });
    connect(pickPorter, &QToolButton::clicked, this, [this] { SelectStaff(TruckMan, int(StaffRole::Porter)); });
    connect(BtnAddPorter, &QPushButton::clicked, this, &TDeliveryTripForm::AddPorterClick);
    connect(BtnDelPorter, &QPushButton::clicked, this, &TDeliveryTripForm::DelPorterClick);
    connect(BtnSave, &QAction::triggered, this, &TDeliveryTripForm::SaveClick);
    // Each move in the list may bring another trip; loadTrip itself tells whether the trip really
    // changed.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TDeliveryTripForm::loadTrip);
    // 搬 运 费 follows the porters as a fee is typed, a porter added or removed
    connect(ADOPensonList, &QAbstractItemModel::dataChanged, this, &TDeliveryTripForm::proposePorterage);
    connect(ADOPensonList, &QAbstractItemModel::rowsInserted, this, &TDeliveryTripForm::proposePorterage);
    connect(ADOPensonList, &QAbstractItemModel::rowsRemoved, this, &TDeliveryTripForm::proposePorterage);
    connect(ADOPensonList, &QAbstractItemModel::modelReset, this, &TDeliveryTripForm::proposePorterage);
}

TDeliveryTripForm::~TDeliveryTripForm() = default;

// Makes the two buttons opposites and enables the fields of the chosen result: the completion date
// for success, the next date and the reason for failure. Disabled fields keep their content, and
// SaveClick passes both dates regardless, so the result in TripInput tells which of them counts.
void TDeliveryTripForm::chooseResult(bool success)
{
    RBSuccess->setChecked(success);
    RBNo->setChecked(!success);
    ResultDate->setEnabled(success);
    NextDate->setEnabled(!success);
    NoSuceeNote->setEnabled(!success);
}

void TDeliveryTripForm::fillVehicles()
{
    // the vehicles in service, each carrying its id: the trip is saved for the vehicle chosen,
    // under the plate it has then
    CarCPH->clear();
    guarded(this, QStringLiteral("fillVehicles"), [&] {
        SqlResult q = DM_data->ADOConnection1->run(
            QStringLiteral("select CarCPH, Recnum from CarListInfo where (CarFlag & 1) = 0 order by CarCPH"));
        while (q.next()) CarCPH->addIdItem(q.value(0).toString().trimmed(), q.value(1).toInt());
    });
    // A combo box selects its first item when it is filled from empty. Dropping that selection
    // keeps the first plate from being saved as if someone had chosen it.
    CarCPH->setCurrentIndex(-1);
}

// The staff and vehicle choices are read when the form is shown, not in the constructor, so that
// building the form needs no query for them.
void TDeliveryTripForm::formShow()
{
    TDeliveryFlowList::formShow();
    fillVehicles();
    guarded(this, QStringLiteral("formShow"), [&] {
        FillStaffCombo(SongLaMan, StaffRole::Driver);
        FillStaffCombo(TruckMan, StaffRole::Porter);
    });
}

// Narrows the common trip query to what the mode may work on: open trips of one document class for
// a settlement, settled trips of either class for the correction. The conditions are appended with
// "and", so TripListBase must end inside a where clause.
ListQuery TDeliveryTripForm::baseQuery()
{
    QString sql = deliverysql::TripListBase();
    switch (mode_) {
    case Mode::SettleDelivery:
        sql += QStringLiteral(" and ") + deliverysql::OpenTrip() + QStringLiteral(" and ") + deliverysql::DeliveryDocuments();
        break;
    case Mode::SettlePickup:
        sql += QStringLiteral(" and ") + deliverysql::OpenTrip() + QStringLiteral(" and ") + deliverysql::PickupDocuments();
        break;
    case Mode::Correct: sql += QStringLiteral(" and ") + deliverysql::SettledTrip(); break;
    }
    return ListQuery(sql);
}

// Calls loadTrip directly because a refresh can change the rows without a scroll to report it, for
// instance when the list turns out empty and the editor has to be cleared.
void TDeliveryTripForm::afterRefresh()
{
    TDeliveryFlowList::afterRefresh();
    loadTrip();
}

// Replaces the porter rows with the given list; a porter without a fee gets an empty cell, not 0.
// The closing call brings the porterage box into line even for an empty list, where it only makes
// the box writable again.
void TDeliveryTripForm::showPorters(const QVector<Porter>& list)
{
    ADOPensonList->disableControls();
    ADOPensonList->clearRows();
    for (const Porter& p : list) ADOPensonList->appendRow({p.code, p.name, p.fee ? p.fee->toVariant() : QVariant()});
    ADOPensonList->enableControls();
    ADOPensonList->first();
    proposePorterage();
}

// Reads the porter rows back into Porter values, in row order. An empty fee stays unset, so that
// it can be told apart from a typed 0. A fee still in an open cell editor is not in the rows yet,
// which is why SaveClick commits the grid first.
QVector<Porter> TDeliveryTripForm::porters() const
{
    QVector<Porter> out;
    for (int r = 0; r < ADOPensonList->recordCount(); ++r) {
        Porter p;
        p.code = ADOPensonList->value(r, QStringLiteral("TruckMan")).toString();
        p.name = ADOPensonList->value(r, QStringLiteral("C_name")).toString();
        const QVariant fee = ADOPensonList->value(r, QStringLiteral("TruckFee"));
        if (fee.isValid() && !fee.isNull()) p.fee = Currency::fromVariant(fee);
        out << p;
    }
    return out;
}

// Recomputes from all rows on each change, so it does not matter which one changed. With fees of
// 30 and 20 the box shows their total of 50, read-only. Remove one porter and it shows the other's
// fee; remove the last one too and that figure stays, but can now be typed over.
void TDeliveryTripForm::proposePorterage()
{
    const QVector<Porter> list = porters();
    // the porters' total is what the save stores: the box shows it and takes no other figure
    TruckageFee->setReadOnly(!list.isEmpty());
    if (!list.isEmpty()) TruckageFee->setText(PorterageText(PorterageOf(list)));
}

// Brings the editor to the state of no trip loaded. A loadedTrip_ of 0 makes SaveClick return
// without saving and makes the next loadTrip read the row even if it is the same trip.
void TDeliveryTripForm::clearEditor()
{
    loadedTrip_ = 0;
    seen_ = {};
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{NoSuceeNote, GoodsNumber, TangNum, AreFee, TruckageFee, GongliNum, GuolvFee, OntherFee})
        e->clear();
    // An invalid QDateTime stands for no date entered.
    ResultDate->setDateTime(QDateTime());
    NextDate->setDateTime(QDateTime());
    Notes->clear();
    CarCPH->setCurrentIndex(-1);
    SongLaMan->setCurrentIndex(-1);
    showPorters({});
    chooseResult(true);
    // A settlement starts out as successful, while the correction starts with neither button
    // checked. Unchecking comes after chooseResult, which would otherwise check the button again;
    // the success fields stay enabled.
    if (mode_ == Mode::Correct) RBSuccess->setChecked(false);
}

// Fills the editor for the current row of the list, or clears it when there is none. Both
// scrolling and refreshing end up here.
void TDeliveryTripForm::loadTrip()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) {
        clearEditor();
        return;
    }
    const int id = ADOQuery1->value(QStringLiteral("DelID")).toInt();
    // A refresh that lands on the same trip must not wipe what has been typed. Code that wants a
    // fresh read sets loadedTrip_ to 0 beforehand.
    if (id == loadedTrip_) return;
    clearEditor();
    // Has to follow clearEditor, which resets it to 0.
    loadedTrip_ = id;
    Connection& db = *DM_data->ADOConnection1;
    guarded(this, QStringLiteral("loadTrip"), [&] {
        // the trip's version with its fields: a correction saved from this copy is refused once
        // another workstation changed the trip
        SqlResult q = db.run(QStringLiteral("select CarCPH, SongLaMan, DelFlag, ResultDate, NextDate, NoSuceeNote, Notes, GoodsNumber,"
                                            " TangNum, AreFee, TruckageFee, GongliNum, GuolvFee, OntherFee, xmin::text,"
                                            " (select v.Recnum from CarListInfo v where v.CarCPH = t.CarCPH)"
                                            " from CarDelivery t where DelID = :d"),
                             {{QStringLiteral(":d"), id}});
        // The values below are taken by column number, so a column added to the select anywhere
        // but at the end shifts them: 14 is the row version, 15 the id of the vehicle with the
        // trip's plate.
        if (!q.next()) return;
        // xmin is PostgreSQL's id of the transaction that wrote this row version, so it differs
        // after any update by another transaction. SaveClick hands it on in TripInput::seen.
        seen_ = lifecycle::SeenState::ofVersion(q.value(14).toString());
        // a vehicle no longer in service is none of the combo's: one is chosen again
        CarCPH->selectId(q.isNull(15) ? -1 : q.value(15).toInt());
        ShowStoredStaff(SongLaMan, q.value(1).toString().trimmed());
        // A settlement starts with empty figures, to be entered now. Only the correction shows the
        // stored ones.
        if (mode_ == Mode::Correct) {
            // A null column gives an empty box, so that a figure never entered does not look like
            // a 0.
            auto figure = [&](int col) {
                return q.isNull(col) ? QString() : FigureText(Currency::fromVariant(q.value(col)));
            };
            if (q.value(2).toInt() & delflag::NotDelivered) {
                chooseResult(false);
                // chooseResult(false) has enabled the next date and the reason. Unchecking RBNo
                // afterwards leaves them enabled, since the handler ignores false, but the result
                // counts as None until a button is clicked.
                RBNo->setChecked(false);   // the result is chosen again
                NextDate->setDateTime(q.value(4).toDateTime());
                NoSuceeNote->setText(q.value(5).toString());
            } else {
                // Unlike the branch above, RBSuccess stays checked here, so saving without
                // touching the buttons passes Delivered.
                chooseResult(true);
                RBNo->setChecked(false);
                ResultDate->setDateTime(q.value(3).toDateTime());
            }
            Notes->setPlainText(q.value(6).toString());
            GoodsNumber->setText(figure(7));
            TangNum->setText(q.isNull(8) ? QString() : QString::number(q.value(8).toInt()));
            AreFee->setText(figure(9));
            TruckageFee->setText(figure(10));
            GongliNum->setText(figure(11));
            GuolvFee->setText(figure(12));
            OntherFee->setText(figure(13));
        }
        // Comes after the stored TruckageFee has been set: if the trip has porters, their total
        // replaces that figure; if it has none, the stored figure stays and can be edited.
        showPorters(LoadPorters(db, id));
    });
}

// AddPorter checks the choice against a copy of the rows and extends that copy; the grid is
// touched only when it accepts. The new row has no fee yet, and inserting it makes the porterage
// box follow the porters.
void TDeliveryTripForm::AddPorterClick()
{
    QVector<Porter> list = porters();
    if (StepResult r = AddPorter(list, GetComboCode(TruckMan), TruckMan->currentText()); !r) {
        showStep(r);
        return;
    }
    ADOPensonList->appendRow({list.last().code, list.last().name, QVariant()});
    ADOPensonList->last();
}

// Closes an open fee cell before its row can go, then deletes the current row; without one,
// nothing happens. The removal itself triggers the new total.
void TDeliveryTripForm::DelPorterClick()
{
    PorterGrid->commitEdit();
    if (ADOPensonList->isEmpty() || ADOPensonList->currentRow() < 0) return;
    ADOPensonList->deleteCurrent();
}

// Saves the trip in the editor. The order matters: right, pending entries, input, step. Open cells
// have to be taken before porters() and the fee boxes are read, or the last typed fee would be
// missing from both. The editor is emptied only after success; on a database error the entries
// stay for another try.
void TDeliveryTripForm::SaveClick()
{
    const Right right = mode_ == Mode::SettleDelivery ? Right::DeliverySettlement
                        : mode_ == Mode::SettlePickup ? Right::PickupSettlement
                                                      : Right::DeliveryChange;
    if (!HasRight(right)) return;
    // a fee still being typed in the porter grid is read as every figure is, then taken
    if (!entriesTaken()) return;
    if (!PorterGrid->commitEdit()) return;
    // Posting the row being edited also updates the porterage total, which is read into
    // TruckageFee further down.
    if (ADOPensonList->state() == DataSet::State::Edit || ADOPensonList->state() == DataSet::State::Insert) ADOPensonList->post();
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || loadedTrip_ == 0) return;
    TripInput in;
    // The trip comes from loadedTrip_, not from the list's current row, so the entries are saved
    // for the trip they were loaded for.
    in.DelID = loadedTrip_;
    // No vehicle chosen is passed as id 0 with an empty plate, and the step has to judge it.
    in.vehicleId = CarCPH->currentIndex() >= 0 ? CarCPH->currentId() : 0;
    in.CarCPH = CarCPH->currentIndex() >= 0 ? CarCPH->currentText().trimmed() : QString();
    in.SongLaMan = GetComboCode(SongLaMan);
    in.SongLaManName = SongLaMan->currentText().trimmed();
    in.seen = seen_;
    // Neither button checked is passed on as None instead of being guessed from the dates.
    in.result = RBSuccess->isChecked() ? TripInput::Result::Delivered
                : RBNo->isChecked()    ? TripInput::Result::NotDelivered
                                       : TripInput::Result::None;
    in.resultDate = ResultDate->dateTime();
    in.nextDate = NextDate->dateTime();
    in.reason = NoSuceeNote->text();
    // Figures travel as the text typed; turning them into numbers is left to the step.
    in.GoodsNumber = GoodsNumber->text();
    in.TangNum = TangNum->text();
    in.AreFee = AreFee->text();
    in.TruckageFee = TruckageFee->text();
    in.GongliNum = GongliNum->text();
    in.GuolvFee = GuolvFee->text();
    in.OntherFee = OntherFee->text();
    in.Notes = Notes->toPlainText();
    in.porters = porters();
    StepResult result;
    try {
        DeliverySteps steps(Workstation::program());
        // The correction has its own step. The two settlements share one and differ only in the
        // trip class given to it.
        result = mode_ == Mode::Correct ? steps.correct(in)
                                        : steps.settle(mode_ == Mode::SettlePickup ? TripClass::Pickup : TripClass::Delivery, in);
    } catch (const DbError& e) {
        WriteErrorLog(e, formClassName(), QStringLiteral("SaveClick"), caption());
        ShowSysHint(deliverytext::SaveFailed + QLatin1Char('\n') + e.userText(), this);
        return;
    }
    // A refusal comes back as a result with a message and the field to go to, not as an exception.
    // Apart from the cases below, the editor keeps its entries so that the field can be put right.
    if (!result) {
        showStep(result);
        // a trip cancelled, settled or corrected on another workstation is shown anew
        if (result.message() == deliverytext::TripGone || result.message() == deliverytext::TripNotSettled
            || result.message() == deliverytext::TripChanged) {
            // Without the 0, loadTrip would find the same id after the refresh and return, leaving
            // the old fields and the old version in place.
            loadedTrip_ = 0;   // the trip is read again, as it stands now
            refresh();
        }
        // a vehicle deleted or disposed meanwhile leaves the choice
        if (result.focus() == QLatin1String("CarCPH") && result.message() != deliverytext::ChooseVehicle) fillVehicles();
        return;
    }
    ShowSysHint(textsOf(mode_).done, this);
    // Clearing first also resets loadedTrip_. A corrected trip can still be in the list after the
    // refresh and must be read with its new version; kept with the old one, its next correction
    // would be refused as changed.
    clearEditor();
    refresh();
}
