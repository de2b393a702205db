/*
 * Drives a document form: tool bar, header boxes, line grids and status bar around a DocumentModel
 * that holds the document and does its steps. The model's values go through showDocument into the
 * one row of Header and from there into the boxes; storeHeader takes them back before a save.
 * setEditing switches the form between browsing and editing, and updateCommands derives the
 * enabled commands from that state, the model and DocList. showing_ marks changes the form makes
 * itself, so that they neither load a document nor count as edits. setModel has to come before the
 * form is shown.
 */
#include "DocumentFormBase.h"

#include <limits>

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "KeptRows.h"
#include "Launchers.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "docs/DocumentCore.h"
#include "lists/ComboFillers.h"
#include "lists/FrmDingwei.h"
#include "lists/GridExport.h"
#include "lists/GridLayout.h"
#include "names/SysParams.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "ui/CommandKeys.h"
#include "ui/Busy.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Object name and caption of a command. Both tables of this type are indexed by the enum's value,
// so a command added to or moved in the enum needs the same change in its table; otherwise buttons
// get the texts of their neighbours.
struct CommandText {
    const char* name;
    const char* caption;
};

// By TDocumentFormBase::Command.
const CommandText kCommands[] = {
    {"BtnUP", "上一条"},     {"BtnDown", "下一条"},        {"BtnAdd", "新增"},     {"BtnEdit", "修改"},
    {"BtnDel", "删除"},      {"BtnCancel", "取消"},        {"BtnSave", "保存"},    {"BtnSavePrint", "保存打印"},
    {"BtnPrint", "打印"},    {"BtnPreview", "预览"},       {"BtnDesign", "设计"},  {"BtnCheck", "审核"},
    {"RzToolButton4", "退出"},
};

// The keys of the tool bar's commands, by TDocumentFormBase::Command (取消 is Esc, which
// the form takes only while editing: see keyPressEvent).
QList<QKeySequence> commandKeys(TDocumentFormBase::Command c)
{
    using C = TDocumentFormBase::Command;
    switch (c) {
    case C::Prior: return keys::of(keys::Command::Prior);
    case C::Next: return keys::of(keys::Command::Next);
    case C::Add: return keys::of(keys::Command::New);
    case C::Edit: return keys::of(keys::Command::Edit);
    case C::Delete: return keys::of(keys::Command::Delete);
    case C::Cancel: return {};
    case C::Save: return keys::of(keys::Command::Save);
    case C::SavePrint: return keys::of(keys::Command::SavePrint);
    case C::Print: return keys::of(keys::Command::Print);
    case C::Preview: return keys::of(keys::Command::Preview);
    case C::Design: return keys::of(keys::Command::Design);
    case C::Approve: return keys::of(keys::Command::Approve);
    case C::Exit: return keys::of(keys::Command::Close);
    }
    return {};
}

// The keys of a line grid the line menu shows beside its items (the grid's key handling
// runs them: the menu's items belong to no widget that has the focus).
QKeySequence lineCommandKey(TDocumentFormBase::LineCommand c)
{
    using L = TDocumentFormBase::LineCommand;
    switch (c) {
    case L::Add: return QKeySequence(Qt::Key_Insert);
    case L::Change: return QKeySequence(Qt::Key_F2);
    case L::Delete: return QKeySequence(Qt::Key_Delete);
    default: return QKeySequence();
    }
}

// Asked before a document is deleted and before the Delete key removes a line; the line menu
// removes a line without it.
const QString kDeleteQuestion = QStringLiteral("数据删除后不能恢复,是否确定删除?");

// Runs a key pressed in a watched widget through a handler; true: the key was taken.
class KeyFilter : public QObject {
public:
    // The watched widget becomes the parent, so the filter lives as long as the widget and the
    // callers need not keep the pointer that new returns.
    KeyFilter(QWidget* watched, std::function<bool(QKeyEvent*)> handle) : QObject(watched), handle_(std::move(handle))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // When the handler returns false the key goes on to the widget, which treats it in its
        // usual way.
        if (e->type() == QEvent::KeyPress && handle_(static_cast<QKeyEvent*>(e))) return true;
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<bool(QKeyEvent*)> handle_;
};

// By TDocumentFormBase::LineCommand.
const CommandText kLineCommands[] = {
    {"N1", "新增商品"}, {"N2", "修改商品"}, {"N3", "删除商品"}, {"N11", "清空明细"}, {"N5", "导入明细"},
    {"N6", "导出明细"}, {"N8", "列设置"},   {"N9", "恢复列"},   {"N12", "快速定位"},
};

const QString kImportLauncher = QStringLiteral("ImportLinesFromExcel");

// NoInsert keeps typed text out of the items. The box can therefore hold a text that names none of
// them, which is why storeHeader checks the boxes before it stores anything.
IdComboBox* editableCombo(const QString& name)
{
    auto* c = kit::named(new IdComboBox, name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace

TDocumentFormBase::TDocumentFormBase(QWidget* parent) : BaseForm(parent)
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    RzToolbar1 = new QToolBar(this);
    RzToolbar1->setObjectName(QStringLiteral("RzToolbar1"));
    RzToolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    root->addWidget(RzToolbar1);

    HeaderPanel = new QWidget(this);
    HeaderPanel->setObjectName(QStringLiteral("HeaderPanel"));
    header_ = new QGridLayout(HeaderPanel);
    header_->setContentsMargins(6, 4, 6, 4);
    root->addWidget(HeaderPanel);

    RzDBGrid1 = kit::named(new DataGrid(this), QStringLiteral("RzDBGrid1"));
    RzDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    root->addWidget(RzDBGrid1, 1);

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    // Takes no room in forms without fields below the lines; bottomLayout shows it on first use.
    BottomPanel->hide();
    root->addWidget(BottomPanel);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    auto pane = [this](const QString& name) {
        auto* l = kit::named(new QLabel(this), name);
        StatusBar1->addWidget(l);
        return l;
    };
    SPrercod = pane(QStringLiteral("SPrercod"));
    SPNum = pane(QStringLiteral("SPNum"));
    SPMoneys = pane(QStringLiteral("SPMoneys"));
    SPMaker = pane(QStringLiteral("SPMaker"));
    SPState = pane(QStringLiteral("SPState"));
    root->addWidget(StatusBar1);

    Header = new DataSet(this);
    Header->setObjectName(QStringLiteral("Header"));
    Fields = new FieldBinder(this);
    Fields->setDataSet(Header);
    DocList = new DataSet(this);
    DocList->setObjectName(QStringLiteral("DocList"));
    // Moving in the list is what loads a document: priorDocument and nextDocument only move the
    // row. The handler stays silent while the form itself positions the list, and while editing,
    // when a load would replace what was typed.
    connect(DocList, &DataSet::afterScroll, this, [this] {
        if (!showing_ && !editing_) showListDocument();
    });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    setLineCommands({LineCommand::Add, LineCommand::Change, LineCommand::Delete, LineCommand::Clear, LineCommand::Import,
                     LineCommand::Export, LineCommand::Columns, LineCommand::ResetColumns, LineCommand::Locate});
    // the line menu opens only while editing
    connect(RzDBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (editing_ && model_ && model_->lineList() && !PopupMenu1->isEmpty())
            PopupMenu1->popup(RzDBGrid1->viewport()->mapToGlobal(at));
    });
    // Model and actions are looked up at each key, not captured: the model arrives later through
    // setModel, and setLineCommands may replace the actions.
    new KeyFilter(RzDBGrid1, [this](QKeyEvent* k) {
        DataSet* lines = model_ ? model_->lineList() : nullptr;
        return lines && lineGridKey(RzDBGrid1, lines, k, lineCommand(LineCommand::Add), lineCommand(LineCommand::Change),
                                    lineCommand(LineCommand::Delete));
    });
}

TDocumentFormBase::~TDocumentFormBase() = default;

// ---------------------------------------------------------------- configuration

void TDocumentFormBase::setModel(DocumentModel* model)
{
    // The form takes ownership of the model. Header then gets the model's fields and exactly one
    // row of nulls; showDocument and storeHeader write to row 0 and rely on its being there.
    model_ = model;
    model_->setParent(this);
    Header->createFields(model_->headerFields());
    QVariantList empty;
    for (int c = 0; c < Header->fieldCount(); ++c) empty << QVariant();
    Header->appendRow(empty);

    if (DataSet* lines = model_->lineList()) {
        RzDBGrid1->setDataSet(lines);
        // Inserted, removed, changed and reset rows all report to linesTouched, so an edit of the
        // lines is noticed whichever way it was made, by a dialog, a cell or an import.
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(lines, signal, this, &TDocumentFormBase::linesTouched);
        connect(lines, &QAbstractItemModel::dataChanged, this, &TDocumentFormBase::linesTouched);
        connect(lines, &QAbstractItemModel::modelReset, this, &TDocumentFormBase::linesTouched);
        connect(model_, &DocumentModel::totalsChanged, this, &TDocumentFormBase::updateStatus);
    } else {
        // A model without a line list leaves a pure header form: the grid and the three totals
        // have nothing to show, while maker and state stay.
        RzDBGrid1->hide();
        for (QLabel* l : {SPrercod, SPNum, SPMoneys}) l->hide();
    }
}

void TDocumentFormBase::setCommands(const QVector<Command>& commands)
{
    // The old actions are taken off both the tool bar and the form before new ones are made. They
    // are deleted later, not at once, so a command that is still running doesn't lose its action
    // under it.
    for (QAction* a : std::as_const(commands_)) {
        RzToolbar1->removeAction(a);
        removeAction(a);   // its keys go to the command that takes its place
        a->deleteLater();
    }
    commands_.clear();
    for (Command c : commands) {
        QAction* a = makeCommand(c);
        RzToolbar1->addAction(a);
        commands_.insert(int(c), a);
    }
}

QAction* TDocumentFormBase::makeCommand(Command c)
{
    const CommandText& t = kCommands[int(c)];
    auto* a = new QAction(QString::fromUtf8(t.caption), this);
    a->setObjectName(QString::fromLatin1(t.name));
    // Esc is shown with the button but not bound like the other keys: as a shortcut it would be
    // taken before an open list or a cell's editor could use it.
    if (c == Command::Cancel) keys::showKey(a, QStringLiteral("Esc"));
    else keys::bind(a, commandKeys(c), this);
    std::function<void()> run;
    switch (c) {
    case Command::Prior: run = [this] { priorDocument(); }; break;
    case Command::Next: run = [this] { nextDocument(); }; break;
    case Command::Add: run = [this] { addDocument(); }; break;
    case Command::Edit: run = [this] { editDocument(); }; break;
    case Command::Delete: run = [this] { deleteDocument(); }; break;
    case Command::Cancel: run = [this] { cancelEdit(); }; break;
    case Command::Save: run = [this] { saveDocument(); }; break;
    case Command::SavePrint: run = [this] { savePrintDocument(); }; break;
    case Command::Print: run = [this] { printDocument(); }; break;
    case Command::Preview: run = [this] { previewDocument(); }; break;
    case Command::Design: run = [this] { designDocument(); }; break;
    case Command::Approve: run = [this] { approveDocument(); }; break;
    case Command::Exit: run = [this] { close(); }; break;
    }
    connect(a, &QAction::triggered, this, run);
    return a;
}

void TDocumentFormBase::setLineCommands(const QVector<LineCommand>& commands)
{
    // The actions belong to the form and not to the menu, so clearing the menu only takes them off
    // it; the loop after it deletes them.
    PopupMenu1->clear();
    for (QAction* a : std::as_const(lineCommands_)) a->deleteLater();
    lineCommands_.clear();
    for (LineCommand c : commands) {
        QAction* a = makeLineCommand(c);
        PopupMenu1->addAction(a);
        lineCommands_.insert(int(c), a);
    }
}

QAction* TDocumentFormBase::makeLineCommand(LineCommand c)
{
    const CommandText& t = kLineCommands[int(c)];
    auto* a = new QAction(QString::fromUtf8(t.caption), this);
    a->setObjectName(QString::fromLatin1(t.name));
    showLineKey(a, c);
    std::function<void()> run;
    switch (c) {
    // Adding and changing are tested for editing here, at the call. The commands that alter the
    // lines through deleteLine, clearLines and importLines are tested inside those methods.
    case LineCommand::Add: run = [this] { if (editing_) addLine(); }; break;
    case LineCommand::Change: run = [this] { if (editing_) changeLine(); }; break;
    case LineCommand::Delete: run = [this] { deleteLine(); }; break;
    case LineCommand::Clear: run = [this] { clearLines(); }; break;
    case LineCommand::Import: run = [this] { importLines(); }; break;
    case LineCommand::Export: run = [this] { exportLines(); }; break;
    case LineCommand::Columns: run = [this] { chooseColumns(); }; break;
    case LineCommand::ResetColumns: run = [this] { resetColumns(); }; break;
    case LineCommand::Locate: run = [this] { locateLine(); }; break;
    }
    connect(a, &QAction::triggered, this, run);
    return a;
}

void TDocumentFormBase::setGridKey(const QString& key) { RzDBGrid1->setLayoutKey(key); }

QString TDocumentFormBase::gridKey() const { return RzDBGrid1->layoutKey(); }

// Adds a further line grid with its own menu, import kind and export title, for documents that
// keep more than one list. It gets the same commands and keys as the main grid, but they work on
// `lines` and call the handlers passed in. An empty `add` or `change` makes that command do
// nothing.
DataGrid* TDocumentFormBase::addLineGrid(const QString& gridName, const QString& menuName, DataSet* lines, const QString& gridKey,
                                         int importKind, const QString& exportTitle, const QStringList& editableColumns,
                                         std::function<void()> add, std::function<void()> change)
{
    LineGrid g;
    g.grid = kit::named(new DataGrid(this), gridName);
    g.grid->setDataSet(lines);
    g.grid->setLayoutKey(gridKey);
    g.grid->setContextMenuPolicy(Qt::CustomContextMenu);
    g.menu = new QMenu(this);
    g.menu->setObjectName(menuName);
    g.lines = lines;
    g.importKind = importKind;
    g.exportTitle = exportTitle;
    g.editable = editableColumns;
    for (LineCommand c : {LineCommand::Add, LineCommand::Change, LineCommand::Delete, LineCommand::Clear, LineCommand::Import,
                          LineCommand::Export, LineCommand::Columns, LineCommand::ResetColumns, LineCommand::Locate}) {
        const CommandText& t = kLineCommands[int(c)];
        auto* a = new QAction(QString::fromUtf8(t.caption), g.menu);
        a->setObjectName(QString::fromLatin1(t.name));
        // The action carries its command as data: the menu's handler, the key filter and
        // updateCommands each read it back from there.
        a->setData(int(c));
        showLineKey(a, c);
        g.menu->addAction(a);
        g.actions << a;
    }
    // The position g will take when it is appended at the end. The handlers keep this index and no
    // reference, because a later addLineGrid can move the list's elements. It stays right only as
    // long as no entry is removed or inserted before it.
    const int index = int(lineGrids_.size());
    for (QAction* a : std::as_const(g.actions))
        connect(a, &QAction::triggered, this, [this, index, a, add, change] {
            runLineGridCommand(lineGrids_[index], LineCommand(a->data().toInt()), add, change);
        });
    // The same four signals as for the main list, so a change in this grid also makes isModified
    // true while editing.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(lines, signal, this, &TDocumentFormBase::linesTouched);
    connect(lines, &QAbstractItemModel::dataChanged, this, &TDocumentFormBase::linesTouched);
    connect(lines, &QAbstractItemModel::modelReset, this, &TDocumentFormBase::linesTouched);
    connect(g.grid, &QWidget::customContextMenuRequested, this, [this, index](const QPoint& at) {
        const LineGrid& lg = lineGrids_[index];
        if (editing_) lg.menu->popup(lg.grid->viewport()->mapToGlobal(at));
    });
    new KeyFilter(g.grid, [this, index](QKeyEvent* k) {
        const LineGrid& lg = lineGrids_[index];
        auto action = [&lg](LineCommand c) -> QAction* {
            for (QAction* a : lg.actions)
                if (a->data().toInt() == int(c)) return a;
            return nullptr;
        };
        return lineGridKey(lg.grid, lg.lines, k, action(LineCommand::Add), action(LineCommand::Change),
                           action(LineCommand::Delete));
    });
    lineGrids_ << g;
    return g.grid;
}

void TDocumentFormBase::showLineKey(QAction* a, LineCommand c)
{
    const QKeySequence key = lineCommandKey(c);
    if (key.isEmpty()) return;
    a->setShortcut(key);
    // With this context the key works only for a widget that has the action and the focus. The
    // action is added to the menu alone, so its key is just displayed there, and lineGridKey does
    // the work in the grid.
    a->setShortcutContext(Qt::WidgetShortcut);
}

bool TDocumentFormBase::lineGridKey(DataGrid* grid, DataSet* lines, QKeyEvent* k, QAction* add, QAction* change, QAction* remove)
{
    // The keypad's Enter comes with KeypadModifier, which is masked out so that it counts as a
    // plain Enter. With Ctrl, Shift or Alt held the result is not NoModifier, and the key is left
    // to the grid.
    if (!editing_ || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto run = [](QAction* a) {
        // A command that is absent, disabled or hidden doesn't take the key: false lets it go on
        // to the grid.
        if (!a || !a->isEnabled() || !a->isVisible()) return false;
        a->trigger();
        return true;
    };
    switch (k->key()) {
    case Qt::Key_Insert: return run(add);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // on an empty list Enter starts the first line: the header's last Enter leads here
        return run(lines->isEmpty() ? add : change);
    case Qt::Key_F2: {
        const QModelIndex i = grid->currentIndex();
        if (i.isValid() && (i.flags() & Qt::ItemIsEditable)) return false;   // a column typed into: the cell's editor
        return !lines->isEmpty() && run(change);
    }
    case Qt::Key_Delete:
        // The command is tested before the question, so the operator isn't asked about a deletion
        // that can't run. After the question the key counts as taken even when the answer was no.
        if (lines->isEmpty() || !remove || !remove->isEnabled() || !remove->isVisible()) return false;
        if (askQuestion(kDeleteQuestion)) remove->trigger();
        return true;
    default: return false;
    }
}

QMenu* TDocumentFormBase::lineGridMenu(DataGrid* grid) const
{
    for (const LineGrid& g : lineGrids_)
        if (g.grid == grid) return g.menu;
    return nullptr;
}

void TDocumentFormBase::runLineGridCommand(const LineGrid& g, LineCommand c, const std::function<void()>& add,
                                           const std::function<void()>& change)
{
    switch (c) {
    case LineCommand::Add:
        if (editing_ && add) add();
        break;
    case LineCommand::Change:
        if (editing_ && change) change();
        break;
    case LineCommand::Delete:
        if (!editing_ || g.lines->isEmpty()) break;
        try {
            g.lines->deleteCurrent();
        } catch (const DbError&) {
            // an in-memory list: nothing to report
        }
        break;
    case LineCommand::Clear:
        if (!editing_) break;
        // An extra grid's list is emptied directly, whereas clearLines leaves the main list to the
        // model.
        g.lines->clearRows();
        Q_EMIT g.lines->afterDelete();   // the totals follow the list's own events
        break;
    case LineCommand::Import:
        // A negative import kind means that this list takes no import. updateCommands applies the
        // same test to the menu item.
        if (editing_ && g.importKind >= 0 && HasLauncher(kImportLauncher))
            CallLauncher(kImportLauncher, {QVariant::fromValue<QObject*>(g.lines), g.importKind});
        break;
    case LineCommand::Export: ExportGrid(g.grid, caption() + g.exportTitle, false, this); break;
    case LineCommand::Columns:
        if (g.grid->layoutKey().isEmpty()) break;
        ShowColumnChooser(g.grid, g.grid->layoutKey());
        SaveGridColumns(g.grid, g.grid->layoutKey());
        // The captions are stored under the key with "_sx" added, so they don't overwrite the
        // columns saved under the plain key on the line before. chooseColumns does the same for
        // the main grid.
        SaveGridCaptions(g.grid, g.grid->layoutKey() + QStringLiteral("_sx"));
        break;
    case LineCommand::ResetColumns:
        if (!g.grid->layoutKey().isEmpty()) ResetGridColumns(g.grid->layoutKey());
        break;
    case LineCommand::Locate: ShowQuickLocate(g.grid, g.grid->currentPosition()); break;
    }
}

// Made on first use. Forms that add nothing below the lines don't call it, and their BottomPanel
// stays hidden.
QGridLayout* TDocumentFormBase::bottomLayout()
{
    if (!bottom_) {
        bottom_ = new QGridLayout(BottomPanel);
        bottom_->setContentsMargins(6, 2, 6, 2);
    }
    BottomPanel->show();
    return bottom_;
}

QToolButton* TDocumentFormBase::pickerButton(int row, int col, const QString& name, const QString& caption)
{
    auto* b = kit::named(new QToolButton(HeaderPanel), name);
    b->setText(QStringLiteral("…"));
    b->setAccessibleName(caption);
    b->setToolTip(caption);
    // Tab passes over the button, so the walk through the header goes from box to box. lockAlso
    // hands the button to Fields, so that it is locked together with the boxes.
    b->setFocusPolicy(Qt::NoFocus);
    header_->addWidget(b, row, col);
    Fields->lockAlso(b);
    return b;
}

IdComboBox* TDocumentFormBase::addComboField(int row, int col, const QString& caption, const QString& name,
                                             const QString& field, const QString& pickerName, std::function<void()> pick)
{
    IdComboBox* c = Fields->addCombo(header_, row, col, caption, editableCombo(name), field, ComboValue::Id);
    if (!pickerName.isEmpty()) {
        // simplified trims the caption and turns runs of white space into single blanks, and
        // remove then drops those: a caption padded for alignment, "客  户：", names the button
        // "选择客户：".
        QToolButton* b = pickerButton(row, col + 2, pickerName, QStringLiteral("选择") + caption.simplified().remove(QLatin1Char(' ')));
        // Without a handler the button is still placed but not connected. With one, it is called
        // only while editing, whatever the state of the button.
        if (pick) connect(b, &QToolButton::clicked, this, [this, pick] { if (editing_) pick(); });
    }
    return c;
}

IdComboBox* TDocumentFormBase::addStaffField(int row, int col, const QString& caption, const QString& name,
                                             const QString& field, const QString& pickerName, std::function<void()> pick)
{
    // Differs from addComboField in two ways: the field keeps the item's code instead of its id,
    // and the box is remembered in staffBoxes_, which storeHeader checks again before each save.
    IdComboBox* c = Fields->addCombo(header_, row, col, caption, editableCombo(name), field, ComboValue::Code);
    InstallStaffComboCheck(c);
    staffBoxes_ << c;
    if (!pickerName.isEmpty()) {
        QToolButton* b = pickerButton(row, col + 2, pickerName, QStringLiteral("选择") + caption.simplified().remove(QLatin1Char(' ')));
        if (pick) connect(b, &QToolButton::clicked, this, [this, pick] { if (editing_) pick(); });
    }
    return c;
}

void TDocumentFormBase::addLineColumn(const QString& field, const QString& title, int width, bool money)
{
    RzDBGrid1->addColumn(field, title, width);
    // The display format needs the model's list, so the model must be set before a money column is
    // added; otherwise the column appears without the format. Without DM_data the mask is "#0.00".
    DataSet* lines = model_ ? model_->lineList() : nullptr;
    if (money && lines && lines->hasField(field))
        lines->setDisplayFormat(field, DM_data ? DM_data->MoneyMask : QStringLiteral("#0.00"));
}

void TDocumentFormBase::addLineColumns(const QStringList& fields)
{
    struct Column {
        const char* field;
        const char* title;
        int width;
        bool money;
    };
    static const Column shared[] = {
        {"SelfCode", "商品编号", 90, false}, {"ChucangCode", "出厂编码", 90, false}, {"GoodsName", "商品名称", 130, false},
        {"Model", "型号", 90, false},        {"Style", "规格", 70, false},           {"Unit", "单位", 45, false},
        {"GoodsState", "状态", 60, false},   {"Amount", "数量", 70, false},          {"OldSalePrice", "原价", 70, true},
        {"Discount", "折扣", 60, false},     {"SalePrice", "价格", 70, true},        {"Moneys", "金额", 80, true},
        {"Notes", "说明", 160, false},
    };
    for (const QString& f : fields) {
        const Column* c = nullptr;
        // Field names are matched without regard to case: "amount" finds the entry "Amount" and
        // gets the title 数量 and a width of 70. A field not in the table gets its own name as
        // title, a width of 80 and no money format.
        for (const Column& s : shared)
            if (f.compare(QLatin1String(s.field), Qt::CaseInsensitive) == 0) c = &s;
        addLineColumn(f, c ? QString::fromUtf8(c->title) : f, c ? c->width : 80, c && c->money);
    }
}

void TDocumentFormBase::paintEditableColumns()
{
    RzDBGrid1->setCellStyler([this](const DataGrid& grid, int, int column, bool selected, CellStyle& style) {
        const DataSet* lines = grid.dataSet();
        if (!lines || column < 0 || column >= lines->fieldCount()) return;
        // editableColumns_ is read each time a cell is styled, so the colour follows the list as
        // it stands then. The column number is an index into the data set's fields, hence the
        // range check above.
        if (!editableColumns_.contains(lines->field(column).name, Qt::CaseInsensitive)) return;
        style.background = QColor(0xFF, 0xFF, 0xE6);
        // The pale background also replaces that of the selection, so a selected cell needs the
        // normal text colour to stay readable.
        if (selected) style.foreground = grid.palette().color(QPalette::WindowText);
    });
}

void TDocumentFormBase::showOnly(QWidget* w)
{
    // Remembered so that setEditing can disable the widget again each time it has set the
    // read-only state of the fields.
    shownOnly_ << w;
    w->setEnabled(false);
}

QLineEdit* TDocumentFormBase::addBottomField(const QString& caption, const QString& name, const QString& field)
{
    return Fields->add(bottomLayout(), 0, 0, caption, kit::named(new QLineEdit, name), field);
}

void TDocumentFormBase::openDocument(int documentId, int editFlag)
{
    // Nothing is read here: formShow acts on the two values, so the call has to come before the
    // form is shown. An id of 0 or below counts as none, and the form then opens with its own
    // list. Flag 0 starts editing at once and without a way back to browsing; other flags go
    // through editDocument and its checks.
    openedId_ = documentId > 0 ? documentId : 0;
    editFlag_ = editFlag;
}

namespace {
// openDocument's edit flag of a document shown for browsing only
constexpr int kViewOnly = std::numeric_limits<int>::min();
} // namespace

void TDocumentFormBase::viewDocument(int documentId)
{
    openedId_ = documentId > 0 ? documentId : 0;
    // kViewOnly is the smallest int, so it stands apart from the 0 that formShow treats as editing
    // at once and from ordinary flags.
    editFlag_ = kViewOnly;
}

void TDocumentFormBase::keepEditingUntilSaved()
{
    // The two flags work together: neverBrowse_ makes setEditing(false) keep editing on, and
    // untilSaved_ tells cancelEdit to start a new document and saveDocument to lift both.
    untilSaved_ = true;
    neverBrowse_ = true;
}

bool TDocumentFormBase::dateEditable() const { return GetSysbaseValue(SysParam::EditableDocumentDate) != 0; }

// A form that prints overrides this; the default prints nothing and reports failure. The second
// argument is the mode as the callers here pass it: 0 prints, 1 previews, 2 designs, and
// PrintModeCheck asks whether printing could start.
bool TDocumentFormBase::printOut(int, int) { return false; }

// ---------------------------------------------------------------- showing

void TDocumentFormBase::formShow()
{
    if (!model_) return;
    if (openedId_ > 0) {
        openList();
        if (!guarded(this, QStringLiteral("FormShow"), [&] {
                // A document that isn't found and a read that fails both end with a new one in the
                // model, so showDocument has something to show in either case.
                if (!model_->load(openedId_)) model_->startNew();
            }))
            model_->startNew();
        showDocument();
        // Browsing is set up first because editDocument refuses a form that is already editing.
        // With flag 0 neverBrowse_ is set next, and from then on each setEditing(false) leaves the
        // form editing.
        setEditing(false);
        if (editFlag_ == 0) {
            neverBrowse_ = true;
            setEditing(true);
        } else if (editFlag_ != kViewOnly) {
            editDocument();
        }
        focusFirstField();
        return;
    }
    openList();
    // a form that enters no documents (a viewer) shows its list's document, or an empty one
    if (!addDocument()) {
        showListDocument();
        setEditing(false);
    }
    focusFirstField();
}

void TDocumentFormBase::focusFirstField()
{
    // a form that opens browsing (an approval, a document shown by its launcher) opens with
    // the focus in it as well, so that the keys work at once
    QWidget* now = QApplication::focusWidget();
    // The focus is left alone when it is already in a visible widget of this form, so a choice
    // made earlier, by addDocument for instance, isn't undone.
    if (firstField_ && firstField_->isEnabled() && !(now && isAncestorOf(now) && now->isVisible())) firstField_->setFocus();
}

void TDocumentFormBase::openList()
{
    // Opening or filling the list moves its current row; showing_ keeps the scroll handler from
    // loading a document for it.
    showing_ = true;
    if (openedId_ > 0) {
        // A form opened for one document gets a list of one row in memory that holds just the key,
        // so the code that reads DocList works the same in both cases. It is built once. Prior and
        // Next stay off, as row 0 is both the first and the last.
        if (!DocList->isActive()) {
            FieldDef key;
            key.name = model_->keyField();
            key.type = FieldType::Integer;
            DocList->createFields({key});
            DocList->appendRow({openedId_});
            DocList->first();
        }
    } else {
        const ListQuery q = documentList();
        // A failed read closes the list, so the rest of the form finds it inactive instead of
        // holding rows of an earlier read.
        if (!q.sql().isEmpty())
            guarded(this, QStringLiteral("OpenList"), [&] { DocList->open(q.sql(), q.params()); }, [&] { DocList->close(); });
    }
    showing_ = false;
}

void TDocumentFormBase::showListDocument()
{
    const bool shown = guarded(
        this, QStringLiteral("ShowDocument"),
        [&] {
            showing_ = true;
            const bool listed = DocList->isActive() && !DocList->isEmpty();
            // Three cases end in a new document: an empty or closed list, a row whose document is
            // no longer found, and a read that fails, which the line after the guard handles.
            // Either way showing_ is lowered again; left set, it would stop the list from loading
            // documents and edits of the lines from being noticed.
            if (!listed || !model_->load(DocList->value(model_->keyField()).toInt())) model_->startNew();
            showing_ = false;
        },
        [&] { showing_ = false; });
    if (!shown) model_->startNew();
    showDocument();
    updateCommands();
}

void TDocumentFormBase::showDocument()
{
    showing_ = true;
    // Remembers each value as shown. storeHeader starts from this copy, so it must be taken from
    // the model at the same time as the boxes are filled.
    shownHeader_.clear();
    for (int c = 0; c < Header->fieldCount(); ++c) {
        const QString& name = Header->field(c).name;
        shownHeader_ << model_->headerValue(name);
        Header->setValue(0, name, shownHeader_.last());
    }
    Header->first();
    Fields->load();
    // The model has just filled the lines, which is no edit. The flag is cleared before showing_
    // is lowered, and documentShown runs last, when header, boxes and status agree.
    linesDirty_ = false;
    showing_ = false;
    updateStatus();
    documentShown();
}

void TDocumentFormBase::updateStatus()
{
    if (!model_) return;
    const DocTotals t = model_->totals();
    SPrercod->setText(QStringLiteral("合计：") + QString::number(t.count));
    SPNum->setText(QStringLiteral("数量：") + MoneyEdit::format(t.quantity, MoneyEdit::Quantity));
    SPMoneys->setText(QStringLiteral("金额：") + t.money.toString(2));
    SPMaker->setText(QStringLiteral("制单：") + model_->makerName());
    SPState->setText(QStringLiteral("单据状态：") + model_->stateText());
}

void TDocumentFormBase::linesTouched()
{
    // Rows that change because a document is being loaded, or while browsing, are not the
    // operator's work and must not bring up the question about saving.
    if (!showing_ && editing_) linesDirty_ = true;
}

bool TDocumentFormBase::isModified() const { return editing_ && (Fields->isModified() || linesDirty_); }

bool TDocumentFormBase::emptyModel() const { return !model_ || model_->documentId() <= 0; }

void TDocumentFormBase::setEditing(bool on)
{
    // neverBrowse_ wins over the argument: setEditing(false) then leaves the form editing. Code
    // below and in the callers has to go by editing_, not by what was asked for.
    editing_ = on || neverBrowse_;
    Fields->setReadOnly(!editing_);
    // Comes after setReadOnly, which has just switched the fields as a whole; in the other order a
    // widget meant only for showing could end up open.
    for (QWidget* w : std::as_const(shownOnly_)) w->setEnabled(false);
    if (numberBox_) {
        numberBox_->setReadOnly(true);
        numberBox_->setFocusPolicy(Qt::NoFocus);
    }
    // The date box needs both: editing, and the system parameter that allows the date to be
    // changed. The number box above stays closed even while editing.
    if (auto* e = qobject_cast<QLineEdit*>(dateBox_)) e->setReadOnly(!(editing_ && dateEditable()));
    if (DataSet* lines = model_ ? model_->lineList() : nullptr) {
        // Each column is marked one by one, then the list as a whole. A cell can be typed into
        // only when its column is in editableColumns_ and the form is editing; a list with no such
        // column stays closed altogether.
        for (int c = 0; c < lines->fieldCount(); ++c)
            lines->field(c).readOnly = !editableColumns_.contains(lines->field(c).name, Qt::CaseInsensitive);
        lines->setEditable(editing_ && !editableColumns_.isEmpty());
    }
    for (const LineGrid& g : std::as_const(lineGrids_)) {
        for (int c = 0; c < g.lines->fieldCount(); ++c)
            g.lines->field(c).readOnly = !g.editable.contains(g.lines->field(c).name, Qt::CaseInsensitive);
        g.lines->setEditable(editing_ && !g.editable.isEmpty());
    }
    updateCommands();
    editingChanged(editing_);
}

void TDocumentFormBase::updateCommands()
{
    if (!model_) return;
    const DocCommands c = model_->commands(editing_);
    const bool browsing = !editing_;
    // Prior and Next go by the position in the list: of three documents, row 0 allows only Next,
    // row 1 both, and row 2 only Prior. With an empty or closed list, or while editing, both are
    // off.
    const bool listed = DocList->isActive() && !DocList->isEmpty();
    const bool shown = !emptyModel();
    const bool printRight = model_->hasRight(model_->rightOf(DocStep::Print));
    auto set = [this](Command cmd, bool on) {
        // A form shows only the commands it was given, so one that isn't on its tool bar is passed
        // over.
        if (QAction* a = command(cmd)) a->setEnabled(on);
    };
    set(Command::Prior, browsing && listed && DocList->currentRow() > 0);
    set(Command::Next, browsing && listed && DocList->currentRow() < DocList->recordCount() - 1);
    set(Command::Add, c.add);
    set(Command::Edit, c.edit);
    set(Command::Delete, c.remove);
    set(Command::Cancel, c.cancel);
    set(Command::Save, c.save);
    set(Command::SavePrint, c.save && printRight);
    set(Command::Print, c.print);
    set(Command::Preview, browsing && shown && printRight);
    set(Command::Design, browsing && shown && printRight);
    set(Command::Approve, c.approve);
    set(Command::Exit, true);

    const bool lines = editing_ && model_->lineList();
    // Import needs two things more than the others: a kind of 0 or above and a registered
    // launcher. The extra grids follow the same rule, each with its own kind.
    for (auto it = lineCommands_.cbegin(); it != lineCommands_.cend(); ++it)
        it.value()->setEnabled(lines && (it.key() != int(LineCommand::Import) || (importKind_ >= 0 && HasLauncher(kImportLauncher))));
    for (const LineGrid& g : std::as_const(lineGrids_))
        for (QAction* a : g.actions)
            a->setEnabled(editing_ && (a->data().toInt() != int(LineCommand::Import) || (g.importKind >= 0 && HasLauncher(kImportLauncher))));
}

// ---------------------------------------------------------------- header

bool TDocumentFormBase::storeHeader()
{
    // a box whose text is no amount is named, never stored as none (实收金额 "12,5" is not
    // "the document's total")
    if (!figuresTaken()) return false;
    // The first box that fails ends the store before Header or the model has been touched.
    for (IdComboBox* c : std::as_const(staffBoxes_))
        if (!CheckStaffCombo(c)) return false;
    // a picker whose text names none of its items (a warehouse, a partner typed over) is named,
    // never saved as none or as the item chosen before
    if (!picksTaken()) return false;
    // The fields write what changed since the document was shown: start from the shown
    // values, so a box put back to its shown value after a refused step is not left with
    // what that step had taken.
    for (int c = 0; c < Header->fieldCount() && c < shownHeader_.size(); ++c)
        Header->setValue(0, Header->field(c).name, shownHeader_[c]);
    Header->first();
    // The boxes write into the row between edit and post, and then the whole row goes to the
    // model, unchanged fields too. headerStored comes last, so a form's own check sees the
    // complete header and can still refuse the save.
    Header->edit();
    Fields->store();
    Header->post();
    for (int c = 0; c < Header->fieldCount(); ++c) {
        const QString& name = Header->field(c).name;
        model_->setHeaderValue(name, Header->value(name));
    }
    return showStep(headerStored());
}

// ---------------------------------------------------------------- steps

bool TDocumentFormBase::runStep(DocStep step, const std::function<StepResult()>& run)
{
    // A row the document names deleted on another workstation after the form listed it: the
    // key refused the save, nothing was written, and the box that shows that row says which
    // one is gone, by its caption and the text the operator chose.
    const auto namingGoneRows = [&]() -> StepResult {
        try {
            return run();
        } catch (const DbError& e) {
            // The answer reads the other way round from what one expects: done() means that no box
            // could be named, and the error is thrown on; a refusal carries the sentence to show,
            // and it then passes as an ordinary refused step.
            if (const StepResult gone = goneChoice(e); !gone) return gone;
            throw;
        }
    };
    // Three outcomes: no value when the step threw and guardedStep took the error, a refusal, or
    // success. Only success shows the done text, calls stepDone and returns true. std::exception
    // is named so that errors other than those of the database are caught as well.
    const std::optional<StepResult> r =
        guardedStep<std::exception>(this, modelRoutine(step), model_->failedText(step), namingGoneRows);
    if (!r) return false;
    if (r->refused()) {
        showStep(*r);   // a step the operator called off (a cancelled print) says nothing
        return false;
    }
    const QString done = model_->doneText(step);
    if (!done.isEmpty()) showHint(done);
    stepDone(step);
    return true;
}

StepResult TDocumentFormBase::goneChoice(const DbError& error) const
{
    // the header box of the column the key names; none when another box's column ends the
    // same way (a transfer's 调入库房 beside its 调出库房): the failure then names the kind
    QString column;
    for (int c = 0; c < Header->fieldCount(); ++c)
        if (goneRowIn(error, Header->field(c).name)) column = Header->field(c).name;
    if (column.isEmpty()) return StepResult::done();
    // An example with made-up names: if the error matches "StoreID" and the header also has
    // "InStoreID", the longer name ends with the shorter one. The box can't be told for certain,
    // so none is named.
    for (int c = 0; c < Header->fieldCount(); ++c) {
        const QString& name = Header->field(c).name;
        if (name.compare(column, Qt::CaseInsensitive) != 0 && name.endsWith(column, Qt::CaseInsensitive))
            return StepResult::done();
    }
    const auto* box = qobject_cast<const QComboBox*>(Fields->widgetOf(column));
    if (!box) return StepResult::done();
    return StepResult::refuse(goneChoiceText(kit::captionOf(box), box->currentText()), box->objectName());
}

QString TDocumentFormBase::modelRoutine(DocStep step) const
{
    switch (step) {
    case DocStep::Save: return QStringLiteral("BtnSaveClick");
    case DocStep::Print: return QStringLiteral("BtnPrintClick");
    case DocStep::Approve: return QStringLiteral("BtnCheckClick");
    case DocStep::Delete: return QStringLiteral("BtnDelClick");
    }
    return QString();
}

// Reads the document again and shows it for browsing, after a step or after one that was refused.
// With a list of its own the form reads that first, since the step may have added, changed or
// removed a row.
void TDocumentFormBase::returnTo(int documentId)
{
    if (openedId_ <= 0) openList();
    showing_ = true;
    // Only positions the list; showing_ keeps the scroll handler from loading, as the document is
    // loaded just below by its id. That also works for a document the list doesn't contain.
    if (DocList->isActive()) DocList->locate(model_->keyField(), documentId, 0);
    showing_ = false;
    // The value is true when the document no longer exists, in which case the list's current one
    // has been shown already, and false when it was loaded and is still to be shown.
    const std::optional<bool> gone = guarded(this, QStringLiteral("ShowDocument"), [&] {
        if (model_->load(documentId)) return false;
        showListDocument();
        setEditing(false);
        return true;
    });
    if (gone.value_or(false)) return;   // a failed read leaves the model as it was, shown again
    showDocument();
    setEditing(false);
}

bool TDocumentFormBase::priorDocument()
{
    if (editing_ || !DocList->isActive() || DocList->currentRow() <= 0) return false;
    // Moving the row is enough: the scroll handler set in the constructor loads and shows the
    // document.
    DocList->prior();
    return true;
}

bool TDocumentFormBase::nextDocument()
{
    if (editing_ || !DocList->isActive() || DocList->currentRow() >= DocList->recordCount() - 1) return false;
    DocList->next();
    return true;
}

bool TDocumentFormBase::addDocument()
{
    // The model decides whether a new document may be started in the present state. formShow uses
    // the false returned here to fall back to the list's document.
    if (!model_ || !model_->commands(editing_).add) return false;
    model_->startNew();
    showDocument();
    setEditing(true);
    if (firstField_) firstField_->setFocus();
    return true;
}

bool TDocumentFormBase::editDocument()
{
    if (!model_ || editing_) return false;
    if (!model_->commands(false).edit) {
        // A hint is given only when the right is missing; a document that can't be changed for
        // another reason is refused without a word.
        if (!model_->hasRight(model_->rightOf(DocStep::Save))) showHint(model_->noRightText(DocStep::Save));
        return false;
    }
    // A document without a number has its date set to the server's time when editing begins. The
    // value goes into the model and through showDocument into the box, so it also becomes the
    // shown value that storeHeader starts from.
    if (numberBox_ && numberBox_->text().trimmed().isEmpty() && dateBox_) {
        const QString field = Fields->fieldOf(dateBox_);
        if (!field.isEmpty()) {
            model_->setHeaderValue(field, GetServerDateTime());
            showDocument();
        }
    }
    setEditing(true);
    return true;
}

bool TDocumentFormBase::cancelEdit()
{
    if (!editing_ || !model_) return false;
    const int id = model_->documentId();
    if (untilSaved_ && id <= 0) {
        // nothing saved yet: a new document in place of what was typed, still editing
        model_->startNew();
        showDocument();
        setEditing(true);
        return true;
    }
    // editing_ is off while the document is read back, so that showListDocument sets the commands
    // for browsing. neverBrowse_ is put back before the last setEditing(false), which therefore
    // returns a form opened with flag 0 to editing, now with the stored values.
    const bool keep = neverBrowse_;
    neverBrowse_ = false;
    editing_ = false;
    if (id > 0) {
        guarded(
            this, QStringLiteral("BtnCancelClick"),
            [&] {
                showing_ = true;
                // Loading again is what undoes the edits, in the lines as well as the header. A
                // document that has vanished meanwhile leaves a new one.
                if (!model_->load(id)) model_->startNew();
                showing_ = false;
            },
            [&] { showing_ = false; });
        showDocument();
    } else {
        showListDocument();
    }
    neverBrowse_ = keep;
    setEditing(false);
    return true;
}

bool TDocumentFormBase::saveDocument()
{
    if (!editing_ || !model_) return false;
    // A value still being typed in a cell gets into the list first; without this the save would
    // miss it.
    RzDBGrid1->commitEdit();
    // Only a document that has been saved before is tested for the right here; a new one, with an
    // id of 0 or below, goes on to the step.
    if (model_->documentId() > 0 && !model_->hasRight(model_->rightOf(DocStep::Save))) {
        showHint(model_->noRightText(DocStep::Save));
        return false;
    }
    if (!storeHeader()) return false;
    if (!runStep(DocStep::Save, [this] { return model_->save(); })) return false;
    // The form closes through closeNow, without the question canClose would ask: editing_ is still
    // on, and the boxes may still count as modified although all is saved.
    if (closeAfterSave_) {
        openFollowUps();
        closeNow();
        return true;
    }
    // Lifted before returnTo, whose setEditing(false) would otherwise leave the form editing.
    if (untilSaved_) untilSaved_ = neverBrowse_ = false;
    returnTo(model_->documentId());
    openFollowUps();
    return true;
}

// Printing starts only after a successful save, and printDocument refuses a form that is still
// editing, as one with neverBrowse_ set is after its save.
bool TDocumentFormBase::savePrintDocument() { return saveDocument() && printDocument(); }

// Goes in a fixed order: rights, the state of the document, the template, the printer dialog, the
// model's step, the output. Everything that can stop the print is asked before the step writes.
// `seen` is taken before the dialog and handed to the step, so a change made by someone else while
// the dialog was open can be noticed.
bool TDocumentFormBase::printDocument()
{
    if (!model_ || editing_ || emptyModel()) return false;
    if (!model_->hasRight(model_->rightOf(DocStep::Print))) {
        showHint(model_->noRightText(DocStep::Print));
        return false;
    }
    if (!model_->commands(false).print) return false;
    const int id = model_->documentId();
    // The operator answers the print dialog first, while nothing is locked or written; the
    // step then finds the document as it was when he was asked, or refuses it.
    lifecycle::SeenState seen;
    const std::optional<bool> ready =
        guardedStep<std::exception>(this, modelRoutine(DocStep::Print), model_->failedText(DocStep::Print), [&] {
            seen = model_->seen();
            // True means that nothing stands against printing. After a refusal the document is
            // read again, so the operator sees the state that caused it.
            if (showStep(model_->printRefusal(seen))) return true;
            returnTo(id);   // the document as it stands now
            return false;
        });
    if (!ready.value_or(false)) return false;
    // A template found nowhere would fail only after the dialog and the marks: it is
    // refused now, while nothing is chosen or written.
    if (!PrintCanStart(this, modelRoutine(DocStep::Print), model_->failedText(DocStep::Print),
                       [&] { printOut(id, PrintModeCheck); }))
        return false;
    const std::unique_ptr<QPrinter> printer = report::choosePrinter(this);
    if (!printer) return false;   // called off: nothing written
    const BusyCursor busy;        // the step, then the document read, laid out and printed
    const bool done = runStep(DocStep::Print, [this, &seen] { return model_->print(seen); });
    if (done) putOutAfterStep(id, *printer);
    returnTo(id);   // printed or not, the document as it stands now
    if (done) openFollowUps();
    return done;
}

void TDocumentFormBase::putOutAfterStep(int documentId, QPrinter& printer)
{
    // Comes after the step, whose result is already settled: a failure on the printer is dealt
    // with here and doesn't change what printDocument returns.
    PutOutOnChosenPrinter(printer, [this, documentId] { return printOut(documentId, 0); }, formClassName(),
                          modelRoutine(DocStep::Print), hintCaption());
}

void TDocumentFormBase::openFollowUps()
{
    const QVector<FollowUp> followUps = model_->takeFollowUps();
    if (followUps.isEmpty()) return;
    OpenFollowUps(followUps);
    // what they did to the document (a receipt settles a sale) is shown, and is what the
    // next step compares
    if (!editing_ && model_->documentId() > 0) returnTo(model_->documentId());
}

bool TDocumentFormBase::previewDocument()
{
    if (!model_ || editing_ || emptyModel()) return false;
    if (!model_->hasRight(model_->rightOf(DocStep::Print))) {
        showHint(model_->noRightText(DocStep::Print));
        return false;
    }
    const BusyCursor busy;   // the document read and laid out; the preview itself lifts it
    // Preview and design skip runStep: the model does no step, and the document isn't read again.
    // A failure and a false from printOut look the same to the caller.
    return guardedStep<std::exception>(this, QStringLiteral("BtnPreviewClick"), model_->failedText(DocStep::Print),
                                       [&] { return printOut(model_->documentId(), 1); })
        .value_or(false);
}

bool TDocumentFormBase::designDocument()
{
    if (!model_ || editing_ || emptyModel()) return false;
    if (!model_->hasRight(model_->rightOf(DocStep::Print))) {
        showHint(model_->noRightText(DocStep::Print));
        return false;
    }
    const BusyCursor busy;   // the document read; the designer lifts it
    return guardedStep<std::exception>(this, QStringLiteral("BtnDesignClick"), model_->failedText(DocStep::Print),
                                       [&] { return printOut(model_->documentId(), 2); })
        .value_or(false);
}

bool TDocumentFormBase::approveDocument()
{
    if (!model_ || editing_ || emptyModel()) return false;
    if (!model_->hasRight(model_->rightOf(DocStep::Approve))) {
        showHint(model_->noRightText(DocStep::Approve));
        return false;
    }
    if (!model_->commands(false).approve) return false;
    const int id = model_->documentId();
    const bool done = runStep(DocStep::Approve, [this] { return model_->approve(); });
    // Read again whether the approval went through or not: a refusal often means that the document
    // has changed since it was shown.
    returnTo(id);
    if (done) openFollowUps();
    // Called last, when the form shows the approved document and the follow-ups have been opened.
    if (done) documentApproved();
    return done;
}

bool TDocumentFormBase::deleteDocument()
{
    if (!model_ || editing_ || emptyModel()) return false;
    if (!model_->hasRight(model_->rightOf(DocStep::Delete))) {
        showHint(model_->noRightText(DocStep::Delete));
        return false;
    }
    if (!model_->commands(false).remove) return false;
    if (!askQuestion(kDeleteQuestion)) return false;
    const int id = model_->documentId();
    if (!runStep(DocStep::Delete, [this] { return model_->remove(); })) {
        // A refused deletion may be due to a change made elsewhere, so the document is shown as it
        // stands now.
        returnTo(id);
        return false;
    }
    if (openedId_ > 0) {
        // the one document is gone: an empty form remains
        DocList->clearRows();
    } else {
        openList();
    }
    showListDocument();
    setEditing(false);
    return true;
}

// ---------------------------------------------------------------- lines

void TDocumentFormBase::deleteLine()
{
    DataSet* lines = model_ ? model_->lineList() : nullptr;
    // No question here: lineGridKey asks before it triggers the action, and the menu item deletes
    // at once.
    if (!editing_ || !lines || lines->isEmpty()) return;
    try {
        lines->deleteCurrent();
    } catch (const DbError&) {
        // an in-memory list: nothing to report
    }
}

void TDocumentFormBase::clearLines()
{
    if (!editing_ || !model_ || !model_->lineList()) return;
    model_->clearLines();
}

bool TDocumentFormBase::importLines()
{
    DataSet* lines = model_ ? model_->lineList() : nullptr;
    // Repeats the tests that updateCommands applies to the menu item, because the method can also
    // be called directly. True means that the launcher was called, not that lines arrived.
    if (!editing_ || !lines || importKind_ < 0 || !HasLauncher(kImportLauncher)) return false;
    CallLauncher(kImportLauncher, {QVariant::fromValue<QObject*>(lines), importKind_});
    return true;
}

void TDocumentFormBase::exportLines()
{
    if (!model_ || !model_->lineList()) return;
    ExportGrid(RzDBGrid1, lineExportTitle(), false, this);
}

QString TDocumentFormBase::lineExportTitle() const { return caption() + QStringLiteral("明细表"); }

void TDocumentFormBase::chooseColumns()
{
    if (gridKey().isEmpty()) return;
    ShowColumnChooser(RzDBGrid1, gridKey());
    SaveGridColumns(RzDBGrid1, gridKey());
    SaveGridCaptions(RzDBGrid1, gridKey() + QStringLiteral("_sx"));
}

void TDocumentFormBase::resetColumns()
{
    if (!gridKey().isEmpty()) ResetGridColumns(gridKey());
}

void TDocumentFormBase::locateLine() { ShowQuickLocate(RzDBGrid1, RzDBGrid1->currentPosition()); }

// ---------------------------------------------------------------- the keyboard

void TDocumentFormBase::arrangeFocus()
{
    // each line grid named for assistive technology after what it lists
    if (RzDBGrid1->accessibleName().isEmpty()) RzDBGrid1->setAccessibleName(lineExportTitle());
    for (const LineGrid& g : std::as_const(lineGrids_))
        if (g.grid->accessibleName().isEmpty()) g.grid->setAccessibleName(caption() + g.exportTitle);

    // Tab and Enter walk the header, then the lines, then the fields below them: the grids
    // were made before the form added its fields, and would otherwise come first
    const QList<QWidget*> header = tabStopsIn(HeaderPanel);
    // Without a stop in the header there is no start for the chain, and the order stays as Qt made
    // it.
    if (header.isEmpty()) return;
    // Begins at the header's last stop, which leaves the order inside the header alone and fixes
    // only what follows it: the main grid, the extra grids, the bottom fields. A grid placed
    // inside HeaderPanel is skipped, since it already has its place there.
    QList<QWidget*> order{header.last()};
    if (model_ && model_->lineList()) order << RzDBGrid1;
    for (const LineGrid& g : std::as_const(lineGrids_))
        if (!HeaderPanel->isAncestorOf(g.grid)) order << g.grid;
    order << tabStopsIn(BottomPanel);
    chainFocus(order);
}

void TDocumentFormBase::keyPressEvent(QKeyEvent* e)
{
    // Esc while editing is 取消 (what the controls did not take for themselves: an open list
    // or a cell's editor keeps its own Esc); while browsing it is left to the host, which
    // closes a dialog
    QAction* cancel = command(Command::Cancel);
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && editing_ && cancel && cancel->isEnabled()
        && cancel->isVisible()) {
        e->accept();
        cancelByKey();
        return;
    }
    BaseForm::keyPressEvent(e);
}

void TDocumentFormBase::cancelByKey()
{
    // Nothing was changed, so Esc cancels without a question. Otherwise Yes saves, No drops the
    // edits, and Cancel leaves the form editing as it was.
    if (!isModified()) {
        cancelEdit();
        return;
    }
    // a key pressed by mistake must not throw away what was typed
    const MsgResult a = ShowMessage(QStringLiteral("数据已修改，是否保存？"), QStringLiteral("询问"), MsgIcon::Question,
                                    MsgButtons::YesNoCancel, this);
    if (a == MsgResult::Yes) saveDocument();
    else if (a == MsgResult::No) cancelEdit();
}

// ---------------------------------------------------------------- closing

bool TDocumentFormBase::canClose()
{
    if (!isModified()) return true;
    const MsgResult a = ShowMessage(QStringLiteral("数据已修改，是否保存？"), QStringLiteral("询问"), MsgIcon::Question,
                                    MsgButtons::YesNoCancel, this);
    // Yes closes only if the save succeeded; after a refused save the form stays open with what
    // was typed. Cancel is neither Yes nor No and gives false.
    if (a == MsgResult::Yes) return saveDocument();
    return a == MsgResult::No;
}

namespace {

// Double click and Enter on a look-up box. While the look-up is off (active() false) or the
// box is empty, Enter is left to the form, which moves on to the next field.
class LookupBoxFilter : public QObject {
public:
    LookupBoxFilter(QLineEdit* box, std::function<void()> pick, std::function<void()> find, std::function<bool()> active = {})
        : QObject(box), box_(box), pick_(std::move(pick)), find_(std::move(find)), active_(std::move(active))
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // An empty `active_` means that the look-up is on in every state, as addLookupBar wants
        // it; setLookUpField passes a test instead.
        if (watched == box_ && (!active_ || active_())) {
            if (e->type() == QEvent::MouseButtonDblClick && pick_) {
                pick_();
                return true;
            }
            if (e->type() == QEvent::KeyPress) {
                const auto* k = static_cast<QKeyEvent*>(e);
                const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                    && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
                // The keypad's Enter counts too, since its modifier is masked out. With only
                // blanks in the box the key isn't taken.
                if (enter && !box_->text().trimmed().isEmpty()) {
                    find_();
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QLineEdit* box_;
    std::function<void()> pick_, find_;
    std::function<bool()> active_;
};

} // namespace

// Puts a document look-up before the given command of the tool bar: label, number box with a
// picker inside, and a query button. Typed numbers and picked ones both end in `find`, which reads
// the box. The caller gets the parts back and can enable or disable them by the state of its form.
TDocumentFormBase::LookupBar TDocumentFormBase::addLookupBar(QAction* before, const QString& label, const QString& pickerText,
                                                             const QString& picker, int mode, std::function<void()> find,
                                                             const QString& queryName)
{
    LookupBar bar;
    bar.label = kit::named(new QLabel(label), QStringLiteral("LabelNumber"));
    bar.box = kit::named(new QLineEdit, QStringLiteral("InOutNoCode"));
    bar.box->setMaximumWidth(160);
    bar.label->setBuddy(bar.box);
    bar.picker = bar.box->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    bar.picker->setObjectName(QStringLiteral("InOutNoCodeButton"));
    bar.picker->setText(pickerText);
    // Without a registered launcher the picker is off from the start; `pick` tests for it again on
    // each call, because the caller may enable the action later.
    bar.picker->setEnabled(HasLauncher(picker));
    // 查询 is a button of the bar that Tab reaches after the box; its action, of the same
    // name, is what the form enables and what runs
    bar.query = new QAction(QStringLiteral("查询"), this);
    bar.query->setObjectName(queryName);
    bar.queryButton = kit::named(new QToolButton, queryName);
    bar.queryButton->setText(bar.query->text());
    RzToolbar1->insertWidget(before, bar.label);
    RzToolbar1->insertWidget(before, bar.box);
    RzToolbar1->insertWidget(before, bar.queryButton);
    QToolButton* button = bar.queryButton;
    QAction* query = bar.query;
    // The button copies only the enabled state from the action. Code that wants to switch the
    // query off has to disable the action, since a change made on the button is lost at the
    // action's next change.
    connect(query, &QAction::changed, button, [button, query] { button->setEnabled(query->isEnabled()); });
    connect(button, &QToolButton::clicked, query, &QAction::trigger);

    // Ctrl+F reaches the box from anywhere in the form; Enter in it runs 查询
    auto* reach = new QAction(label.trimmed(), this);
    reach->setObjectName(QStringLiteral("InOutNoCodeKey"));
    keys::bind(reach, keys::of(keys::Command::Search), this);
    QLineEdit* box = bar.box;
    connect(reach, &QAction::triggered, box, [box] {
        box->setFocus(Qt::ShortcutFocusReason);
        box->selectAll();
    });
    box->setToolTip(reach->toolTip());
    keys::showKey(bar.queryButton, QStringLiteral("Enter"));
    QAction* pickAction = bar.picker;
    auto pick = [box, pickAction, picker, mode, find] {
        // a form may offer the picker only in some states (a return takes its sale while editing)
        if (!pickAction->isEnabled() || !HasLauncher(picker)) return;
        box->setFocus();
        const QString number = CallLauncher(picker, {mode}).toString().trimmed();
        if (number.isEmpty()) return;   // nothing picked: the box keeps what was typed
        // The number goes into the box before find is called, because find takes no argument and
        // has to read it from there.
        box->setText(number);
        find();
    };
    new LookupBoxFilter(box, pick, find);
    connect(bar.picker, &QAction::triggered, this, pick);
    connect(bar.query, &QAction::triggered, this, [find] { find(); });
    return bar;
}

QObject* TDocumentFormBase::setLookUpField(QLineEdit* box, std::function<void()> find, std::function<void()> pick)
{
    // Outside editing, or with a locked box, double click and Enter keep their usual meaning. The
    // filter belongs to the box; the pointer is returned for callers that want to remove it
    // earlier.
    return new LookupBoxFilter(box, std::move(pick), std::move(find), [this, box] { return editing_ && !box->isReadOnly() && box->isEnabled(); });
}

bool TDocumentFormBase::lookUpForEditing(QLineEdit* box, const Finder& find) { return lookUp(box, find, true); }

bool TDocumentFormBase::lookUpForShowing(QLineEdit* box, const Finder& find) { return lookUp(box, find, false); }

// Finds a document by the number in the box, loads it and shows it, for editing or for browsing.
// With an empty box or without a model nothing happens and false is returned.
bool TDocumentFormBase::lookUp(QLineEdit* box, const Finder& find, bool edit)
{
    const QString number = box->text().trimmed();
    if (number.isEmpty() || !model_) return false;
    // guarded only tells whether something was thrown. A number that isn't found ends the lambda
    // normally, so this flag is what separates it from a loaded document; without it the form
    // would show its document again as if the look-up had succeeded.
    bool loaded = false;
    if (!guarded(this, QStringLiteral("FindDocument"), [&] {
            const Result<int> found = find(number);
            if (!found) {
                showStep(found.refusal());
                return;
            }
            if (!model_->load(*found)) {
                // gone between the look-up and the load: the look-up's own sentence says so
                const Result<int> again = find(number);
                if (!again) showStep(again.refusal());
                return;
            }
            loaded = true;
        }))
        return false;
    if (!loaded) return false;
    showDocument();
    setEditing(edit);
    return true;
}
