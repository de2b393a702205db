/*
 * Gives two kinds of work entries one list with shared filters and commands. The kind selects the
 * number column, rights and state bits through entryKind(), and columns_ supplies the date and
 * person columns that differ. A derived form provides openEditor() and adds the shared filters to
 * its query with addCommonConditions(). Moving to another row or refreshing recalculates the
 * buttons, and the commands for existing entries recalculate them again before acting, so the
 * button state serves as their permission check.
 */
#include "WorkEntryList.h"

#include "Common.h"
#include "DataModule.h"
#include "EntryPrint.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "names/Documents.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

TWorkEntryList::TWorkEntryList(EntryKind kind, Columns columns, QWidget* parent)
    : TListFormBase(parent), kind_(kind), columns_(std::move(columns))
{
    setDisplayDecimals(2);
    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));
    BtnPrint = addCommand(QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    BtnCheck = addCommand(QStringLiteral("BtnCheck"), QStringLiteral("审核"));
    BtnQuery = addCommand(QStringLiteral("BtnQuery"), QStringLiteral("查询"));

    filters_ = searchLayout();
    QGridLayout* s = filters_;
    // The date row has a layout of its own across eight columns, so its controls do not set the
    // column widths of the fields below.
    auto* dates = new QHBoxLayout;
    CBDate = kit::named(new QCheckBox(QStringLiteral("日期")), QStringLiteral("CBDate"));
    CBDate->setChecked(true);
    dates->addWidget(CBDate);
    CMBDateKind = kit::named(new QComboBox, QStringLiteral("CMBDateKind"));
    // addCommonConditions() reads this choice by index: 1 is the print date, 2 the approval date,
    // and anything else the entry's own date.
    CMBDateKind->addItems({columns_.dateCaption, QStringLiteral("打印日期"), QStringLiteral("审核日期")});
    CMBDateKind->setAccessibleName(QStringLiteral("日期类型"));
    dates->addWidget(CMBDateKind);
    DateFrom = kit::named(new DateEdit, QStringLiteral("DateFrom"));
    kit::addField(dates, QStringLiteral("从"), DateFrom);
    DateTo = kit::named(new DateEdit, QStringLiteral("DateTo"));
    kit::addField(dates, QStringLiteral("到"), DateTo);
    dates->addStretch();
    s->addLayout(dates, 0, 0, 1, 8);

    CMBDepartID = kit::named(new IdComboBox, QStringLiteral("CMBDepartID"));
    kit::addField(s, 1, 0, QStringLiteral("部门"), CMBDepartID);
    EditCode = kit::named(new QLineEdit, QStringLiteral("EditCode"));
    kit::addField(s, 1, 2, kind == EntryKind::WorkPlan ? QStringLiteral("计划单号") : QStringLiteral("考核单号"), EditCode);
    EditNotes = kit::named(new QLineEdit, QStringLiteral("EditNotes"));
    kit::addField(s, 1, 4, QStringLiteral("备注"), EditNotes);
    CMBCheck = kit::named(new QComboBox, QStringLiteral("CMBCheck"));
    CMBCheck->addItems({QString(), QStringLiteral("未审核"), QStringLiteral("已审核")});
    kit::addField(s, 2, 0, QStringLiteral("审核状态"), CMBCheck);
    CMBPrint = kit::named(new QComboBox, QStringLiteral("CMBPrint"));
    CMBPrint->addItems({QString(), QStringLiteral("未打印"), QStringLiteral("已打印")});
    kit::addField(s, 2, 2, QStringLiteral("打印状态"), CMBPrint);
    CMBPersonKind = kit::named(new QComboBox, QStringLiteral("CMBPersonKind"));
    // The order must match the column list in addCommonConditions(), which is indexed by this
    // choice.
    CMBPersonKind->addItems({columns_.personCaption, QStringLiteral("制单员"), QStringLiteral("打印员"), QStringLiteral("审核员")});
    CMBPersonKind->setAccessibleName(QStringLiteral("人员类型"));
    s->addWidget(CMBPersonKind, 2, 4);
    CMBPerson = kit::named(new IdComboBox, QStringLiteral("CMBPerson"));
    CMBPerson->setAccessibleName(QStringLiteral("人员"));
    s->addWidget(CMBPerson, 2, 5);
    // Rows 0 to 2 are taken by the shared filters, so a derived form places its own from row 3.
    filterRow_ = 3;
    for (int c : {1, 3, 5}) s->setColumnStretch(c, 1);

    connect(BtnAdd, &QAction::triggered, this, &TWorkEntryList::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TWorkEntryList::EditClick);
    connect(BtnDel, &QAction::triggered, this, &TWorkEntryList::DeleteClick);
    connect(BtnPrint, &QAction::triggered, this, &TWorkEntryList::PrintClick);
    connect(BtnCheck, &QAction::triggered, this, &TWorkEntryList::CheckClick);
    connect(BtnQuery, &QAction::triggered, this, [this] { refresh(); });
    // Rights and row state decide the buttons, so they are worked out again whenever the current
    // row changes.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TWorkEntryList::updateButtons);
}

// Sets both dates to the server's day, so with the date box ticked the first query covers that one
// day. A workstation clock that is wrong has no effect on it.
void TWorkEntryList::fillFilters()
{
    const QDate today = GetServerDateTime().date();
    DateFrom->setDate(today);
    DateTo->setDate(today);
    // The dates are set before this block, so they stand even if loading the departments or staff
    // fails.
    guarded(this, QStringLiteral("fillFilters"), [&] {
        FillComboByKind(CMBDepartID, ComboKind::Departments, QString(), QStringLiteral(" "));
        FillStaffCombo(CMBPerson, StaffRole::Any, false, true);
    });
    CMBDepartID->setCurrentIndex(0);
    CMBPerson->setCurrentIndex(0);
}

void TWorkEntryList::formShow()
{
    fillFilters();
    updateButtons();
}

// Adds the operator's scope first and regardless of the filters; the filter boxes can only narrow
// what it leaves.
void TWorkEntryList::addCommonConditions(ListQuery& q) const
{
    const lifecycle::DocKind& k = entryKind(kind_).life;
    lifecycle::listScope(q, k, OperatorScopes());
    if (CBDate->isChecked()) {
        const QString column = CMBDateKind->currentIndex() == 1   ? QStringLiteral("a.PrintDate")
                               : CMBDateKind->currentIndex() == 2 ? QStringLiteral("a.CheckDate")
                                                                  : QStringLiteral("a.") + columns_.date;
        q.dateRange(column, DateFrom->date(), DateTo->date());
    }
    const int depart = CMBDepartID->currentId();
    // The third argument switches the condition: it applies only for a department id above 0, so
    // the blank entry leaves all departments in.
    q.equals(QStringLiteral("a.DepartID"), depart, depart > 0);
    q.contains(QStringLiteral("a.Notes"), EditNotes->text());
    q.contains(QStringLiteral("a.") + k.numberColumn, EditCode->text());
    // The first bit argument selects the bit to test and the second the value it must have: 0 for
    // not approved, the bit itself for approved. Index 0 matches neither line and adds no
    // condition. The print state below works the same way.
    if (CMBCheck->currentIndex() == 1) q.where(lifecycle::stateCondition(k, k.bits.approved, 0));
    if (CMBCheck->currentIndex() == 2) q.where(lifecycle::stateCondition(k, k.bits.approved, k.bits.approved));
    if (CMBPrint->currentIndex() == 1) q.where(lifecycle::stateCondition(k, k.bits.printed, 0));
    if (CMBPrint->currentIndex() == 2) q.where(lifecycle::stateCondition(k, k.bits.printed, k.bits.printed));
    const QString person = GetComboCode(CMBPerson);
    if (!person.isEmpty()) {
        const QStringList cols{columns_.person, QStringLiteral("InputMan"), QStringLiteral("PrintMan"), QStringLiteral("CheckMan")};
        // Index 3, for example, compares CheckMan with the chosen person. With no role selected
        // (-1), value() falls back to the entry's own person column.
        q.equals(QStringLiteral("a.") + cols.value(CMBPersonKind->currentIndex(), columns_.person), person);
    }
}

// Returns 0 when no query is open or it has no rows; the other methods therefore test for a number
// above 0.
int TWorkEntryList::currentRecnum() const
{
    return ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->asInteger(QStringLiteral("Recnum")) : 0;
}

QString TWorkEntryList::currentNumber() const
{
    return ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->asString(entryKind(kind_).life.numberColumn) : QString();
}

const lifecycle::DocKind& TWorkEntryList::life() const { return entryKind(kind_).life; }

// Without a row a default state is returned, so updateButtons() can run before the first query.
lifecycle::RowState TWorkEntryList::currentState() const
{
    return currentRecnum() > 0 ? currentRowState(life()) : lifecycle::RowState();
}

// Adding depends on the right alone and printing on the right and a row. Editing, deleting and
// approving follow what lifecycle::commands() allows for the state of the row.
void TWorkEntryList::updateButtons()
{
    const bool row = currentRecnum() > 0;
    const lifecycle::RowCommands c = lifecycle::commands(life(), currentState(), [](Right r) { return HasRight(r); });
    BtnAdd->setEnabled(HasRight(life().rights.add));
    BtnPrint->setEnabled(row && HasRight(life().rights.print));
    BtnEdit->setEnabled(c.edit);
    BtnDel->setEnabled(c.remove);
    BtnCheck->setEnabled(c.approve);
}

void TWorkEntryList::afterRefresh() { updateButtons(); }

void TWorkEntryList::rowDoubleClicked(int) { EditClick(); }

void TWorkEntryList::AddClick()
{
    if (!HasRight(life().rights.add)) return;
    // Record number 0 stands for a new entry. The editor is opened first and the query tested
    // afterwards, so adding also works before a list was shown.
    if (openEditor(0) && ADOQuery1->isActive()) refresh();
}

// Brings the buttons up to date and then relies on BtnEdit, so a double click on a row obeys the
// same rule as the button.
void TWorkEntryList::EditClick()
{
    updateButtons();
    if (!BtnEdit->isEnabled()) return;
    const int recnum = currentRecnum();
    if (openEditor(recnum)) {
        refresh();
        // The refresh rebuilds the rows, so the edited entry is looked up again by its record
        // number.
        ADOQuery1->locate(QStringLiteral("Recnum"), recnum);
    }
}

void TWorkEntryList::DeleteClick()
{
    updateButtons();
    if (!BtnDel->isEnabled()) return;
    if (!askQuestion(QStringLiteral("数据删除后不能恢复,是否确定删除?"))) return;
    // An empty result from the guard counts as false, so the success message and the refresh
    // follow only a completed step.
    if (!guardedStep(this, QStringLiteral("DeleteClick"), QStringLiteral("数据删除失败!"),
                     [&] { return showStep(WorkEntrySteps::remove(kind_, currentRecnum(), Workstation::program())); })
             .value_or(false))
        return;
    showHint(QStringLiteral("删除成功!"));
    refresh();
}

void TWorkEntryList::PrintClick()
{
    updateButtons();
    if (!BtnPrint->isEnabled()) return;
    const int recnum = currentRecnum();
    PrintWorkEntry(kind_, currentNumber(), this);
    // Refreshes whatever the outcome, since PrintWorkEntry() is called without reading a result; a
    // changed print state then appears in the list.
    refresh();
    ADOQuery1->locate(QStringLiteral("Recnum"), recnum);
}

void TWorkEntryList::CheckClick()
{
    updateButtons();
    if (!BtnCheck->isEnabled()) return;
    const int recnum = currentRecnum();
    // Captures the state of the row as the list shows it and sends it along with the approval. It
    // must be taken before the refresh, which replaces the row.
    const lifecycle::SeenState shown = lifecycle::shown(life(), *ADOQuery1);
    if (!guardedStep(this, QStringLiteral("CheckClick"), QStringLiteral("审核出错！"),
                     [&] { return showStep(WorkEntrySteps::approve(kind_, recnum, Workstation::program(), shown)); })
             .value_or(false))
        return;
    showHint(QStringLiteral("审核成功!"));
    refresh();
    ADOQuery1->locate(QStringLiteral("Recnum"), recnum);
}
