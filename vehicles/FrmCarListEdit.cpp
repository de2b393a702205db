/*
 * Edits one vehicle of the register in a modal window, with its photo kept in memory beside the
 * bound fields. ShowVehicleEditor sets the department, mode and key before the window is shown,
 * and newRecord or recordLoaded then fills in what the field bindings do not. On a save, validate
 * checks the entry, beforeWrite holds the driver's and the vehicle's rows, writeRecord adds the
 * values that have no box, and afterWrite stores or removes the photo. photo_ and photoChanged_
 * carry the picture between these calls, and recordSaved clears the mark.
 */
#include "FrmCarListEdit.h"
#include "core/SiteClock.h"

#include "core/Utf8.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "VehicleRegisterSteps.h"
#include "admin/PictureSteps.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FileDialogs.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"
#include "ui/MemoEdit.h"

#include <QAction>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Lets the user type into a combo to find an item without the typed text being added to the list.
// It returns the pointer in its own type, so an IdComboBox can still be assigned to its member.
template <class C>
C* typedCombo(C* c)
{
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}


} // namespace

TFrmCarListEdit::TFrmCarListEdit(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmCarListEdit"));
    setCaption(u("车辆基础信息修改"));
    setNewCaption(u("车辆基础信息添加"));
    setLogName(u("车辆基础信息"));
    setTable(QStringLiteral("CarListInfo"), QStringLiteral("Recnum"));
    // the success message is the editor's own (recordSaved)
    setSaveMessages(QString(), u("保存失败,请重新操作!"));
    // lockVehicleForChange compares the version this editor read, in the vehicle's own words
    setVersionCheck(VersionCheck::ByStep);

    QGridLayout* g = fieldsLayout();
    // One name serves as both the object name and the record field: "CarCPH" names the edit and
    // binds it to the column CarCPH. Renaming a box therefore changes the column it reads and
    // writes.
    const auto line = [&](int row, int col, const char* caption, const char* name) {
        return Fields->add(g, row, col, u(caption), kit::named(new QLineEdit, QString::fromLatin1(name)), QString::fromLatin1(name));
    };
    // seats and mileage: whole numbers, none negative
    const auto count = [&](int row, int col, const char* caption, const char* name) {
        auto* e = kit::named(new MoneyEdit(MoneyEdit::Count), QString::fromLatin1(name));
        e->setAllowNegative(false);
        return Fields->add(g, row, col, u(caption), e, QString::fromLatin1(name));
    };

    CarCPH = line(0, 0, "车 牌 号", "CarCPH");
    CarName = line(0, 2, "车辆名称", "CarName");
    CarType = Fields->addCombo(g, 1, 0, u("车辆类型"), typedCombo(kit::named(new IdComboBox, QStringLiteral("CarType"))),
                               QStringLiteral("CarType"), ComboValue::Id);
    CarYanse = Fields->addCombo(g, 1, 2, u("车辆颜色"), typedCombo(kit::named(new QComboBox, QStringLiteral("CarYanse"))),
                                QStringLiteral("CarYanse"), ComboValue::Text);
    RanyouType = Fields->addCombo(g, 2, 0, u("燃油类型"), typedCombo(kit::named(new IdComboBox, QStringLiteral("RanyouType"))),
                                  QStringLiteral("RanyouType"), ComboValue::Id);
    // The department combo shares its grid cell with a picker button, so it is laid out by hand
    // and then bound with bindCombo instead of addCombo. The label's buddy is set to the combo
    // because the cell itself holds only a plain container.
    DepartID = typedCombo(kit::named(new IdComboBox, QStringLiteral("DepartID")));
    SPDepartID = TListFormBase::searchPickerButton(QStringLiteral("SPDepartID"), u("部门选择"));
    {
        auto* box = new QWidget;
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(DepartID, 1);
        h->addWidget(SPDepartID);
        kit::addField(g, 2, 2, u("所属部门"), box)->setBuddy(DepartID);
        Fields->bindCombo(DepartID, QStringLiteral("DepartID"), ComboValue::Id);
        // The button is locked together with the fields; otherwise the picker could still change
        // the department while the combo is locked.
        Fields->lockAlso(SPDepartID);
        keepChosen(DepartID, KeptRow::department(), u("部门"));
    }
    CarPailiang = line(3, 0, "排    量", "CarPailiang");
    ZuoweiNumber = count(3, 2, "座 位 数", "ZuoweiNumber");
    XingshiCode = line(4, 0, "行驶证号", "XingshiCode");
    YunyingCode = line(4, 2, "运营证号", "YunyingCode");
    FadongCode = line(5, 0, "发动机号", "FadongCode");
    DipanCode = line(5, 2, "底 盘 号", "DipanCode");
    ChejiaCode = line(6, 0, "车 架 号", "ChejiaCode");
    CarPmtype = Fields->addCombo(g, 6, 2, u("生产厂家"), typedCombo(kit::named(new QComboBox, QStringLiteral("CarPmtype"))),
                                 QStringLiteral("CarPmtype"), ComboValue::Text);
    Lichen = count(7, 0, "里    程", "Lichen");
    BuyPrice = Fields->add(g, 7, 2, u("购买金额"), kit::named(new MoneyEdit, QStringLiteral("BuyPrice")), QStringLiteral("BuyPrice"));
    BuyPrice->setAllowNegative(false);
    BaoxianCode = line(8, 0, "保险单号", "BaoxianCode");
    BaoxianGs = Fields->addCombo(g, 8, 2, u("保险公司"), typedCombo(kit::named(new QComboBox, QStringLiteral("BaoxianGs"))),
                                 QStringLiteral("BaoxianGs"), ComboValue::Text);
    BuyDate = Fields->add(g, 9, 0, u("购买日期"), kit::named(new DateTimeEdit, QStringLiteral("BuyDate")), QStringLiteral("BuyDate"));
    InPutDate = Fields->add(g, 9, 2, u("登记日期"), kit::named(new DateTimeEdit, QStringLiteral("InPutDate")), QStringLiteral("InPutDate"));
    // The three due dates hold a date without a time. Unlike the purchase and registration dates,
    // they get no default from newRecord or recordLoaded.
    NextBaoyangDate = Fields->add(g, 10, 0, u("下次保养"), kit::named(new DateEdit, QStringLiteral("NextBaoyangDate")),
                                  QStringLiteral("NextBaoyangDate"));
    YearCheckDaoqiDate = Fields->add(g, 10, 2, u("年检到期"), kit::named(new DateEdit, QStringLiteral("YearCheckDaoqiDate")),
                                     QStringLiteral("YearCheckDaoqiDate"));
    BaoxianDaoqiDate = Fields->add(g, 11, 0, u("保险到期"), kit::named(new DateEdit, QStringLiteral("BaoxianDaoqiDate")),
                                   QStringLiteral("BaoxianDaoqiDate"));
    JsyMan = typedCombo(kit::named(new QComboBox, QStringLiteral("JsyMan")));
    SPJsyMan = TListFormBase::searchPickerButton(QStringLiteral("SPJsyMan"), u("人员选择"));
    {
        auto* box = new QWidget;
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(JsyMan, 1);
        h->addWidget(SPJsyMan);
        kit::addField(g, 11, 2, u("驾 驶 员"), box)->setBuddy(JsyMan);
        // The driver is stored by his code, not by the name shown, and beforeWrite looks him up by
        // the same code.
        Fields->bindCombo(JsyMan, QStringLiteral("JsyMan"), ComboValue::Code);
        Fields->lockAlso(SPJsyMan);
        InstallStaffComboCheck(JsyMan);
    }
    CarNotes = Fields->add(g, 12, 0, u("备    注"), kit::named(new MemoEdit, QStringLiteral("CarNotes")), QStringLiteral("CarNotes"), 3);
    CarNotes->setMaximumHeight(60);

    // the photo, right of the fields
    Image1 = kit::named(new QLabel, QStringLiteral("Image1"));
    Image1->setAccessibleName(u("车辆照片"));
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    // This size is also the frame showPhoto scales pictures into, so changing it changes how large
    // photos are drawn.
    Image1->setMinimumSize(260, 220);
    // With this policy Qt emits customContextMenuRequested on a right click, which opens
    // ImagePopup below. The signal gives the point in the label's own coordinates, hence the
    // mapToGlobal.
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The photo takes rows 0 to 10 of column 4, which leaves row 11 for the hint.
    g->addWidget(Image1, 0, 4, 11, 1);
    LabelHint = kit::named(new QLabel(u("提示：图片区域右键菜单编辑操作。")), QStringLiteral("LabelHint"));
    g->addWidget(LabelHint, 11, 4);
    ImagePopup = kit::named(new QMenu(this), QStringLiteral("ImagePopup"));
    NImageAdd = ImagePopup->addAction(u("添加"));
    NImageAdd->setObjectName(QStringLiteral("NImageAdd"));
    NImageDelete = ImagePopup->addAction(u("删除"));
    NImageDelete->setObjectName(QStringLiteral("NImageDelete"));
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { ImagePopup->popup(Image1->mapToGlobal(p)); });
    connect(NImageAdd, &QAction::triggered, this, &TFrmCarListEdit::AddImageClick);
    connect(NImageDelete, &QAction::triggered, this, &TFrmCarListEdit::DeleteImageClick);

    btnSaveClose = addSaveButton(QStringLiteral("btnSaveClose"), u("保存|关闭"), AfterSave::Close);
    btnSaveNew = addSaveButton(QStringLiteral("btnSaveNew"), u("保存|新增"), AfterSave::New);
    btnSave = addSaveButton(QStringLiteral("btnSave"), u("保存"), AfterSave::Stay);
    btnClose = addCloseButton(QStringLiteral("btnClose"), u("关闭"));

    connect(SPDepartID, &QToolButton::clicked, this, [this] { masterpick::department(DepartID); });
    connect(SPJsyMan, &QToolButton::clicked, this, [this] { masterpick::staff(JsyMan, int(StaffRole::Driver)); });

    // The lists are filled once the boxes exist and before a record is loaded, so that a stored
    // id, text or code can find its item.
    fillCombos();
    resize(960, 560);
}

void TFrmCarListEdit::fillCombos()
{
    FillComboFromDictionary(CarType, 4, DictionaryMode::Values);
    FillComboFromDictionary(CarYanse, 5, DictionaryMode::PlainTexts);
    FillComboFromDictionary(RanyouType, 6, DictionaryMode::Values);
    guarded(this, QStringLiteral("fillCombos"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        // The extra text is a condition appended to the partner query, so it has to begin with "
        // and". Flag 0 selects the partners offered as manufacturers and flag 2 those offered as
        // insurers.
        FillComboByKind(CarPmtype, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"));
        FillComboByKind(BaoxianGs, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 2"));
        FillStaffCombo(JsyMan, StaffRole::Driver);
    });
    // Filling selects the first item in a combo; the reset leaves every box empty, so that nothing
    // is saved that the user did not choose.
    for (QComboBox* c : {static_cast<QComboBox*>(CarType), CarYanse, static_cast<QComboBox*>(RanyouType),
                         static_cast<QComboBox*>(DepartID), CarPmtype, BaoxianGs, JsyMan})
        c->setCurrentIndex(-1);
}

// Gives 0 for a vehicle that is still being entered, and validate hands that 0 to checkVehicle. It
// depends on the mode and not on the record, so afterWrite cannot use it for a new row.
int TFrmCarListEdit::recnum() const
{
    return mode() == EditMode::New ? 0 : Record->value(QStringLiteral("Recnum")).toInt();
}

void TFrmCarListEdit::newRecord()
{
    for (QComboBox* c : {static_cast<QComboBox*>(CarType), CarYanse, static_cast<QComboBox*>(RanyouType), CarPmtype, BaoxianGs, JsyMan})
        c->setCurrentIndex(-1);
    // The department comes from departId_, set by ShowVehicleEditor, so each vehicle entered in a
    // row starts in the department the window was opened for.
    DepartID->selectId(departId_);
    const QDateTime now = site::now();
    BuyDate->setDateTime(now);
    InPutDate->setDateTime(now);
    // Drops the photo of the vehicle entered before. Without this, 保存|新增 could carry one vehicle's
    // picture over to the next.
    photo_.clear();
    photoChanged_ = false;
    showPhoto(QByteArray());
}

void TFrmCarListEdit::recordLoaded()
{
    const QDateTime now = site::now();
    // Only an empty date is replaced by the current time; a stored one is shown as it is.
    if (BuyDate->isEmpty()) BuyDate->setDateTime(now);
    if (InPutDate->isEmpty()) InPutDate->setDateTime(now);
    photoChanged_ = false;
    QByteArray bytes;
    // When the read fails, bytes stays empty and no photo is shown. photoChanged_ is still false,
    // so a later save does not touch the stored photo.
    guarded(this, QStringLiteral("recordLoaded"), [&] { bytes = vehicles::readPhoto(Connection::main(), recnum()); });
    // Set before showPhoto, which empties photo_ when the bytes cannot be decoded; in the other
    // order the bytes would come back.
    photo_ = bytes;
    showPhoto(bytes);
}

void TFrmCarListEdit::showPhoto(const QByteArray& bytes)
{
    Image1->clear();
    if (bytes.isEmpty()) return;
    pictures::Picture p;
    if (!pictures::DecodePicture(bytes, &p)) {
        photo_.clear();
        ShowMessage(u("显示图片出错!"), u("系统提示"), MsgIcon::Warning, MsgButtons::Ok, this);
        return;
    }
    // The picture keeps its proportions inside the label's minimum size of 260 by 220: one of 520
    // by 220 is drawn at 260 by 110.
    Image1->setPixmap(QPixmap::fromImage(p.image).scaled(Image1->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFrmCarListEdit::AddImageClick()
{
    if (isReadOnly()) return;
    const QString path = AskOpenFileName(u("添加"), QString(), u("支持图片 (*.bmp *.jpg *.jpeg)"), this);
    if (path.isEmpty()) return;
    // The system parameter decides whether the picture is compressed while loading. A file that is
    // refused returns below before photo_ is assigned, so the earlier photo stays.
    const Result<vehicles::Photo> r = vehicles::loadPhotoFile(path, GetSysbaseValue(SysParam::CompressPictures) == 1);
    if (!r) {
        ShowMessage(r.message(), u("系统提示"), MsgIcon::Warning, MsgButtons::Ok, this);
        return;
    }
    // The new photo is only held in memory here; afterWrite puts it in the database with the
    // record.
    photo_ = r->bytes;
    photoChanged_ = true;
    showPhoto(photo_);
}

void TFrmCarListEdit::DeleteImageClick()
{
    if (isReadOnly()) return;
    // the stored photo goes with the next save: closing without saving keeps it
    photo_.clear();
    // An empty photo_ together with this mark is what tells afterWrite to delete the stored photo.
    // An empty photo_ alone just means there is none to show.
    photoChanged_ = true;
    showPhoto(QByteArray());
    ShowMessage(u("删除成功!"), u("系统提示"), MsgIcon::Information, MsgButtons::Ok, this);
}

// The photo is not a bound field, so a change to it alone has to be reported here.
bool TFrmCarListEdit::extraModified() const { return photoChanged_; }

StepResult TFrmCarListEdit::validate()
{
    // The combos pass both their text and their id, so the check can tell an empty box from typed
    // text that matches no item. Texts are trimmed first: " A1 " is checked as "A1".
    vehicles::VehicleEntry e;
    e.plate = CarCPH->text().trimmed();
    e.name = CarName->text().trimmed();
    e.colour = CarYanse->currentText().trimmed();
    e.typeText = CarType->currentText().trimmed();
    e.typeId = CarType->currentId();
    e.fuelText = RanyouType->currentText().trimmed();
    e.fuelId = RanyouType->currentId();
    e.departText = DepartID->currentText().trimmed();
    e.departId = DepartID->currentId();
    // The first refusal is returned at once, and the whole-number checks below run only after the
    // vehicle itself has passed.
    if (StepResult r = vehicles::checkVehicle(Connection::main(), e, recnum()); !r) return r;
    // whole numbers of the register's integer columns
    for (MoneyEdit* box : {ZuoweiNumber, Lichen})
        if (StepResult r = vehicles::checkWholeNumber(box->value(), box->caption(), box->objectName()); !r) return r;
    return StepResult::done();
}

StepResult TFrmCarListEdit::beforeWrite()
{
    // the regular driver stays on the staff list until the vehicle names him (he becomes the
    // driver of every trip the vehicle is dispatched on)
    if (StepResult r = keepRowByCode(Connection::main(), KeptRow::staff(), idcombo::itemCode(JsyMan, JsyMan->currentIndex()),
                                     u("驾驶员"), JsyMan->currentText(), JsyMan->objectName());
        !r)
        return r;
    // A new vehicle has no earlier row that could have changed, so there is nothing to lock or
    // compare.
    if (mode() == EditMode::New) return StepResult::done();
    // the vehicle as this editor read it: a rename or change on another workstation since is
    // never written over (a renamed plate carries the vehicle's records and trips along, in the
    // database, whoever renames it)
    return vehicles::lockVehicleForChange(Workstation::program(), recnum(), shownState());
}

void TFrmCarListEdit::writeRecord()
{
    Record->setValue(QStringLiteral("CarCPH"), CarCPH->text().trimmed());
    // These two values are set once, when the vehicle is entered. Setting CarFlag on every save
    // would put a disposed vehicle back in service as soon as its details were edited.
    if (mode() == EditMode::New) {
        Record->setValue(QStringLiteral("InputMan"), DM_data ? DM_data->OperatorID : QString());
        Record->setValue(QStringLiteral("CarFlag"), 0);
    }
    TRecordEditorBase::writeRecord();
}

// Passes a database error from the save to plateFailure, which decides whether it can be shown as
// a refusal.
StepResult TFrmCarListEdit::failureAsRefusal(const DbError& error) const { return vehicles::plateFailure(error); }

StepResult TFrmCarListEdit::afterWrite()
{
    // the photo is the vehicle's: written or removed with its record, in the save's
    // transaction, so a photo that cannot be stored fails the save as a whole
    if (photoChanged_) {
        // The id is read from the record and not through recnum(), which still returns 0 in New
        // mode although the row has been written by now.
        const int id = Record->value(QStringLiteral("Recnum")).toInt();
        if (photo_.isEmpty()) vehicles::deletePhoto(Connection::main(), id);
        else vehicles::storePhoto(Connection::main(), id, photo_);
    }
    return StepResult::done();
}

void TFrmCarListEdit::recordSaved(AfterSave after)
{
    Q_UNUSED(after);
    // Cleared only after a successful save, so when a save fails the photo is still marked and
    // goes along with the next attempt.
    photoChanged_ = false;
    showHint(u("保存成功!"));
}

// Opens the editor for a new vehicle when Recnum is 0, otherwise for the vehicle with that id. It
// returns true only when the window was closed as accepted, and TFrmCarList::EditClick refreshes
// its list on that result.
bool ShowVehicleEditor(int DepartID, int Recnum, DataSet* ListDataSet, QWidget* parent)
{
    auto* f = new TFrmCarListEdit;
    // Used by newRecord only; an existing vehicle shows the department from its own record.
    f->setDepartment(DepartID);
    if (Recnum > 0) {
        f->setMode(EditMode::Modify);
        f->setRecordKey(Recnum);
        // without the right the caption reads "车辆基础信息(无权限修改)"
        if (!HasRight(Right::ModifyBaseData)) f->setCaption(u("车辆基础信息"));
        // With a list given, the editor can move through its rows by Recnum. The data set belongs
        // to the caller and has to stay open while the window is shown.
        if (ListDataSet) f->setBrowseList(ListDataSet, QStringLiteral("Recnum"));
    } else {
        f->setMode(EditMode::New);
    }
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
