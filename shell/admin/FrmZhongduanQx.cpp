/*
 * Maintains the list of permitted workstations through a small state machine. setMode is the
 * centre: it enables the buttons, locks or frees the inputs and prepares the data set for
 * browsing, showing, adding or editing. Double-clicking a row shows it, and from there it can be
 * edited or deleted. Saving and deleting go through WorkstationSteps, and success returns to
 * Browse, which reads the list again.
 */
#include "admin/FrmZhongduanQx.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "admin/WorkstationSteps.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/TextBound.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kUnit = QStringLiteral("UntZhongduanQx");
}

TFrmZhongduanQx::TFrmZhongduanQx(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("TFrmZhongduanQx"));
    setCaption(QStringLiteral("可用终端"));
    auto* root = new QVBoxLayout(this);

    auto* fields = new QGridLayout;
    // Each of the four inputs is bounded to 40 and named so that it can be found by object name.
    auto edit = [](const QString& name) {
        auto* e = kit::named(new QLineEdit, name);
        kit::boundTo(e, 40);
        return e;
    };
    EdZhongduan = edit(QStringLiteral("EdZhongduan"));
    EdIP = edit(QStringLiteral("EdIP"));
    EdUserList = edit(QStringLiteral("EdUserList"));
    EdNotes = edit(QStringLiteral("EdNotes"));
    kit::addField(fields, 0, 0, QStringLiteral("终端名称"), EdZhongduan);
    kit::addField(fields, 0, 2, QStringLiteral("IP"), EdIP);
    kit::addField(fields, 1, 0, QStringLiteral("指定操作员号"), EdUserList);
    kit::addField(fields, 1, 2, QStringLiteral("说明"), EdNotes);
    root->addLayout(fields);

    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    DBGrid1 = kit::named(new DataGrid, QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("可用终端列表"));
    DBGrid1->addColumn(QStringLiteral("Zhongduan"), QStringLiteral("终端名称"), 140);
    DBGrid1->addColumn(QStringLiteral("IP"), QStringLiteral("IP"), 120);
    DBGrid1->addColumn(QStringLiteral("UserList"), QStringLiteral("指定操作员号"), 100);
    DBGrid1->addColumn(QStringLiteral("Notes"), QStringLiteral("说明"), 160);
    DBGrid1->setLayoutKey(QStringLiteral("DBGrid1_ZhongduanQx"));
    DBGrid1->setDataSet(ADOQuery1);
    root->addWidget(DBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    BtnNew = kit::button(QStringLiteral("BtnNew"), QStringLiteral("新增"));
    BtnEdit = kit::button(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDelete = kit::button(QStringLiteral("BtnDelete"), QStringLiteral("删除"));
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"));
    BtnCancel = kit::button(QStringLiteral("BtnCancel"), QStringLiteral("取消"));
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    for (QPushButton* b : {BtnNew, BtnEdit, BtnDelete, BtnSave, BtnCancel, BtnClose}) buttons->addWidget(b);
    root->addLayout(buttons);
    resize(600, 440);

    // Showing a row is the way to editing and deleting, because both buttons are enabled in
    // ShowRow alone.
    connect(DBGrid1, &DataGrid::rowDoubleClicked, this, [this] {
        if (ADOQuery1->isActive() && !ADOQuery1->isEmpty()) setMode(Mode::ShowRow);
    });
    connect(BtnNew, &QPushButton::clicked, this, [this] { setMode(Mode::New); });
    connect(BtnEdit, &QPushButton::clicked, this, [this] { setMode(Mode::Edit); });
    connect(BtnDelete, &QPushButton::clicked, this, &TFrmZhongduanQx::DeleteClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmZhongduanQx::SaveClick);
    // Cancelling goes back to Browse, which clears the inputs, drops a pending new row and reloads
    // the list.
    connect(BtnCancel, &QPushButton::clicked, this, [this] { setMode(Mode::Browse); });
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);

    // Must come last: it touches every input and button as well as the data set, and it also loads
    // the list for the first time.
    setMode(Mode::Browse);
}

TFrmZhongduanQx::~TFrmZhongduanQx() = default;

// Returns false when the query fails; the error is reported under the form's caption.
bool TFrmZhongduanQx::LoadList()
{
    return guarded(kUnit, QStringLiteral("LoadList"), caption(), [&] { ADOQuery1->open(WorkstationSteps::ListSql()); });
}

// Every change of mode passes through here, so buttons, inputs, editing_ and mode_ stay in step.
void TFrmZhongduanQx::setMode(Mode m)
{
    // Refused before anything is touched, so the former mode remains fully in force when there is
    // no row to edit.
    if (m == Mode::Edit && (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->currentRow() < 0)) return;
    const QList<QLineEdit*> edits{EdZhongduan, EdIP, EdUserList, EdNotes};
    const bool editing = m == Mode::New || m == Mode::Edit;
    BtnEdit->setEnabled(m == Mode::ShowRow);
    BtnDelete->setEnabled(m == Mode::ShowRow);
    BtnNew->setEnabled(m != Mode::Edit);
    BtnSave->setEnabled(editing);
    BtnCancel->setEnabled(editing);
    // The grid is locked while typing, so the current row cannot be moved by a click during an
    // edit.
    DBGrid1->setEnabled(!editing);
    for (QLineEdit* e : edits) e->setReadOnly(!editing);
    switch (m) {
    case Mode::New:
        for (QLineEdit* e : edits) e->clear();
        // 0 stands for "no existing row"; SaveClick passes it on as the record number of a new
        // entry.
        editing_ = 0;
        if (ADOQuery1->isActive()) ADOQuery1->append();   // the new row shows in the list until saved or dropped
        EdZhongduan->setFocus();
        break;
    case Mode::Edit:
        // Remembers the key of the row being edited. The inputs are not filled here, since ShowRow
        // has already put the row's values into them.
        editing_ = ADOQuery1->asInteger(QStringLiteral("SyRecnum"));
        EdZhongduan->setFocus();
        break;
    case Mode::Browse:
        for (QLineEdit* e : edits) e->clear();
        editing_ = 0;
        // A row appended by New but not saved has to be dropped before LoadList opens the query
        // again.
        if (ADOQuery1->state() == DataSet::State::Insert || ADOQuery1->state() == DataSet::State::Edit) ADOQuery1->cancel();
        LoadList();
        break;
    case Mode::ShowRow:
        // Copies the current row into the inputs, which stay read-only in this mode.
        EdZhongduan->setText(ADOQuery1->asString(QStringLiteral("Zhongduan")));
        EdIP->setText(ADOQuery1->asString(QStringLiteral("IP")));
        EdUserList->setText(ADOQuery1->asString(QStringLiteral("UserList")));
        EdNotes->setText(ADOQuery1->asString(QStringLiteral("Notes")));
        break;
    }
    // Set at the end, after the switch has run, so mode_ names a mode whose preparation is
    // complete.
    mode_ = m;
}

void TFrmZhongduanQx::SaveClick()
{
    if (mode_ != Mode::New && mode_ != Mode::Edit) return;
    // The entry is built from the inputs and not from the row appended to the list; that row is a
    // display aid, dropped when Browse is entered.
    WorkstationSteps::AllowedComputer w;
    // Record number 0 asks for a new entry. Editing the row with SyRecnum 7 passes 7, taken when
    // the edit began.
    w.recnum = mode_ == Mode::Edit ? editing_ : 0;
    w.name = EdZhongduan->text();
    w.ip = EdIP->text();
    w.userList = EdUserList->text();
    w.notes = EdNotes->text();
    // after a failure the dialog stays in its mode with what was typed
    if (!guardedStep(kUnit, QStringLiteral("BtnSaveClick"), QStringLiteral("信息保存失败!"), QStringLiteral("系统提示"),
                     [&] { return showStep(WorkstationSteps::Save(w, Workstation::program()).refusal()); })
             .value_or(false))
        return;
    // Reached when the step ran and was not refused: guardedStep yields no value on an error, and
    // value_or(false) treats that like a refusal.
    showHint(WorkstationSteps::kSaved);
    setMode(Mode::Browse);
}

// Works on the row being shown. A declined question, an error or a refusal leaves the dialog in
// ShowRow with the row still displayed.
void TFrmZhongduanQx::DeleteClick()
{
    if (mode_ != Mode::ShowRow || !ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    // The key is read before the question, so the answer applies to the row that was current at
    // the click.
    const int recnum = ADOQuery1->asInteger(QStringLiteral("SyRecnum"));
    if (!askQuestion(WorkstationSteps::kDeleteQuestion)) return;
    if (!guardedStep(kUnit, QStringLiteral("BtnDeleteClick"), QStringLiteral("删除出错!"), QStringLiteral("系统提示"),
                     [&] { return showStep(WorkstationSteps::Remove(recnum, Workstation::program())); })
             .value_or(false))
        return;
    showHint(WorkstationSteps::kDeleted);
    // Browse clears the deleted row's values from the inputs and reads the list afresh.
    setMode(Mode::Browse);
}

// Without the right the dialog is not created and no message appears.
void ShowAllowedWorkstations()
{
    if (!HasRight(Right::AllowedWorkstations)) return;
    ShowFormModal(new TFrmZhongduanQx);
}
