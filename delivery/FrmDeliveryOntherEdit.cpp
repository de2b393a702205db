/*
 * Edits one trip without a business document, new or stored, in a modal dialog.
 * ShowOtherDeliveryEdit has to call setTrip before the form is shown, because formShow looks at
 * delId_ to decide whether loadTrip runs. input() gathers the boxes and the porter rows into one
 * OtherDeliveryInput, from which the porter check, the porterage total and the save all work. Both
 * save commands go through saveTrip, which takes back the trip's id and its new seen state. While
 * porters are listed, their fees alone make up 搬运费.
 */
#include "FrmDeliveryOntherEdit.h"

#include "Common.h"
#include "DeliveryModel.h"
#include "DataModule.h"
#include "Guarded.h"
#include "TripFilterPanel.h"
#include "FrmDiqu.h"
#include "Launchers.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "names/Rights.h"
#include "ui/DataGrid.h"
#include "ui/TextBound.h"
#include "ui/CommandKeys.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"
#include "ui/MemoEdit.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace deliverylists;

namespace {

constexpr int kVehicleDropWidth = 395;

// The figure boxes of this form are all made here, so none of them takes a negative amount, count
// or distance.
MoneyEdit* figureBox(MoneyEdit::Kind kind, const QString& name)
{
    auto* e = kit::named(new MoneyEdit(kind), name);
    e->setAllowNegative(false);
    return e;
}

// The button's text is only an ellipsis, so the same words serve as its tooltip and as the name a
// screen reader speaks.
QToolButton* pickerButton(const QString& name, const QString& accessible)
{
    auto* b = kit::named(new QToolButton, name);
    b->setText(QStringLiteral("…"));
    b->setAccessibleName(accessible);
    b->setToolTip(accessible);
    return b;
}

// A combo with its picker button beside it, the caption naming the combo.
void addComboWithPicker(QGridLayout* g, int row, int col, const QString& caption, IdComboBox* combo, QToolButton* picker)
{
    // The strip lets the combo and its button share one cell of the grid; the stretch of 1 gives
    // the spare width to the combo.
    auto* strip = new QWidget;
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    h->addWidget(combo, 1);
    h->addWidget(picker);
    QLabel* label = kit::addField(g, row, col, caption, strip);
    // addField is given the strip, which takes no input itself, so the label and the accessible
    // name are pointed at the combo inside it.
    label->setBuddy(combo);
    combo->setAccessibleName(caption);
    strip->setAccessibleName(QString());
}

// An amount as the box shows it: with the decimals it has, at least two.
QString amountText(const Currency& v) { return v.toString(v.rounded(2) == v ? 2 : 4); }

} // namespace

TFrmDeliveryOntherEdit::TFrmDeliveryOntherEdit(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmDeliveryOntherEdit"));
    setCaption(QStringLiteral("其他配送"));
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    root->addLayout(g);

    DelCode = kit::named(new QLineEdit, QStringLiteral("DelCode"));
    // The number comes from the save (see saveTrip), so the box can't be typed in and is left out
    // of the Tab order.
    DelCode->setReadOnly(true);
    DelCode->setFocusPolicy(Qt::NoFocus);
    kit::addField(g, 0, 0, QStringLiteral("配送单号"), DelCode);
    CarCPH = kit::named(new QLineEdit, QStringLiteral("CarCPH"));
    kit::boundTo(CarCPH, 50);
    CarCPHButton = CarCPH->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    CarCPHButton->setObjectName(QStringLiteral("CarCPHButton"));
    CarCPHButton->setText(QStringLiteral("车辆选择"));
    kit::addField(g, 0, 2, QStringLiteral("车牌号"), CarCPH);

    DelDate = kit::named(new DateEdit, QStringLiteral("DelDate"));
    kit::addField(g, 1, 0, QStringLiteral("配送日期"), DelDate);
    OntherType = kit::named(new IdComboBox, QStringLiteral("OntherType"));
    // Typing is allowed, but NoInsert keeps typed text from becoming an item. The text can
    // therefore match no entry, which is why input() sends it along beside the id. The driver
    // combo works the same way.
    OntherType->setEditable(true);
    OntherType->setInsertPolicy(QComboBox::NoInsert);
    kit::addField(g, 1, 2, QStringLiteral("配送类型"), OntherType);

    SongLaMan = kit::named(new IdComboBox, QStringLiteral("SongLaMan"));
    SongLaMan->setEditable(true);
    SongLaMan->setInsertPolicy(QComboBox::NoInsert);
    SPSongLaMan = pickerButton(QStringLiteral("SPSongLaMan"), QStringLiteral("配送人员选择"));
    addComboWithPicker(g, 2, 0, QStringLiteral("配送人员"), SongLaMan, SPSongLaMan);
    UserName = kit::named(new QLineEdit, QStringLiteral("UserName"));
    kit::boundTo(UserName, 100);
    kit::addField(g, 2, 2, QStringLiteral("联系人"), UserName);

    UserTele = kit::named(new QLineEdit, QStringLiteral("UserTele"));
    kit::boundTo(UserTele, 100);
    kit::addField(g, 3, 0, QStringLiteral("联系电话"), UserTele);
    UserAddress = kit::named(new QLineEdit, QStringLiteral("UserAddress"));
    kit::boundTo(UserAddress, 500);
    kit::addField(g, 3, 2, QStringLiteral("配送地址"), UserAddress);

    GoodsInfo = kit::named(new QLineEdit, QStringLiteral("GoodsInfo"));
    kit::addField(g, 4, 0, QStringLiteral("配送内容"), GoodsInfo, 3);

    GoodsNumber = figureBox(MoneyEdit::Quantity, QStringLiteral("GoodsNumber"));
    kit::addField(g, 5, 0, QStringLiteral("配送总量"), GoodsNumber);
    TangNum = figureBox(MoneyEdit::Count, QStringLiteral("TangNum"));
    kit::addField(g, 5, 2, QStringLiteral("配送次数"), TangNum);
    AreFee = figureBox(MoneyEdit::Money, QStringLiteral("AreFee"));
    kit::addField(g, 6, 0, QStringLiteral("运费"), AreFee);
    GongliNum = figureBox(MoneyEdit::Quantity, QStringLiteral("GongliNum"));
    kit::addField(g, 6, 2, QStringLiteral("公里数"), GongliNum);
    GuolvFee = figureBox(MoneyEdit::Money, QStringLiteral("GuolvFee"));
    kit::addField(g, 7, 0, QStringLiteral("过路费"), GuolvFee);
    TruckageFee = figureBox(MoneyEdit::Money, QStringLiteral("TruckageFee"));
    kit::addField(g, 7, 2, QStringLiteral("搬运费"), TruckageFee);
    OntherFee = figureBox(MoneyEdit::Money, QStringLiteral("OntherFee"));
    kit::addField(g, 8, 0, QStringLiteral("其他费用"), OntherFee);
    ResultDate = kit::named(new DateTimeEdit, QStringLiteral("ResultDate"));
    kit::addField(g, 8, 2, QStringLiteral("完成日期"), ResultDate);
    Notes = kit::named(new MemoEdit, QStringLiteral("Notes"));
    Notes->setFixedHeight(48);
    kit::addField(g, 9, 0, QStringLiteral("备注"), Notes, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    auto* porters = kit::named(new QGroupBox(QStringLiteral("搬运人员")), QStringLiteral("GroupPorters"));
    auto* pv = new QVBoxLayout(porters);
    auto* ph = new QHBoxLayout;
    TruckMan = kit::named(new IdComboBox, QStringLiteral("TruckMan"));
    TruckMan->setEditable(true);
    TruckMan->setInsertPolicy(QComboBox::NoInsert);
    kit::addField(ph, QStringLiteral("人员"), TruckMan);
    SPTruckMan = pickerButton(QStringLiteral("SPTruckMan"), QStringLiteral("搬运员选择"));
    ph->addWidget(SPTruckMan);
    BtnAddPorter = kit::button(QStringLiteral("BtnAddPorter"), QStringLiteral("新增"));
    BtnDelPorter = kit::button(QStringLiteral("BtnDelPorter"), QStringLiteral("删除"));
    ph->addWidget(BtnAddPorter);
    ph->addWidget(BtnDelPorter);
    ph->addStretch();
    pv->addLayout(ph);
    // Rows are appended by position as code, name and fee. The grid shows only name and fee; the
    // code stays in the data, where input() picks it up.
    ADOPensonList = delivery::NewPorterList(this);
    PorterGrid = kit::named(new DataGrid, QStringLiteral("PorterGrid"));
    PorterGrid->setDataSet(ADOPensonList);
    PorterGrid->setTitleClickSorts(false);
    PorterGrid->addColumn(QStringLiteral("C_name"), QStringLiteral("人员姓名"), 120);
    PorterGrid->addColumn(QStringLiteral("TruckFee"), QStringLiteral("搬运费"), 90);
    PorterGrid->setAccessibleName(QStringLiteral("搬运人员"));
    PorterGrid->setFixedHeight(120);
    pv->addWidget(PorterGrid);
    root->addWidget(porters);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnSavePrint = kit::button(QStringLiteral("BtnSavePrint"), QStringLiteral("保存打印"));
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"));
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    buttons->addWidget(BtnSavePrint);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnClose);
    root->addLayout(buttons);

    // Both boxes are watched for a double-click, which eventFilter turns into opening their
    // picker.
    CarCPH->installEventFilter(this);
    UserAddress->installEventFilter(this);
    connect(CarCPHButton, &QAction::triggered, this, &TFrmDeliveryOntherEdit::pickVehicle);
    connect(SPSongLaMan, &QToolButton::clicked, this, [this] { SelectStaff(SongLaMan, int(StaffRole::Driver), -1); });
    connect(SPTruckMan, &QToolButton::clicked, this, [this] { SelectStaff(TruckMan, int(StaffRole::Porter), -1); });
    connect(BtnAddPorter, &QPushButton::clicked, this, &TFrmDeliveryOntherEdit::AddPorterClick);
    connect(BtnDelPorter, &QPushButton::clicked, this, &TFrmDeliveryOntherEdit::DelPorterClick);
    // a fee changed in the porter list gives the trip's porterage anew
    connect(ADOPensonList, &QAbstractItemModel::dataChanged, this, &TFrmDeliveryOntherEdit::showPorterTotal);
    // Rows that come or go change the total as well, and they also switch 搬运费 between read-only
    // and free when the first porter is added or the last one removed.
    connect(ADOPensonList, &QAbstractItemModel::rowsInserted, this, &TFrmDeliveryOntherEdit::showPorterTotal);
    connect(ADOPensonList, &QAbstractItemModel::rowsRemoved, this, &TFrmDeliveryOntherEdit::showPorterTotal);
    connect(ADOPensonList, &QAbstractItemModel::modelReset, this, &TFrmDeliveryOntherEdit::showPorterTotal);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmDeliveryOntherEdit::SaveClick);
    connect(BtnSavePrint, &QPushButton::clicked, this, &TFrmDeliveryOntherEdit::SavePrintClick);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    // the keys every editor saves with: 保存 closes the dialog, so it answers both
    keys::bind(BtnSave, keys::of(keys::Command::Save) + keys::of(keys::Command::SaveAndClose), this);
    keys::bind(BtnSavePrint, keys::of(keys::Command::SavePrint), this);
    keys::showKey(BtnClose, QStringLiteral("Esc"));
    resize(620, 560);
}

void TFrmDeliveryOntherEdit::setTrip(int DelID, const QString& Plate)
{
    // A negative id counts as 0, a new trip: -1 gives the caption ending in 添加, 7 the one ending
    // in 修改.
    delId_ = std::max(DelID, 0);
    // The plate given here matters for a new trip; for a stored one loadTrip replaces it with the
    // trip's own.
    CarCPH->setText(Plate);
    setCaption(QStringLiteral("其他配送") + (delId_ != 0 ? QStringLiteral("修改") : QStringLiteral("添加")));
}

void TFrmDeliveryOntherEdit::formShow()
{
    // The combos are filled before loadTrip runs at the end, since it selects the stored kind by
    // looking up its id among the items.
    FillComboFromDictionary(OntherType, 32, DictionaryMode::Values);
    guarded(this, QStringLiteral("formShow"), [&] {
        FillStaffCombo(SongLaMan, StaffRole::Driver);
        FillStaffCombo(TruckMan, StaffRole::Porter);
    });
    const QDateTime now = GetServerDateTime();
    DelDate->setDate(now.date());
    // The date box holds no time of day, so the time is kept beside it and joined to the date
    // again in input(). A new trip gets the server's present time.
    loadedTime_ = now.time();
    BtnSavePrint->setEnabled(HasRight(Right::OtherDeliveryPrint));
    // Without the launcher there is no vehicle list to open, so the button is off; pickVehicle
    // tests again because a double-click gets there without the button.
    CarCPHButton->setEnabled(HasLauncher(QStringLiteral("ShowVehicleDropDown")));
    if (delId_ > 0) loadTrip();
}

void TFrmDeliveryOntherEdit::loadTrip()
{
    std::optional<OtherDeliveryRecord> t;
    if (!guarded(this, QStringLiteral("loadTrip"), [&] { t = OtherDeliverySteps().load(delId_); })) return;
    if (!t) return;
    // Goes back with the save through input(), so the save knows which state of the trip the
    // operator had on screen.
    seen_ = t->seen;
    auto money = [](MoneyEdit* box, const std::optional<Currency>& v) {
        // Money shows at least two decimals: 12.5 becomes 12.50, while 12.345 differs from its
        // value rounded to two places and is shown with four, 12.3450. A figure never stored
        // clears the box and doesn't turn into 0.
        if (v) box->setText(box->kind() == MoneyEdit::Money ? amountText(*v) : MoneyEdit::format(*v, MoneyEdit::Quantity));
        else box->clear();
    };
    DelCode->setText(t->delCode);
    CarCPH->setText(t->plate);
    // The id and the plate are kept as a pair: input() sends the id only while the box still holds
    // this plate.
    vehicleId_ = t->vehicleId;
    vehiclePlate_ = t->plate;
    if (t->delDate.isValid()) {
        // Time and date are replaced together. If the trip has no date, both keep the present ones
        // set by formShow.
        DelDate->setDate(t->delDate.date());
        loadedTime_ = t->delDate.time();
    }
    ResultDate->setDateTime(t->finished);
    OntherType->setCurrentIndex(t->kind ? OntherType->indexOfId(*t->kind) : -1);
    ShowStoredStaff(SongLaMan, t->driverCode);
    UserName->setText(t->userName);
    UserAddress->setText(t->address);
    UserTele->setText(t->phone);
    GoodsInfo->setText(t->content);
    money(GoodsNumber, t->goodsNumber);
    TangNum->setText(t->tangNum ? QString::number(*t->tangNum) : QString());
    money(AreFee, t->areFee);
    money(GongliNum, t->gongli);
    money(GuolvFee, t->guolv);
    money(TruckageFee, t->truckage);
    money(OntherFee, t->ontherFee);
    Notes->setPlainText(t->notes);
    // The porters go in after the stored 搬运费. Each added row calls showPorterTotal, so with fees
    // of 20 and 30 the box goes to 20.00 and then 50.00; with no porters the stored figure stays.
    ADOPensonList->clearRows();
    for (const OtherDeliveryPorter& p : t->porters)
        ADOPensonList->appendRow({p.code, p.name, p.fee ? p.fee->toVariant() : QVariant()});
}

OtherDeliveryInput TFrmDeliveryOntherEdit::input() const
{
    OtherDeliveryInput in;
    in.delId = delId_;
    in.seen = seen_;
    // This and the figures below are passed on as typed, leaving it to the steps to judge them.
    in.plate = CarCPH->text();
    // the loaded vehicle while its plate stands in the box (renamed since, it is still the
    // trip's vehicle); any other plate names the vehicle the save finds for it
    if (vehicleId_ > 0 && in.plate.trimmed() == vehiclePlate_) in.vehicleId = vehicleId_;
    // Joins the date shown with the time kept aside: a trip loaded with 14:30 and moved to the
    // next day is still at 14:30. An empty date leaves delDate unset.
    if (DelDate->date().isValid()) in.delDate = QDateTime(DelDate->date(), loadedTime_);
    // a typed kind that is no item of the list is stored as none
    if (const int kind = idcombo::selectedId(OntherType); kind >= 0) in.kind = kind;
    in.kindText = OntherType->currentText().trimmed();
    in.driverCode = GetComboCode(SongLaMan);
    // The text goes along with the code, so a typed name without a code can be told from an empty
    // box.
    in.driverText = SongLaMan->currentText().trimmed();
    in.userName = UserName->text();
    in.address = UserAddress->text();
    in.phone = UserTele->text();
    in.content = GoodsInfo->text();
    in.goodsNumber = GoodsNumber->text();
    in.tangNum = TangNum->text();
    in.areFee = AreFee->text();
    in.gongli = GongliNum->text();
    in.guolv = GuolvFee->text();
    in.truckage = TruckageFee->text();
    in.ontherFee = OntherFee->text();
    in.finished = ResultDate->dateTime();
    in.notes = Notes->toPlainText();
    for (int r = 0; r < ADOPensonList->recordCount(); ++r) {
        OtherDeliveryPorter p;
        p.code = ADOPensonList->value(r, QStringLiteral("TruckMan")).toString();
        p.name = ADOPensonList->value(r, QStringLiteral("C_name")).toString();
        const QVariant fee = ADOPensonList->value(r, QStringLiteral("TruckFee"));
        // A porter whose fee was not entered keeps an unset fee, which is different from a fee of
        // 0.
        if (fee.isValid() && !fee.isNull()) p.fee = Currency::fromVariant(fee);
        in.porters << p;
    }
    return in;
}

// The new code is checked against the porters already in the list; a refusal shows its reason and
// leaves the list alone. The row starts without a fee, to be typed in the grid, and becomes the
// current one.
bool TFrmDeliveryOntherEdit::AddPorterClick()
{
    const QString code = GetComboCode(TruckMan);
    if (!showStep(OtherDeliverySteps::checkPorter(code, input().porters))) return false;
    ADOPensonList->appendRow({code, TruckMan->currentText().trimmed(), QVariant()});
    ADOPensonList->last();
    return true;
}

void TFrmDeliveryOntherEdit::DelPorterClick()
{
    // An open fee cell is closed first, so that no editor is left standing on a row that is about
    // to go.
    PorterGrid->commitEdit();
    if (ADOPensonList->isEmpty() || ADOPensonList->currentRow() < 0) return;
    ADOPensonList->deleteCurrent();
}

// Runs at each change of the porter rows. Fees of 15 and 20.5 show as 35.50 in a read-only box.
// When the last porter goes, the box opens again and keeps the figure it had, which the operator
// may then change.
void TFrmDeliveryOntherEdit::showPorterTotal()
{
    const QVector<OtherDeliveryPorter> porters = input().porters;
    // the porters' total is what the save stores: the box shows it and takes no other figure
    TruckageFee->setReadOnly(!porters.isEmpty());
    if (!porters.isEmpty()) TruckageFee->setText(amountText(OtherDeliverySteps::porterTotal(porters)));
}

bool TFrmDeliveryOntherEdit::saveTrip()
{
    // The order down to input() matters: entries first, then the open grid cell, then the pending
    // row. A fee still being typed would otherwise be missing from the porters and from the total.
    if (!entriesTaken()) return false;
    PorterGrid->commitEdit();
    if (ADOPensonList->state() == DataSet::State::Edit || ADOPensonList->state() == DataSet::State::Insert)
        ADOPensonList->post();
    const OtherDeliveryInput in = input();
    // These rules are tested before the database is involved, on the same input that is saved
    // below.
    if (!showStep(OtherDeliverySteps::check(in))) return false;
    SavedOtherDelivery done;
    // after a failure nothing of the trip was written: the operator may save again
    if (!guardedStep(this, QStringLiteral("Save"), QStringLiteral("保存失败,请重新操作!"), [&] {
             const Result<SavedOtherDelivery> saved = OtherDeliverySteps(Workstation::program()).save(in, DM_data ? DM_data->OperatorID : QString());
             // showStep tells the operator the reason, and its false becomes the result of the
             // step, so a refusal leaves the dialog open with the entries as they are.
             if (!saved) return showStep(saved.refusal());
             done = *saved;
             return true;
         }).value_or(false))
        return false;
    // A new trip turns from 0 into its real id here. SavePrintClick prints by this id, and
    // together with the new seen state it makes a further save from this dialog concern the stored
    // trip.
    delId_ = done.delId;
    seen_ = done.seen;
    DelCode->setText(done.delCode);
    saved_ = true;
    // The result is set here, before the callers close the dialog.
    setModalResult(QDialog::Accepted);
    showHint(QStringLiteral("保存成功!"));
    return true;
}

bool TFrmDeliveryOntherEdit::SaveClick()
{
    // A refused or failed save keeps the dialog open, so nothing typed is lost.
    if (!saveTrip()) return false;
    close();
    return true;
}

bool TFrmDeliveryOntherEdit::SavePrintClick()
{
    // formShow already disables the button without this right; the test here also covers a call
    // that doesn't come from the button.
    if (!HasRight(Right::OtherDeliveryPrint)) return false;
    // the note is printed from the stored trip: nothing to print when the save failed
    if (!saveTrip()) return false;
    // Reads delId_ only after saveTrip, since before it a new trip still has 0. The dialog closes
    // after the note has been handled, as it is the parent passed to the print call.
    printTripNote(delId_, 4, this);
    close();
    return true;
}

void TFrmDeliveryOntherEdit::pickVehicle()
{
    if (!HasLauncher(QStringLiteral("ShowVehicleDropDown"))) return;
    // Launchers are called by name with QVariant arguments, so the edit box travels as a plain
    // QObject pointer, followed by the width of the drop-down.
    CallLauncher(QStringLiteral("ShowVehicleDropDown"), {QVariant::fromValue<QObject*>(CarCPH), kVehicleDropWidth});
}

bool TFrmDeliveryOntherEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the double-click, so the line edit doesn't also select a word under
    // the picker. Other events go on to BaseForm.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == CarCPH) {
            pickVehicle();
            return true;
        }
        if (watched == UserAddress) {
            ShowRegionDropDown(UserAddress, -1);
            return true;
        }
    }
    return BaseForm::eventFilter(watched, event);
}

void ShowOtherDeliveryEdit(int DelID, const QString& Plate, QWidget* parent)
{
    auto* f = new TFrmDeliveryOntherEdit;
    // Has to come before the form is shown, as formShow reads the id. No result is returned, so a
    // caller that shows trips has to reload them itself.
    f->setTrip(DelID, Plate);
    ShowFormModal(f, parent);
}
