/*
 * Builds the entry dialogs for seven kinds of vehicle record over one base that owns the plate box
 * and ties the record to a vehicle. A launcher creates the dialog, hands it the record number and
 * shows it modally. Loading or starting a record sets vehicleId_ and vehiclePlate_, validate()
 * brings them in line with the typed plate, and beforeWrite() looks the vehicle up again by that
 * id. Derived classes add their own boxes and checks. The order matters: beforeWrite() relies on
 * the id that checkPlate() has settled.
 */
#include "VehicleRecordEditor.h"

#include "FixCarAddSelect.h"
#include "Guarded.h"
#include "records/KeptVehicle.h"
#include "VehicleDropDown.h"
#include "admin/FrmFixImageInfo.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"
#include "ui/Modal.h"
#include "ui/PickerField.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

using vehicles::RecordType;

// ---------------------------------------------------------------------------- the shared part

TVehicleRecordEditor::TVehicleRecordEditor(RecordType type, bool staysOpen, QWidget* parent)
    : TAuxRecordEditor(vehicles::recordKind(type), staysOpen, parent)
{
    // The box is created here but not laid out. A derived constructor has to place it, through
    // placePlateRow() or with its own Fields->add() as the internal-use editor does.
    CarCPH = kit::named(new QLineEdit, QStringLiteral("CarCPH"));
    CarCPHButton = CarCPH->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    CarCPHButton->setObjectName(QStringLiteral("CarCPHButton"));
    CarCPHButton->setToolTip(QStringLiteral("选择车辆"));
    connect(CarCPHButton, &QAction::triggered, this, &TVehicleRecordEditor::pickVehicle);
    kit::onDoubleClick(CarCPH, this, [this] { pickVehicle(); });   // a double click into the plate box opens the drop-down
}

// Takes the whole of row 1, so a derived class that calls this starts its own boxes on row 2.
// BeginDate stays null until it has run.
void TVehicleRecordEditor::placePlateRow(const QString& dateCaption)
{
    Fields->add(fieldsLayout(), 1, 0, QStringLiteral("车 牌 号"), CarCPH, QStringLiteral("CarCPH"));
    BeginDate = addDateTime(1, 2, dateCaption, QStringLiteral("BeginDate"));
}

// The choice comes back as text in the plate box and leaves vehicleId_ as it was; checkPlate()
// finds the id for the new plate when the record is saved.
void TVehicleRecordEditor::pickVehicle()
{
    // The drop-down writes into the box itself, so a read-only record has to be stopped here, for
    // the button and the double click alike.
    if (CarCPH->isReadOnly()) return;
    ShowVehicleDropDown(CarCPH, 395);
}

// More than a check: on success vehicleId_ is above 0 and vehiclePlate_ equals the box's text,
// which beforeWrite() depends on. On refusal both members keep their old values, so typing the
// loaded plate back in is accepted again without a lookup. The comparison ignores surrounding
// blanks but not case: with "AB123" loaded, " AB123 " passes at once, while "ab123" goes to the
// register.
StepResult TVehicleRecordEditor::checkPlate()
{
    if (CarCPH->text().trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("车牌号不能为空!"), CarCPH->objectName());
    // the vehicle the record was loaded with, while its plate stands in the box
    if (vehicleId_ > 0 && CarCPH->text().trimmed() == vehiclePlate_) return StepResult::done();
    // a record whose plate names no vehicle would never reach the vehicle's dates; a plate
    // typed in another case is saved as the register spells it
    const vehicles::RegisteredVehicle v = vehicles::registeredVehicle(CarCPH->text(), Workstation::program());
    // An id of 0 or below means the register has no such plate. Returning before the assignments
    // keeps the previous vehicle intact.
    if (v.recnum <= 0) return StepResult::refuse(QStringLiteral("请重新输入，你输入的信息不存在.."), CarCPH->objectName());
    // Id and plate change together, and the box takes the register's spelling, so the next save of
    // the same text matches vehiclePlate_ and skips the lookup.
    vehicleId_ = v.recnum;
    vehiclePlate_ = v.plate;
    CarCPH->setText(v.plate);
    return StepResult::done();
}

// Forgets the vehicle of the record shown before; otherwise its plate, typed into the new record,
// would be taken for that vehicle without asking the register. DanDate must already hold its
// value, because the proposed date is copied from it. The null test covers a derived class that
// places no date of its own.
void TVehicleRecordEditor::newDefaults()
{
    vehicleId_ = 0;
    vehiclePlate_.clear();
    if (BeginDate) BeginDate->setDateTime(DanDate->dateTime());
}

// Remembers the plate from the stored record rather than from the box, as the pair the later
// checks compare against.
void TVehicleRecordEditor::recordLoaded()
{
    TAuxRecordEditor::recordLoaded();
    vehiclePlate_ = Record->asString(QStringLiteral("CarCPH"));
    // Set to 0 before the guarded lookup, so a lookup that fails leaves no id of an earlier record
    // behind. With 0, checkPlate() cannot take its short way and asks the register, even though
    // the plate is unchanged.
    vehicleId_ = 0;
    guarded(this, QStringLiteral("recordLoaded"), [&] { vehicleId_ = records::vehicleOfPlate(Connection::main(), vehiclePlate_); });
}

StepResult TVehicleRecordEditor::beforeWrite()
{
    // the vehicle shown, by its id, kept until the record commits and named by the plate it
    // has now (a plate changed since is the same vehicle's); one deleted meanwhile is refused
    const Result<records::KeptVehicle> car =
        records::keepVehicle(Connection::main(), vehicleId_, CarCPH->text(), CarCPH->objectName(), records::VehicleUse::AnyState);
    // A refusal ends the save before the box or the remembered plate is touched.
    if (!car) return car.refusal();
    // The box has to carry the current plate before the base class goes on with the write.
    // Example: the record was loaded with plate A and the vehicle has since been given plate B.
    // checkPlate() accepts A as unchanged, the id still finds the vehicle, and the box now says B.
    CarCPH->setText(car->plate);
    vehiclePlate_ = car->plate;
    return TAuxRecordEditor::beforeWrite();
}

// ---------------------------------------------------------------------------- 内部用车

TFrmSelfCarInfoEdit::TFrmSelfCarInfoEdit(QWidget* parent) : TVehicleRecordEditor(RecordType::InternalUse, false, parent)
{
    // Placed by hand instead of through placePlateRow(), because the right half of row 1 goes to
    // the person using the vehicle and the date moves to row 2. BeginDate is still the base
    // class's member, so the base defaults fill it.
    Fields->add(fieldsLayout(), 1, 0, QStringLiteral("车 牌 号"), CarCPH, QStringLiteral("CarCPH"));
    JiashiYuan = addStaff(1, 2, QStringLiteral("用车人员"), QStringLiteral("JiashiYuan"));
    BeginDate = addDateTime(2, 0, QStringLiteral("用车日期"), QStringLiteral("BeginDate"));
    NextDate = addDateTime(2, 2, QStringLiteral("到期日期"), QStringLiteral("NextDate"));
    // No return date is proposed for a new record. The list's 未还车 and 已还车 states go by whether
    // this field is empty, so filling it in marks the vehicle as returned.
    EndDate = addDate(3, 0, QStringLiteral("还车日期"), QStringLiteral("EndDate"));
    InfoAdder = addText(3, 2, QStringLiteral("目 的 地"), QStringLiteral("InfoAdder"));
    DanjuName = addText(4, 0, QStringLiteral("用车事由"), QStringLiteral("DanjuName"), 3);
    DanjuName2 = addText(5, 0, QStringLiteral("还车情况"), QStringLiteral("DanjuName2"), 3);
    DanNumber = addMoney(6, 0, QStringLiteral("出车里程"), QStringLiteral("DanNumber"));
    DanNumber2 = addMoney(6, 2, QStringLiteral("收车里程"), QStringLiteral("DanNumber2"));
    DanPrice = addMoney(7, 0, QStringLiteral("油    费"), QStringLiteral("DanPrice"));
    DanPrice2 = addMoney(7, 2, QStringLiteral("过 路 费"), QStringLiteral("DanPrice2"));
    DanPrice3 = addMoney(8, 0, QStringLiteral("停 车 费"), QStringLiteral("DanPrice3"));
    DanPrice4 = addMoney(8, 2, QStringLiteral("其他费用"), QStringLiteral("DanPrice4"));
    DanMoney = addMoney(9, 0, QStringLiteral("总 费 用"), QStringLiteral("DanMoney"), true);
    // The total follows the four cost boxes: 200 fuel, 30 toll, 10 parking and 0 other give 240.
    // The two mileages stay out of it. The members have no initial value, so this call must come
    // after all five boxes have been created.
    sumInto(DanMoney, {DanPrice, DanPrice2, DanPrice3, DanPrice4});
    // The shared boxes go on the two rows after the last one used above; a row added to the form
    // means moving both numbers.
    placeShared(10, 11, QStringLiteral("用车部门"));
    resize(680, 520);
}

// The base defaults come first, since they clear the vehicle and propose the start date. The due
// date starts equal to it and is meant to be moved by the user. With no department selected,
// checkDepartment() in validate() has something to refuse.
void TFrmSelfCarInfoEdit::newDefaults()
{
    TVehicleRecordEditor::newDefaults();
    NextDate->setDateTime(DanDate->dateTime());
    DepartID->setCurrentIndex(-1);   // the department that uses the vehicle is chosen each time
}

StepResult TFrmSelfCarInfoEdit::validate()
{
    // The braces run all the checks, left to right, before firstRefusal() picks one. The order
    // therefore decides which message the user sees, but it does not shield a later check from an
    // earlier failure: each one must cope with empty boxes by itself.
    StepResult r = firstRefusal({checkPlate(), checkStaff(JiashiYuan, QStringLiteral("用车人员不能为空!"), true),
                                 requireText(InfoAdder, QStringLiteral("目的地不能为空!")),
                                 requireText(DanjuName, QStringLiteral("用车事由不能为空!")), checkHandler(),
                                 checkDepartment(QStringLiteral("请选择用车部门!"))});
    if (!r) return r;
    // The two date-times are tested after the other checks have passed, so a missing text is
    // reported before a bad date. The return date is not tested, because a vehicle still out has
    // none.
    if (!BeginDate->dateTime().isValid()) return StepResult::refuse(QStringLiteral("请输入正确的用车日期!"), BeginDate->objectName());
    if (!NextDate->dateTime().isValid()) return StepResult::refuse(QStringLiteral("请输入正确的到期日期!"), NextDate->objectName());
    return StepResult::done();
}

// ---------------------------------------------------------------------------- 车辆年检

TFrmCarYearCheckEdit::TFrmCarYearCheckEdit(QWidget* parent) : TVehicleRecordEditor(RecordType::AnnualCheck, false, parent)
{
    placePlateRow(QStringLiteral("年检日期"));
    // The partner box is narrowed to one category, here the vehicle offices; the list's filter
    // uses the same constant, so the two must be changed together.
    DanLianxiName = addPartner(2, 0, QStringLiteral("车 管 所"), QStringLiteral("DanLianxiName"), vehicles::kVehicleOffices);
    EndDate = addDate(2, 2, QStringLiteral("到期日期"), QStringLiteral("EndDate"));
    InfoCode = addText(3, 0, QStringLiteral("年检单号"), QStringLiteral("InfoCode"));
    DanMoney = addMoney(3, 2, QStringLiteral("年检金额"), QStringLiteral("DanMoney"));
    placeShared(4, 5);
    resize(640, 320);
}

void TFrmCarYearCheckEdit::newDefaults()
{
    TVehicleRecordEditor::newDefaults();
    // Counts 365 days, not a calendar year, from the document date: from 1 March before a
    // leap-year February it gives 29 February. Nothing here moves the expiry when the check date
    // is edited afterwards.
    EndDate->setDate(DanDate->dateTime().date().addDays(365));
}

StepResult TFrmCarYearCheckEdit::validate()
{
    // The check's number and amount may stay empty.
    return firstRefusal({checkPlate(), requireText(DanLianxiName, QStringLiteral("车管所不能为空!")), checkHandler(), checkDepartment()});
}

// ---------------------------------------------------------------------------- 车辆保险

TFrmCarBaoxianEdit::TFrmCarBaoxianEdit(QWidget* parent) : TVehicleRecordEditor(RecordType::Insurance, false, parent)
{
    placePlateRow(QStringLiteral("保险日期"));
    DanLianxiName = addPartner(2, 0, QStringLiteral("保险公司"), QStringLiteral("DanLianxiName"), vehicles::kInsurers);
    EndDate = addDate(2, 2, QStringLiteral("到期日期"), QStringLiteral("EndDate"));
    // RanyouType is a shared field name: it holds the insurance type here, the maintenance type
    // and the fuel type in the other editors. The lookup constant decides which set of types is
    // offered.
    RanyouType = addLookup(3, 0, QStringLiteral("保险类型"), QStringLiteral("RanyouType"), vehicles::kInsuranceTypes);
    InfoCode = addText(3, 2, QStringLiteral("保险单号"), QStringLiteral("InfoCode"));
    DanMoney = addMoney(4, 0, QStringLiteral("保险金额"), QStringLiteral("DanMoney"));
    placeShared(5, 6);
    resize(640, 340);
}

void TFrmCarBaoxianEdit::newDefaults()
{
    TVehicleRecordEditor::newDefaults();
    // The same 365-day rule as for the annual check, written out a second time, so a change to one
    // does not reach the other.
    EndDate->setDate(DanDate->dateTime().date().addDays(365));
}

StepResult TFrmCarBaoxianEdit::validate()
{
    // This is the one editor here that insists on InfoCode; the others that have the box leave it
    // optional.
    return firstRefusal({checkPlate(), requireText(DanLianxiName, QStringLiteral("保险公司不能为空!")),
                         requireLookup(RanyouType, QStringLiteral("保险类型不能为空!")),
                         requireText(InfoCode, QStringLiteral("保险单号不能为空!")), checkHandler(), checkDepartment()});
}

// ---------------------------------------------------------------------------- 维修保养

TFrmCarBaoYangEdit::TFrmCarBaoYangEdit(QWidget* parent) : TVehicleRecordEditor(RecordType::Maintenance, false, parent)
{
    placePlateRow(QStringLiteral("维保日期"));
    DanLianxiName = addPartner(2, 0, QStringLiteral("维保公司"), QStringLiteral("DanLianxiName"), vehicles::kGarages);
    RanyouType = addLookup(2, 2, QStringLiteral("维保类型"), QStringLiteral("RanyouType"), vehicles::kMaintenanceTypes);
    InfoCode = addText(3, 0, QStringLiteral("维保单号"), QStringLiteral("InfoCode"));
    DanLianxiTel = addText(3, 2, QStringLiteral("联系电话"), QStringLiteral("DanLianxiTel"));
    DanLianxiAdder = addText(4, 0, QStringLiteral("联系地址"), QStringLiteral("DanLianxiAdder"), 3);
    DanjuName = addText(5, 0, QStringLiteral("维保内容"), QStringLiteral("DanjuName"), 3);
    DanjuName2 = addText(6, 0, QStringLiteral("处理措施"), QStringLiteral("DanjuName2"), 3);
    DanPrice = addMoney(7, 0, QStringLiteral("上 门 费"), QStringLiteral("DanPrice"));
    DanPrice2 = addMoney(7, 2, QStringLiteral("人 工 费"), QStringLiteral("DanPrice2"));
    DanPrice3 = addMoney(8, 0, QStringLiteral("材 料 费"), QStringLiteral("DanPrice3"));
    DanPrice4 = addMoney(8, 2, QStringLiteral("其 他 费"), QStringLiteral("DanPrice4"));
    DanMoney = addMoney(9, 0, QStringLiteral("总 费 用"), QStringLiteral("DanMoney"), true);
    EndDate = addDate(9, 2, QStringLiteral("完工日期"), QStringLiteral("EndDate"));
    NextDate = addDate(10, 0, QStringLiteral("下次保养"), QStringLiteral("NextDate"));
    // Call-out, labour, material and other costs make the total: 50 + 120 + 80 + 0 = 250.
    sumInto(DanMoney, {DanPrice, DanPrice2, DanPrice3, DanPrice4});
    // Choosing a garage fills in its address and telephone. The call needs all three boxes to
    // exist, which is why it stands after them.
    fillContactOnChoice(DanLianxiName, DanLianxiAdder, DanLianxiTel);
    placeShared(11, 12);
    resize(680, 540);
}

StepResult TFrmCarBaoYangEdit::validate()
{
    // Completion and next-service dates are neither proposed nor checked, so a job still in
    // progress can be saved.
    return firstRefusal({checkPlate(), requireText(DanLianxiName, QStringLiteral("维保公司不能为空!")),
                         requireLookup(RanyouType, QStringLiteral("保养类型不能为空!")),
                         requireText(DanjuName, QStringLiteral("维保内容不能为空!")), checkHandler(), checkDepartment()});
}

// ---------------------------------------------------------------------------- 加油记录

TFrmAddYouEdit::TFrmAddYouEdit(QWidget* parent) : TVehicleRecordEditor(RecordType::Fuel, false, parent)
{
    placePlateRow(QStringLiteral("加油日期"));
    DanLianxiName = addPartner(2, 0, QStringLiteral("加 油 站"), QStringLiteral("DanLianxiName"), vehicles::kPetrolStations);
    RanyouType = addLookup(2, 2, QStringLiteral("燃油类型"), QStringLiteral("RanyouType"), vehicles::kFuelTypes);
    InfoCode = addText(3, 0, QStringLiteral("加油单号"), QStringLiteral("InfoCode"));
    DanLianxiAdder = addText(3, 2, QStringLiteral("加油地址"), QStringLiteral("DanLianxiAdder"));
    DanPrice = addMoney(4, 0, QStringLiteral("加油单价"), QStringLiteral("DanPrice"));
    DanNumber = addMoney(4, 2, QStringLiteral("加 油 量"), QStringLiteral("DanNumber"));
    DanMoney = addMoney(5, 0, QStringLiteral("加油金额"), QStringLiteral("DanMoney"));
    // The amount is price times quantity: 7.50 × 40 gives 300.00.
    productInto(DanMoney, DanPrice, DanNumber);
    // Passes the address box alone, as this form has no telephone box.
    fillContactOnChoice(DanLianxiName, DanLianxiAdder);
    placeShared(6, 7);
    resize(640, 360);
}

StepResult TFrmAddYouEdit::validate()
{
    // Quantity and price are both required because the amount is worked out from them; the amount
    // itself is not checked.
    return firstRefusal({checkPlate(), requireText(DanLianxiName, QStringLiteral("加油公司不能为空!")),
                         requireLookup(RanyouType, QStringLiteral("燃油类型不能为空!")),
                         requireText(DanNumber, QStringLiteral("加油量不能为空!")),
                         requireText(DanPrice, QStringLiteral("加油单价不能为空!")), checkHandler(), checkDepartment()});
}

// ---------------------------------------------------------------------------- 违章登记

TFrmCarWeizhangEdit::TFrmCarWeizhangEdit(QWidget* parent) : TVehicleRecordEditor(RecordType::Violation, false, parent)
{
    placePlateRow(QStringLiteral("违章日期"));
    // The driver is plain text here, whereas the internal-use editor picks a member of staff under
    // the same field name. The list has to treat the two differently as well.
    JiashiYuan = addText(2, 0, QStringLiteral("驾 驶 员"), QStringLiteral("JiashiYuan"));
    InfoCode = addText(2, 2, QStringLiteral("违章单号"), QStringLiteral("InfoCode"));
    InfoAdder = addText(3, 0, QStringLiteral("发生地点"), QStringLiteral("InfoAdder"), 3);
    DanjuName = addText(4, 0, QStringLiteral("违章情况"), QStringLiteral("DanjuName"), 3);
    DanjuName2 = addText(5, 0, QStringLiteral("处罚情况"), QStringLiteral("DanjuName2"), 3);
    DanjuName3 = addText(6, 0, QStringLiteral("处理情况"), QStringLiteral("DanjuName3"), 3);
    DanjuName4 = addText(7, 0, QStringLiteral("交管部门"), QStringLiteral("DanjuName4"));
    DanjuName5 = addText(7, 2, QStringLiteral("责 任 方"), QStringLiteral("DanjuName5"));
    DanPrice = addMoney(8, 0, QStringLiteral("处罚金额"), QStringLiteral("DanPrice"));
    EndDate = addDate(8, 2, QStringLiteral("处理日期"), QStringLiteral("EndDate"));
    // A member of staff in this kind; the accident editor keeps an insurer in the same field.
    DanjuName6 = addStaff(9, 0, QStringLiteral("责 任 人"), QStringLiteral("DanjuName6"));
    placeShared(10, 11);
    resize(680, 500);
}

StepResult TFrmCarWeizhangEdit::validate()
{
    // The responsible person is optional: false is passed where the internal-use editor passes
    // true with a message.
    return firstRefusal({checkPlate(), requireText(JiashiYuan, QStringLiteral("驾驶员不能为空!")),
                         requireText(InfoAdder, QStringLiteral("违章地点不能为空!")), checkStaff(DanjuName6, QString(), false),
                         checkHandler(), checkDepartment()});
}

// ---------------------------------------------------------------------------- 事故记录

TFrmCarShiguEdit::TFrmCarShiguEdit(QWidget* parent) : TVehicleRecordEditor(RecordType::Accident, true, parent)
{
    placePlateRow(QStringLiteral("事故日期"));
    JiashiYuan = addText(2, 0, QStringLiteral("驾 驶 员"), QStringLiteral("JiashiYuan"));
    InfoCode = addText(2, 2, QStringLiteral("事故单号"), QStringLiteral("InfoCode"));
    InfoAdder = addText(3, 0, QStringLiteral("发生地点"), QStringLiteral("InfoAdder"), 3);
    DanjuName = addText(4, 0, QStringLiteral("事故说明"), QStringLiteral("DanjuName"), 3);
    DanjuName2 = addText(5, 0, QStringLiteral("处理情况"), QStringLiteral("DanjuName2"), 3);
    DanjuName3 = addText(6, 0, QStringLiteral("处理结果"), QStringLiteral("DanjuName3"), 3);
    DanjuName4 = addText(7, 0, QStringLiteral("判 定 人"), QStringLiteral("DanjuName4"));
    DanjuName5 = addText(7, 2, QStringLiteral("责 任 方"), QStringLiteral("DanjuName5"));
    DanPrice = addMoney(8, 0, QStringLiteral("车损金额"), QStringLiteral("DanPrice"));
    DanPrice2 = addMoney(8, 2, QStringLiteral("赔偿金额"), QStringLiteral("DanPrice2"));
    DanLianxiName = addPartner(9, 0, QStringLiteral("维修公司"), QStringLiteral("DanLianxiName"), vehicles::kGarages);
    // The insurer is stored in a general-purpose field, because DanLianxiName already holds the
    // garage.
    DanjuName6 = addPartner(9, 2, QStringLiteral("保险公司"), QStringLiteral("DanjuName6"), vehicles::kInsurers);
    DanLianxiAdder = addText(10, 0, QStringLiteral("维修地址"), QStringLiteral("DanLianxiAdder"));
    EndDate = addDate(10, 2, QStringLiteral("处理日期"), QStringLiteral("EndDate"));
    // Tied to the garage only; choosing an insurer leaves the repair address alone.
    fillContactOnChoice(DanLianxiName, DanLianxiAdder);
    placeShared(11, 12);
    btnPictures = kit::button(QStringLiteral("btnPictures"), QStringLiteral("事故图片"), this);
    // Inserting at the close button's index pushes that button along, so the pictures button lands
    // directly before it.
    buttonBar()->insertWidget(buttonBar()->indexOf(btnClose), btnPictures);
    connect(btnPictures, &QPushButton::clicked, this, &TFrmCarShiguEdit::PicturesClick);
    resize(680, 520);
}

StepResult TFrmCarShiguEdit::validate()
{
    // The insurer, garage and amounts may be missing, since they are often known only after the
    // accident has been entered.
    return firstRefusal({checkPlate(), requireText(JiashiYuan, QStringLiteral("驾驶员不能为空!")),
                         requireText(InfoAdder, QStringLiteral("发生地点不能为空!")),
                         requireText(DanjuName, QStringLiteral("事故说明不能为空!")), checkHandler(), checkDepartment()});
}

void TFrmCarShiguEdit::PicturesClick()
{
    // Pictures are attached to a record's id, which a new record does not have yet. As this editor
    // stays open after saving, the user can save and press the button again.
    if (mode() == EditMode::New || recordId() <= 0) {
        showHint(QStringLiteral("请保存单据后，才添加图片.."));
        return;
    }
    // The last argument is 1 for viewing only, so a read-only record's pictures cannot be changed
    // from here.
    ShowPictures(recordId(), number(), kind().pictureFlag, isReadOnly() ? 1 : 0);
}

// ---------------------------------------------------------------------------- launchers

namespace {

// The record number must be set before the form is shown, because ShowFormModal() returns only
// after the dialog has closed.
template <class Editor>
bool showVehicleEditor(int recnum, QWidget* parent)
{
    auto* f = new Editor;
    f->setEntry(recnum);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}

} // namespace

// One launcher per kind. A further kind needs a launcher here, a case in the switch below and an
// entry in the table of RegisterVehicleRecordForms().
bool ShowVehicleUseEditor(int Recnum, QWidget* parent) { return showVehicleEditor<TFrmSelfCarInfoEdit>(Recnum, parent); }
bool ShowVehicleAnnualCheckEditor(int Recnum, QWidget* parent) { return showVehicleEditor<TFrmCarYearCheckEdit>(Recnum, parent); }
bool ShowVehicleInsuranceEditor(int Recnum, QWidget* parent) { return showVehicleEditor<TFrmCarBaoxianEdit>(Recnum, parent); }
bool ShowVehicleMaintenanceEditor(int Recnum, QWidget* parent) { return showVehicleEditor<TFrmCarBaoYangEdit>(Recnum, parent); }
bool ShowVehicleFuelEditor(int Recnum, QWidget* parent) { return showVehicleEditor<TFrmAddYouEdit>(Recnum, parent); }
bool ShowVehicleViolationEditor(int Recnum, QWidget* parent) { return showVehicleEditor<TFrmCarWeizhangEdit>(Recnum, parent); }
bool ShowVehicleAccidentEditor(int Recnum, QWidget* parent) { return showVehicleEditor<TFrmCarShiguEdit>(Recnum, parent); }

bool ShowVehicleRecordEditor(RecordType type, int Recnum, QWidget* parent)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a kind added later.
    switch (type) {
    case RecordType::InternalUse: return ShowVehicleUseEditor(Recnum, parent);
    case RecordType::AnnualCheck: return ShowVehicleAnnualCheckEditor(Recnum, parent);
    case RecordType::Insurance: return ShowVehicleInsuranceEditor(Recnum, parent);
    case RecordType::Maintenance: return ShowVehicleMaintenanceEditor(Recnum, parent);
    case RecordType::Fuel: return ShowVehicleFuelEditor(Recnum, parent);
    case RecordType::Violation: return ShowVehicleViolationEditor(Recnum, parent);
    case RecordType::Accident: return ShowVehicleAccidentEditor(Recnum, parent);
    }
    // Reached only with a value outside the seven kinds: no dialog opens, and the answer is the
    // same as when nothing was saved.
    return false;
}
