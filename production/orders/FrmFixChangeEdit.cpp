/*
 * Lists the tracking notes of one order and lets the user add, change or delete them one at a
 * time. The form is either browsing, when the two input boxes follow the current row, or editing,
 * when the grid is locked and the boxes hold the user's text. setEditing() switches between the
 * two and showCurrent() fills the boxes only while browsing, so leaving the editing state has to
 * come before any refill. setOrder() must run before the form is shown, because the first read
 * uses its order.
 */
#include "FrmFixChangeEdit.h"

#include "Guarded.h"
#include "LoginState.h"
#include "orders/MadeTexts.h"
#include "orders/TrackingNotes.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/FormStyle.h"
#include "ui/DataGrid.h"
#include "ui/TextBound.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString kBrowseColour = QStringLiteral("#FFFFE6");   // $E6FFFF (blue E6, green FF, red FF): pale yellow
}

TFrmFixChangeEdit::TFrmFixChangeEdit(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmFixChangeEdit"));
    setCaption(QStringLiteral("信息跟踪"));
    setLogVisits(false);   // opening and closing write no entry
    auto* root = new QVBoxLayout(this);
    ToolBar1 = kit::named(new QToolBar, QStringLiteral("ToolBar1"));
    auto add = [this](const char* name, const char* caption) {
        QAction* a = ToolBar1->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    BtnAdd = add("BtnAdd", "新增");
    BtnEdit = add("BtnEdit", "修改");
    BtnDel = add("BtnDel", "删除");
    BtnCancel = add("BtnCancel", "取消");
    BtnSave = add("BtnSave", "保存");
    BtnExit = add("BtnExit", "退出");
    LabelNo = kit::named(new QLabel, QStringLiteral("LabelNo"));
    ToolBar1->addSeparator();
    ToolBar1->addWidget(LabelNo);
    root->addWidget(ToolBar1);

    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    DBGrid1 = kit::named(new DataGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(ADOQuery1);
    // Only the first entry spells out std::pair; the plain braces after it take their type from
    // it.
    for (const auto& [f, t] : {std::pair{"ZdManName", "制单人"}, {"InputDate", "制单日期"}, {"GenTite", "跟踪类型"},
                               {"PcName", "操作电脑"}, {"EndEditDate", "最近修改"}, {"LogNote", "具体内容"}})
        DBGrid1->addColumn(QString::fromUtf8(f), QString::fromUtf8(t), 110);
    root->addWidget(DBGrid1, 1);

    auto* fields = new QGridLayout;
    GenTite = kit::named(new QComboBox, QStringLiteral("GenTite"));
    GenTite->setEditable(true);
    GenTite->setInsertPolicy(QComboBox::NoInsert);
    kit::boundTo(GenTite->lineEdit(), 30);
    LogNote = kit::named(new MemoEdit, QStringLiteral("LogNote"));
    kit::addField(fields, 0, 0, QStringLiteral("跟踪类型"), GenTite);
    kit::addField(fields, 1, 0, QStringLiteral("具体内容"), LogNote);
    root->addLayout(fields);
    auto* status = new QStatusBar;
    auto* count = kit::named(new QLabel, QStringLiteral("StatusCount"));
    status->addWidget(count);
    root->addWidget(status);
    connect(ADOQuery1, &DataSet::afterOpen, this, [this, count] {
        count->setText(QStringLiteral("合计：") + QString::number(ADOQuery1->recordCount()));
    });
    // Moving through the list refills the boxes; showCurrent ignores the signal while a note is
    // being edited.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TFrmFixChangeEdit::showCurrent);

    connect(BtnAdd, &QAction::triggered, this, &TFrmFixChangeEdit::addNote);
    connect(BtnEdit, &QAction::triggered, this, &TFrmFixChangeEdit::editNote);
    connect(BtnDel, &QAction::triggered, this, &TFrmFixChangeEdit::deleteNote);
    connect(BtnCancel, &QAction::triggered, this, &TFrmFixChangeEdit::cancelNote);
    connect(BtnSave, &QAction::triggered, this, &TFrmFixChangeEdit::saveNote);
    connect(BtnExit, &QAction::triggered, this, [this] { closeWithResult(0); });
    StyleForm(this);
    guarded(this, QStringLiteral("FormCreate"), [&] { FillComboFromDictionary(GenTite, 27, DictionaryMode::PlainTexts); });
    resize(760, 520);
}

// Only stores the order and labels the form; the notes are read later, in formShow.
void TFrmFixChangeEdit::setOrder(int ScRecNum, const QString& DocNo, int SFlag)
{
    Q_UNUSED(SFlag);   // the notes are the log rows of SFlag 1
    recnum_ = ScRecNum;
    number_ = DocNo;
    LabelNo->setText(QStringLiteral("单号：") + DocNo);
}

// The list is read first because setEditing enables 修改 and 删除 by whether it has rows.
void TFrmFixChangeEdit::formShow()
{
    reload();
    setEditing(false);
}

// A positive recnum puts the cursor back on that note after the read; the default 0 looks for
// none. The boxes are refilled explicitly, so an empty list blanks them.
void TFrmFixChangeEdit::reload(int recnum)
{
    const ListQuery q = production::trackingNotesQuery(recnum_);
    guarded(this, QStringLiteral("OpenList"), [&] { ADOQuery1->open(q.sql(), q.params()); });
    if (recnum > 0) ADOQuery1->locate(QStringLiteral("RecNum"), recnum);
    showCurrent();
}

void TFrmFixChangeEdit::showCurrent()
{
    // A refill now would overwrite what the user has typed.
    if (editing_) return;
    const bool any = ADOQuery1->isActive() && !ADOQuery1->isEmpty();
    GenTite->setEditText(any ? ADOQuery1->asString(QStringLiteral("GenTite")) : QString());
    LogNote->setPlainText(any ? ADOQuery1->value(QStringLiteral("LogNote")).toString() : QString());
}

// Switches the buttons, boxes and grid together. Leaving the editing state also resets editingId_
// to -1; entering it does not choose an id, so the caller sets that itself.
void TFrmFixChangeEdit::setEditing(bool on)
{
    editing_ = on;
    if (!on) editingId_ = -1;
    // Judged from the list as it stands at this moment, so the method has to be called again after
    // a reload that may have changed the number of rows.
    const bool any = ADOQuery1->isActive() && !ADOQuery1->isEmpty();
    BtnAdd->setEnabled(!on);
    BtnEdit->setEnabled(!on && any && HasRight(Right::ProductionTrackingEdit));
    BtnDel->setEnabled(!on && any && HasRight(Right::ProductionTrackingDelete));
    BtnSave->setEnabled(on);
    BtnCancel->setEnabled(on);
    GenTite->setEnabled(on);
    LogNote->setReadOnly(!on);
    const QString colour = on ? QString() : QStringLiteral("background-color: %1;").arg(kBrowseColour);
    GenTite->setStyleSheet(colour);
    LogNote->setStyleSheet(colour);
    // With the grid disabled the user cannot move to another row while a note is open.
    DBGrid1->setEnabled(!on);
}

// Starts with blank boxes and id 0, which saveNote passes on as a new note.
bool TFrmFixChangeEdit::addNote()
{
    if (editing_) return false;
    GenTite->setEditText(QString());
    LogNote->clear();
    editingId_ = 0;
    setEditing(true);
    editingId_ = 0;
    GenTite->setFocus();
    return true;
}

bool TFrmFixChangeEdit::editNote()
{
    if (editing_ || !ADOQuery1->isActive() || ADOQuery1->isEmpty()) return false;
    if (!HasRight(Right::ProductionTrackingEdit)) {
        showHint(madetext::NoRightEdit);
        return false;
    }
    // The id and the version come from the row the user is looking at and are kept until the save,
    // which hands both on, so the save can tell which state of the note was changed.
    const int id = ADOQuery1->asInteger(QStringLiteral("RecNum"));
    const QString version = ADOQuery1->asString(QStringLiteral("RowVersion"));
    setEditing(true);
    editingId_ = id;
    editingVersion_ = version;
    GenTite->setFocus();
    return true;
}

bool TFrmFixChangeEdit::cancelNote()
{
    if (!editing_) return false;
    // Editing must end first: showCurrent returns at once while editing_ is set, and the discarded
    // text would stay in the boxes.
    setEditing(false);
    showCurrent();
    return true;
}

// Ends in one of three ways: the call failed, the note was refused, or it was stored. Only the
// last leaves the editing state; the other two keep the typed text for another try.
bool TFrmFixChangeEdit::saveNote()
{
    if (!editing_) return false;
    // A new note goes out as id 0 with an empty version; a change of note 57 goes out as id 57
    // with the version read in editNote.
    const production::TrackingNote note{std::max(0, editingId_), GenTite->currentText(), LogNote->toPlainText(),
                                        editingId_ > 0 ? editingVersion_ : QString()};
    const auto r = guarded(this, QStringLiteral("BtnSaveClick"), [&] {
        return production::saveTrackingNote(Workstation::program(), recnum_, number_, note);
    });
    if (!r) return false;
    if (!*r) {
        showHint(r->message());
        // The refusal names the field to correct; anything other than GenTite puts the focus in
        // the text.
        if (r->focus() == QLatin1String("GenTite")) GenTite->setFocus();
        else LogNote->setFocus();
        return false;
    }
    // The first call lets reload fill the boxes and the second sets the buttons by the new list.
    // After the very first note of an order, the list goes from no rows to one, and only the
    // second call can enable 修改 and 删除.
    setEditing(false);
    reload(r->value());
    setEditing(false);
    return true;
}

bool TFrmFixChangeEdit::deleteNote()
{
    if (editing_ || !ADOQuery1->isActive() || ADOQuery1->isEmpty()) return false;
    if (!HasRight(Right::ProductionTrackingDelete)) {
        showHint(madetext::NoRightDelete);
        return false;
    }
    if (!askQuestion(madetext::DeleteQuestion)) return false;
    const int id = ADOQuery1->asInteger(QStringLiteral("RecNum"));
    const auto r = guarded(this, QStringLiteral("BtnDelClick"), [&] {
        return production::deleteTrackingNote(Workstation::program(), recnum_, number_, id);
    });
    if (r && !*r) showHint(r->message());
    // Read again whatever the outcome, so the list shows what is stored now; setEditing then
    // disables 修改 and 删除 if no note is left.
    reload();
    setEditing(false);
    return r && r->ok();
}

void ShowTrackingNotes(int ScRecNum, const QString& DocNo, int SFlag, QWidget* parent)
{
    auto* f = new TFrmFixChangeEdit;
    // Has to precede the showing, since formShow reads the notes of the order set here.
    f->setOrder(ScRecNum, DocNo, SFlag);
    ShowFormModal(f, parent);
}
