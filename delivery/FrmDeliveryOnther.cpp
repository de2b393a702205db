/*
 * Lists the trips kept without a business document, with a filter panel above the grid and four
 * fee sums below it. A query goes through listQuery, which turns the boxes into an
 * OtherDeliveryFilter, and afterRefresh then works out the sums and the buttons from the rows
 * loaded. updateButtons decides which commands suit the current trip, and edit, delete and print
 * call it again before they act. The commands end in requery, which reloads the list and can
 * return to the trip worked on.
 */
#include "FrmDeliveryOnther.h"

#include "Common.h"
#include "FrmDeliveryOntherEdit.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "names/Rights.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace deliverylists;

TFrmDeliveryOnther::TFrmDeliveryOnther(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmDeliveryOnther"));
    setCaption(QStringLiteral("其他配送"));
    setGridKey(QStringLiteral("DBGrid1_DeliveryOntherList"));
    setExportTitle(QStringLiteral("其他配送表"));
    setDisplayDecimals(2);
    ButtonAdd = addCommand(QStringLiteral("ButtonAdd"), QStringLiteral("新增"));
    ButtonEdit = addCommand(QStringLiteral("ButtonEdit"), QStringLiteral("修改"));
    ButtonDel = addCommand(QStringLiteral("ButtonDel"), QStringLiteral("删除"));
    BtnPrint = addCommand(QStringLiteral("BtnPrint"), QStringLiteral("打印"));

    // The panel object is a builder that lives only in this constructor; the boxes it makes are
    // kept in members because filter() reads them at each query.
    const DocumentFilterPanel p(this);
    dates = p.addDateRange(0, 0, 4, false, otherDeliveryDateColumns(), DocumentFilterPanel::DateLook::Delivery,
                           QStringLiteral("日期"));
    dates.check->setChecked(true);
    OntherType = kit::named(new IdComboBox, QStringLiteral("OntherType"));
    p.field(0, 4, QStringLiteral("配送类型"), OntherType);
    CarCPH = p.typedBox(QStringLiteral("CarCPH"));
    p.field(0, 6, QStringLiteral("车 牌 号"), CarCPH);
    UserAddress = p.addText(1, 0, QStringLiteral("配送地址"), QStringLiteral("UserAddress"));
    DelCode = p.addText(1, 2, QStringLiteral("配送单号"), QStringLiteral("DelCode"));
    Notes = p.addText(1, 4, QStringLiteral("备    注"), QStringLiteral("Notes"));
    UserTele = p.addText(1, 6, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserName = p.addText(2, 0, QStringLiteral("联 系 人"), QStringLiteral("UserName"));
    GoodsInfo = p.addText(2, 2, QStringLiteral("配送内容"), QStringLiteral("GoodsInfo"));
    // filter() passes on the index of this box and of CBpenson, not their text, so the order of
    // the items in both lists is part of what otherDeliveryQuery relies on.
    CBState = p.addItems(2, 4, QStringLiteral("单据状态"), QStringLiteral("CBState"), otherDeliveryStates());
    CBpenson = p.addBare(2, 6, p.itemsBox(QStringLiteral("CBpenson"), otherDeliveryPersonRoles()), QStringLiteral("人员类型"));
    JsMan = p.addPickedCombo(3, 6, QStringLiteral("人    员"), QStringLiteral("JsMan"));
    BtnChaxun = p.addQueryClose(3, 0, [this] { QueryClick(); });
    for (int c : {1, 3, 5, 7}) p.grid()->setColumnStretch(c, 1);
    DocumentFilterPanel::pickStaff(JsMan);

    struct Col { const char* field; const char* title; int width; };
    const Col cols[] = {
        {"DelDate", "配送日期", 110},       {"DelCode", "配送单号", 100},      {"CarCPH", "车牌号", 70},
        {"CarName", "车辆名称", 80},        {"OntherTypeName", "配送类型", 70}, {"SongLaManName", "配送人员", 60},
        {"TruckManName", "搬运员", 90},     {"UserName", "联系人", 60},        {"UserTele", "联系电话", 90},
        {"UserAddress", "配送地址", 150},   {"GoodsNumber", "配送总量", 70},   {"TangNum", "配送次数", 60},
        {"AreFee", "运费", 60},             {"TruckageFee", "搬运费", 60},     {"GongliNum", "公里数", 60},
        {"GuolvFee", "公路费", 60},         {"OntherFee", "其他费", 60},       {"InputManName", "制单人", 60},
        {"ResultManName", "完单人", 60},    {"ResultDate", "完成日期", 110},   {"PrintMan", "打印人", 60},
        {"PrintDate", "打印日期", 110},     {"PrintNum", "打印次数", 60},      {"GoodsInfo", "配送内容", 150},
        {"Notes", "备注", 100},
    };
    for (const Col& c : cols) DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);

    StatusAreFee = addStatusPane(QStringLiteral("StatusAreFee"));
    StatusGuolvFee = addStatusPane(QStringLiteral("StatusGuolvFee"));
    StatusTruckageFee = addStatusPane(QStringLiteral("StatusTruckageFee"));
    StatusOntherFee = addStatusPane(QStringLiteral("StatusOntherFee"));

    connect(ButtonAdd, &QAction::triggered, this, &TFrmDeliveryOnther::AddClick);
    connect(ButtonEdit, &QAction::triggered, this, &TFrmDeliveryOnther::EditClick);
    connect(ButtonDel, &QAction::triggered, this, &TFrmDeliveryOnther::DeleteClick);
    connect(BtnPrint, &QAction::triggered, this, &TFrmDeliveryOnther::PrintClick);
    // Moving to another row can lead from an open trip to a finished one, so the buttons are
    // worked out anew at each scroll.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TFrmDeliveryOnther::updateButtons);
    updateButtons();
}

void TFrmDeliveryOnther::formShow()
{
    // Today is taken from the server, so the default range doesn't depend on the workstation's
    // clock.
    const QDate today = GetServerDateTime().date();
    dates.setToday(today);
    dates.check->setChecked(true);
    FillComboFromDictionary(OntherType, 32, DictionaryMode::Values, QStringLiteral(" "));
    fillPlates(CarCPH);
    // The result of guarded is not looked at: the form goes on opening whether or not the staff
    // list could be filled.
    guarded(this, QStringLiteral("formShow"), [&] { FillStaffCombo(JsMan.combo, StaffRole::Any, false, true); });
    CBpenson->setCurrentIndex(0);
    updateButtons();
}

OtherDeliveryFilter TFrmDeliveryOnther::filter() const
{
    OtherDeliveryFilter f;
    const DateRange r = rangeOf(dates);
    f.dateOn = r.on;
    f.dateColumn = r.column;
    f.from = r.from;
    f.to = r.to;
    // Item 0 is the blank entry that formShow hands to the filler, so item 0 and no selection
    // (index -1) both give -1, no kind chosen. From item 1 on, the id stored with the item is
    // used.
    f.kind = OntherType->currentIndex() > 0 ? OntherType->itemId(OntherType->currentIndex()) : -1;
    f.plate = CarCPH->currentText();
    f.address = UserAddress->text();
    f.tripNo = DelCode->text();
    f.notes = Notes->text();
    f.phone = UserTele->text();
    f.contact = UserName->text();
    f.content = GoodsInfo->text();
    f.state = CBState->currentIndex();
    f.personRole = CBpenson->currentIndex();
    f.person = GetComboCode(JsMan.combo);
    return f;
}

ListQuery TFrmDeliveryOnther::listQuery() { return otherDeliveryQuery(filter()); }

void TFrmDeliveryOnther::QueryClick() { refresh(); }

void TFrmDeliveryOnther::afterRefresh()
{
    // The sums cover the rows the query loaded, not all stored trips: two listed trips with AreFee
    // 30 and 45 give 75 here, and a narrower filter gives less.
    StatusAreFee->setText(QStringLiteral("运费：") + feeText(columnSum(*ADOQuery1, QStringLiteral("AreFee"))));
    StatusGuolvFee->setText(QStringLiteral("过路费：") + feeText(columnSum(*ADOQuery1, QStringLiteral("GuolvFee"))));
    StatusTruckageFee->setText(QStringLiteral("搬运费：") + feeText(columnSum(*ADOQuery1, QStringLiteral("TruckageFee"))));
    StatusOntherFee->setText(QStringLiteral("其他费：") + feeText(columnSum(*ADOQuery1, QStringLiteral("OntherFee"))));
    updateButtons();
}

// Returns 0 for no trip: before the first query, on an empty list, or with no current row. Callers
// test for a value above 0.
int TFrmDeliveryOnther::currentTrip() const
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->currentRow() < 0) return 0;
    return ADOQuery1->asInteger(QStringLiteral("DelID"));
}

void TFrmDeliveryOnther::updateButtons()
{
    // a finished trip (its completion date set) as the trip's kind reads it
    const lifecycle::DocKind& k = otherDeliveryLife();
    const bool row = currentTrip() > 0;
    // With no current row a default RowState stands in, since currentRowState would have no row to
    // read.
    const lifecycle::RowCommands c =
        lifecycle::commands(k, row ? currentRowState(k) : lifecycle::RowState(), [](Right r) { return HasRight(r); });
    ButtonAdd->setEnabled(HasRight(k.rights.add));
    ButtonEdit->setEnabled(c.edit);
    ButtonDel->setEnabled(c.remove);
    // Printing asks for a row and the right but not for the row's state, which is why it stays
    // available for a finished trip. Adding needs no row at all.
    BtnPrint->setEnabled(row && HasRight(k.rights.print));
}

void TFrmDeliveryOnther::requery(int keepTrip)
{
    // Before the first query there is nothing to reload, so adding a trip to a list not yet
    // queried doesn't start a query. A keepTrip of 0 means no row to return to.
    if (!ADOQuery1->isActive()) return;
    if (refresh() && keepTrip > 0) ADOQuery1->locate(QStringLiteral("DelID"), keepTrip);
}

void TFrmDeliveryOnther::AddClick()
{
    if (!HasRight(Right::OtherDeliveryAdd)) return;
    // Trip 0 makes the editor open for a new trip. The call returns nothing, so the list is
    // reloaded even when the operator closed the editor without saving.
    ShowOtherDeliveryEdit(0, QString(), this);
    requery(0);
}

void TFrmDeliveryOnther::EditClick()
{
    // The buttons are worked out afresh and then used as the guard, so the rule for what may be
    // edited stands in one place, updateButtons.
    updateButtons();
    if (!ButtonEdit->isEnabled()) return;
    // The id is taken before the editor opens, because requery needs it after the reload to find
    // the row again.
    const int trip = currentTrip();
    ShowOtherDeliveryEdit(trip, QString(), this);
    requery(trip);
}

void TFrmDeliveryOnther::DeleteClick()
{
    updateButtons();
    if (!ButtonDel->isEnabled()) return;
    if (!askQuestion(QStringLiteral("数据删除后不能恢复,是否确定删除?"))) return;
    // There are three outcomes: true when the trip is gone, false when the steps refused and their
    // reason was shown, and no value when the step itself failed. value_or(false) folds the last
    // two together, so the success hint appears only for the first.
    const std::optional<bool> removed = guardedStep(this, QStringLiteral("DeleteClick"), QStringLiteral("数据删除失败!"), [&] {
        const Result<QString> gone = OtherDeliverySteps(Workstation::program()).remove(currentTrip());
        if (gone) return true;
        showStep(gone.refusal());
        // A refusal can mean the row on screen is out of date, so the list is reloaded here too.
        requery(0);
        return false;
    });
    if (!removed.value_or(false)) return;
    showHint(QStringLiteral("删除成功!"));
    requery(0);
}

void TFrmDeliveryOnther::PrintClick()
{
    updateButtons();
    if (!BtnPrint->isEnabled()) return;
    const int trip = currentTrip();
    printTripNote(trip, 4, this);
    // The list has columns for who printed, when and how often, so it is read again after printing
    // and stays on the same trip.
    requery(trip);
}
