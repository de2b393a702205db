/*
 * Runs the list of one kind of document, with its filter, totals and commands, and holds the
 * printing and money helpers used around it. The boxes become an OtherDocFilter, listQuery turns
 * that into the query, and afterRefresh sums the rows and resets the buttons. Buttons follow the
 * current row and the rights cached in formShow, while each command asks its right again before
 * acting. Commands take the row's id first, run their step through steps(), and requery so that
 * the grid shows what is stored. Approval and reversal share moneyStep, which may hand over to a
 * money form.
 */
#include "OtherDocListBase.h"
#include "core/SiteClock.h"

#include "Common.h"
#include "DataModule.h"
#include "cash/FrmFinFkInfo.h"
#include "cash/FrmOntherSyInfo.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "lists/DocumentFilterPanel.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

using namespace accounts;

// ---------------------------------------------------------------------------- printing
bool OtherDocPrintCanStart(BaseForm* form, const OtherDocProfile& profile)
{
    return PrintCanStart(form, QStringLiteral("PrintFromTemplate"), othertext::PrintFailed,
                         [&] { RequireReportFile(profile.templateName); });
}

// Turns the sheet into a one-row data set named Doc and prints the kind's template from it. The
// column names are what the template can refer to, so renaming one here means changing the
// templates too. False comes back early if the data could not be put together.
bool PrintOtherDocSheet(BaseForm* form, const OtherDocProfile& profile, const OtherDocSheet& s, QPrinter& printer)
{
    // Declared outside the guarded step because the report reads it by address afterwards.
    DataSet doc;
    const auto header = guardedStep(form, QStringLiteral("PrintFromTemplate"), othertext::PrintFailed, [&] {
        SqlResult r = Connection::main().run(QStringLiteral("SELECT COMname, tel FROM sysinfo LIMIT 1"));
        // With no sysinfo row the company name and telephone print blank instead of stopping the
        // sheet.
        const bool found = r.next();
        QVector<std::pair<QString, QString>> cols{{QStringLiteral("COMname"), found ? r.value(0).toString().trimmed() : QString()},
                                                  {QStringLiteral("COMtel"), found ? r.value(1).toString().trimmed() : QString()},
                                                  {QStringLiteral("SKtite"), s.SKtite}};
        // The type column exists only for kinds with a document type, and the offset and actual
        // amount only for reimbursements; a template of another kind has no such columns to use.
        if (profile.hasDocType) cols.push_back({QStringLiteral("DanjutypeName"), s.DanjutypeName});
        cols << std::pair{QStringLiteral("SKtypeName"), s.SKtypeName} << std::pair{QStringLiteral("Skcode"), s.Skcode}
             << std::pair{QStringLiteral("SKMoneys"), s.SKMoneys};
        if (profile.kind == OtherDocKind::Reimbursement)
            cols << std::pair{QStringLiteral("DikouMoneys"), s.DikouMoneys} << std::pair{QStringLiteral("SjbxMoneys"), s.SjbxMoneys};
        cols << std::pair{QStringLiteral("SkNote"), s.SkNote} << std::pair{QStringLiteral("Note"), s.Note}
             << std::pair{QStringLiteral("InOutDate"), s.InOutDate} << std::pair{QStringLiteral("SellMan"), s.SellMan}
             << std::pair{QStringLiteral("ClientName"), s.ClientName} << std::pair{QStringLiteral("DepartName"), s.DepartName}
             << std::pair{QStringLiteral("ZDName"), s.ZDName};
        QVector<FieldDef> fields;
        QVariantList values;
        // Fields and values grow in the same loop, which keeps each value at the position of its
        // field for appendRow.
        for (const auto& [name, value] : cols) {
            fields << FieldDef::of(name, FieldType::String, 255);
            values << value;
        }
        doc.createFields(fields);
        doc.appendRow(values);
        return true;
    });
    if (!header) return false;
    return PutOutOnChosenPrinter(
        printer, [&] { return PrintReportTemplate(profile.templateName, {{QStringLiteral("Doc"), &doc}}, PrintModePrint, QString(), form); },
        form->formClassName(), QStringLiteral("PrintFromTemplate"), form->hintCaption());
}

// The profile decides the direction: receives opens the receiving form, otherwise the paying one,
// for approval and reversal alike, with what telling them which step to run. False means that the
// money was not saved; the user has then already been told, so the caller adds no message of its
// own.
bool TakeOtherDocMoney(BaseForm* form, const OtherDocProfile& profile, const OtherDocMoneyStep& step, DocumentStep what)
{
    // nothing is written until the form is saved; its save runs the step with the money
    Currency saved;
    const QString note = what == DocumentStep::Reverse ? profile.reverseNote : profile.approveNote;
    const bool done = profile.receives ? ReceiveOnApproval(step.SkRecnum, profile.syType, saved, note, false, step.amount, what, step.shown)
                                       : PayOnApproval(step.SkRecnum, profile.syType, saved, note, false, step.amount, what, step.shown);
    if (!done)
        ShowMessage(profile.moneyCancelled, form->hintCaption(), profile.receives ? MsgIcon::Error : MsgIcon::Information,
                    MsgButtons::Ok, form);
    return done;
}

// ---------------------------------------------------------------------------- the list
TOtherDocListBase::TOtherDocListBase(OtherDocKind kind, QWidget* parent)
    : TListFormBase(parent), kind_(kind), profile_(OtherDocProfile::of(kind))
{
    const OtherDocProfile& p = profile_;
    setCaption(p.caption);
    setGridKey(p.gridKey);
    setExportTitle(p.exportTitle);
    setExportNeedsRight(false);

    // Positions are row and column in the filter grid, a label followed by its box, so the pairs
    // start at even columns.
    DocumentFilterPanel panel(this);
    SKtite = DocumentFilterPanel::typedBox(QStringLiteral("SKtite"));
    panel.field(0, 0, p.filterName, SKtite);
    SkNote = panel.addText(0, 2, p.filterContent, QStringLiteral("SkNote"));
    Skcode = panel.addText(0, 4, p.filterNumber, QStringLiteral("Skcode"));
    Note = panel.addText(0, 6, QStringLiteral("备注"), QStringLiteral("Note"));

    CMBClientID = kit::named(new IdComboBox(this), QStringLiteral("CMBClientID"));
    CMBClientID->hide();   // the documents carry no partner the operator chooses
    const PickedCombo depart = panel.addPickedCombo(1, 0, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"));
    DocumentFilterPanel::pickDepartments(depart);
    CMBDepartID = depart.combo;
    if (p.hasDocType) {
        Danjutype = kit::named(new IdComboBox, QStringLiteral("Danjutype"));
        panel.field(1, 2, QStringLiteral("单据类型"), Danjutype);
    }
    SKtype = DocumentFilterPanel::editableCombo(QStringLiteral("SKtype"));
    panel.field(1, 4, p.methodLabel, SKtype);
    // filter() passes the index of this box on as it is: 0 blank for no condition, 1 for not
    // reversed, 2 for reversed. The approval and print boxes work the same way, so the order of
    // their entries is part of the filter's meaning.
    CMBhong = panel.addItems(1, 6, QStringLiteral("红冲状态"), QStringLiteral("CMBhong"),
                             {QString(), QStringLiteral("未红冲"), QStringLiteral("已红冲")});

    const PickedCombo sell = panel.addPickedCombo(2, 0, p.filterSellMan, QStringLiteral("SellMan"));
    DocumentFilterPanel::pickStaff(sell);
    SellMan = sell.combo;
    const PickedCombo zd = panel.addPickedCombo(2, 2, p.filterZdMan, QStringLiteral("ZDMan"));
    DocumentFilterPanel::pickStaff(zd);
    ZDMan = zd.combo;
    const PickedCombo check = panel.addPickedCombo(2, 4, QStringLiteral("审核人"), QStringLiteral("CheckMan"));
    DocumentFilterPanel::pickStaff(check);
    CheckMan = check.combo;
    COMcheck = panel.addItems(2, 6, QStringLiteral("审核状态"), QStringLiteral("COMcheck"),
                              {QString(), QStringLiteral("未审核"), QStringLiteral("已审核")});
    cmbPrint = panel.addItems(2, 8, QStringLiteral("打印状态"), QStringLiteral("cmbPrint"),
                              {QString(), QStringLiteral("未打印"), QStringLiteral("已打印")});

    // The position of a title here becomes dateColumn in the filter, so these three must stay in
    // the order the query expects.
    const DateRangeBoxes range = panel.addDateRange(3, 0, 4, false,
                                                    {p.firstDate, QStringLiteral("打印日期"), QStringLiteral("审核日期")},
                                                    DocumentFilterPanel::DateLook::Document, QStringLiteral("制单日期"));
    CBZhidan = range.check;
    CBDate = range.column;
    InOutDate1 = range.from;
    InOutDate2 = range.to;
    BtnChaxun = panel.queryButton([this] { refresh(); });
    panel.placeInStrip(3, 4, 4, {BtnChaxun, panel.closeButton(QStringLiteral("BtnCloseForm"))}, true);

    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDelete = addCommand(QStringLiteral("BtnDelete"), QStringLiteral("删除"));
    BtnPrint = addCommand(QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    BtnCheck = addCommand(QStringLiteral("BtnCheck"), QStringLiteral("审核"));
    BtnHong = addCommand(QStringLiteral("BtnHong"), QStringLiteral("红冲"));
    connect(BtnAdd, &QAction::triggered, this, &TOtherDocListBase::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TOtherDocListBase::EditClick);
    connect(BtnDelete, &QAction::triggered, this, &TOtherDocListBase::DeleteClick);
    connect(BtnPrint, &QAction::triggered, this, &TOtherDocListBase::PrintClick);
    connect(BtnCheck, &QAction::triggered, this, &TOtherDocListBase::CheckClick);
    connect(BtnHong, &QAction::triggered, this, &TOtherDocListBase::HongClick);

    for (const auto& [field, title] : p.columns) DBGrid1->addColumn(field, title, 90);
    // The captured pointer leads to the profile's own life, not to the local name p, so it still
    // holds when the grid paints long after the constructor has ended. A reversed document is
    // drawn in red.
    DBGrid1->setCellStyler([docKind = &p.life](const DataGrid& grid, int row, int, bool, CellStyle& style) {
        const DataSet* ds = grid.dataSet();
        if (ds && lifecycle::rowState(*docKind, *ds, row).reversed) style.foreground = Qt::red;
    });
    // SPDikou and SPSjbx are made for reimbursements only; afterRefresh tests SPDikou to choose
    // between three totals and one.
    if (kind == OtherDocKind::Reimbursement) {
        SPMoneys = addStatusPane(QStringLiteral("SPMoneys"));
        SPDikou = addStatusPane(QStringLiteral("SPDikou"));
        SPSjbx = addStatusPane(QStringLiteral("SPSjbx"));
    } else {
        SPMoneys = addStatusPane(QStringLiteral("SPMoneys"));
    }
    // Moving to another row can change which commands are allowed, so the buttons are worked out
    // again on each scroll.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TOtherDocListBase::updateButtons);
    resize(1100, 700);
}

void TOtherDocListBase::formShow()
{
    TListFormBase::formShow();
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboFromDictionary(SKtite, profile_.nameList, DictionaryMode::PlainTexts);
        if (Danjutype) FillComboFromDictionary(Danjutype, 10, DictionaryMode::Values);
        FillComboFromDictionary(SKtype, 11, DictionaryMode::Values);
        FillComboByKind(CMBClientID, ComboKind::Partners);
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(SellMan, StaffRole::Any);
        FillStaffCombo(ZDMan, StaffRole::Any);
        FillStaffCombo(CheckMan, StaffRole::Any);
    });
    // Qt selects the first entry when items go into an empty combo, so the text is cleared after
    // the filling; otherwise the first query could be narrowed to that name.
    SKtite->setEditText(QString());
    InOutDate1->setDate(site::today());
    InOutDate2->setDate(site::today());
    CBDate->setCurrentIndex(0);
    // read once; the handlers ask again
    canAdd_ = HasRight(profile_.add);
    canEdit_ = HasRight(profile_.edit);
    canDelete_ = HasRight(profile_.remove);
    canPrint_ = HasRight(profile_.print);
    canApprove_ = HasRight(profile_.approve);
    canReverse_ = HasRight(profile_.reverse);
    // Must come after the rights are read, since the buttons depend on the cached flags.
    updateButtons();
}

// A combo without a choice reports -1. max(0, ...) turns that into the blank entry for the status
// boxes, into the first date column, and into 0 for the partner and department. The document type
// keeps -1, also for kinds that have no such box.
OtherDocFilter TOtherDocListBase::filter() const
{
    OtherDocFilter f;
    f.dated = CBZhidan->isChecked();
    f.dateColumn = std::max(0, CBDate->currentIndex());
    f.from = InOutDate1->date();
    f.to = InOutDate2->date();
    f.clientId = std::max(0, GetComboObjectId(CMBClientID));
    f.departId = std::max(0, GetComboObjectId(CMBDepartID));
    f.danjutype = Danjutype && Danjutype->currentIndex() >= 0 ? Danjutype->itemId(Danjutype->currentIndex()) : -1;
    f.sktype = GetComboObjectId(SKtype);
    f.name = SKtite->currentText();
    f.note = Note->text();
    f.content = SkNote->text();
    f.number = Skcode->text();
    f.reversed = std::max(0, CMBhong->currentIndex());
    f.approved = std::max(0, COMcheck->currentIndex());
    f.printed = std::max(0, cmbPrint->currentIndex());
    f.sellMan = GetComboCode(SellMan);
    f.zdMan = GetComboCode(ZDMan);
    f.checkMan = GetComboCode(CheckMan);
    return f;
}

// Reads the boxes anew on each call and adds the operator's scopes to the filter.
ListQuery TOtherDocListBase::listQuery() { return OtherDocQuery(kind_, filter(), OperatorScopes()); }

// The totals cover the rows in the grid, whatever their state: two rows of 100 and 250.50 show
// 350.50. The sums are made from the loaded data, so they follow the filter without a second
// query.
void TOtherDocListBase::afterRefresh()
{
    Currency sum, dikou, sjbx;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) {
        sum += Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("SKMoneys")));
        dikou += Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("DikouMoneys")));
        sjbx += Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("SjbxMoneys")));
    }
    if (SPDikou) {
        SPMoneys->setText(QStringLiteral("报销金额：") + sum.toString(2));
        SPDikou->setText(QStringLiteral("抵扣申请：") + dikou.toString(2));
        SPSjbx->setText(QStringLiteral("实报金额：") + sjbx.toString(2));
    } else {
        SPMoneys->setText(QStringLiteral("金额：") + sum.toString(2));
    }
    // Puts the current row at the top; the call after it sets the buttons even when the result is
    // empty and there is no row to move to.
    ADOQuery1->first();
    updateButtons();
}

// Edit, delete, approve and reverse depend on both the state of the row and the right, and
// lifecycle::commands combines the two. Adding needs no row, and printing needs a row but no
// particular state.
void TOtherDocListBase::updateButtons()
{
    const bool rows = ADOQuery1->isActive() && !ADOQuery1->isEmpty();
    // the rights as read once when the list opened
    const auto may = [this](Right r) {
        return (r == profile_.edit && canEdit_) || (r == profile_.remove && canDelete_) || (r == profile_.approve && canApprove_)
            || (r == profile_.reverse && canReverse_);
    };
    const lifecycle::RowCommands c = lifecycle::commands(profile_.life, currentRowState(profile_.life), may);
    BtnAdd->setEnabled(canAdd_);
    BtnEdit->setEnabled(c.edit);
    BtnDelete->setEnabled(c.remove);
    BtnPrint->setEnabled(rows && canPrint_);
    BtnCheck->setEnabled(c.approve);
    BtnHong->setEnabled(c.reverse);
}

OtherDocuments TOtherDocListBase::steps() const { return OtherDocuments(kind_, Workstation::program()); }

// 0 stands for "no current row"; the handlers give up on an id of 0 or less.
int TOtherDocListBase::currentId() const
{
    return ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->value(QStringLiteral("SkRecnum")).toInt() : 0;
}

// Asks for the right at the moment of the click, so a right withdrawn while the list is open is
// refused even though the button still looks enabled.
bool TOtherDocListBase::rightNow(Right r)
{
    if (HasRight(r)) return true;
    showHint(QStringLiteral("您没有此操作权限！"));
    return false;
}

// A list that has not been queried yet stays empty: adding a document must not start a query the
// user did not ask for.
void TOtherDocListBase::requery()
{
    if (ADOQuery1->isActive()) refresh();
}

// The button's state stands for the row's state and the right, so a double click cannot open a
// document that the button would not.
void TOtherDocListBase::rowDoubleClicked(int) { if (BtnEdit->isEnabled()) EditClick(); }

// The id 0 asks the editor for a new document. The list is read again even after a cancel, as the
// editor's answer is not used.
void TOtherDocListBase::AddClick()
{
    if (!rightNow(profile_.add)) return;
    EditOtherDocument(kind_, 0, this);
    requery();
}

void TOtherDocListBase::EditClick()
{
    const int id = currentId();
    if (id <= 0 || !rightNow(profile_.edit)) return;
    EditOtherDocument(kind_, id, this);
    requery();
}

// The id is taken before the question, so the answer applies to the row that was current when the
// command was given. The requery also runs after a refusal, which brings the grid in line with
// what is stored; the hint appears only when the step succeeded.
void TOtherDocListBase::DeleteClick()
{
    const int id = currentId();
    if (id <= 0 || !rightNow(profile_.remove)) return;
    if (!askQuestion(othertext::DeleteAsk)) return;
    const auto done = guardedStep(this, QStringLiteral("DeleteClick"), othertext::DeleteFailed,
                                  [&] { return showStep(steps().remove(id).refusal()); });
    requery();
    if (done.value_or(false)) showHint(othertext::DeleteDone);
}

// The sheet is copied from the current row before any dialog opens. The document is marked printed
// before the output starts, so a printout that fails afterwards leaves the mark in place; giving
// up at the printer choice leaves it unmarked.
bool TOtherDocListBase::PrintClick()
{
    const int id = currentId();
    if (id <= 0 || !rightNow(profile_.print)) return false;
    OtherDocSheet s;
    auto text = [&](const char* f) { return ADOQuery1->value(QString::fromLatin1(f)).toString().trimmed(); };
    // A null amount prints blank, while a stored zero prints as 0.00.
    auto number = [&](const char* f) {
        const QVariant v = ADOQuery1->value(QString::fromLatin1(f));
        return v.isNull() ? QString() : Currency::fromVariant(v).toString(2);
    };
    s.SKtite = text("SKtite");
    s.DanjutypeName = text("DanjutypeName");
    s.SKtypeName = text("SKtypeName");
    s.SKMoneys = number("SKMoneys");
    s.DikouMoneys = number("DikouMoneys");
    s.SjbxMoneys = number("SjbxMoneys");
    s.SkNote = text("SkNote");
    s.Note = text("Note");
    s.InOutDate = ADOQuery1->value(QStringLiteral("InOutDate")).toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    s.SellMan = text("SellManName");
    s.ClientName = text("ClientName");
    s.DepartName = text("DepartName");
    s.ZDName = text("ZDManName");
    if (!OtherDocPrintCanStart(this, profile_)) return false;
    const std::unique_ptr<QPrinter> printer = report::choosePrinter(this);
    if (!printer) return false;
    const auto marked = guardedStep(this, QStringLiteral("PrintClick"), othertext::PrintFailed, [&] {
        const Result<SavedOtherDoc> r = steps().markPrinted(id);
        // The number is taken from the marking step, not from the grid, so the sheet carries the
        // one that step returned.
        if (r) s.Skcode = r->Skcode;
        return showStep(r.refusal());
    });
    if (!marked.value_or(false)) return false;
    PrintOtherDocSheet(this, profile_, s, *printer);
    requery();
    return true;
}

// Works in two stages for both directions. The first only reads what the step would take and can
// refuse; the second writes, either through the money form or directly. For id 15 without a money
// form, approving runs approval(15), approve(15), the requery and then the hint.
bool TOtherDocListBase::moneyStep(DocumentStep what)
{
    const bool approving = what == DocumentStep::Approve;
    const int id = currentId();
    if (id <= 0 || !rightNow(approving ? profile_.approve : profile_.reverse)) return false;
    const QString handler = approving ? QStringLiteral("CheckClick") : QStringLiteral("HongClick");
    const QString failed = approving ? othertext::ApproveFailed : othertext::ReverseFailed;
    // what the step takes, read before anything is written
    std::optional<OtherDocMoneyStep> step;
    // Taken once from the grid and used for both approval calls, so they are held to the state the
    // user saw when clicking. Reversal works from the id alone.
    const lifecycle::SeenState shown = lifecycle::shown(profile_.life, *ADOQuery1);
    const auto ready = guardedStep(this, handler, failed, [&] {
        const Result<OtherDocMoneyStep> r = approving ? steps().approval(id, shown) : steps().reversal(id);
        if (r) step = *r;
        return showStep(r.refusal());
    });
    // Stops after an error, a refusal or a missing result, before anything is written and without
    // a requery.
    if (!ready.value_or(false) || !step) return false;
    bool done = false;
    if (step->openMoneyForm) {
        // the money first; its save runs the step
        done = TakeOtherDocMoney(this, profile_, *step, what);
    } else {
        done = guardedStep(this, handler, failed, [&] {
                   return showStep((approving ? steps().approve(id, shown) : steps().reverse(id)).refusal());
               }).value_or(false);
    }
    // Runs after a cancelled or failed step too, so the row and its buttons show the stored state.
    requery();
    if (!done) return false;
    showHint(approving ? othertext::ApproveDone : othertext::ReverseDone);
    return true;
}

bool TOtherDocListBase::CheckClick() { return moneyStep(DocumentStep::Approve); }

bool TOtherDocListBase::HongClick() { return moneyStep(DocumentStep::Reverse); }
