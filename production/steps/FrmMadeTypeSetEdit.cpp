/*
 * Builds the editor for one process step on top of the record editor base, which loads, saves and
 * steps through records. The constructor names the table, lays out the boxes and binds them to
 * columns of MadeTypeSet. ShowProcessStepEdit creates the form and calls setEntry, which stores
 * the folder and chooses between a new record and an existing one. For a save, beforeWrite hands
 * the current code and name to lockProcessStepSave, and writeRecord completes the record before
 * the base stores it. These paths share folder_, so setEntry has to run before the form is shown.
 */
#include "FrmMadeTypeSetEdit.h"

#include "Guarded.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"
#include "db/DataSet.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// A price or share, never negative; a text that is no amount is refused by its box.
MoneyEdit* stepNumberBox(const QString& name)
{
    // The unit price and the percentage share this format, so a change here alters both boxes.
    auto* e = kit::named(new MoneyEdit(MoneyEdit::Quantity), name);
    e->setAllowNegative(false);
    return e;
}

// A combo with its "…" picker in one cell.
QWidget* stepPickCell(QWidget* combo, QToolButton* picker)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    // With the layout's default margins the combo would sit inset against the plain boxes of the
    // other rows.
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(combo, 1);
    h->addWidget(picker);
    return w;
}

} // namespace

TFrmMadeTypeSetEdit::TFrmMadeTypeSetEdit(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmMadeTypeSetEdit"));
    setCaption(QStringLiteral("工序信息"));
    setLogName(QStringLiteral("工序信息"));
    setHintCaption(QStringLiteral("提示"));
    setTable(QStringLiteral("MadeTypeSet"), QStringLiteral("SetID"));
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));
    setNewCaption(QStringLiteral("工序信息添加"));
    // the folder the step is saved into, kept by the save (lockProcessStepSave keeps it too)
    keepParent(KeptRow::goodsFolder(), QStringLiteral("商品目录"), [this] { return folder_; });

    // Columns 0 and 2 start the left and right pair of label and box; a trailing 3 stretches the
    // box over the rest of the row.
    QGridLayout* g = fieldsLayout();
    MadeTypeCode = Fields->add(g, 0, 0, QStringLiteral("工序编号"), kit::named(new QLineEdit, QStringLiteral("MadeTypeCode")),
                               QStringLiteral("MadeTypeCode"));
    MadeTypeName = Fields->add(g, 0, 2, QStringLiteral("工序名称"), kit::named(new QLineEdit, QStringLiteral("MadeTypeName")),
                               QStringLiteral("MadeTypeName"));
    MadeTypeNote = Fields->add(g, 1, 0, QStringLiteral("工序描述"), kit::named(new QLineEdit, QStringLiteral("MadeTypeNote")),
                               QStringLiteral("MadeTypeNote"), 3);
    SetPrice = Fields->add(g, 2, 0, QStringLiteral("工序单价"), stepNumberBox(QStringLiteral("SetPrice")), QStringLiteral("SetPrice"));
    SetMixOf = Fields->add(g, 2, 2, QStringLiteral("进度占比(%)"), stepNumberBox(QStringLiteral("SetMixOf")), QStringLiteral("SetMixOf"));
    DepartID = kit::named(new IdComboBox, QStringLiteral("DepartID"));
    SellMan = kit::named(new IdComboBox, QStringLiteral("SellMan"));
    SellMan->setEditable(true);
    SPDepartID = TListFormBase::searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    SPSellMan = TListFormBase::searchPickerButton(QStringLiteral("SPSellMan"), QStringLiteral("选择负责人"));
    // The department is stored by its id but the person by staff code, so the two modes cannot be
    // exchanged without changing what the columns hold.
    Fields->bindCombo(DepartID, QStringLiteral("DepartID"), ComboValue::Id);
    Fields->bindCombo(SellMan, QStringLiteral("SellMan"), ComboValue::Code);
    kit::addField(g, 3, 0, QStringLiteral("负责部门"), stepPickCell(DepartID, SPDepartID));
    kit::addField(g, 3, 2, QStringLiteral("负责人"), stepPickCell(SellMan, SPSellMan));
    Notes = kit::named(new MemoEdit, QStringLiteral("Notes"));
    Notes->setFixedHeight(70);
    Fields->add(g, 4, 0, QStringLiteral("说    明"), Notes, QStringLiteral("Notes"), 3);

    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        FillStaffCombo(SellMan, StaffRole::ProductionWorker);
    });
    InstallStaffComboCheck(SellMan);
    connect(SPDepartID, &QToolButton::clicked, this, [this] { masterpick::department(DepartID); });
    // Same role as in FillStaffCombo above; with another one the picker could return a person the
    // combo's list does not hold.
    connect(SPSellMan, &QToolButton::clicked, this, [this] { masterpick::staff(SellMan, int(StaffRole::ProductionWorker)); });

    btnLeft->setText(QStringLiteral("上条"));
    btnNext->setText(QStringLiteral("下条"));
    // The three save buttons differ only in what follows the save, so a new check belongs in
    // beforeWrite and not in one button.
    btnSaveClose = addSaveButton(QStringLiteral("btnSaveClose"), QStringLiteral("保存|关闭"), AfterSave::Close);
    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存"), AfterSave::Stay);
    btnSaveNew = addSaveButton(QStringLiteral("btnSaveNew"), QStringLiteral("保存|新增"), AfterSave::New);
    btnClose = addCloseButton(QStringLiteral("btnClose"), QStringLiteral("关闭"));
    resize(560, 300);
}

void TFrmMadeTypeSetEdit::setEntry(int folderId, int setId, DataSet* list)
{
    // Until this line folder_ is 0. The callback given to keepParent reads it when called, so it
    // sees the value set here.
    folder_ = folderId;
    if (list) setBrowseList(list, QStringLiteral("SetID"));
    // Returns before setRecordKey, so a new step has no key.
    if (setId <= 0) {
        setMode(EditMode::New);
        return;
    }
    setMode(EditMode::Modify);
    setRecordKey(setId);
    // without the right the base adds "(无权限修改)"
    if (!lacksRight()) setCaption(QStringLiteral("工序信息修改"));
}

production::ProcessStepInput TFrmMadeTypeSetEdit::input() const
{
    production::ProcessStepInput in;
    // A new step has no key yet and is passed as 0.
    in.setId = mode() == EditMode::New ? 0 : recordKey().toInt();
    in.folderId = folder_;
    in.folderName = parentName();
    in.code = MadeTypeCode->text();
    in.name = MadeTypeName->text();
    return in;
}

StepResult TFrmMadeTypeSetEdit::beforeWrite() { return production::lockProcessStepSave(input()); }

void TFrmMadeTypeSetEdit::writeRecord()
{
    // No box is bound to MuluID, so the folder has to be put into the record by hand.
    Record->setValue(QStringLiteral("MuluID"), folder_);
    // Outer blanks go: " 01 " is stored as "01". A null stays null instead of turning into an
    // empty text.
    for (const char* f : {"MadeTypeCode", "MadeTypeName", "MadeTypeNote", "Notes"}) {
        const QVariant v = Record->value(QLatin1String(f));
        Record->setValue(QLatin1String(f), v.isNull() ? QVariant() : QVariant(v.toString().trimmed()));
    }
    // Filled only while empty, so the operator who entered the step stays when somebody else
    // changes it later.
    if (Record->isNull(QStringLiteral("InputMan"))) Record->setValue(QStringLiteral("InputMan"), Workstation::program().operatorId);
    // Comes last because the base writes the record as it stands at this moment.
    TRecordEditorBase::writeRecord();
}

bool ShowProcessStepEdit(int MuluID, int SetID, DataSet* ListDataset, QWidget* parent)
{
    auto* f = new TFrmMadeTypeSetEdit;
    f->setEntry(MuluID, SetID, ListDataset);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
