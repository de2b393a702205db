/*
 * Drives the query lists of money documents from one Setup, which supplies captions, columns,
 * rights and the kind of list. The constructor builds only the boxes that the kind needs, so some
 * members stay null and later code tests them. filter() turns the boxes into a MoneyQueryFilter,
 * listQuery() adds the operator's scopes, and afterRefresh() totals the loaded rows. The batch
 * steps start from the ticked rows, check the right and the ticks, write through the money
 * functions and then reload the list.
 */
#include "MoneyQueryForm.h"
#include "core/SiteClock.h"

#include "AccountBox.h"
#include "cash/CashBankAccounts.h"
#include "cash/CashTexts.h"
#include "Common.h"
#include "DataModule.h"
#include "FrmCashBankXuan.h"
#include "Guarded.h"
#include "LoginState.h"
#include "cash/MoneyTexts.h"
#include "db/DataSet.h"
#include "lists/DocumentFilterPanel.h"
#include "print/DocumentPrint.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

using namespace accounts;

namespace {

// The summaries 明细对账 offers (free text is taken as well).
const char* const kSummaries[] = {"租赁收押金",   "租赁收款",     "租赁结算收款", "租赁退押金",     "长租收款",     "长租收押金",
                                  "长租结算收款", "长租退押金",   "预约收定金",   "预约退定金",     "预约取消收款", "其他收入收款",
                                  "其他收入红冲收款", "费用报销收款", "费用报销红冲收款", "其他费用付款", "其他费用红冲付款",
                                  "费用申请付款", "费用申请红冲付款", "挂靠终止付款", "挂靠结算付款", "客户充值提现"};

// Only the first wording differs between the lists. The order of the four is fixed, because
// filter() casts the selected index to MoneyDateColumn.
QStringList dateItems(const QString& first)
{
    return {first, QStringLiteral("制单日期"), QStringLiteral("打印日期"), QStringLiteral("对账日期")};
}

} // namespace

// The kind is read many times below to choose wording and boxes. Where neither flag is set, the
// purchase wording applies.
TMoneyQueryForm::TMoneyQueryForm(const Setup& s, QWidget* parent) : TListFormBase(parent), setup_(s)
{
    const bool all = s.kind == MoneyQueryKind::All;
    const bool sales = s.kind == MoneyQueryKind::SalesReceipts;
    setCaption(s.caption);
    setGridKey(s.gridKey);
    setExportTitle(s.exportTitle);
    setCountPrefix(QStringLiteral("合计:"));
    setCountSuffix(QString());

    // ---- the filter panel
    DocumentFilterPanel p(this);
    CarCode = p.addText(0, 0, all ? QStringLiteral("业务单号") : sales ? QStringLiteral("销售单号") : QStringLiteral("采购单号"),
                        QStringLiteral("CarCode"));
    DanJucode = p.addText(0, 2, all ? QStringLiteral("单    号") : sales ? QStringLiteral("收款单号") : QStringLiteral("付款单号"),
                          QStringLiteral("DanJucode"));
    OnthName = p.addText(0, 4, QStringLiteral("其他项目"), QStringLiteral("OnthName"));
    // Customer number and vouchers are left out for purchase payments. Their pointers are tested
    // in filter() before use.
    if (s.kind != MoneyQueryKind::PurchasePayments) {
        CustomCode = p.addText(0, 6, QStringLiteral("客户编号"), QStringLiteral("CustomCode"));
        DJQCodeList = p.addText(0, 8, QStringLiteral("代金券号"), QStringLiteral("DJQCodeList"));
    }

    const PickedCombo person = p.addPickedCombo(1, 0, QStringLiteral("制单人员"), QStringLiteral("ZDMan"));
    DocumentFilterPanel::pickStaff(person);
    ZDMan = person.combo;
    // The position in this list is what filter() passes on as the role of the person, so items may
    // be reworded but not reordered.
    CBpenson = p.addItems(1, 2, QStringLiteral("人员类别"), QStringLiteral("CBpenson"),
                          {s.firstRole, QStringLiteral("制单员 "), QStringLiteral("打印员"), QStringLiteral("对账员")});
    const PickedCombo depart = p.addPickedCombo(1, 4, QStringLiteral("部    门"), QStringLiteral("DepartID"));
    DocumentFilterPanel::pickDepartments(depart);
    DepartID = depart.combo;
    const PickedCombo partner = p.addPickedCombo(1, 6, s.partnerCaption, QStringLiteral("ClientID"));
    DocumentFilterPanel::pickClients(partner, s.partnerPickKind);
    ClientID = partner.combo;
    // The empty first item means no condition. The others go to the filter by position: 1 not
    // printed, 2 printed, 3 not reconciled, 4 reconciled.
    COMcheck = p.addItems(1, 8, QStringLiteral("单据情况"), QStringLiteral("COMcheck"),
                          {QString(), QStringLiteral("未打印"), QStringLiteral("已打印"), QStringLiteral("未对账"),
                           QStringLiteral("已对账")});

    if (all) {
        // In the list of all kinds one text box serves two conditions, and this combo says whether
        // it is matched as the customer's name or as the note. The separate note box is therefore
        // absent.
        CBName = p.addBare(2, 0, DocumentFilterPanel::itemsBox(QStringLiteral("CBName"), {QStringLiteral("客户姓名"), QStringLiteral("说明")}),
                           QStringLiteral("姓名或说明"));
        NameValue = p.addBare(2, 1, DocumentFilterPanel::text(QStringLiteral("NameValue")), QStringLiteral("姓名或说明的内容"));
        Notes = nullptr;
    } else {
        if (sales) UserName = p.addText(2, 0, QStringLiteral("用户姓名"), QStringLiteral("UserName"));
        Notes = p.addText(2, sales ? 8 : 0, sales ? QStringLiteral("收款说明") : QStringLiteral("付款说明"), QStringLiteral("Notes"));
    }
    if (s.kind != MoneyQueryKind::PurchasePayments) {
        ComeNote = kit::named(new QComboBox, QStringLiteral("ComeNote"));
        // The summary can be picked or typed freely. NoInsert keeps a typed text from being added
        // to the list when Enter is pressed.
        ComeNote->setEditable(true);
        ComeNote->setInsertPolicy(QComboBox::NoInsert);
        ComeNote->addItem(QString());
        if (all)
            for (const char* t : kSummaries) ComeNote->addItem(QString::fromUtf8(t));
        else
            ComeNote->addItem(moneytext::SalesReceipt);
        p.field(2, 2, QStringLiteral("摘    要"), ComeNote);
    }
    CashID = kit::named(new AccountBox(accountkind::Cash), QStringLiteral("CashID"));
    p.field(2, 4, QStringLiteral("现金科目"), CashID);
    BankID = kit::named(new AccountBox(accountkind::Bank), QStringLiteral("BankID"));
    p.field(2, 6, QStringLiteral("银行科目"), BankID);
    if (all) {
        // An empty item goes in front of the types, so index 0 means any type and index 1 is the
        // first entry of MoneyTypeItems().
        QStringList types{QString()};
        types << MoneyTypeItems();
        CBType = p.addItems(2, 8, QStringLiteral("单据类型"), QStringLiteral("CBType"), types);
    }
    connect(CashID, &AccountBox::pickRequested, this, [this] { SelectCashBankAccount(accountkind::Cash, CashID); });
    connect(BankID, &AccountBox::pickRequested, this, [this] { SelectCashBankAccount(accountkind::Bank, BankID); });

    const DateRangeBoxes range =
        p.addDateRange(3, 0, 4, false, dateItems(s.firstDate), DocumentFilterPanel::DateLook::Document, QStringLiteral("制单日期"));
    CBZhidan = range.check;
    CBDate = range.column;
    InOutDate1 = range.from;
    InOutDate2 = range.to;
    // The period applies from the start, which keeps the first query to the dates set in
    // formShow(). The operator can untick it to search without a period.
    CBZhidan->setChecked(true);
    BtnChaxun = p.queryButton([this] { refresh(); });
    BtnQingchu = p.button(QStringLiteral("BtnQingchu"), QStringLiteral("清除条件"));
    connect(BtnQingchu, &QPushButton::clicked, this, &TMoneyQueryForm::clearConditions);
    if (all) {
        // Only the mixed list has a choice of direction, and it starts with both. In the other
        // lists these pointers are not set here and filter() keeps its defaults.
        CBShou = kit::named(new QCheckBox(QStringLiteral("收款")), QStringLiteral("CBShou"));
        CBFu = kit::named(new QCheckBox(QStringLiteral("付款")), QStringLiteral("CBFu"));
        CBShou->setChecked(true);
        CBFu->setChecked(true);
        p.placeInStrip(3, 4, 6, {CBShou, CBFu, BtnChaxun, BtnQingchu, p.closeButton(QStringLiteral("BtnCloseForm"))}, true);
    } else {
        p.placeInStrip(3, 4, 6, {BtnChaxun, BtnQingchu, p.closeButton(QStringLiteral("BtnCloseForm"))}, true);
    }

    // ---- the batch steps: on the tool bar and in the list's menu
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    mnPrint = PopupMenu1->addAction(cashtext::StepPrint);
    mnPrint->setObjectName(QStringLiteral("mnPrint"));
    mnReconcile = PopupMenu1->addAction(QStringLiteral("批量对账"));
    mnReconcile->setObjectName(QStringLiteral("mnReconcile"));
    mnUnreconcile = PopupMenu1->addAction(QStringLiteral("批量反对账"));
    mnUnreconcile->setObjectName(QStringLiteral("mnUnreconcile"));
    // The tool bar button and the grid's context menu share one menu, so hiding a step in
    // formShow() removes it from both places.
    BtnBatch = addCommand(QStringLiteral("BtnBatch"), s.batchCaption);
    BtnBatch->setMenu(PopupMenu1);
    // The button has no action of its own, so a click opens the menu at once. The cast guards
    // against a tool bar that gives the action some other widget.
    if (auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(BtnBatch))) b->setPopupMode(QToolButton::InstantPopup);
    connect(mnPrint, &QAction::triggered, this, [this] { batchPrint(); });
    connect(mnReconcile, &QAction::triggered, this, [this] { batchReconcile(true); });
    connect(mnUnreconcile, &QAction::triggered, this, [this] { batchReconcile(false); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the grid's own coordinates and has to be turned into screen
    // coordinates for the popup.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    // ---- the grid
    addTickColumn();
    // Fields and titles come from the setup. A field name is read as Latin-1, while a title is
    // UTF-8 because it holds Chinese text.
    for (const auto& [field, title] : s.columns) DBGrid1->addColumn(QString::fromLatin1(field), QString::fromUtf8(title), 90);

    SPMoneys = addStatusPane(QStringLiteral("SPMoneys"));
    SPCash = addStatusPane(QStringLiteral("SPCash"));
    SPBank = addStatusPane(QStringLiteral("SPBank"));
    // Purchase payments have no panes for stored value and vouchers, just as they have no voucher
    // box; afterRefresh() tests both pointers.
    if (s.kind != MoneyQueryKind::PurchasePayments) {
        SPHY = addStatusPane(QStringLiteral("SPHY"));
        SPDJQ = addStatusPane(QStringLiteral("SPDJQ"));
    }
    SPOnth = addStatusPane(QStringLiteral("SPOnth"));
    resize(1100, 700);
}

void TMoneyQueryForm::fillBoxes()
{
    // The partner list depends on the setup, which names both the kind of partner and a condition
    // on it.
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillStaffCombo(ZDMan, StaffRole::Any);
        FillComboByKind(DepartID, ComboKind::Departments);
        FillComboByKind(ClientID, setup_.partners, setup_.partnerCondition);
    });
}

void TMoneyQueryForm::formShow()
{
    TListFormBase::formShow();
    // The combos are filled on show, not in the constructor, so building the form needs no
    // database access for them.
    fillBoxes();
    InOutDate1->setDate(site::today());
    InOutDate2->setDate(site::today());
    // Hiding a step is only for the eye: batchPrint() and batchReconcile() test the same rights
    // again when they run.
    mnPrint->setVisible(HasRight(int(setup_.print)));
    mnReconcile->setVisible(HasRight(int(setup_.reconcile)));
    mnUnreconcile->setVisible(HasRight(int(setup_.unreconcile)));
    CBDate->setCurrentIndex(0);
    CBpenson->setCurrentIndex(0);
}

// Empties the text, account and combo conditions but leaves the period and the tick boxes as they
// are. It does not query again, so the list keeps its rows until the next query.
void TMoneyQueryForm::clearConditions()
{
    for (QLineEdit* e : RzPanelShow->findChildren<QLineEdit*>()) {
        // An editable combo contains a line edit that the search finds too. It is skipped because
        // the loop over the combos clears it together with the selection.
        if (qobject_cast<QComboBox*>(e->parentWidget())) continue;   // a combo's own text field
        // An account box also holds the chosen account, so it needs its own clearing. Date boxes
        // are passed over and keep their dates.
        if (auto* a = qobject_cast<AccountBox*>(e)) a->clearAccount();
        else if (!qobject_cast<DateEdit*>(e)) e->clear();
    }
    for (QComboBox* c : RzPanelShow->findChildren<QComboBox*>()) {
        // The index becomes -1, which filter() reads as 0, no condition, for the state and the
        // type. An editable combo may keep its typed text, so that is emptied as well.
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(QString());
    }
    // These two have no empty item, so they return to their first entry instead of showing
    // nothing.
    CBDate->setCurrentIndex(0);
    CBpenson->setCurrentIndex(0);
}

// Reads the boxes anew for each query. A box that this kind of list does not have is skipped, and
// the filter keeps its default for it.
MoneyQueryFilter TMoneyQueryForm::filter() const
{
    MoneyQueryFilter f;
    if (CBShou) f.receipts = CBShou->isChecked();
    if (CBFu) f.payments = CBFu->isChecked();
    f.dated = CBZhidan->isChecked();
    // The clamp keeps the cast within the four dates; an index of -1 becomes the first one.
    f.dateColumn = MoneyDateColumn(std::clamp(CBDate->currentIndex(), 0, 3));
    f.from = InOutDate1->date();
    f.to = InOutDate2->date();
    f.person = GetComboCode(ZDMan);
    f.personRole = std::max(0, CBpenson->currentIndex());
    f.state = std::max(0, COMcheck->currentIndex());
    // A combo without a chosen entry must not pass a negative id, so the lowest value is 0. The
    // partner below is treated the same way.
    f.departId = std::max(0, GetComboObjectId(DepartID));
    f.clientId = std::max(0, GetComboObjectId(ClientID));
    f.carCode = CarCode->text();
    f.danJucode = DanJucode->text();
    f.onthName = OnthName->text();
    if (CustomCode) f.customCode = CustomCode->text();
    if (DJQCodeList) f.djqCodes = DJQCodeList->text();
    if (UserName) f.userName = UserName->text();
    if (Notes) f.notes = Notes->text();
    // The one text goes to just one of two fields: with index 1 it is the note, otherwise the user
    // name. The field not chosen stays empty, so both are never searched together.
    if (NameValue) (CBName->currentIndex() == 1 ? f.notes : f.userName) = NameValue->text();
    if (ComeNote) f.comeNote = ComeNote->currentText();
    // 0 means no particular account, also if a text was typed but no account chosen.
    f.cashAccount = CashID->isChosen() ? CashID->accountId() : 0;
    f.bankAccount = BankID->isChosen() ? BankID->accountId() : 0;
    if (CBType) f.typeItem = std::max(0, CBType->currentIndex());
    return f;
}

// The scopes are asked for at every query along with the boxes, so they are not kept from an
// earlier one.
ListQuery TMoneyQueryForm::listQuery() { return MoneyQuery(setup_.kind, OperatorScopes(), filter()); }

// Adds up the rows that were loaded, so the panes match the list on screen and not the whole of
// the records.
void TMoneyQueryForm::afterRefresh()
{
    Currency sum, cash, bank, hy, djq, onth;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) {
        auto v = [&](const char* f) { return Currency::fromVariant(ADOQuery1->value(r, QString::fromLatin1(f))); };
        sum += v("SumMoneys");
        cash += v("CashMoney");
        // The three bank amounts of a document share one pane. A row with 100, 50 and 0 adds 150.
        bank += v("BankMoney") + v("BankMoney2") + v("BankMoney3");
        hy += v("HYMoney");
        djq += v("DJQMoney");
        onth += v("OnthMoney");
    }
    SPMoneys->setText(QStringLiteral("金额:") + sum.toString(2));
    SPCash->setText(QStringLiteral("现金:") + cash.toString(2));
    SPBank->setText(QStringLiteral("银行:") + bank.toString(2));
    // The pane exists only where the constructor made it; for purchase payments the sum is formed
    // but not shown.
    if (SPHY) SPHY->setText(QStringLiteral("余额冲抵:") + hy.toString(2));
    if (SPDJQ) SPDJQ->setText(QStringLiteral("代金券:") + djq.toString(2));
    SPOnth->setText(QStringLiteral("其他:") + onth.toString(2));
    ADOQuery1->first();
}

// Gives the ticked rows to the batch steps. A list that has not been queried yet counts as one
// without ticks and gets the same hint. The caller only has to stop on an empty result.
QList<int> TMoneyQueryForm::ticksOrHint()
{
    const QList<int> rows = ADOQuery1->isActive() ? tickedRows() : QList<int>();
    if (rows.isEmpty()) ShowMessage(cashtext::NoTicks, hintCaption(), MsgIcon::Information, MsgButtons::Ok, this);
    return rows;
}

bool TMoneyQueryForm::batchReconcile(bool mark)
{
    // Marking and unmarking are separate rights, and the one for the requested direction is
    // tested.
    if (!HasRight(int(mark ? setup_.reconcile : setup_.unreconcile))) return false;
    const QList<int> rows = ticksOrHint();
    if (rows.isEmpty()) return false;
    QVector<int> ids;
    // Row numbers hold only for the list as loaded, so the record ids are taken from it before
    // anything is changed.
    for (int r : rows) ids << ADOQuery1->value(r, QStringLiteral("SyRecnum")).toInt();
    ReconcileOutcome out;
    const QString failed = mark ? QStringLiteral("批量对账失败！") : QStringLiteral("批量反对账失败！");
    // A refusal is shown inside the step and a database failure is reported with the text above.
    // Both come out as false here, so the reload and the summary follow only a completed step.
    if (!guardedStep<DbError>(this, QStringLiteral("batchReconcile"), failed, [&] {
             const Result<ReconcileOutcome> r = ReconcileMoneyDocuments(Workstation::program(), setup_.kind, ids, mark, caption());
             if (!r) return showStep(r.refusal());
             out = *r;
             return true;
         }).value_or(false))
        return false;
    // Reloads before the message, so the list behind it already has the new state.
    refresh();
    QString text = cashtext::BatchDone + QLatin1Char('\n')
        + (mark ? QStringLiteral("已对账 %1 条。") : QStringLiteral("已反对账 %1 条。")).arg(out.changed);
    // Rows that were ticked but not changed get a line of their own. With 5 ticked and 3 changed
    // it names 2, worded by direction.
    if (out.changed < out.ticked)
        text += (mark ? QStringLiteral("%1 条未能对账。") : QStringLiteral("%1 条原未对账，未作改动。")).arg(out.ticked - out.changed);
    ShowMessage(text, hintCaption(), MsgIcon::Information, MsgButtons::Ok, this);
    return true;
}

// Works in a fixed order: collect the rows, check their templates, choose the printer, record the
// printing, then print. Each stage before the recording can end the step with nothing written.
bool TMoneyQueryForm::batchPrint()
{
    if (!HasRight(int(setup_.print))) return false;
    const QList<int> rows = ticksOrHint();
    if (rows.isEmpty()) return false;
    QVector<MoneyPrintRow> prints;
    // A set, so that a template shared by many ticked rows is checked only once.
    QSet<QString> templates;
    for (int r : rows) {
        MoneyPrintRow p;
        p.SyRecnum = ADOQuery1->value(r, QStringLiteral("SyRecnum")).toInt();
        // Rows of one list can need different forms, so the print kind is worked out for each row
        // from its type and direction.
        p.kind = MoneyRowPrintKind(setup_.kind, ADOQuery1->value(r, QStringLiteral("SyType")).toInt(),
                                   ADOQuery1->value(r, QStringLiteral("SyInout")).toInt());
        p.number = ADOQuery1->value(r, QStringLiteral("DanJucode")).toString().trimmed();
        p.amount = Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("SumMoneys")));
        const QString name = PrintDocumentTemplate(p.kind);
        // A row whose kind has no template is left out here, and so it is neither marked as
        // printed nor sent to the printer.
        if (name.isEmpty()) continue;
        templates.insert(name);
        prints << p;
    }
    if (prints.isEmpty()) return false;
    // the templates and the printer first, while nothing is written
    for (const QString& name : std::as_const(templates))
        if (!PrintCanStart(this, QStringLiteral("batchPrint"), moneytext::PrintFailed, [&] { RequireReportFile(name); }))
            return false;
    // One printer is chosen for the whole batch. Without one the step ends, and no row has been
    // marked.
    const std::unique_ptr<QPrinter> printer = report::choosePrinter(this);
    if (!printer) return false;
    // The rows are marked before the first page goes out. If that is refused or fails, no page is
    // printed.
    if (!guardedStep<DbError>(this, QStringLiteral("batchPrint"), moneytext::PrintFailed, [&] {
             return showStep(MarkMoneyRowsPrinted(Workstation::program(), setup_.kind, prints, caption()));
         }).value_or(false))
        return false;
    PutOutOnChosenPrinter(
        *printer,
        [&] {
            bool all = true;
            // The call stands before the && on purpose: in the other order a failed row would stop
            // the calls for the rows after it. This way each row is tried and one failure still
            // makes the result false.
            for (const MoneyPrintRow& p : std::as_const(prints))
                all = PrintDocumentPages(QString::number(p.SyRecnum), p.kind, PrintModePrint, QString(), this) && all;
            return all;
        },
        formClassName(), QStringLiteral("batchPrint"), hintCaption());
    // Loads the list again so that it shows the marks just written.
    refresh();
    ShowMessage(cashtext::BatchDone, hintCaption(), MsgIcon::Information, MsgButtons::Ok, this);
    return true;
}
