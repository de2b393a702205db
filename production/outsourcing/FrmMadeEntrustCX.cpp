/*
 * Lists outsourcing payments by the conditions in the panel, totals them and runs batch steps on
 * the ticked rows. The constructor builds the filter boxes, filter() turns them into an
 * OutsourcingPaymentFilter, and listQuery() makes the query from that and the operator's scopes.
 * After a refresh the ticks are cleared and the totals summed anew. The batch steps both check the
 * right, collect the payment ids through ticked() and end in finishBatch(), which reads the list
 * again.
 */
#include "FrmMadeEntrustCX.h"

#include "cash/AccountBox.h"
#include "Common.h"
#include "DataModule.h"
#include "cash/FrmCashBankXuan.h"
#include "Guarded.h"
#include "LoginState.h"
#include "StockFilterBoxes.h"
#include "db/DataSet.h"
#include "print/DocumentPrint.h"
#include "print/Report.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/Messages.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using namespace production;

namespace {
const QString kBatchNothing = QStringLiteral("请选择单据后批量操作！");
const QString kBatchDone = QStringLiteral("批量处理成功！");
const QString kSystemCaption = QStringLiteral("系统提示");

AccountBox* accountFilter(const QString& name, int kind)
{
    auto* b = new AccountBox(kind);
    b->setObjectName(name);
    // The box is also the context object of the connection, so the handler goes away with it and
    // the captured pointer can't outlive the box.
    QObject::connect(b, &AccountBox::pickRequested, b, [b, kind] { SelectCashBankAccount(kind, b); });
    return b;
}
} // namespace

TFrmMadeEntrustCX::TFrmMadeEntrustCX(QWidget* parent) : TDocumentQueryForm(stockui::documentQueryParts(), parent)
{
    setObjectName(QStringLiteral("FrmMadeEntrustCX"));
    setCaption(QStringLiteral("委托付款查询"));
    setGridKey(QStringLiteral("DBGrid1_MadeEntrustCx"));
    setExportTitle(QStringLiteral("委托付款信息表"));

    BtnBatchPrint = addRowCommand("BtnBatchPrint", "批量打印", [this] { batchPrint(); });
    BtnPost = addRowCommand("BtnPost", "批量对账", [this] { batchPost(true); });
    BtnUnpost = addRowCommand("BtnUnpost", "批量反对账", [this] { batchPost(false); });
    QAction* batch = TListFormBase::addCommand(QStringLiteral("BtnBatch"), QStringLiteral("批量"));
    batch->setMenu(PopupMenu1);
    // A click on the button itself only triggers the action, so the menu is opened by hand. The
    // cast gives null when the toolbar holds no tool button for the action, and nothing happens
    // then.
    connect(batch, &QAction::triggered, this, [this, batch] {
        if (auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(batch))) b->showMenu();
    });
    addQueryBar();
    addTickColumn();

    DocumentFilterPanel& p = panel();
    const PartyPickers pickers =
        p.addParties({QStringLiteral("选择委托单位"),
                      {QStringLiteral("付款员"), QStringLiteral("制单员 "), QStringLiteral("打印员"), QStringLiteral("对账员")},
                      ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"), 0, QString()});
    // the payments name no warehouse
    CMBStore->setParent(this);
    // Hidden and kept under the form instead of deleted, so the inherited pointer stays valid.
    CMBStore->hide();
    pickers.store->setParent(this);
    pickers.store->hide();
    // The position in this list is what filter() passes on as dateKind: 0 付款日期, 1 制单日期, 2 打印日期, 3
    // 对账日期. Reordering the entries changes which date is searched.
    Dates = p.addDateRange(0, 0, 4, false, {QStringLiteral("付款日期"), QStringLiteral("制单日期"), QStringLiteral("打印日期"), QStringLiteral("对账日期")},
                           DocumentFilterPanel::DateLook::Document, QStringLiteral("制单日期"));
    p.grid()->addWidget(CBpenson, 0, 4, Qt::AlignRight);
    p.addBarePicked(0, 5, SellMan, pickers.person, QStringLiteral("人员"));
    // The leading empty entry keeps index 0 for "no condition", so 未打印 is state 1 and 已对账 is state
    // 4. New entries belong at the end, or the numbers passed to the query shift.
    cmbState = p.addItems(0, 6, QStringLiteral("单据情况"), QStringLiteral("cmbState"),
                          {QString(), QStringLiteral("未打印"), QStringLiteral("已打印"), QStringLiteral("未对账"), QStringLiteral("已对账")});
    InOutNo = p.addText(1, 0, QStringLiteral("委托单号"), QStringLiteral("InOutNo"));
    addSearchPickField(1, 2, QStringLiteral("部    门"), CMBDepartID, pickers.depart);
    addSearchPickField(1, 4, QStringLiteral("委托单位"), CMBClientID, pickers.partner);
    DanJucode = p.addText(1, 6, QStringLiteral("付款单号"), QStringLiteral("DanJucode"));
    CashID = accountFilter(QStringLiteral("CashID"), 2);
    p.field(2, 0, QStringLiteral("现金科目"), CashID);
    BankID = accountFilter(QStringLiteral("BankID"), 3);
    p.field(2, 2, QStringLiteral("银行科目"), BankID);
    OnthName = p.addText(2, 4, QStringLiteral("其他项目"), QStringLiteral("OnthName"));
    Note = p.addText(2, 6, QStringLiteral("付款说明"), QStringLiteral("Notes"));
    addQueryButton();
    QPushButton* clear = p.button(QStringLiteral("BtnClear"), QStringLiteral("清除条件"));
    connect(clear, &QPushButton::clicked, this, &TFrmMadeEntrustCX::clearFilters);
    addCloseButton();
    p.placeInStrip(3, 0, 8, {BtnChaxun, clear, BtnCloseForm});

    // The first of each pair is a field name of the list's query; afterRefresh() reads the money
    // fields by the same names.
    addColumns({{"SyDate", "付款日期"},      {"InputManName", "制单人"},   {"SyManName", "付款人"},      {"DanJucode", "付款单号"},
                {"CarCode", "委托单号"},     {"DepartName", "部门"},       {"ClientName", "委托单位"},   {"ComeNote", "摘要"},
                {"SumMoneys", "付款金额"},   {"CashIDName", "现金科目"},   {"CashMoney", "现金金额"},    {"BankIDName", "银行科目"},
                {"BankMoney", "银行金额"},   {"BankIDName2", "银行科目2"}, {"BankMoney2", "银行金额2"},  {"BankIDName3", "银行科目3"},
                {"BankMoney3", "银行金额3"}, {"OnthName", "其他项目"},     {"OnthMoney", "其他金额"},    {"DuizhangManName", "对账人"},
                {"DuizhangDate", "对账日期"}, {"PrintManName", "打印人"},  {"PrintDate", "打印日期"},    {"PrintNum", "打印次数"},
                {"Notes", "付款说明"}});
    // The two inherited panes give way to four of this form's own, filled in afterRefresh().
    SPNum->hide();
    SPMoneys->hide();
    SPSum = addStatusPane(QStringLiteral("SPSum"));
    SPCash = addStatusPane(QStringLiteral("SPCash"));
    SPBank = addStatusPane(QStringLiteral("SPBank"));
    SPOther = addStatusPane(QStringLiteral("SPOther"));
    setDisplayDecimals(0);

    // This only hides the commands; batchPrint() and batchPost() check the right again, as they
    // are public and can be called without the buttons.
    BtnBatchPrint->setVisible(HasRight(Right::OutsourcingPaymentQueryBatchPrint));
    BtnPost->setVisible(HasRight(Right::OutsourcingPaymentQueryBatchReconcile));
    BtnUnpost->setVisible(HasRight(Right::OutsourcingPaymentQueryBatchUnreconcile));
    resize(1200, 700);
}

// Reads the boxes without changing them. A combo box with nothing chosen has index -1, which is
// raised to 0, so a cleared 单据情况 and its empty entry give the same state 0.
OutsourcingPaymentFilter TFrmMadeEntrustCX::filter() const
{
    OutsourcingPaymentFilter f;
    f.dated = Dates.check->isChecked();
    f.dateKind = std::max(0, Dates.column->currentIndex());
    f.from = Dates.from->date();
    f.to = Dates.to->date();
    f.person = GetComboCode(SellMan);
    f.personKind = std::max(0, CBpenson->currentIndex());
    f.state = std::max(0, cmbState->currentIndex());
    f.departId = std::max(0, GetComboObjectId(CMBDepartID));
    f.clientId = std::max(0, GetComboObjectId(CMBClientID));
    f.orderNo = InOutNo->text();
    f.paymentNo = DanJucode->text();
    f.otherName = OnthName->text();
    f.notes = Note->text();
    // Without a chosen account the filter's own default stays in place.
    if (CashID->isChosen()) f.cashId = CashID->accountId();
    if (BankID->isChosen()) f.bankId = BankID->accountId();
    return f;
}

ListQuery TFrmMadeEntrustCX::listQuery() { return outsourcingPaymentsQuery(OperatorScopes(), filter()); }

void TFrmMadeEntrustCX::afterRefresh()
{
    TDocumentQueryForm::afterRefresh();
    // Ticks are read back as row numbers, so one kept over a refresh could point at a different
    // payment.
    tickAll(false);
    Currency sum, cash, bank, other;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) {
        auto v = [&](const char* f) { return Currency::fromVariant(ADOQuery1->value(r, QLatin1String(f))); };
        sum += v("SumMoneys");
        cash += v("CashMoney");
        // A payment can be split over three bank accounts, which count together: 100, 50 and 0 add
        // 150 to the bank total. The overall sum comes from SumMoneys, not from adding up the
        // parts.
        bank += v("BankMoney") + v("BankMoney2") + v("BankMoney3");
        other += v("OnthMoney");
    }
    SPSum->setText(QStringLiteral("金额:") + sum.toString(2));
    SPCash->setText(QStringLiteral("现金:") + cash.toString(2));
    SPBank->setText(QStringLiteral("银行:") + bank.toString(2));
    SPOther->setText(QStringLiteral("其他:") + other.toString(2));
}

// Empties the conditions without running a query. The date check box and the dates themselves keep
// their values.
void TFrmMadeEntrustCX::clearFilters()
{
    // The search also finds the line edit inside a date box, so the parent is tested too;
    // otherwise the date's text would be wiped.
    for (QLineEdit* e : RzPanelShow->findChildren<QLineEdit*>())
        if (!qobject_cast<DateEdit*>(e) && !qobject_cast<DateEdit*>(e->parentWidget())) e->clear();
    for (QComboBox* c : RzPanelShow->findChildren<QComboBox*>()) {
        // These two choose which date and which person is meant and need a valid entry, so they go
        // back to their first one below instead of to -1.
        if (c == Dates.column || c == CBpenson) continue;
        c->setCurrentIndex(-1);
        // An editable box can hold typed text that matches no entry, so the text is cleared as
        // well as the index.
        c->setEditText(QString());
    }
    CashID->clearAccount();
    BankID->clearAccount();
    Dates.column->setCurrentIndex(0);
    CBpenson->setCurrentIndex(0);
}

QList<int> TFrmMadeEntrustCX::ticked()
{
    // Before the first query the data set is not open, which is treated like having no ticks. The
    // message is shown here, so callers just return on an empty list.
    const QList<int> rows = ADOQuery1->isActive() ? tickedRows() : QList<int>();
    if (rows.isEmpty()) ShowMessage(kBatchNothing, kSystemCaption, MsgIcon::Information, MsgButtons::Ok, this);
    QList<int> ids;
    // Rows are turned into SyRecnum at once, so the steps no longer depend on row positions.
    for (int r : rows) ids << ADOQuery1->value(r, QStringLiteral("SyRecnum")).toInt();
    return ids;
}

void TFrmMadeEntrustCX::finishBatch()
{
    refresh();
    ShowMessage(kBatchDone, kSystemCaption, MsgIcon::Information, MsgButtons::Ok, this);
}

bool TFrmMadeEntrustCX::batchPost(bool post)
{
    const Right right = post ? Right::OutsourcingPaymentQueryBatchReconcile : Right::OutsourcingPaymentQueryBatchUnreconcile;
    if (!HasRight(right)) return false;
    const QList<int> ids = ticked();
    // All ids go to the step in one call, and its refusal is passed to showStep. An empty result
    // from guarded counts like a refusal, so finishBatch() runs only after success.
    if (ids.isEmpty()) return false;
    // the step writes its log lines with the batch, in its transaction
    if (!guarded(this, post ? QStringLiteral("BtnPostClick") : QStringLiteral("BtnUnpostClick"),
                 [&] { return showStep(postOutsourcingPayments(Workstation::program(), ids, post).refusal()); })
             .value_or(false))
        return false;
    finishBatch();
    return true;
}

bool TFrmMadeEntrustCX::batchPrint()
{
    if (!HasRight(Right::OutsourcingPaymentQueryBatchPrint)) return false;
    const QList<int> ids = ticked();
    if (ids.isEmpty()) return false;
    const QString logText = QStringLiteral("批量打印");
    const Workstation ws = Workstation::program();
    // Payments are printed one after another and the loop stops at the first that fails or is
    // cancelled. With 11, 12 and 13 ticked, cancelling at 12 leaves 11 printed and 13 untried.
    for (int id : ids) {
        // each payment is put out, then counted with its line; nothing is held open while the
        // dialog asks
        bool printed = false;
        try {
            printed = PrintDocument(QString::number(id), PrintKind::OutsourcingPayment, 0, QString(), this, std::nullopt,
                                    MarkLogLine{logName(), logText});
        } catch (const DbError& e) {
            ReportStepFailure(e, formClassName(), QStringLiteral("BtnBatchPrintClick"), QStringLiteral("打印出错！"), kSystemCaption);
            break;
        } catch (const report::ReportError& e) {
            AppendErrorLog(e, formClassName(), QStringLiteral("BtnBatchPrintClick"), QStringLiteral("打印出错！"));
            showHint(QStringLiteral("打印出错！") + QLatin1Char('\n') + e.message());
            break;
        }
        if (!printed) break;   // the operator cancelled: the rest stay unprinted
    }
    // the batch's line follows prints committed one by one: a line of its own that takes none
    // of them back
    ws.writeLogAfter(logName(), logText);
    finishBatch();
    return true;
}
