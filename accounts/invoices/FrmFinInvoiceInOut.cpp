/*
 * Lists invoices found through a filter panel and runs single-row and ticked-row steps on them.
 * filter() gathers the controls into an InvoiceFilter, listQuery() joins it with the operator's
 * scopes, and afterRefresh() totals what came back and sets the buttons. The single steps work on
 * the current row, read through currentRecnumber(), while batch() and BatchPrintClick() work on
 * the ticked rows. Steps that change invoices go through stampInvoice() or the editor and then
 * requery(), so the list is read again instead of being patched in place.
 */
#include "FrmFinInvoiceInOut.h"
#include "core/SiteClock.h"

#include "FrmInvoiceEdit.h"
#include "FrmInvoiceImport.h"
#include "DataModule.h"
#include "Guarded.h"
#include "lists/ComboFillers.h"
#include "LoginState.h"
#include "Workstation.h"
#include "db/DataSet.h"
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
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace accounts;

namespace {
// Both date ranges offer these names, and filter() passes on only the chosen position, so the
// order is part of the filter's meaning. Position 0 is 发票日期 and position 1 is 制单日期; moving an
// entry also changes what the fixed positions in the constructor and ClearClick() select.
const QStringList invoiceDateColumns{QStringLiteral("发票日期"), QStringLiteral("制单日期"), QStringLiteral("打印日期"),
                                     QStringLiteral("对账日期"), QStringLiteral("作废日期")};
} // namespace

// Builds the commands, panel, grid and connections without reading data. Combo contents, today's
// dates and the checks of fixed rights wait for formShow().
TFrmFinInvoiceInOut::TFrmFinInvoiceInOut(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmFinInvoiceInOut"));
    setCaption(InvoiceMenu);
    setGridKey(QStringLiteral("DBGrid1_FinInvoiceInOutCX"));
    setExportTitle(QStringLiteral("账务明细表"));
    setCountPrefix(QStringLiteral("合计:"));
    setCountSuffix(QString());

    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));
    BtnPrint = addCommand(QStringLiteral("BtnPrint"), QStringLiteral("打印"));
    BtnImport = addCommand(QStringLiteral("BtnImport"), QStringLiteral("导入"));
    BtnMore = addCommand(QStringLiteral("BtnMore"), QStringLiteral("更多操作"));
    auto* more = new QMenu(this);
    BtnVoid = more->addAction(QStringLiteral("作废"));
    BtnUnvoid = more->addAction(QStringLiteral("反作废"));
    more->addSeparator();
    BtnBatchPrint = more->addAction(QStringLiteral("批量打印"));
    BtnBatchReconcile = more->addAction(QStringLiteral("批量对账"));
    BtnBatchUnreconcile = more->addAction(QStringLiteral("批量反对账"));
    BtnBatchVoid = more->addAction(QStringLiteral("批量作废"));
    BtnBatchUnvoid = more->addAction(QStringLiteral("批量反作废"));
    BtnBatchDelete = more->addAction(QStringLiteral("批量删除"));
    BtnMore->setMenu(more);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The grid's context menu shows the same QAction objects as 更多操作, so enabling or hiding one of
    // them takes effect in both places.
    for (QAction* a : more->actions()) DBGrid1->addAction(a);
    addPanelToggle();

    DocumentFilterPanel p(this);
    CBShou = kit::named(new QCheckBox(QStringLiteral("收到")), QStringLiteral("CBShou"));
    CBKai = kit::named(new QCheckBox(QStringLiteral("开出")), QStringLiteral("CBKai"));
    // Both directions start ticked, so a first query is made with received and issued set.
    CBShou->setChecked(true);
    CBKai->setChecked(true);
    p.placeInStrip(0, 0, 2, {CBShou, CBKai});
    person = p.addPickedCombo(0, 2, QStringLiteral("制单人员"), QStringLiteral("CMBPerson"));
    DocumentFilterPanel::pickStaff(person);
    CBPersonRole = p.addItems(0, 4, QStringLiteral("人员类别"), QStringLiteral("CBPersonRole"),
                              {QStringLiteral("制单员 "), QStringLiteral("打印员"), QStringLiteral("对账员"), QStringLiteral("作废员")});
    // filter() passes the position, with the blank first entry as 0: 未打印 is 1 and 已作废 is 6. New
    // states belong at the end unless the reader of InvoiceFilter changes with them.
    CBState = p.addItems(0, 6, QStringLiteral("单据情况"), QStringLiteral("CBState"),
                         {QString(), QStringLiteral("未打印"), QStringLiteral("已打印"), QStringLiteral("未对账"), QStringLiteral("已对账"),
                          QStringLiteral("未作废"), QStringLiteral("已作废")});
    // The blank entry shifts the types by one against the editor's combo: 普通发票 is 1 here and 0
    // there. The filter's type is therefore not the index that the editor works with.
    CBType = p.addItems(0, 8, QStringLiteral("发票类型"), QStringLiteral("CBType"),
                        {QString(), QStringLiteral("普通发票"), QStringLiteral("增值发票"), QStringLiteral("其他发票")});
    dates1 = p.addDateRange(1, 0, 4, false, invoiceDateColumns, DocumentFilterPanel::DateLook::Document, QStringLiteral("制单日期"));
    dates2 = p.addDateRange(1, 4, 4, true, invoiceDateColumns, DocumentFilterPanel::DateLook::Document, QStringLiteral("制单日期"));
    dates1.check->setChecked(true);
    dates2.check->setChecked(false);
    // Position 1 is 制单日期. The second range starts unticked but already points at that column.
    dates2.column->setCurrentIndex(1);
    depart = p.addPickedCombo(2, 0, QStringLiteral("部门"), QStringLiteral("CMBDepartID"));
    client = p.addPickedCombo(2, 2, QStringLiteral("往来单位"), QStringLiteral("CMBClientID"));
    DocumentFilterPanel::pickDepartments(depart);
    DocumentFilterPanel::pickClients(client, 200);
    EDCode = p.addText(2, 4, QStringLiteral("发票编号"), QStringLiteral("EDCode"));
    EDYewuCode = p.addText(2, 6, QStringLiteral("业务单号"), QStringLiteral("EDYewuCode"));
    EDSummary = p.addText(3, 0, QStringLiteral("摘要"), QStringLiteral("EDSummary"));
    EDUserName = p.addText(3, 2, QStringLiteral("客户姓名"), QStringLiteral("EDUserName"));
    EDNotes = p.addText(3, 4, QStringLiteral("备注"), QStringLiteral("EDNotes"));
    BtnChaxun = p.queryButton([this] { requery(); });
    BtnClear = p.button(QStringLiteral("BtnClear"), QStringLiteral("清除条件"));
    p.placeInCells(3, 6, {BtnChaxun, BtnClear, p.closeButton(QStringLiteral("BtnCloseForm"))});

    addTickColumn(QStringLiteral("msgflag"), QStringLiteral("选择"));
    const char* const cols[][2] = {
        {"InoutName", "收开票"},     {"TypeName", "发票类型"},    {"InvoiceDate", "发票日期"},     {"InvoiceCode", "发票号"},
        {"YewuCode", "业务单号"},    {"DepartName", "部门"},      {"ClientName", "往来单位"},      {"UserName", "客户姓名"},
        {"SumMoneys", "发票金额"},   {"InputManName", "操作员"},  {"PrintManName", "打印员"},      {"PrintDate", "打印日期"},
        {"PrintNum", "打印次数"},    {"DuizhangManName", "对账员"}, {"DuizhangDate", "对账日期"},  {"ZuofeiManName", "作废人员"},
        {"ZuofeiDate", "作废日期"},  {"Notes", "备注"}};
    for (const auto& c : cols) DBGrid1->addColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]), 90);
    // Takes the row being painted, not the current one, so isVoid() cannot be used here. The test
    // is the same: a filled ZuofeiDate makes the invoice void, and clearing it brings back the
    // normal colour.
    DBGrid1->setCellStyler([](const DataGrid& grid, int row, int, bool, CellStyle& style) {
        if (grid.dataSet() && !grid.dataSet()->value(row, QStringLiteral("ZuofeiDate")).isNull()) style.foreground = QColor(128, 0, 128);
    });
    StatusSum = addStatusPane(QStringLiteral("StatusSum"));

    connect(BtnAdd, &QAction::triggered, this, &TFrmFinInvoiceInOut::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TFrmFinInvoiceInOut::EditClick);
    connect(BtnDel, &QAction::triggered, this, &TFrmFinInvoiceInOut::DeleteClick);
    connect(BtnPrint, &QAction::triggered, this, &TFrmFinInvoiceInOut::PrintClick);
    connect(BtnImport, &QAction::triggered, this, &TFrmFinInvoiceInOut::ImportClick);
    connect(BtnVoid, &QAction::triggered, this, [this] { VoidClick(false); });
    connect(BtnUnvoid, &QAction::triggered, this, [this] { VoidClick(true); });
    connect(BtnBatchPrint, &QAction::triggered, this, &TFrmFinInvoiceInOut::BatchPrintClick);
    // The text given to batch() goes to the stamp and the log and is separate from the menu
    // caption: 批量对账 is logged as 批量过账.
    connect(BtnBatchReconcile, &QAction::triggered, this,
            [this] { batch(InvoiceStamp::Reconcile, QStringLiteral("批量过账"), Right::InvoiceBatchReconcile); });
    connect(BtnBatchUnreconcile, &QAction::triggered, this,
            [this] { batch(InvoiceStamp::Unreconcile, QStringLiteral("批量反过账"), Right::InvoiceBatchUnreconcile); });
    connect(BtnBatchVoid, &QAction::triggered, this, [this] { batch(InvoiceStamp::Void, QStringLiteral("批量作废"), Right::InvoiceVoid); });
    connect(BtnBatchUnvoid, &QAction::triggered, this,
            [this] { batch(InvoiceStamp::Unvoid, QStringLiteral("批量反作废"), Right::InvoiceUnvoid); });
    connect(BtnBatchDelete, &QAction::triggered, this,
            [this] { batch(InvoiceStamp::BatchDelete, QStringLiteral("批量删除"), Right::InvoiceBatchDelete); });
    connect(BtnClear, &QPushButton::clicked, this, &TFrmFinInvoiceInOut::ClearClick);
    // Moving to another row can change what is allowed, for example from a live invoice to a void
    // one, so the buttons follow each scroll.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TFrmFinInvoiceInOut::updateButtons);
    // No query has run yet, so currentRecnumber() gives 0 and the row commands start disabled.
    updateButtons();
    resize(1100, 640);
}

void TFrmFinInvoiceInOut::formShow()
{
    TListFormBase::formShow();
    dates1.setToday(site::today());
    dates2.setToday(site::today());
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillStaffCombo(person.combo, StaffRole::Any);
        FillComboByKind(depart.combo, ComboKind::Departments);
        FillComboByKind(client.combo, ComboKind::Partners);
    });
    // Filling a combo can leave an item selected. Without this reset, the first query could be
    // narrowed by a person, department or partner that nobody chose.
    for (IdComboBox* c : {person.combo, depart.combo, client.combo}) c->setCurrentIndex(-1);
    // Rights that do not depend on the row are applied here once per showing. Those that also need
    // a row, or its void state, are left to updateButtons().
    BtnAdd->setEnabled(HasRight(Right::InvoiceAdd));
    BtnImport->setEnabled(HasRight(Right::InvoiceAdd));
    BtnBatchDelete->setVisible(HasRight(Right::InvoiceBatchDelete));
    BtnBatchPrint->setVisible(HasRight(Right::InvoiceBatchPrint));
    BtnBatchReconcile->setVisible(HasRight(Right::InvoiceBatchReconcile));
    BtnBatchUnreconcile->setVisible(HasRight(Right::InvoiceBatchUnreconcile));
    BtnBatchVoid->setVisible(HasRight(Right::InvoiceVoid));
    BtnBatchUnvoid->setVisible(HasRight(Right::InvoiceUnvoid));
    updateButtons();
}

// Reads the panel as it stands, without running anything. Positions are handed over as numbers and
// texts as typed, untrimmed.
InvoiceFilter TFrmFinInvoiceInOut::filter() const
{
    InvoiceFilter f;
    f.received = CBShou->isChecked();
    f.issued = CBKai->isChecked();
    f.range1 = {dates1.check->isChecked(), dates1.column->currentIndex(), dates1.from->date(), dates1.to->date()};
    f.range2 = {dates2.check->isChecked(), dates2.column->currentIndex(), dates2.from->date(), dates2.to->date()};
    // A combo with nothing selected reports -1, which is raised to 0, the 制单员 entry.
    f.personRole = std::max(0, CBPersonRole->currentIndex());
    // The visible text decides first: in an editable combo the index can outlive text that was
    // wiped by hand. A blank box therefore counts as no choice, even if an item is still selected
    // underneath.
    f.person = person.combo->currentText().trimmed().isEmpty() ? QString() : GetComboCode(person.combo);
    f.state = CBState->currentIndex();
    // 0 stands for no department, and a negative id from text that matches no item is raised to it
    // as well: -1 becomes 0. The partner below is treated the same way.
    f.departId = depart.combo->currentText().trimmed().isEmpty() ? 0 : std::max(0, depart.combo->currentId());
    f.clientId = client.combo->currentText().trimmed().isEmpty() ? 0 : std::max(0, client.combo->currentId());
    f.code = EDCode->text();
    f.yewuCode = EDYewuCode->text();
    f.summary = EDSummary->text();
    f.userName = EDUserName->text();
    f.notes = EDNotes->text();
    f.type = CBType->currentIndex();
    return f;
}

// Built anew for each call, so the query takes the panel's present values and the scopes of the
// operator.
ListQuery TFrmFinInvoiceInOut::listQuery() { return invoiceQuery(filter(), OperatorScopes()); }

void TFrmFinInvoiceInOut::afterRefresh()
{
    // Adds up in Currency, not in floating point, so many small amounts do not gather rounding
    // errors. The total covers the rows loaded by this query; an empty list leaves the starting
    // value.
    Currency sum;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) sum += Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("SumMoneys")));
    StatusSum->setText(QStringLiteral("金额:") + sum.toString(2));
    updateButtons();
}

// The one way this form reloads its list. Without the right to the invoices nothing is fetched and
// the rows already shown stay.
void TFrmFinInvoiceInOut::requery()
{
    if (HasRight(Right::Invoices)) refresh();
}

// 0 means that there is no current row, either because no query is open or because it returned
// nothing. Callers test for a value above 0 before using the key.
int TFrmFinInvoiceInOut::currentRecnumber() const
{
    return ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->asInteger(QStringLiteral("Recnum")) : 0;
}

QString TFrmFinInvoiceInOut::currentNumber() const
{
    return currentRecnumber() > 0 ? ADOQuery1->asString(QStringLiteral("InvoiceCode")) : QString();
}

// Also false when there is no row, so a caller that needs a live invoice must test the row
// separately, as updateButtons() does.
bool TFrmFinInvoiceInOut::isVoid() const { return currentRecnumber() > 0 && !ADOQuery1->isNull(QStringLiteral("ZuofeiDate")); }

// Combines row, void state and right. On a void invoice 修改 and 作废 are off and 反作废 is on, while 删除
// and 打印 depend only on the row and their rights. The click handlers use the resulting enabled
// state as their own check.
void TFrmFinInvoiceInOut::updateButtons()
{
    const bool row = currentRecnumber() > 0;
    BtnEdit->setEnabled(row && !isVoid() && HasRight(Right::InvoiceEdit));
    BtnDel->setEnabled(row && HasRight(Right::InvoiceDelete));
    BtnPrint->setEnabled(row && HasRight(Right::InvoicePrint));
    BtnVoid->setEnabled(row && !isVoid() && HasRight(Right::InvoiceVoid));
    BtnUnvoid->setEnabled(row && isVoid() && HasRight(Right::InvoiceUnvoid));
}

void TFrmFinInvoiceInOut::AddClick()
{
    if (!HasRight(Right::InvoiceAdd)) return;
    EditInvoice(0, this);
    // A list that was never queried is left alone, so adding an invoice does not start a search
    // the operator has not asked for.
    if (ADOQuery1->isActive()) requery();
}

void TFrmFinInvoiceInOut::EditClick()
{
    // Refreshed first, because the method can be called directly and the enabled state tested next
    // must match the current row and rights.
    updateButtons();
    if (!BtnEdit->isEnabled()) return;
    EditInvoice(currentRecnumber(), this);
    requery();
}

void TFrmFinInvoiceInOut::DeleteClick()
{
    updateButtons();
    if (!BtnDel->isEnabled()) return;
    if (!askQuestion(QStringLiteral("确定要删除发票 %1 吗？").arg(currentNumber()))) return;
    const Result<bool> done = stampInvoice(Workstation::program(), InvoiceStamp::Delete, currentRecnumber(), currentNumber());
    if (!done) showStep(done.refusal());
    // Runs after a refusal too, so the list shows what is really stored.
    requery();
}

void TFrmFinInvoiceInOut::PrintClick()
{
    updateButtons();
    if (!BtnPrint->isEnabled()) return;
    const QString key = QString::number(currentRecnumber());
    guardedStep<std::exception>(this, QStringLiteral("BtnPrintClick"), QStringLiteral("打印出错！"),
                                [&] { PrintDocument(key, PrintKind::Invoice, 0, QString(), this); });
    // The list carries the print columns, so it is read again after the attempt, whether or not
    // the print succeeded.
    requery();
}

void TFrmFinInvoiceInOut::ImportClick()
{
    if (!HasRight(Right::InvoiceAdd)) return;
    // The import's result is tested as a count: with 0 or less the list is left as it was.
    if (ShowInvoiceImport(this) > 0 && ADOQuery1->isActive()) requery();
}

// One handler for both directions; undo picks the right, the stamp and the messages. An invoice
// already in the wanted state gets a hint and no stamp is attempted. After a refusal the list
// keeps its rows, and only a successful stamp leads to a requery.
void TFrmFinInvoiceInOut::VoidClick(bool undo)
{
    if (!HasRight(undo ? Right::InvoiceUnvoid : Right::InvoiceVoid) || currentRecnumber() <= 0) return;
    if (!undo && isVoid()) return showHint(QStringLiteral("该发票已作废.."));
    if (undo && !isVoid()) return showHint(QStringLiteral("该发票未作废,不需要反作废.."));
    const Result<bool> done =
        stampInvoice(Workstation::program(), undo ? InvoiceStamp::Unvoid : InvoiceStamp::Void, currentRecnumber(), currentNumber());
    if (!done) {
        showStep(done.refusal());
        return;
    }
    showHint(undo ? QStringLiteral("反作废成功!") : QStringLiteral("作废成功!"));
    requery();
}

void TFrmFinInvoiceInOut::batch(InvoiceStamp stamp, const QString& stepText, Right right)
{
    if (!HasRight(right)) return;
    const QList<int> rows = tickedRows();
    if (rows.isEmpty()) return showHint(QStringLiteral("请选择单据后批量操作！"));
    const Workstation ws = Workstation::program();
    // The ticked rows are positions in the loaded list, so the list must not be requeried inside
    // the loop: the numbers could then point at other invoices. A row refused while the right
    // still holds does not stop the rows after it.
    for (int r : rows) {
        const Result<bool> done = stampInvoice(ws, stamp, ADOQuery1->value(r, QStringLiteral("Recnum")).toInt(),
                                               ADOQuery1->value(r, QStringLiteral("InvoiceCode")).toString(), stepText);
        // without the right no row changes: the batch stops with the step's sentence
        if (!done && !ws.right(invoiceStampRight(stamp))) {
            showStep(done.refusal());
            requery();
            return;
        }
    }
    // each invoice was stamped, with its own line, in a commit of its own
    ws.writeLogAfter(InvoiceMenu, stepText);
    requery();
    showHint(QStringLiteral("批量处理成功！"));
}

void TFrmFinInvoiceInOut::BatchPrintClick()
{
    if (!HasRight(Right::InvoiceBatchPrint)) return;
    const QList<int> rows = tickedRows();
    if (rows.isEmpty()) return showHint(QStringLiteral("请选择单据后批量操作！"));
    const QString stepText = QStringLiteral("批量打印");
    for (int r : rows) {
        const QString key = ADOQuery1->value(r, QStringLiteral("Recnum")).toString();
        // each invoice counted with its line, in one commit
        guardedStep<std::exception>(this, QStringLiteral("BatchPrint"), QStringLiteral("打印出错！"), [&] {
            PrintDocument(key, PrintKind::Invoice, 0, QString(), this, Right::InvoiceBatchPrint, MarkLogLine{InvoiceMenu, stepText});
        });
    }
    // the batch's line follows prints committed one by one: a line of its own that takes none
    // of them back
    Workstation::program().writeLogAfter(InvoiceMenu, stepText);
    requery();
    showHint(QStringLiteral("批量处理成功！"));
}

// Resets the conditions without running a query, so the listed rows stay until 查询 is pressed.
// Range 1 goes to 发票日期 and range 2 to 制单日期; their ticks and dates, and 收到 and 开出, keep their
// values.
void TFrmFinInvoiceInOut::ClearClick()
{
    for (QLineEdit* e : {EDCode, EDYewuCode, EDSummary, EDUserName, EDNotes}) e->clear();
    for (IdComboBox* c : {person.combo, depart.combo, client.combo}) c->setCurrentIndex(-1);
    CBState->setCurrentIndex(0);
    CBType->setCurrentIndex(0);
    dates1.column->setCurrentIndex(0);
    CBPersonRole->setCurrentIndex(0);
    dates2.column->setCurrentIndex(1);
}
