/*
 * Shows piece-work entries in one grid and their sums per worker in a second one, both built from
 * the same filter() and operator scopes. A refresh takes its query from listQuery(), and
 * afterRefresh() then totals the loaded rows, opens the summary and sets the buttons. The edit,
 * delete, print and approve handlers first recompute the buttons for the current row and go on
 * only if their own button is enabled. They then read the list again, whether or not the step
 * succeeded, so the grids follow what is stored.
 */
#include "FrmGongziIn.h"
#include "core/SiteClock.h"

#include "DataModule.h"
#include "FrmGongziInEdit.h"
#include "Guarded.h"
#include "LoginState.h"
#include "Workstation.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/FormStyle.h"
#include "lists/FrmDingwei.h"
#include "lists/GridExport.h"
#include "lists/GridLayout.h"
#include "lists/PagedGrids.h"
#include "names/Rights.h"
#include "print/DocumentPrint.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace accounts;

TFrmGongziIn::TFrmGongziIn(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmGongziIn"));
    setCaption(PieceWorkMenu);
    setGridKey(QStringLiteral("DBGrid1_GongziIn"));
    setExportTitle(QStringLiteral("计件工资录入表"));
    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));
    BtnPrint = addCommand(QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    BtnCheck = addCommand(QStringLiteral("BtnCheck"), QStringLiteral("审核"));

    DocumentFilterPanel p(this);
    // The position of the chosen date column is what filter() passes on, so the order of these
    // captions is part of the query's meaning and not only of the look.
    dates = p.addDateRange(0, 0, 4, false, {QStringLiteral("发生日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期")},
                           DocumentFilterPanel::DateLook::Document, QStringLiteral("制单日期"));
    dates.check->setChecked(true);
    depart = p.addPickedCombo(0, 4, QStringLiteral("部门"), QStringLiteral("CMBDepartID"));
    DocumentFilterPanel::pickDepartments(depart);
    CMBTimeDuan = DocumentFilterPanel::editableCombo(QStringLiteral("CMBTimeDuan"));
    p.field(0, 6, QStringLiteral("工作时段"), CMBTimeDuan);
    EDNotes = p.addText(1, 0, QStringLiteral("备注"), QStringLiteral("EDNotes"));
    EDDanhao = p.addText(1, 2, QStringLiteral("业务单号"), QStringLiteral("EDDanhao"));
    // The blank first entry takes position 0, so filter() passes 1 for 未审核 and 2 for 已审核. Another
    // order here would select other entries.
    CMBCheck = p.addItems(1, 4, QStringLiteral("审核状态"), QStringLiteral("CMBCheck"), {QString(), QStringLiteral("未审核"), QStringLiteral("已审核")});
    CMBPrint = p.addItems(1, 6, QStringLiteral("打印状态"), QStringLiteral("CMBPrint"), {QString(), QStringLiteral("未打印"), QStringLiteral("已打印")});
    CMBPersonRole = p.addItems(2, 0, QStringLiteral("人员类别"), QStringLiteral("CMBPersonRole"),
                               {QStringLiteral("计件员"), QStringLiteral("制单员"), QStringLiteral("打印员"), QStringLiteral("审核员")});
    person = p.addPickedCombo(2, 2, QStringLiteral("人员"), QStringLiteral("CMBPerson"));
    DocumentFilterPanel::pickStaff(person);
    // The right is asked at the click, so without it the button does nothing and no query is run.
    BtnChaxun = p.queryButton([this] {
        if (HasRight(Right::PieceWork)) refresh();
    });
    p.placeInCells(2, 4, {BtnChaxun, p.closeButton(QStringLiteral("BtnCloseForm"))});

    const char* const cols[][2] = {
        {"InputDate", "发生日期"},   {"Danhao", "业务单号"},      {"DepartName", "部门"},        {"SellManName", "计件员"},
        {"WorkTimeDuanName", "工作日段"}, {"BeginDate", "开始日期"}, {"EndDate", "结束日期"},    {"WorkValue", "工作量"},
        {"WorkMoneys", "工资金额"},  {"InputManName", "制单人"},  {"CheckManName", "审核人"},    {"CheckDate", "审核日期"},
        {"PrintManName", "打印人"},  {"PrintDate", "打印日期"},   {"PrintNum", "打印次数"},      {"Notes", "备注"}};
    for (const auto& c : cols) DBGrid1->addColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]), 90);

    // The second page must exist before ActOnShownPage below, which is given its tab control and
    // grid.
    const SecondPage second = AddSecondGridPage(this, QStringLiteral("明细表"), QStringLiteral("汇总表"), QStringLiteral("DBGrid2_GongziIn"));
    PageControl1 = second.pages;
    DBGrid2 = second.grid;
    ADOQuery2 = second.data;
    const char* const sums[][2] = {{"DepartName", "部门"},   {"C_code", "人员编号"},   {"C_name", "人员姓名"},
                                   {"C_addtel", "联系电话"}, {"WorkValue", "工作量"}, {"WorkMoneys", "工资金额"}};
    for (const auto& c : sums) DBGrid2->addColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]), 90);
    StatusSum = addStatusPane(QStringLiteral("StatusSum"));

    // 搜索, 设置显示列, 恢复默认列 and 导出 act on the grid of the page in front
    ActOnShownPage(this, PageControl1, DBGrid2, QStringLiteral("计件工资录入表"), QStringLiteral("计件工资录入汇总表"));

    connect(BtnAdd, &QAction::triggered, this, &TFrmGongziIn::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TFrmGongziIn::EditClick);
    connect(BtnDel, &QAction::triggered, this, &TFrmGongziIn::DeleteClick);
    connect(BtnPrint, &QAction::triggered, this, &TFrmGongziIn::PrintClick);
    connect(BtnCheck, &QAction::triggered, this, &TFrmGongziIn::CheckClick);
    // What may be done depends on the current entry, so the buttons are set again whenever the row
    // changes.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TFrmGongziIn::updateButtons);
    updateButtons();
    resize(1000, 600);
}

DataGrid* TFrmGongziIn::shownGrid() const { return ShownPageGrid(PageControl1, DBGrid1, DBGrid2); }

void TFrmGongziIn::formShow()
{
    TListFormBase::formShow();
    dates.setToday(site::today());
    FillComboFromDictionary(CMBTimeDuan, 24, DictionaryMode::Values);
    // The blank entry goes on top and is selected, so that the form opens without a limit on the
    // slot: filter() turns blank text into -1.
    CMBTimeDuan->insertItem(0, QString());
    CMBTimeDuan->setCurrentIndex(0);
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboByKind(depart.combo, ComboKind::Departments);
        FillStaffCombo(person.combo, StaffRole::Any);
    });
    // A Qt combo box selects the first item it is given, which would quietly limit the list to one
    // department or one person. Index -1 leaves both boxes empty.
    depart.combo->setCurrentIndex(-1);
    person.combo->setCurrentIndex(-1);
    // Adding needs no current row, so this button depends on the right alone and is left out of
    // updateButtons().
    BtnAdd->setEnabled(HasRight(Right::PieceWorkAdd));
    updateButtons();
}

PieceWorkFilter TFrmGongziIn::filter() const
{
    PieceWorkFilter f;
    f.dateOn = dates.check->isChecked();
    // A combo box without a selection reports -1, and the bound at 0 turns that into the first
    // date column.
    f.dateColumn = std::max(0, dates.column->currentIndex());
    f.from = dates.from->date();
    f.to = dates.to->date();
    // The text decides and not the index, as an editable box can be emptied by hand while an entry
    // is still selected. Blank text or a negative id gives 0.
    f.departId = depart.combo->currentText().trimmed().isEmpty() ? 0 : std::max(0, depart.combo->currentId());
    // Here "no slot" is -1, unlike the 0 used for the department.
    f.timeSlot = CMBTimeDuan->currentText().trimmed().isEmpty() ? -1 : CMBTimeDuan->currentId();
    f.notes = EDNotes->text();
    f.danhao = EDDanhao->text();
    f.approval = CMBCheck->currentIndex();
    f.printState = CMBPrint->currentIndex();
    f.personRole = std::max(0, CMBPersonRole->currentIndex());
    f.person = person.combo->currentText().trimmed().isEmpty() ? QString() : GetComboCode(person.combo);
    return f;
}

ListQuery TFrmGongziIn::listQuery() { return pieceWorkQuery(filter(), OperatorScopes()); }

void TFrmGongziIn::afterRefresh()
{
    // The total is added up from the entries already loaded, with no second query. The two
    // decimals apply only to the text shown, not to the sum.
    Currency sum;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) sum += Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("WorkMoneys")));
    StatusSum->setText(QStringLiteral("金额：") + sum.toString(2));
    const ListQuery s = pieceWorkSummaryQuery(filter(), OperatorScopes());
    // The second lambda closes the summary, so a failed query does not leave the sums of an
    // earlier filter beside the new entries.
    guarded(
        this, QStringLiteral("summary"),
        [&] {
            ADOQuery2->open(s.sql(), s.params());
            SetFieldDisplayFormats(*ADOQuery2, 0);
        },
        [&] { ADOQuery2->close(); });
    // Needs the summary's row count and so comes after it was opened: with three workers the
    // suffix is 条,3条. updateCount() follows to show it.
    setCountSuffix(QStringLiteral("条,") + QString::number(ADOQuery2->recordCount()) + QStringLiteral("条"));
    updateCount();
    updateButtons();
}

// Gives 0 when the list is closed or empty, and the field is read only after both have been ruled
// out. The editor takes 0 for a new entry, so callers that act on an existing one must check
// first.
int TFrmGongziIn::currentEntry() const
{
    return ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->asInteger(QStringLiteral("GsRecnum")) : 0;
}

bool TFrmGongziIn::approved() const { return currentEntry() > 0 && currentRowState(accounts::pieceWorkLife()).approved; }

void TFrmGongziIn::updateButtons()
{
    const bool row = currentEntry() > 0;
    const lifecycle::DocKind& life = accounts::pieceWorkLife();
    // Without a row the rules get a default state instead of a row's state. Which commands the
    // state and the operator's rights allow is decided there, in one place for this kind of
    // document.
    const lifecycle::RowCommands c =
        lifecycle::commands(life, row ? currentRowState(life) : lifecycle::RowState(), [](Right r) { return HasRight(r); });
    // Printing is decided here by the row and the right alone, whatever the entry's state.
    BtnPrint->setEnabled(row && HasRight(life.rights.print));
    BtnEdit->setEnabled(c.edit);
    BtnDel->setEnabled(c.remove);
    BtnCheck->setEnabled(c.approve);
}

void TFrmGongziIn::AddClick()
{
    if (!HasRight(Right::PieceWorkAdd)) return;
    ShowPieceWorkEditor(0, this);
    // If no query has been run yet, adding an entry does not start one.
    if (ADOQuery1->isActive()) refresh();
}

void TFrmGongziIn::EditClick()
{
    updateButtons();
    if (!BtnEdit->isEnabled()) return;
    ShowPieceWorkEditor(currentEntry(), this);
    refresh();
}

void TFrmGongziIn::DeleteClick()
{
    updateButtons();
    if (!BtnDel->isEnabled()) return;
    // Kept before the question is asked, because the current row could change while the dialog is
    // open. The entry deleted is the one the question was about.
    const int id = currentEntry();
    if (!askQuestion(QStringLiteral("确定要删除该计件工资录入吗？"))) return;
    const std::optional<bool> done = guardedStep(this, QStringLiteral("BtnDelClick"), QStringLiteral("删除失败!"),
                                                 [&] { return showStep(removePieceWork(Workstation::program(), id)); });
    // An empty result and a refused step both count as not done, so the success hint appears only
    // after a real deletion.
    if (done.value_or(false)) showHint(QStringLiteral("删除成功!"));
    refresh();
}

void TFrmGongziIn::PrintClick()
{
    updateButtons();
    if (!BtnPrint->isEnabled()) return;
    const QString key = QString::number(currentEntry());
    // Names std::exception, so standard exceptions from printing are caught here and not only
    // database errors.
    guardedStep<std::exception>(this, QStringLiteral("BtnPrintClick"), QStringLiteral("打印出错！"),
                                [&] { PrintDocument(key, PrintKind::PieceWork, 0, QString(), this); });
    refresh();
}

void TFrmGongziIn::CheckClick()
{
    updateButtons();
    if (!BtnCheck->isEnabled()) return;
    const int id = currentEntry();
    // Taken from the loaded row and not read anew, so the approval goes out with the state the
    // operator had on the screen when deciding.
    const lifecycle::SeenState shown = lifecycle::shown(accounts::pieceWorkLife(), *ADOQuery1);
    const std::optional<bool> done = guardedStep(this, QStringLiteral("BtnCheckClick"), QStringLiteral("审核出错！"),
                                                 [&] { return showStep(approvePieceWork(Workstation::program(), id, shown)); });
    if (done.value_or(false)) showHint(QStringLiteral("审核成功!"));
    refresh();
}
