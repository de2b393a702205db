/*
 * Runs the entry form that marks one asset as disposed. An asset id, handed in before the form
 * shows or found through the code lookup, goes to loadAsset, which copies the row into the
 * controls and sets fixId_, disposed_ and the loaded code together. save relies on those three: it
 * gathers the entries into one Disposal, has AssetSteps check it, stores it under fixId_ and
 * prints on request. The form then closes with Accepted, which ShowAssetDisposalEditor turns into
 * its result.
 */
#include "FrmFixedClearEdit.h"
#include "core/SiteClock.h"

#include "AssetFormKit.h"
#include "AssetCodeLookup.h"
#include "AssetInfoPanel.h"
#include "AssetSteps.h"
#include "DataModule.h"
#include "FixedListSelect.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"
#include "print/DocumentPrint.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QDialog>
#include <QLabel>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFrmFixedClearEdit::TFrmFixedClearEdit(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmFixedClearEdit"));
    setCaption(QStringLiteral("资产减少信息"));
    setHintCaption(QStringLiteral("提示"));   // the checks speak through the shared information box
    auto* box = new QVBoxLayout(this);

    auto* find = kit::named(new QGroupBox(QStringLiteral("查询条件>>")), QStringLiteral("GroupFind"));
    auto* fr = new QHBoxLayout(find);
    CarCPH = kit::named(new QLineEdit, QStringLiteral("CarCPH"));
    kit::addField(fr, QStringLiteral("资产编号"), CarCPH);
    BtnPickAsset = TListFormBase::searchPickerButton(QStringLiteral("BtnPickAsset"), QStringLiteral("资产选择"));
    fr->addWidget(BtnPickAsset);
    BtnFind = kit::button(QStringLiteral("BtnFind"), QStringLiteral("查询"), find);
    fr->addWidget(BtnFind);
    fr->addStretch();
    box->addWidget(find);

    Info = new AssetInfoPanel(this);
    box->addWidget(Info);

    auto* out = kit::named(new QGroupBox(QStringLiteral("减少信息>>")), QStringLiteral("GroupClear"));
    auto* g = new QGridLayout(out);
    ChuliFlag = kit::named(new IdComboBox, QStringLiteral("ChuliFlag"));
    kit::addField(g, 0, 0, QStringLiteral("减少方式"), ChuliFlag);
    ChuliDepartID = kit::named(new IdComboBox, QStringLiteral("ChuliDepartID"));
    SPChuliDepartID = TListFormBase::searchPickerButton(QStringLiteral("SPChuliDepartID"), QStringLiteral("部门选择"));
    // The field holds the combo together with its picker button, so the label's buddy is set to
    // the combo itself; otherwise the label would not lead to the box that takes the entry.
    kit::addField(g, 0, 2, QStringLiteral("处理部门"), assetkit::withPicker(ChuliDepartID, SPChuliDepartID))->setBuddy(ChuliDepartID);
    ChuliMan = kit::named(new IdComboBox, QStringLiteral("ChuliMan"));
    SPChuliMan = TListFormBase::searchPickerButton(QStringLiteral("SPChuliMan"), QStringLiteral("人员选择"));
    kit::addField(g, 1, 0, QStringLiteral("处理人员"), assetkit::withPicker(ChuliMan, SPChuliMan))->setBuddy(ChuliMan);
    ChuliDate = kit::named(new DateEdit, QStringLiteral("ChuliDate"));
    kit::addField(g, 1, 2, QStringLiteral("减少日期"), ChuliDate);
    ChuliName = kit::named(new QLineEdit, QStringLiteral("ChuliName"));
    ChuliName->setProperty("dbColumn", QStringLiteral("FixedListInfo.ChuliName"));
    kit::addField(g, 2, 0, QStringLiteral("单位个人"), ChuliName);
    ChuliMoneys = kit::named(new MoneyEdit(MoneyEdit::Quantity), QStringLiteral("ChuliMoneys"));
    ChuliMoneys->setAllowNegative(false);
    kit::addField(g, 2, 2, QStringLiteral("处理金额"), ChuliMoneys);
    ChuliNote = kit::named(new MemoEdit, QStringLiteral("ChuliNote"));
    ChuliNote->setMaximumHeight(60);
    kit::addField(g, 3, 0, QStringLiteral("减少说明"), ChuliNote, 3);
    box->addWidget(out);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"), this);
    BtnSavePrint = kit::button(QStringLiteral("BtnSavePrint"), QStringLiteral("保存|打印"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    for (QPushButton* b : {BtnSave, BtnSavePrint, BtnClose}) bar->addWidget(b);
    box->addLayout(bar);

    // The lookup works on the code box and hands the id it finds to loadAsset, whose result goes
    // back to it. The box must exist before this line.
    lookup_ = new AssetCodeLookup(CarCPH, this, [this](int id) { return loadAsset(id); });
    connect(BtnPickAsset, &QToolButton::clicked, this, [this] { ShowAssetDropDown(CarCPH, 450); });
    connect(BtnFind, &QPushButton::clicked, this, &TFrmFixedClearEdit::findAsset);
    connect(SPChuliDepartID, &QToolButton::clicked, this, [this] { masterpick::department(ChuliDepartID); });
    connect(SPChuliMan, &QToolButton::clicked, this, [this] { masterpick::staff(ChuliMan, -1); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { save(false); });
    connect(BtnSavePrint, &QPushButton::clicked, this, [this] { save(true); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

// The order here matters: the combos are filled first because both the defaults and loadAsset
// select entries in them, and the asset is loaded last so that its stored disposal wins over the
// defaults.
void TFrmFixedClearEdit::formShow()
{
    // Disabling the button is only the visible half of the rule; save(true) tests the same right
    // again.
    BtnSavePrint->setEnabled(HasRight(Right::AssetDisposalPrint));
    guarded(this, QStringLiteral("FormShow"), [&] {
        Info->fillCombos();
        FillComboFromDictionary(ChuliFlag, 19, DictionaryMode::Values);
        FillComboByKind(ChuliDepartID, ComboKind::Departments);
        FillStaffCombo(ChuliMan, StaffRole::Other);
    });
    // the defaults: the operator, today, the operator's department
    if (DM_data) {
        SelectComboByCode(ChuliMan, DM_data->OperatorID);
        ChuliDepartID->selectId(DM_data->OperatorDepartID);
    }
    // Set before loadAsset, which replaces the date only for an asset that already has a disposal
    // method. In the other case today's date stays.
    ChuliDate->setDate(site::today());
    if (fixId_ > 0) loadAsset(fixId_);
}

// An asset that is found reaches the form through the loadAsset callback given to the lookup in
// the constructor.
bool TFrmFixedClearEdit::findAsset() { return lookup_->find(); }

// Reads the row by id whatever the asset's state. A failed read or an id without a row returns
// false before a member or control is touched, so what was shown before stays as it was.
bool TFrmFixedClearEdit::loadAsset(int fixId)
{
    DataSet a;
    if (!guarded(this, QStringLiteral("loadAsset"), [&] {
            a.open(QStringLiteral("select * from FixedListInfo where FixID = :id"), {{QStringLiteral(":id"), fixId}});
        }))
        return false;
    if (a.isEmpty()) return false;
    fixId_ = fixId;
    // Only the lowest bit of FixFlag counts: 1 and 3 give true, 0 and 2 give false. save passes
    // the answer on as wasDisposed.
    disposed_ = (a.asInteger(QStringLiteral("FixFlag")) & 1) != 0;
    // The lookup learns the code first and the box then takes its text from the lookup, so both
    // hold the same string after a load.
    lookup_->setLoaded(a.asString(QStringLiteral("FixCode")));
    CarCPH->setText(lookup_->loaded());
    Info->load(a);
    // A null column is turned into -1 explicitly, so that it cannot be mistaken for a stored id.
    // save uses the same -1 for a missing method.
    ChuliDepartID->selectId(a.isNull(QStringLiteral("ChuliDepartID")) ? -1 : a.asInteger(QStringLiteral("ChuliDepartID")));
    ChuliFlag->selectId(a.isNull(QStringLiteral("ChuliFlag")) ? -1 : a.asInteger(QStringLiteral("ChuliFlag")));
    // A method text in the box shows that the asset already carries a disposal. Without one, the
    // person and date set by formShow are kept instead of being overwritten from empty columns.
    if (!ChuliFlag->currentText().isEmpty()) {
        ShowStoredStaff(ChuliMan, a.asString(QStringLiteral("ChuliMan")));
        ChuliDate->setDate(a.asDate(QStringLiteral("ChuliDate")));
    }
    ChuliName->setText(a.asString(QStringLiteral("ChuliName")));
    ChuliMoneys->setText(assetNumberText(a.value(QStringLiteral("ChuliMoneys"))));
    ChuliNote->setPlainText(a.asString(QStringLiteral("ChuliNote")));
    return true;
}

// Returns true only after the disposal is stored. Each earlier return leaves the form open with
// the entries in place, so the operator can correct them and save again.
bool TFrmFixedClearEdit::save(bool print)
{
    if (print && !HasRight(Right::AssetDisposalPrint)) return false;
    if (!entriesTaken()) return false;
    AssetSteps::Disposal d;
    d.code = CarCPH->text();
    // The id is read only when an entry is selected; an empty box is passed on as -1.
    d.method = ChuliFlag->currentIndex() >= 0 ? ChuliFlag->currentId() : -1;
    d.department = GetComboObjectId(ChuliDepartID);
    d.departmentText = ChuliDepartID->currentText();
    d.person = GetComboCode(ChuliMan);
    d.personText = ChuliMan->currentText();
    d.receiver = ChuliName->text();
    d.date = ChuliDate->date();
    // The amount travels as the text of the box; no number is made of it here.
    d.amount = ChuliMoneys->text();
    d.note = ChuliNote->toPlainText();
    d.wasDisposed = disposed_;
    if (!showStep(AssetSteps::checkDisposal(d))) return false;
    // The store step needs the id, and a code that was typed but never found leaves fixId_ at 0
    // even though the box has text. The test follows checkDisposal, so complaints about the
    // entries come first.
    if (fixId_ <= 0) {
        ShowInfoBox(QStringLiteral("请重新输入，你输入的信息不存在.."));
        return false;
    }
    // Starts as false because an exception inside the step skips the assignment; that case then
    // ends like a refused save.
    bool saved = false;
    guardedStep(this, QStringLiteral("BtnSaveClick"), QStringLiteral("保存失败,请重新操作!"),
                [&] { saved = showStep(AssetSteps::saveDisposal(fixId_, d, Workstation::program())); });
    if (!saved) return false;
    ShowInfoBox(QStringLiteral("保存成功!"));
    // Prints by the code of the loaded asset, not by the text of the box, so the printout belongs
    // to the asset stored under fixId_.
    if (print) {
        // the disposal is saved; a printer failure only leaves the record unprinted
        guarded<std::exception>(formClassName(), QStringLiteral("BtnSavePrintClick"), caption(),
                                [&] { PrintDocument(lookup_->loaded(), PrintKind::AssetDisposal, 0, QString(), this); });
    }
    closeWithResult(QDialog::Accepted);
    return true;
}

// setAsset only notes the id; the row is read in formShow, after the combos are filled. Accepted
// comes from the end of save.
bool ShowAssetDisposalEditor(int FixID, QWidget* parent)
{
    auto* f = new TFrmFixedClearEdit;
    f->setAsset(FixID);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
