/*
 * Maintains the coded entries of one kind, with a list below and the edits of a single entry above
 * it. The commands check state_ and then move the window on through setState, which alone sets
 * what is enabled, drops an unsaved new row and reloads the list. A double click copies a row into
 * the edits and remembers its id and version, which saveEntry and deleteEntry work from. Saving
 * and deleting themselves are done by WarehouseSteps, whose refusals are shown with the focus put
 * on the field concerned.
 */
#include "FrmYansecimakf.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "WarehouseSteps.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/TextBound.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

TFrmYansecimakf::TFrmYansecimakf(int kind, QWidget* parent) : BaseForm(parent), kind_(kind)
{
    setObjectName(QStringLiteral("FrmYansecimakf"));
    // The kind chooses the captions and whether the status can be seen; the states and commands
    // are the same for each kind.
    const bool stores = kind == kWarehouseKind;
    setCaption(stores ? QStringLiteral("商品库房") : QStringLiteral("编码设置"));
    auto* root = new QVBoxLayout(this);
    ToolBar1 = kit::named(new QToolBar(this), QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto action = [this](const QString& name, const QString& caption) {
        QAction* a = ToolBar1->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    BtnAdd = action(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = action(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDelete = action(QStringLiteral("BtnDelete"), QStringLiteral("删除"));
    BtnSave = action(QStringLiteral("BtnSave"), QStringLiteral("保存"));
    BtnCancel = action(QStringLiteral("BtnCancel"), QStringLiteral("取消"));
    ToolBar1->addSeparator();
    BtnClose = action(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    root->addWidget(ToolBar1);

    auto* edits = new QGridLayout;
    NumberCode = kit::named(new QLineEdit, QStringLiteral("NumberCode"));
    kit::boundTo(NumberCode, 40);
    ClientName = kit::named(new QLineEdit, QStringLiteral("ClientName"));
    kit::boundTo(ClientName, 40);
    LabelCode = kit::addField(edits, 0, 0, stores ? QStringLiteral("库房编码") : QStringLiteral("编号(条码)"), NumberCode);
    LabelName = kit::addField(edits, 0, 2, stores ? QStringLiteral("库房名称") : QStringLiteral("名称"), ClientName);
    RadioGroupState = kit::named(new QGroupBox(QStringLiteral("状态")), QStringLiteral("RadioGroupState"));
    auto* radios = new QHBoxLayout(RadioGroupState);
    RBInUse = kit::named(new QRadioButton(QStringLiteral("启用")), QStringLiteral("RBInUse"));
    RBStopped = kit::named(new QRadioButton(QStringLiteral("停用")), QStringLiteral("RBStopped"));
    radios->addWidget(RBInUse);
    radios->addWidget(RBStopped);
    status_ = new QButtonGroup(this);
    // The ids equal the stored status, 0 in use and 1 stopped, as showRow reads it and saveEntry
    // writes it.
    status_->addButton(RBInUse, 0);
    status_->addButton(RBStopped, 1);
    edits->addWidget(RadioGroupState, 0, 4);
    // For other kinds the buttons are hidden but still carry the status: a new entry is saved with
    // 0, and a changed one keeps the stopped state that showRow set.
    RadioGroupState->setVisible(stores);
    root->addLayout(edits);

    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    DBGrid1 = kit::named(new DataGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(ADOQuery1);
    // Rows are not edited in place; the text goes through the two edits, and so through the checks
    // in WarehouseSteps::save.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The headings are taken from the labels, so they follow the kind without a second choice.
    DBGrid1->addColumn(QStringLiteral("TypeCode"), LabelCode->text(), 120);
    DBGrid1->addColumn(QStringLiteral("TypeName"), LabelName->text(), 160);
    DBGrid1->addColumn(QStringLiteral("ZTFlagsName"), QStringLiteral("状态"), 60);
    root->addWidget(DBGrid1, 1);
    resize(520, 420);

    connect(BtnAdd, &QAction::triggered, this, &TFrmYansecimakf::addEntry);
    connect(BtnEdit, &QAction::triggered, this, &TFrmYansecimakf::editEntry);
    connect(BtnDelete, &QAction::triggered, this, &TFrmYansecimakf::deleteEntry);
    connect(BtnSave, &QAction::triggered, this, &TFrmYansecimakf::saveEntry);
    connect(BtnCancel, &QAction::triggered, this, &TFrmYansecimakf::cancelEntry);
    connect(BtnClose, &QAction::triggered, this, &QWidget::close);
    connect(DBGrid1, &DataGrid::rowDoubleClicked, this, &TFrmYansecimakf::showRow);
}

// Entering Idle empties the edits and also loads the list, so no separate refresh is needed here.
void TFrmYansecimakf::formShow() { setState(State::Idle); }

bool TFrmYansecimakf::refresh()
{
    return guarded(this, QStringLiteral("refresh"),
                   [&] { ADOQuery1->open(WarehouseSteps::listSql(), {{QStringLiteral(":kind"), kind_}}); });
}

// The one place where the state changes. The caller must have set the edits and shownId_
// beforehand, except for Idle, which clears them itself.
void TFrmYansecimakf::setState(State s)
{
    // Looks at the old state, so it must come before state_ is overwritten. Leaving New drops the
    // row that addEntry appended, after a save as well as on cancel; the saved entry then appears
    // through the refresh below.
    if (state_ == State::New && s != State::New && ADOQuery1->state() == DataSet::State::Insert) ADOQuery1->cancel();
    state_ = s;
    const bool editing = s == State::New || s == State::Modify;
    // Stays enabled in New, where pressing it again empties the edits for a fresh start; addEntry
    // doesn't append a second row then.
    BtnAdd->setEnabled(s != State::Modify);
    BtnEdit->setEnabled(s == State::Showing);
    BtnDelete->setEnabled(s == State::Showing);
    BtnSave->setEnabled(editing);
    BtnCancel->setEnabled(s != State::Idle);
    NumberCode->setReadOnly(!editing);
    ClientName->setReadOnly(!editing);
    RadioGroupState->setEnabled(editing);
    // The list is locked while editing, so the current row can't change under the entry being
    // typed.
    DBGrid1->setEnabled(!editing);
    if (s == State::Idle) {
        shownId_ = 0;
        NumberCode->clear();
        ClientName->clear();
        RBInUse->setChecked(true);
        refresh();
    }
    if (editing) NumberCode->setFocus();
}

void TFrmYansecimakf::showRow(int row)
{
    // A row must not replace what is being typed, so nothing happens while an entry is new or
    // being modified.
    if (state_ == State::New || state_ == State::Modify) return;
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || row < 0) return;
    ADOQuery1->setCurrentRow(row);
    // The id and version are those of the row as the list read it. saveEntry hands both on, so
    // they have to be taken together from the same row.
    shownId_ = ADOQuery1->asInteger(QStringLiteral("StoreID"));
    shownVersion_ = ADOQuery1->asString(QStringLiteral("RowVersion"));
    NumberCode->setText(ADOQuery1->asString(QStringLiteral("TypeCode")));
    ClientName->setText(ADOQuery1->asString(QStringLiteral("TypeName")));
    (ADOQuery1->asInteger(QStringLiteral("ZTFlags")) == 0 ? RBInUse : RBStopped)->setChecked(true);
    setState(State::Showing);
}

void TFrmYansecimakf::addEntry()
{
    // In Modify the edits belong to an existing entry and would be lost. From Showing, shownId_ is
    // reset so that the entry shown before is no longer the target.
    if (state_ == State::Modify) return;
    shownId_ = 0;
    NumberCode->clear();
    ClientName->clear();
    RBInUse->setChecked(true);
    // the list shows the new row while it is being entered; 取消 drops it
    if (ADOQuery1->isActive() && ADOQuery1->state() != DataSet::State::Insert) ADOQuery1->append();
    setState(State::New);
}

void TFrmYansecimakf::editEntry()
{
    // These methods are public and can be called without the buttons, so the state is checked here
    // too. An id of 0 means that no entry is shown.
    if (state_ != State::Showing || shownId_ <= 0) return;
    setState(State::Modify);
}

void TFrmYansecimakf::cancelEntry() { setState(State::Idle); }

void TFrmYansecimakf::showStepWarning(const StepResult& r)
{
    ShowMessage(r.message(), QStringLiteral("系统提示"), MsgIcon::Warning, MsgButtons::Ok, this);
    // The step names the field by its object name, for instance NumberCode, so the names given in
    // the constructor must match those the steps use. An unknown name just leaves the focus where
    // it is.
    if (QWidget* w = findChild<QWidget*>(r.focus())) w->setFocus();
}

bool TFrmYansecimakf::saveEntry()
{
    if (state_ != State::New && state_ != State::Modify) return false;
    CodedEntry e;
    // An id of 0 marks a new entry for the step; a change carries the id of the row shown.
    e.storeId = state_ == State::Modify ? shownId_ : 0;
    e.version = shownVersion_;
    e.code = NumberCode->text();
    e.name = ClientName->text();
    e.status = RBStopped->isChecked() ? 1 : 0;
    try {
        // There are two ways to fail: a refusal comes back as a result, a database error as an
        // exception. Both return false without touching the state, so the user can correct the
        // entry and save again.
        const StepResult r = WarehouseSteps::save(kind_, e, Workstation::program());
        if (!r) {
            showStepWarning(r);
            return false;
        }
    } catch (const DbError& err) {
        // the edits keep what was typed
        if (err.isUniqueViolation()) showStepWarning(StepResult::refuse(QStringLiteral("信息重复，不能保存!"), QStringLiteral("NumberCode")));
        else ReportStepFailure(err, formClassName(), QStringLiteral("saveEntry"), QStringLiteral("信息保存失败!"));
        return false;
    }
    ShowMessage(QStringLiteral("信息保存成功!"), QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, this);
    // Runs only after success, as going to Idle clears the edits and reads the list with the saved
    // entry.
    setState(State::Idle);
    return true;
}

bool TFrmYansecimakf::deleteEntry()
{
    if (state_ != State::Showing || shownId_ <= 0) return false;
    // The right is checked before the question, so a user without it is not asked to confirm in
    // vain.
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(QStringLiteral("没有删除基础资料权限！"));
        return false;
    }
    if (ShowQuestionBox(QStringLiteral("数据删除后不能恢复,是否确定删除?"), this) != MsgResult::Yes) return false;
    // Three outcomes come back: no value when the step failed, a refusal with its own message, or
    // success. For a failure guardedStep already has the text to show, so nothing more is said
    // below.
    const std::optional<StepResult> r =
        guardedStep(this, QStringLiteral("deleteEntry"), QStringLiteral("删除失败!"), [&] { return WarehouseSteps::remove(shownId_, Workstation::program()); });
    if (!r) return false;
    if (!*r) {
        showStepWarning(*r);
        return false;
    }
    showHint(QStringLiteral("删除成功!"));
    // Idle forgets the deleted id and reloads the list, so the removed row can't be edited or
    // deleted again.
    setState(State::Idle);
    return true;
}

void ShowWarehouses(int Kind, QWidget* parent)
{
    // the command's right, checked again here
    if (Kind == kWarehouseKind && !HasRight(Right::Warehouses)) return;
    // The form is built only after the check above, so a refused call returns silently without
    // opening a window or reading the list.
    ShowFormModal(new TFrmYansecimakf(Kind), parent);
}
