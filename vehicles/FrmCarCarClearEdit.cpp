/*
 * Shows one vehicle and records its disposal, or rewrites one already recorded. The vehicle comes
 * by record number when the form opens, or by plate through findVehicle(), which the query button,
 * the drop-down and leaving the plate box all lead to; both ways end in loadVehicle(). That method
 * fills the boxes and keeps the record number, plate, disposed state and row version, and save()
 * sends these back with the entries so that the write refers to what was on screen. Saving checks
 * the entries first, looks up a changed plate next and writes last; the form closes only after a
 * successful save.
 */
#include "FrmCarCarClearEdit.h"
#include "core/SiteClock.h"

#include "core/Utf8.h"

#include "Common.h"
#include "DataModule.h"
#include "FixPmxhSelect.h"
#include "Guarded.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "Routines.h"
#include "VehicleDropDown.h"
#include "VehicleRegisterSteps.h"
#include "db/Connection.h"
#include "db/SqlResult.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"
#include "names/PrintKinds.h"
#include "print/DocumentPrint.h"
#include "ui/DateEdit.h"
#include "ui/TextBound.h"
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

namespace {

constexpr int kDropWidth = 540;

// Null, invalid and very early dates become an empty text, so the box stays blank: 1900-01-01
// gives an empty text, 1901-01-02 is the first date shown.
QString dateText(const QVariant& v, const char* format = "yyyy-MM-dd")
{
    const QDateTime dt = v.toDateTime();
    if (v.isNull() || !dt.isValid() || dt.date() < QDate(1901, 1, 2)) return QString();
    return dt.toString(QString::fromLatin1(format));
}

// The combo takes all the spare width and the button keeps its own. Both become children of the
// returned widget through its layout.
QWidget* withPicker(QWidget* box, QToolButton* button)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(box, 1);
    h->addWidget(button);
    return w;
}

} // namespace

TFrmCarCarClearEdit::TFrmCarCarClearEdit(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmCarCarClearEdit"));
    setCaption(u("车辆清理信息"));
    setHintCaption(u("提示"));
    auto* root = new QVBoxLayout(this);

    auto* find = new QGroupBox(u("查询条件>>"));
    auto* fg = new QGridLayout(find);
    CarCPH = kit::named(new QLineEdit, QStringLiteral("CarCPH"));
    kit::boundTo(CarCPH, 50);
    CarCPHButton = CarCPH->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    CarCPHButton->setObjectName(QStringLiteral("CarCPHButton"));
    CarCPHButton->setText(u("车辆选择"));
    kit::addField(fg, 0, 0, u("车 牌 号"), CarCPH);
    BtnQuery = kit::button(QStringLiteral("BtnQuery"), u("查询"), this);
    fg->addWidget(BtnQuery, 0, 2);
    root->addWidget(find);

    auto* info = new QGroupBox(u("车辆信息>>"));
    auto* ig = new QGridLayout(info);
    int cell = 0;
    // Lays the boxes out three to a row, each taking a label column and a box column. The fifth,
    // DepartName, has cell 4: row 4 / 3 = 1, column (4 % 3) * 2 = 2. Click focus keeps the
    // read-only boxes out of the Tab order while their text can still be selected and copied.
    const auto shown = [&](const char* caption, const char* name) {
        auto* e = kit::named(new QLineEdit, QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        kit::addField(ig, cell / 3, (cell % 3) * 2, u(caption), e);
        ++cell;
        return e;
    };
    CarName = shown("车辆名称", "CarName");
    CarTypeName = shown("车辆类型", "CarTypeName");
    CarYanse = shown("车辆颜色", "CarYanse");
    RanyouTypeName = shown("燃油类型", "RanyouTypeName");
    DepartName = shown("所属部门", "DepartName");
    CarPailiang = shown("排    量", "CarPailiang");
    FadongCode = shown("发动机号", "FadongCode");
    ChejiaCode = shown("车 架 号", "ChejiaCode");
    XingshiCode = shown("行驶证号", "XingshiCode");
    YunyingCode = shown("运营证号", "YunyingCode");
    CarPmtype = shown("生产厂家", "CarPmtype");
    BaoxianGs = shown("保险公司", "BaoxianGs");
    Lichen = shown("里    程", "Lichen");
    BuyPrice = shown("购买金额", "BuyPrice");
    BuyDate = shown("购买日期", "BuyDate");
    YearCheckDaoqiDate = shown("年检到期", "YearCheckDaoqiDate");
    BaoxianDaoqiDate = shown("保险到期", "BaoxianDaoqiDate");
    NextBaoyangDate = shown("下次保养", "NextBaoyangDate");
    root->addWidget(info);

    auto* clear = new QGroupBox(u("清理信息>>"));
    auto* cg = new QGridLayout(clear);
    ChuliFlag = DocumentFilterPanel::editableCombo(QStringLiteral("ChuliFlag"));
    kit::addField(cg, 0, 0, u("清理方式"), ChuliFlag);
    ChuliDepartID = DocumentFilterPanel::editableCombo(QStringLiteral("ChuliDepartID"));
    SPChuliDepartID = TListFormBase::searchPickerButton(QStringLiteral("SPChuliDepartID"), u("部门选择"));
    // The field added is the wrapper, so the label's buddy is set to the combo inside it;
    // otherwise the label would point at a plain container.
    kit::addField(cg, 0, 2, u("处理部门"), withPicker(ChuliDepartID, SPChuliDepartID))->setBuddy(ChuliDepartID);
    ChuliMan = DocumentFilterPanel::editableCombo(QStringLiteral("ChuliMan"));
    SPChuliMan = TListFormBase::searchPickerButton(QStringLiteral("SPChuliMan"), u("人员选择"));
    kit::addField(cg, 1, 0, u("处理人员"), withPicker(ChuliMan, SPChuliMan))->setBuddy(ChuliMan);
    ChuliDate = kit::named(new DateEdit, QStringLiteral("ChuliDate"));
    kit::addField(cg, 1, 2, u("清理日期"), ChuliDate);
    ChuliName = kit::named(new QLineEdit, QStringLiteral("ChuliName"));
    kit::addField(cg, 2, 0, u("单位个人"), ChuliName);
    ChuliMoneys = kit::named(new MoneyEdit, QStringLiteral("ChuliMoneys"));
    ChuliMoneys->setAllowNegative(false);
    kit::addField(cg, 2, 2, u("处理金额"), ChuliMoneys);
    ChuliNote = kit::named(new MemoEdit, QStringLiteral("ChuliNote"));
    ChuliNote->setMaximumHeight(60);
    kit::addField(cg, 3, 0, u("清理说明"), ChuliNote, 3);
    root->addWidget(clear);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnSave = kit::button(QStringLiteral("BtnSave"), u("保存"), this);
    BtnSavePrint = kit::button(QStringLiteral("BtnSavePrint"), u("保存|打印"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), u("关闭"), this);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnSavePrint);
    buttons->addWidget(BtnClose);
    root->addLayout(buttons);

    // Double clicks and loss of focus on the plate box reach eventFilter() only through this.
    CarCPH->installEventFilter(this);
    connect(CarCPHButton, &QAction::triggered, this, &TFrmCarCarClearEdit::pickVehicle);
    connect(BtnQuery, &QPushButton::clicked, this, &TFrmCarCarClearEdit::findVehicle);
    connect(SPChuliDepartID, &QToolButton::clicked, this, [this] { SelectDepartment(ChuliDepartID); });
    connect(SPChuliMan, &QToolButton::clicked, this, [this] { SelectStaff(ChuliMan, int(StaffRole::Other), -1); });
    connect(BtnSave, &QPushButton::clicked, this, &TFrmCarCarClearEdit::SaveClick);
    connect(BtnSavePrint, &QPushButton::clicked, this, &TFrmCarCarClearEdit::SavePrintClick);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    resize(760, 560);
}

void TFrmCarCarClearEdit::formShow()
{
    // The order counts: the lists are filled first, then cleared, then given the defaults, and a
    // stored record is loaded last so that its values win.
    FillComboFromDictionary(ChuliFlag, 19, DictionaryMode::Values);
    guarded(this, QStringLiteral("formShow"), [&] {
        FillComboByKind(ChuliDepartID, ComboKind::Departments);
        FillStaffCombo(ChuliMan, StaffRole::Other);
    });
    ChuliFlag->setCurrentIndex(-1);
    ChuliDepartID->setCurrentIndex(-1);
    ChuliMan->setCurrentIndex(-1);
    // the defaults: the operator, today, the operator's department
    if (DM_data) {
        // Both defaults come from the data module; without it the person and the department start
        // blank.
        SelectComboByCode(ChuliMan, DM_data->OperatorID);
        ChuliDepartID->selectId(DM_data->OperatorDepartID);
    }
    ChuliDate->setDate(site::today());
    BtnSavePrint->setEnabled(HasRight(Right::VehicleDisposalPrint));
    // With no record number the form waits for a plate.
    if (recnum_ > 0) loadVehicle(recnum_);
}

bool TFrmCarCarClearEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Losing focus starts a lookup only for a non-empty plate that differs from the loaded one,
    // ignoring case: "ab12" against a loaded "AB12" does nothing. While a vehicle drop-down exists
    // the lookup is held back, because a half-typed plate may lose focus to it. The call is queued
    // so that it runs after the focus change, as findVehicle() may open a message.
    if (watched == CarCPH) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            pickVehicle();
            // The double click is used up here, so the line edit does not also select a word.
            return true;
        }
        // leaving the plate box with a plate that is not the one shown looks it up
        if (event->type() == QEvent::FocusOut && !CarCPH->text().trimmed().isEmpty()
            && CarCPH->text().trimmed().compare(loadedPlate_, Qt::CaseInsensitive) != 0
            && !CarCPH->window()->findChild<TFixPmxhSelect*>())
            QMetaObject::invokeMethod(this, [this] { findVehicle(); }, Qt::QueuedConnection);
    }
    // Focus-out is passed on even when a lookup was queued, because the line edit has its own work
    // to do on it.
    return BaseForm::eventFilter(watched, event);
}

void TFrmCarCarClearEdit::pickVehicle()
{
    // The drop-down is the context object of the connection below, so text changes start lookups
    // only while it lives and ordinary typing later does not. Queuing lets the text change finish
    // before the box is read.
    auto* d = ShowActiveVehicleDropDown(CarCPH, kDropWidth);
    // the chosen plate arrives as the box's text: the vehicle is shown at once
    if (d) connect(CarCPH, &QLineEdit::textChanged, d, [this] { QMetaObject::invokeMethod(this, [this] { findVehicle(); }, Qt::QueuedConnection); });
}

bool TFrmCarCarClearEdit::findVehicle()
{
    const QString plate = CarCPH->text().trimmed();
    if (plate.isEmpty()) return false;
    int found = 0;
    // A failed lookup ends here, apart from the case of a plate that was not found. Either way the
    // previously loaded vehicle stays in the members, which is why save() compares the plates
    // again.
    if (!guarded(this, QStringLiteral("findVehicle"), [&] { found = vehicles::findActiveVehicle(Workstation::program(), plate); }))
        return false;
    if (found <= 0) {
        showHint(u("请重新输入，你输入的信息不存在.."));
        return false;
    }
    return loadVehicle(found);
}

bool TFrmCarCarClearEdit::loadVehicle(int recnum)
{
    return guarded(this, QStringLiteral("loadVehicle"), [&] {
        // The left joins keep the vehicle when its type, fuel or department has no match;
        // dictionaries 4 and 6 are the ones the list form uses for type and fuel. xmin is
        // PostgreSQL's id of the transaction that wrote the row version, so it changes with an
        // update and serves as the version seen.
        SqlResult r = Connection::main().run(
            QStringLiteral("select a.*, a.xmin::text as RowVersion, ct.SBValues as CarTypeName, ry.SBValues as RanyouTypeName, d.DepartName"
                           " from CarListInfo a"
                           " left join SBItemValue ct on ct.ItemID = 4 and ct.ValueOrder = a.CarType"
                           " left join SBItemValue ry on ry.ItemID = 6 and ry.ValueOrder = a.RanyouType"
                           " left join Department d on d.DepartID = a.DepartID where a.Recnum = :r"),
            {{QStringLiteral(":r"), recnum}});
        if (!r.next()) return;
        // Record number, disposed state, version and plate describe one row and must change
        // together. Disposed is bit 0 of CarFlag, whatever the other bits are: 3 & 1 is 1, 2 & 1
        // is 0.
        recnum_ = recnum;
        const auto v = [&](const char* f) { return r.value(QString::fromLatin1(f)); };
        const auto t = [&](const char* f) { return v(f).toString().trimmed(); };
        // what a save does follows what is shown: a disposal rewritten, or a vehicle disposed
        shownDisposed_ = (v("CarFlag").toInt() & 1) == 1;
        seen_ = lifecycle::SeenState::ofVersion(t("RowVersion"));
        loadedPlate_ = t("CarCPH");
        // The box takes the stored spelling, so leaving it afterwards finds no difference and
        // starts no lookup.
        CarCPH->setText(loadedPlate_);
        CarName->setText(t("CarName"));
        CarTypeName->setText(t("CarTypeName"));
        CarYanse->setText(t("CarYanse"));
        RanyouTypeName->setText(t("RanyouTypeName"));
        DepartName->setText(t("DepartName"));
        CarPailiang->setText(t("CarPailiang"));
        FadongCode->setText(t("FadongCode"));
        ChejiaCode->setText(t("ChejiaCode"));
        XingshiCode->setText(t("XingshiCode"));
        YunyingCode->setText(t("YunyingCode"));
        CarPmtype->setText(t("CarPmtype"));
        BaoxianGs->setText(t("BaoxianGs"));
        Lichen->setText(t("Lichen"));
        // A missing price stays blank instead of showing as 0.00, which would read as a real
        // amount.
        const std::optional<Currency> price = v("BuyPrice").isNull() ? std::nullopt : Currency::parse(t("BuyPrice"));
        BuyPrice->setText(price ? price->toString(2) : QString());
        BuyDate->setText(dateText(v("BuyDate"), "yyyy-MM-dd hh:mm"));
        YearCheckDaoqiDate->setText(dateText(v("YearCheckDaoqiDate")));
        BaoxianDaoqiDate->setText(dateText(v("BaoxianDaoqiDate")));
        NextBaoyangDate->setText(dateText(v("NextBaoyangDate")));
        // a vehicle not disposed yet keeps the default department
        if (!v("ChuliDepartID").isNull()) ChuliDepartID->setCurrentIndex(ChuliDepartID->indexOfId(v("ChuliDepartID").toInt()));
        // Set even when null, unlike the department, so a method left from the vehicle shown
        // before does not carry over.
        ChuliFlag->setCurrentIndex(v("ChuliFlag").isNull() ? -1 : ChuliFlag->indexOfId(v("ChuliFlag").toInt()));
        // the person and date of a recorded disposal replace the defaults
        if (ChuliFlag->currentIndex() >= 0) {
            ShowStoredStaff(ChuliMan, t("ChuliMan"));
            // dateText() serves as the test here: a null or very early date empties the date box,
            // and save() then fills in the server's date.
            ChuliDate->setDate(dateText(v("ChuliDate")).isEmpty() ? QDate() : v("ChuliDate").toDate());
        }
        ChuliName->setText(t("ChuliName"));
        ChuliMoneys->setVariant(v("ChuliMoneys"));
        ChuliNote->setPlainText(t("ChuliNote"));
    });
}

bool TFrmCarCarClearEdit::save()
{
    // Nothing is read from the boxes until this agrees.
    if (!entriesTaken()) return false;
    // The entry is copied out before any lookup, because loadVehicle() overwrites the method,
    // name, amount and note boxes; what was typed survives in e.
    vehicles::DisposalEntry e;
    e.plate = CarCPH->text().trimmed();
    // Text and id go together, so a typed text that matches no entry can still be told from an
    // empty box.
    e.methodText = ChuliFlag->currentText().trimmed();
    e.methodId = ChuliFlag->currentId();
    e.departText = ChuliDepartID->currentText().trimmed();
    e.departId = ChuliDepartID->currentId();
    e.manText = ChuliMan->currentText().trimmed();
    e.manCode = GetComboCode(ChuliMan);
    e.name = ChuliName->text();
    e.note = ChuliNote->toPlainText();
    const std::optional<Currency> amount = ChuliMoneys->value();
    // An empty amount box is passed as an empty QVariant, distinct from an entered 0.
    e.amount = amount ? QVariant::fromValue(*amount) : QVariant();
    // Runs before the lookup and needs only the entry, so a refused entry leaves the vehicle shown
    // as it is.
    if (!showStep(vehicles::checkDisposal(e))) return false;
    // a typed plate that is not the vehicle shown is looked up first
    if (recnum_ <= 0 || e.plate.compare(loadedPlate_, Qt::CaseInsensitive) != 0) {
        // findVehicle() shows its own message on failure. On success it replaces the loaded state,
        // and the entry takes over the plate as stored.
        if (!findVehicle()) return false;
        e.plate = loadedPlate_;
    }
    // An empty date becomes the server's date, which the box then shows too.
    if (!ChuliDate->date().isValid()) ChuliDate->setDate(GetServerDateTime().date());
    e.date = ChuliDate->date();
    // Read only now, because a lookup above may have replaced both with those of another vehicle.
    e.shownDisposed = shownDisposed_;
    e.seen = seen_;
    const std::optional<bool> done = guardedStep(this, QStringLiteral("save"), u("保存失败,请重新操作!"), [&] {
        return showStep(vehicles::saveDisposal(Workstation::program(), recnum_, e));
    });
    // No value means the step failed, false that it was refused; in both cases the form stays open
    // with its entries.
    if (!done.value_or(false)) return false;
    // This is the result ShowVehicleDisposalEditor() compares with, so it is set before the
    // callers close the form.
    setModalResult(QDialog::Accepted);
    showHint(u("保存成功!"));
    return true;
}

bool TFrmCarCarClearEdit::SaveClick()
{
    if (!save()) return false;
    close();
    return true;
}

bool TFrmCarCarClearEdit::SavePrintClick()
{
    // Tested before saving, so that a caller without the print right does not cause a save either.
    if (!HasRight(Right::VehicleDisposalPrint)) return false;
    if (!save()) return false;
    try {
        // Prints after the save, under the plate that was saved. A printing error is only
        // reported: the disposal stays recorded, the form closes and the result is still true.
        PrintDocument(loadedPlate_, PrintKind::VehicleDisposal, 0, QString(), this);
    } catch (const std::exception& e) {
        ReportStepFailure(e, formClassName(), QStringLiteral("SavePrintClick"), u("打印出错！"), hintCaption());
    }
    close();
    return true;
}

bool ShowVehicleDisposalEditor(int Recnum, QWidget* parent)
{
    auto* f = new TFrmCarCarClearEdit;
    // A negative number counts as no vehicle: -3 becomes 0, 17 stays 17. It has to be set before
    // the form is shown, since formShow() loads the record.
    f->setVehicle(std::max(0, Recnum));
    // True only after a successful save; closing the form without one gives false.
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
