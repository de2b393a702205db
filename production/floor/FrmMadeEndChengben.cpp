/*
 * Closes a production order and records its cost. An order is loaded by typed number, by picking
 * or from the number waiting in pending_; loadOrder checks it, fills card_ and recnum_ and enables
 * saving. The six cost parts feed a proposed total that can still be overtyped. saveCompletion
 * sends dates, people, damaged quantity and costs in one step, offers the completion sheet and
 * then closes the form, so one form completes one order.
 */
#include "FrmMadeEndChengben.h"
#include "core/SiteClock.h"

#include "floor/CompletionSteps.h"
#include "DataModule.h"
#include "orders/FrmMadeTaskCx.h"
#include "Guarded.h"
#include "IntakeOrderPanel.h"
#include "Launchers.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "floor/MaterialMovement.h"
#include "Routines.h"
#include "lists/ComboFillers.h"
#include "lists/FormStyle.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/Modal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace production;

namespace {

const QString kEndSaved = QStringLiteral("生产完工处理成功，是否打印完工单？");
const QString kEndFailed = QStringLiteral("生产完工出错！");
const QString kEndPrintFailed = QStringLiteral("打印出现错误，请检查原因！");

} // namespace

// Builds the controls through three small helpers, then wires them and fills the lists. Saving
// stays disabled until loadOrder has accepted an order.
TFrmMadeEndChengben::TFrmMadeEndChengben(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmMadeEndChengben"));
    setCaption(QStringLiteral("完工及成本"));
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Card = new IntakeOrderPanel(this, g, ComboKind::SuppliersAndCustomers, QStringLiteral("门店委托"));
    auto box = [this](const char* name) { return kit::named(new QLineEdit(this), QString::fromLatin1(name)); };
    // Cost and quantity boxes made here refuse negative amounts, so a cost part cannot lower the
    // total.
    auto amountBox = [this](const char* name, MoneyEdit::Kind kind) {
        auto* e = kit::named(new MoneyEdit(kind, this), QString::fromLatin1(name));
        e->setAllowNegative(false);
        return e;
    };
    // Creates an editable combo with a pick button beside it and returns the widget that holds
    // both. The combo and button parameters are references to the member pointers, so those
    // members are set only once this has run; the labels and connections further down depend on
    // that.
    auto picked = [this](QComboBox*& combo, QToolButton*& button, const char* name, const char* button_name) {
        combo = kit::named(new QComboBox(this), QString::fromLatin1(name));
        combo->setEditable(true);
        button = kit::named(new QToolButton(this), QString::fromLatin1(button_name));
        button->setText(QStringLiteral("…"));
        auto* w = new QWidget(this);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(combo, 1);
        h->addWidget(button);
        return w;
    };
    // Rows continue below the panel's own, and row++ on the last field of a line moves down. If
    // nextRow gives 5, date, worker and damaged quantity share row 5, the completion note takes
    // row 6 and the accounting fields begin in row 7.
    int row = Card->nextRow();
    SuccEndDate = kit::named(new DateTimeEdit(this), QStringLiteral("SuccEndDate"));
    CBHSDate = kit::named(new DateTimeEdit(this), QStringLiteral("CBHSDate"));
    // Both dates start at midnight of the site's current day and are replaced by the server's time
    // once an order is loaded.
    SuccEndDate->setDateTime(QDateTime(site::today(), QTime()));
    CBHSDate->setDateTime(QDateTime(site::today(), QTime()));
    QWidget* worker = picked(SuccEndMan, SPSellMan, "SuccEndMan", "SPSellMan");
    QWidget* accountant = picked(CBHSMan, SPSellMan2, "CBHSMan", "SPSellMan2");
    Number = amountBox("Number", MoneyEdit::Quantity);
    SuccEndNote = box("SuccEndNote");
    kit::addField(g, row, 0, QStringLiteral("完工日期"), SuccEndDate);
    // The label's buddy is the combo itself, because the widget placed in the grid is only a
    // container and takes no input.
    kit::addField(g, row, 2, QStringLiteral("完工人员"), worker)->setBuddy(SuccEndMan);
    kit::addField(g, row++, 4, QStringLiteral("损坏数量"), Number);
    kit::addField(g, row++, 0, QStringLiteral("完工说明"), SuccEndNote, 5);
    CLCB = amountBox("CLCB", MoneyEdit::Money);
    GSCB = amountBox("GSCB", MoneyEdit::Money);
    YSCB = amountBox("YSCB", MoneyEdit::Money);
    OTCB = amountBox("OTCB", MoneyEdit::Money);
    OTCB2 = amountBox("OTCB2", MoneyEdit::Money);
    OTCB3 = amountBox("OTCB3", MoneyEdit::Money);
    CBMoneys = amountBox("CBMoneys", MoneyEdit::Money);
    CBNote = box("CBNote");
    kit::addField(g, row, 0, QStringLiteral("核算日期"), CBHSDate);
    kit::addField(g, row, 2, QStringLiteral("成本核算员"), accountant)->setBuddy(CBHSMan);
    kit::addField(g, row++, 4, QStringLiteral("总成本额"), CBMoneys);
    kit::addField(g, row, 0, QStringLiteral("材料成本"), CLCB);
    kit::addField(g, row, 2, QStringLiteral("人工成本"), GSCB);
    kit::addField(g, row++, 4, QStringLiteral("运输成本"), YSCB);
    kit::addField(g, row, 0, QStringLiteral("损耗成本"), OTCB);
    kit::addField(g, row, 2, QStringLiteral("其他成本"), OTCB2);
    kit::addField(g, row++, 4, QStringLiteral("其他成本2"), OTCB3);
    kit::addField(g, row++, 0, QStringLiteral("成本说明"), CBNote, 5);
    SuccEndMan->setAccessibleName(QStringLiteral("完工人员"));
    CBHSMan->setAccessibleName(QStringLiteral("成本核算员"));
    // CBMoneys is left out of this list on purpose of the data flow: it receives the total, and an
    // amount typed into it must not set off a new calculation.
    for (MoneyEdit* e : {CLCB, GSCB, YSCB, OTCB, OTCB2, OTCB3})
        connect(e, &QLineEdit::textChanged, this, &TFrmMadeEndChengben::costChanged);
    root->addLayout(g);
    root->addStretch(1);

    auto* bar = new QHBoxLayout;
    StatusBar1 = kit::named(new QLabel(this), QStringLiteral("StatusBar1"));
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("完工保存"), this);
    BtnExit = kit::button(QStringLiteral("BtnExit"), QStringLiteral("退出"), this);
    bar->addWidget(StatusBar1, 1);
    bar->addWidget(BtnSave);
    bar->addWidget(BtnExit);
    root->addLayout(bar);
    BtnSave->setEnabled(false);

    connect(Card, &IntakeOrderPanel::queryRequested, this, &TFrmMadeEndChengben::queryOrder);
    connect(Card, &IntakeOrderPanel::pickRequested, this, &TFrmMadeEndChengben::pickOrder);
    connect(SPSellMan, &QToolButton::clicked, this, [this] { SelectStaff(SuccEndMan, int(StaffRole::ProductionWorker), -1); });
    connect(SPSellMan2, &QToolButton::clicked, this, [this] { SelectStaff(CBHSMan, int(StaffRole::Finance), -1); });
    connect(BtnSave, &QPushButton::clicked, this, &TFrmMadeEndChengben::saveCompletion);
    connect(BtnExit, &QPushButton::clicked, this, [this] { close(); });
    StyleForm(this);
    // An error while reading the lists is caught here, so the form is still built. The three calls
    // share one lambda, and those after a failing one are skipped.
    guarded(this, QStringLiteral("FormCreate"), [&] {
        Card->fillCombos();
        FillStaffCombo(SuccEndMan, StaffRole::ProductionWorker);
        FillStaffCombo(CBHSMan, StaffRole::Finance);
    });
    InstallStaffComboCheck(SuccEndMan);
    InstallStaffComboCheck(CBHSMan);
    resize(860, 520);
}

// An order number set beforehand is loaded as the form is shown; otherwise the cursor goes to the
// order field. Loading from here leaves the constructor free of order checks.
void TFrmMadeEndChengben::formShow()
{
    if (pending_ > 0) loadOrder(pending_);
    else Card->InOutNoCode->setFocus();
}

// Runs on each change of one of the six cost parts and writes the proposed total with toString(2).
// A total typed by hand lasts only until the next such change: after typing 500 into CBMoneys,
// editing CLCB replaces the 500 with the newly calculated figure.
void TFrmMadeEndChengben::costChanged()
{
    const Currency total = proposedCostTotal({CLCB->text(), GSCB->text(), YSCB->text(), OTCB->text(), OTCB2->text(), OTCB3->text()});
    CBMoneys->setText(total.toString(2));
}

// Tests the order for completion before reading its card. card_ and recnum_ are replaced only once
// both calls have succeeded, so a failed load keeps the earlier order. An empty optional stands
// for a failed call, a result that is not ok for a refusal, which showStep handles.
bool TFrmMadeEndChengben::loadOrder(int ScRecNum)
{
    const Workstation ws = Workstation::program();
    const auto ready = guarded(this, QStringLiteral("LoadOrder"), [&] { return orderReadyFor(ws.connection(), ScRecNum, HubStep::Completion); });
    if (!ready) return false;
    if (!ready->ok()) return showStep(*ready);
    const auto card = guarded(this, QStringLiteral("LoadOrder"), [&] { return readOrderCard(ws.connection(), ScRecNum); });
    if (!card || !*card) return false;
    const auto now = guarded(this, QStringLiteral("LoadOrder"), [&] { return ServerDateTime(); });
    card_ = **card;
    recnum_ = ScRecNum;
    Card->show(card_);
    QString status = QStringLiteral("制单：") + (card_.InputMan.isEmpty() ? QString() : GetOperatorName(card_.InputMan));
    // The approver is added only when the card names one, while the label for the person who
    // entered the order stays even without a name.
    if (!card_.CheckMan.isEmpty()) status += QStringLiteral("   审核：") + GetOperatorName(card_.CheckMan);
    StatusBar1->setText(status);
    BtnSave->setEnabled(true);
    // If the server's time could not be read, this computer's clock is used.
    SuccEndDate->setDateTime(now.value_or(QDateTime::currentDateTime()));
    // Copied from the first date instead of reading a clock again, so both dates begin with the
    // same value.
    CBHSDate->setDateTime(SuccEndDate->dateTime());
    return true;
}

bool TFrmMadeEndChengben::queryOrder()
{
    const std::optional<int> order = Card->findOrder(this, HubStep::Completion);
    return order && loadOrder(*order);
}

// A cancelled pick stops here, and the order already loaded stays as it is.
bool TFrmMadeEndChengben::pickOrder() { return Card->pickNumber(3, this) && queryOrder(); }

// Tests the loaded order, the right and the typed entries before completeOrder is called. On a
// failure or a refusal the form stays open with its values, so they can be corrected and saved
// again.
bool TFrmMadeEndChengben::saveCompletion()
{
    if (recnum_ <= 0 || !BtnSave->isEnabled()) return false;
    if (!HasRight(Right::CompletionCost)) {
        showHint(QStringLiteral("你没有完工及成本的权限！"));
        return false;
    }
    if (!entriesTaken()) return false;
    CompletionInput in;
    in.ScRecNum = recnum_;
    in.endDate = SuccEndDate->dateTime();
    in.worker = GetComboCode(SuccEndMan);
    in.damaged = Number->text();
    in.note = SuccEndNote->text();
    in.accountant = GetComboCode(CBHSMan);
    in.costDate = CBHSDate->dateTime();
    // The total is sent as it stands in its box, beside the six parts, so an overtyped total
    // reaches completeOrder unchanged even when it differs from the calculated one.
    in.CBMoneys = CBMoneys->text();
    in.CLCB = CLCB->text();
    in.GSCB = GSCB->text();
    in.YSCB = YSCB->text();
    in.OTCB = OTCB->text();
    in.OTCB2 = OTCB2->text();
    in.OTCB3 = OTCB3->text();
    in.costNote = CBNote->text();
    const auto r = guardedStep(this, QStringLiteral("BtnSaveClick"), kEndFailed, [&] { return completeOrder(Workstation::program(), in); });
    if (!r) return false;
    if (!r->ok()) return showStep(*r);
    // The sheet is printed before the form closes because print takes most of its values from the
    // boxes. A printing error is handled inside print, so the form closes and true is returned all
    // the same.
    if (askQuestion(kEndSaved)) print();
    close();
    return true;
}

// Combines the order card with the values on the form. It runs after the completion was saved, and
// a database error while the head is being read ends only the printing.
void TFrmMadeEndChengben::print()
{
    QVector<SheetField> fields;
    // The card is read again so that the sheet shows the order as it stands after the save; when
    // the read finds no card, the one from loading is used. An error during the read does not fall
    // back to it but leaves through the catch.
    OrderCard now = card_;
    try {
        if (auto c = readOrderCard(Workstation::program().connection(), recnum_)) now = *c;
        fields = Card->sheetHead(Workstation::program().connection(), now);
    } catch (const DbError& e) {
        AppendErrorLog(e, QStringLiteral("UntMadeEndChengben"), QStringLiteral("PrintFromTemplate"), kEndPrintFailed);
        showHint(kEndPrintFailed);
        return;
    }
    auto date = [](const DateTimeEdit* d) { return d->dateTime().toString(QStringLiteral("yyyy-MM-dd")); };
    // The counts come from the card, while people, notes and amounts are printed as shown in the
    // boxes. SHLV carries the damaged quantity. Without a data module the operator's name is left
    // empty.
    fields << SheetField{QStringLiteral("SuccNumber"), shortQuantity(now.SuccNumber)}
           << SheetField{QStringLiteral("NoSuccNumber"), shortQuantity(now.NoSuccNumber)}
           << SheetField{QStringLiteral("BanCengNumber"), shortQuantity(now.BanCengNumber)}
           << SheetField{QStringLiteral("SuccEndDate"), date(SuccEndDate)}
           << SheetField{QStringLiteral("SuccEndMan"), SuccEndMan->currentText()}
           << SheetField{QStringLiteral("SHLV"), Number->text()}
           << SheetField{QStringLiteral("SuccEndNote"), SuccEndNote->text()}
           << SheetField{QStringLiteral("CBHSDate"), date(CBHSDate)}
           << SheetField{QStringLiteral("CBHSMan"), CBHSMan->currentText()}
           << SheetField{QStringLiteral("CBMoneys"), CBMoneys->text()} << SheetField{QStringLiteral("CLCB"), CLCB->text()}
           << SheetField{QStringLiteral("GSCB"), GSCB->text()} << SheetField{QStringLiteral("YSCB"), YSCB->text()}
           << SheetField{QStringLiteral("OTCB"), OTCB->text()} << SheetField{QStringLiteral("OTCB2"), OTCB2->text()}
           << SheetField{QStringLiteral("OTCB3"), OTCB3->text()} << SheetField{QStringLiteral("CBNote"), CBNote->text()}
           << SheetField{QStringLiteral("ZDName"), DM_data ? DM_data->OperatorName : QString()};
    try {
        PrintOrderSheet(QStringLiteral("生产完工单"), fields, printMode_, pdfPath_, this);
    } catch (const std::exception& e) {
        // the completion stays saved; only its sheet is missing
        AppendErrorLog(e, QStringLiteral("UntMadeEndChengben"), QStringLiteral("PrintFromTemplate"), kEndFailed);
        showHint(kEndFailed);
    }
}

// The number is handed over before the form is shown, since formShow is where it gets loaded; 0 or
// less opens an empty form.
void ShowCompletionCost(int ScRecNum, QWidget* parent)
{
    auto* f = new TFrmMadeEndChengben;
    if (ScRecNum > 0) f->setOrder(ScRecNum);
    ShowFormModal(f, parent);
}

void RegisterCompletionForms()
{
    // A call without arguments also works: a missing first value becomes 0, and the form opens
    // without an order. The launcher returns true whether or not a completion was saved.
    RegisterLauncher(QStringLiteral("ShowCompletionCost"), [](const QVariantList& a) {
        ShowCompletionCost(a.value(0).toInt());
        return QVariant(true);
    });
}
