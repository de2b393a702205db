/*
 * Runs a list window for one kind of auxiliary record: a filter panel, a grid with totals, and the
 * print, approve, open and delete actions on the selected row. The set… and add… helpers place the
 * boxes and note in Filters which column or state each stands for. filter() turns those notes and
 * the boxes into a RecordFilter. QueryClick keeps that as the last accepted filter, and listQuery
 * builds the query from this copy, so boxes edited since have no effect until the next query.
 * finishPanel belongs after the last filter box, because it puts the buttons in the row below.
 */
#include "AuxRecordList.h"
#include "core/SiteClock.h"

#include "docs/LifeCycle.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "print/DocumentPrint.h"
#include "print/Report.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using records::RecordState;

// Ties the boxes to what they filter by. formShow walks these lists to fill and clear the boxes,
// filter() to read them, so a box that is in none of them, such as one from addFilterWidget, is
// ignored by both.
struct TAuxRecordList::Filters {
    // Runs parallel to the items of dates.column: the chosen index picks the column here.
    // roleColumns does the same for CBpenson.
    QStringList dateColumns;
    QStringList roleColumns;
    QVector<std::pair<QLineEdit*, QString>> texts;
    QVector<std::pair<QComboBox*, QString>> textCombos;
    // Used for filling with names of the partner kind; the same combos also stand in textCombos,
    // which does the filtering.
    QVector<std::pair<QComboBox*, int>> partners;
    QVector<std::pair<IdComboBox*, QString>> staff;
    QVector<std::pair<IdComboBox*, int>> types;
    // The vector has one state per combo item, with Any at index 0 for the blank item.
    QVector<std::pair<QComboBox*, QVector<RecordState>>> states;
    struct Sum {
        QLabel* pane;
        QString caption, column;
    };
    QVector<Sum> sums;
    // Replaced in QueryClick alone; until the first accepted query it is a default-constructed
    // filter.
    records::RecordFilter last;
};

TAuxRecordList::TAuxRecordList(const records::RecordKind& kind, QWidget* parent)
    : TRecordCommandList(records::RecordKind::keyColumn(), parent), kind_(kind), f_(std::make_unique<Filters>()), panel_(this)
{
    setCaption(kind.caption);
    setDisplayDecimals(2);
    setExportTitle(kind.caption + QStringLiteral("表"));
    setExportNeedsRight(false);
    setButtonsAfterRequery(true);
    BtnPrint = addCommand(QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    BtnCheck = addCommand(QStringLiteral("BtnCheck"), QStringLiteral("审核"));
    connect(BtnPrint, &QAction::triggered, this, &TAuxRecordList::PrintClick);
    connect(BtnCheck, &QAction::triggered, this, &TAuxRecordList::CheckClick);
    connect(ADOQuery1, &DataSet::afterScroll, this, [this] { updateButtons(); });

    // the shared row: dates, department, the person with its role
    dates = panel_.addDateRange(0, 0, 4, false, {}, DocumentFilterPanel::DateLook::Document, QStringLiteral("制单日期"));
    CMBDepartID = panel_.addPickedCombo(0, 4, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"));
    DocumentFilterPanel::pickDepartments(CMBDepartID);
    // Created without items; setPersonRoles below fills it, and a kind may call that again with
    // its own roles.
    CBpenson = panel_.addBare(0, 6, DocumentFilterPanel::itemsBox(QStringLiteral("CBpenson"), {}), QStringLiteral("人员类别"));
    SellMan.combo = DocumentFilterPanel::editableCombo(QStringLiteral("SellMan"));
    SellMan.picker = searchPickerButton(QStringLiteral("SPSellMan"), QStringLiteral("选择人员"));
    panel_.addBarePicked(0, 7, SellMan.combo, SellMan.picker, QStringLiteral("人员"));
    DocumentFilterPanel::pickStaff(SellMan);
    InstallStaffComboCheck(SellMan.combo);
    setPersonRoles({{QStringLiteral("经办人"), QStringLiteral("JsMan")},
                    {QStringLiteral("制单员"), QStringLiteral("InputMan")},
                    {QStringLiteral("打印员"), QStringLiteral("PrintMan")},
                    {QStringLiteral("审核员"), QStringLiteral("CheckMan")}},
                   0);
}

// Defaulted here rather than in the class, since deleting the Filters held by f_ needs its
// complete type, which is defined above.
TAuxRecordList::~TAuxRecordList() = default;

// Replaces captions and columns together so that their indexes keep matching. preset is a position
// in kinds: with two kinds, 1 selects the second.
void TAuxRecordList::setDateKinds(std::initializer_list<std::pair<QString, QString>> kinds, int preset)
{
    dates.column->clear();
    f_->dateColumns.clear();
    for (const auto& [caption, column] : kinds) {
        dates.column->addItem(caption);
        f_->dateColumns << column;
    }
    dates.column->setCurrentIndex(preset);
}

void TAuxRecordList::setDepartCaption(const QString& caption)
{
    // The department's label sits in row 0, column 4 of the grid; when no label is found there,
    // just the accessible name changes.
    if (auto* l = qobject_cast<QLabel*>(panel_.grid()->itemAtPosition(0, 4) ? panel_.grid()->itemAtPosition(0, 4)->widget() : nullptr))
        l->setText(caption);
    // Padding blanks inside a caption are dropped for the accessible name: "部    门" becomes "部门".
    CMBDepartID.combo->setAccessibleName(caption.simplified().remove(QLatin1Char(' ')));
}

void TAuxRecordList::setPersonRoles(std::initializer_list<std::pair<QString, QString>> roles, int preset)
{
    CBpenson->clear();
    f_->roleColumns.clear();
    for (const auto& [caption, column] : roles) {
        CBpenson->addItem(caption);
        f_->roleColumns << column;
    }
    CBpenson->setCurrentIndex(preset);
}

// Puts a caption and its box at the running position. A pair takes two of the eight grid columns,
// so four pairs fill a row: from col_ 6 the step gives 8, which wraps to column 0 of the next row.
QWidget* TAuxRecordList::nextCell(const QString& caption, QWidget* box)
{
    panel_.field(row_, col_, caption, box);
    col_ += 2;
    if (col_ >= 8) {
        col_ = 0;
        ++row_;
    }
    return box;
}

QLineEdit* TAuxRecordList::addTextFilter(const QString& caption, const QString& name, const QString& column)
{
    auto* e = DocumentFilterPanel::text(name);
    nextCell(caption, e);
    f_->texts.push_back({e, column});
    return e;
}

QComboBox* TAuxRecordList::addPartnerFilter(const QString& caption, const QString& name, const QString& column, int partnerKind)
{
    QComboBox* c = DocumentFilterPanel::typedBox(name);
    nextCell(caption, c);
    f_->textCombos.push_back({c, column});
    f_->partners.push_back({c, partnerKind});
    return c;
}

QComboBox* TAuxRecordList::addTextComboFilter(const QString& caption, const QString& name, const QString& column)
{
    QComboBox* c = DocumentFilterPanel::typedBox(name);
    nextCell(caption, c);
    f_->textCombos.push_back({c, column});
    return c;
}

IdComboBox* TAuxRecordList::addStaffFilter(const QString& caption, const QString& name, const QString& column)
{
    PickedCombo c;
    c.combo = DocumentFilterPanel::editableCombo(name);
    c.picker = searchPickerButton(QStringLiteral("SP") + name, caption.simplified().remove(QLatin1Char(' ')) + QStringLiteral("选择"));
    // Placed here and not through nextCell because of the extra picker button; the position must
    // then advance by the same rule, or the next filter would land on this one.
    addSearchPickField(row_, col_, caption, c.combo, c.picker);
    col_ += 2;
    if (col_ >= 8) {
        col_ = 0;
        ++row_;
    }
    DocumentFilterPanel::pickStaff(c);
    InstallStaffComboCheck(c.combo);
    f_->staff.push_back({c.combo, column});
    return c.combo;
}

IdComboBox* TAuxRecordList::addTypeFilter(const QString& caption, const QString& name, int listId)
{
    IdComboBox* c = DocumentFilterPanel::editableCombo(name);
    nextCell(caption, c);
    f_->types.push_back({c, listId});
    return c;
}

QComboBox* TAuxRecordList::addStateFilter(const QString& caption, const QString& name,
                                          std::initializer_list<std::pair<QString, RecordState>> entries)
{
    // The blank first item shifts the entries by one: for CBCheck, index 1 is Unapproved and index
    // 2 is Approved.
    QStringList items{QString()};
    QVector<RecordState> states{RecordState::Any};
    for (const auto& [text, state] : entries) {
        items << text;
        states << state;
    }
    QComboBox* c = DocumentFilterPanel::itemsBox(name, items);
    nextCell(caption, c);
    f_->states.push_back({c, states});
    return c;
}

void TAuxRecordList::addCheckAndPrintStates()
{
    addStateFilter(QStringLiteral("审核状态"), QStringLiteral("CBCheck"),
                   {{QStringLiteral("未审核"), RecordState::Unapproved}, {QStringLiteral("已审核"), RecordState::Approved}});
    addStateFilter(QStringLiteral("打印状态"), QStringLiteral("CBPrint"),
                   {{QStringLiteral("未打印"), RecordState::Unprinted}, {QStringLiteral("已打印"), RecordState::Printed}});
}

void TAuxRecordList::addFilterWidget(const QString& caption, QWidget* box) { nextCell(caption, box); }

void TAuxRecordList::finishPanel()
{
    // A col_ of 0 means row_ is still unused and can take the buttons; otherwise that row is
    // partly filled and they go one lower.
    const int row = col_ == 0 ? row_ : row_ + 1;
    BtnChaxun = panel_.queryButton([this] { QueryClick(); });
    BtnDaochu = panel_.button(QStringLiteral("BtnDaochu"), QStringLiteral("导出"));
    connect(BtnDaochu, &QPushButton::clicked, this, &TListFormBase::ExportClick);
    BtnGuanbi = panel_.closeButton(QStringLiteral("BtnGuanbi"));
    panel_.placeInStrip(row, 0, 8, {BtnChaxun, BtnDaochu, BtnGuanbi}, true);
    // The odd columns hold the boxes and the even ones their captions, so extra width goes to the
    // boxes.
    for (int c : {1, 3, 5, 7}) panel_.grid()->setColumnStretch(c, 1);
}

// The kind's own columns come first, followed by the tail shared by the kinds: state, persons,
// dates, print count and notes.
void TAuxRecordList::setColumns(std::initializer_list<std::tuple<QString, QString, int>> columns)
{
    for (const auto& [field, title, width] : columns) DBGrid1->addColumn(field, title, width);
    const std::tuple<const char*, const char*, int> tail[] = {
        {"InoutName", "单据状态", 90},  {"InputManName", "制单人", 60}, {"JsManName", "经办人", 60},
        {"CheckManName", "审核人", 60}, {"CheckDate", "审核日期", 110}, {"PrintManName", "打印人", 60},
        {"PrintDate", "打印日期", 110}, {"PrintNum", "打印次数", 60},   {"Notes", "备注", 120}};
    // The titles are narrow literals with Chinese text, hence fromUtf8; the field names are plain
    // ASCII.
    for (const auto& [field, title, width] : tail)
        DBGrid1->addColumn(QString::fromLatin1(field), QString::fromUtf8(title), width);
}

void TAuxRecordList::addSum(const QString& caption, const QString& column)
{
    QLabel* pane = addStatusPane(QStringLiteral("StatusSum") + column);
    pane->setText(caption + QStringLiteral("0.00"));
    f_->sums.push_back({pane, caption, column});
}

void TAuxRecordList::formShow()
{
    dates.setToday(site::today());
    dates.check->setChecked(true);
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboByKind(CMBDepartID.combo, ComboKind::Departments);
        FillStaffCombo(SellMan.combo, StaffRole::Any);
        for (const auto& [c, column] : f_->staff) FillStaffCombo(c, StaffRole::Any);
        for (const auto& [c, partnerKind] : f_->partners)
            FillComboByKind(c, ComboKind::Partners, QStringLiteral(" and LeixingFlag = :lx"), QString(),
                            {{QStringLiteral(":lx"), partnerKind}});
    });
    for (const auto& [c, listId] : f_->types) FillComboFromDictionary(c, listId, DictionaryMode::Values);
    // Must follow the filling: a combo box that gets its first item selects it by itself, and the
    // list would then be narrowed to, say, the first department without anyone having chosen it.
    CMBDepartID.combo->setCurrentIndex(-1);
    SellMan.combo->setCurrentIndex(-1);
    for (const auto& [c, column] : f_->staff) c->setCurrentIndex(-1);
    for (const auto& [c, column] : f_->textCombos) c->setCurrentIndex(-1);
    for (const auto& [c, listId] : f_->types) c->setCurrentIndex(-1);
    fillFilters();
    updateButtons();
}

records::RecordFilter TAuxRecordList::filter() const
{
    records::RecordFilter f;
    const int d = dates.column->currentIndex();
    // currentIndex is -1 when no date kind is selected; the range check then turns the date
    // condition off instead of reading past dateColumns.
    f.dateOn = dates.check->isChecked() && d >= 0 && d < f_->dateColumns.size();
    if (f.dateOn) f.dateColumn = f_->dateColumns.at(d);
    f.from = dates.from->date();
    f.to = dates.to->date();
    // A negative id from the combo becomes 0.
    f.departId = std::max(0, GetComboObjectId(CMBDepartID.combo));
    // Blank boxes are added as well, with an empty text.
    for (const auto& [e, column] : f_->texts) f.contains.push_back({column, e->text()});
    for (const auto& [c, column] : f_->textCombos) f.contains.push_back({column, c->currentText()});
    for (const auto& [c, column] : f_->staff) f.equals.push_back({column, GetComboCode(c)});
    const int role = CBpenson->currentIndex();
    // The role decides which column the person is compared with: "审核员" and a chosen person give
    // CheckMan = that person's code.
    if (role >= 0 && role < f_->roleColumns.size()) f.equals.push_back({f_->roleColumns.at(role), GetComboCode(SellMan.combo)});
    // There is one typeValue for the whole filter, so with several type boxes filled in, the one
    // added last wins.
    for (const auto& [c, listId] : f_->types)
        if (!c->currentText().trimmed().isEmpty()) f.typeValue = c->currentId();
    for (const auto& [c, states] : f_->states) {
        const int i = c->currentIndex();
        // Index 0 is the blank item and adds no condition.
        if (i > 0 && i < states.size()) f.states.push_back(states.at(i));
    }
    return f;
}

ListQuery TAuxRecordList::listQuery() { return records::recordListQuery(kind_, f_->last, OperatorScopes()); }

void TAuxRecordList::QueryClick()
{
    records::RecordFilter f = filter();
    // A refusal by readFilter leaves the last accepted filter and the rows shown as they are.
    if (!readFilter(f)) return;
    f_->last = f;
    refresh();
}

void TAuxRecordList::afterRefresh()
{
    // Totals are taken again from the dataset after a refresh, rounded to two decimals for
    // display.
    for (const Filters::Sum& s : f_->sums) s.pane->setText(s.caption + columnSum(*ADOQuery1, s.column).toString(2));
    updateButtons();
}

void TAuxRecordList::updateButtons()
{
    // An id of 0 or less means no record is selected, which disables printing whatever the rights.
    const bool row = currentId() > 0;
    const lifecycle::RowCommands c = setCommands(kind_.life());
    BtnPrint->setEnabled(row && HasRight(kind_.printRight));
    BtnCheck->setEnabled(c.approve);
}

bool TAuxRecordList::mayAdd() const { return HasRight(kind_.addRight); }

// A DbError becomes false for the caller; other exceptions pass through.
bool TAuxRecordList::openRecord(int id)
{
    try {
        openEditor(id);
    } catch (const DbError&) {
        return false;   // the editor has shown and logged its failure
    }
    return true;
}

Result<QString> TAuxRecordList::removeRecord(int id) { return records::remove(kind_, id, Workstation::program()); }

void TAuxRecordList::PrintClick()
{
    // Works the state out again at the moment of the click, as the action may still show that of
    // an earlier row. CheckClick does the same.
    updateButtons();
    if (!BtnPrint->isEnabled()) return;
    // Id and number are read before printing, so the final requery gets the row that was selected
    // at the click.
    const int id = currentId();
    const QString number = currentText(QStringLiteral("Danhao"));
    if (number.isEmpty()) return;
    try {
        PrintDocument(number, kind_.printKind, 0, QString(), this);
    } catch (const DbError& e) {
        ReportStepFailure(e, formClassName(), QStringLiteral("PrintClick"), QStringLiteral("打印出错！"), hintCaption());
    } catch (const report::ReportError& e) {
        showHint(e.message());
    }
    // Reached after a failed print too, so the grid shows what the database now holds for the
    // print columns.
    requery(id);
}

void TAuxRecordList::CheckClick()
{
    updateButtons();
    if (!BtnCheck->isEnabled()) return;
    const int id = currentId();
    // Taken from the displayed row before the step starts, so approve receives the state the
    // operator was looking at.
    const lifecycle::SeenState shown = lifecycle::shown(kind_.life(), *ADOQuery1);
    const std::optional<bool> done = guardedStep(this, QStringLiteral("CheckClick"), QStringLiteral("审核出错！"), [&] {
        return showStep(records::approve(kind_, id, Workstation::program(), shown));
    });
    // A step without a result and one that returned false both end without the success hint; the
    // list is read again either way.
    if (done.value_or(false)) showHint(QStringLiteral("审核成功!"));
    requery(id);
}
