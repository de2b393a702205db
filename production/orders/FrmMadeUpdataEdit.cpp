/*
 * Lets an operator find one order by its number, change it in a single form and save it through
 * the privileged edit step. A number typed or picked goes to lookup(), which turns it into a
 * record id for loadOrder(); that fills the boxes and remembers the id, the row version and the
 * stored partner and department. SaveClick() collects the boxes with input(), has them checked and
 * then written. Nothing can be saved before an order is loaded, and loaded_ keeps the cost total
 * from being recomputed while the boxes are filled.
 */
#include "FrmMadeUpdataEdit.h"

#include "FrmMadeTaskCx.h"
#include "floor/CompletionSteps.h"
#include "Guarded.h"
#include "LoginState.h"
#include "orders/MadeTexts.h"
#include "floor/ProgressOrder.h"
#include "floor/ProgressOrderHeader.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"
#include "ui/MoneyEdit.h"
#include "ui/Modal.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace production;

namespace {

QLineEdit* editBox(const QString& name, bool readOnly = false)
{
    auto* e = kit::named(new QLineEdit, name);
    e->setReadOnly(readOnly);
    return e;
}

// The figures — quantity, unit price, damaged quantity, total cost and the costs — are the
// program's number box, none below zero: what is typed is what the step reads, strictly.
MoneyEdit* figureBox(const QString& name, MoneyEdit::Kind kind)
{
    auto* e = kit::named(new MoneyEdit(kind), name);
    e->setAllowNegative(false);
    return e;
}

// Editable, so a name can be typed as well as chosen; the constructor puts InstallStaffComboCheck
// on each of the five boxes made here.
IdComboBox* staffBox(const QString& name)
{
    auto* c = kit::named(new IdComboBox, name);
    c->setEditable(true);
    return c;
}

// The layout makes the holder the parent of both widgets, so box and button take one grid cell,
// and the stretch of 1 gives the box the spare width. findChild() searches nested children too, so
// a box wrapped here is still found by name when SaveClick() moves the focus.
QWidget* withPicker(QWidget* box, QToolButton* picker)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(box, 1);
    h->addWidget(picker);
    return w;
}

// Writes the amount with four decimals and cuts the trailing zeros: 12.5000 becomes 12.5 and
// 100.0000 becomes 100. The match must reach the end of the text, so the zeros before the point
// stay. A null field gives an empty text and not 0, which lets recomputeCost() tell a cost not
// entered from a cost of zero.
QString moneyText(const DataSet& d, const QString& field)
{
    return d.isNull(field) ? QString() : d.asCurrency(field).toString(4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace

// Builds the widgets, then fills the combos, then connects the signals. The object names matter
// beyond this method: a refused check or save names the box to focus by its object name, so a box
// renamed here alone no longer gets the focus.
TFrmMadeUpdataEdit::TFrmMadeUpdataEdit(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmMadeUpdataEdit"));
    setCaption(QStringLiteral("生产特权修改"));
    auto* v = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    InOutNoCode = editBox(QStringLiteral("InOutNoCode"));
    SPInOutNo = TListFormBase::searchPickerButton(QStringLiteral("SPInOutNo"), QStringLiteral("选择生产单"));
    RzToolButton3 = kit::button(QStringLiteral("RzToolButton3"), QStringLiteral("查询"));
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存修改"));
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("退出"));
    auto* numberLabel = new QLabel(QStringLiteral("生产单号"));
    numberLabel->setBuddy(InOutNoCode);
    bar->addWidget(numberLabel);
    bar->addWidget(InOutNoCode);
    bar->addWidget(SPInOutNo);
    bar->addWidget(RzToolButton3);
    bar->addWidget(BtnSave);
    bar->addWidget(BtnClose);
    bar->addStretch();
    v->addLayout(bar);

    auto* head = new QGroupBox(QStringLiteral("生产单"));
    auto* g = new QGridLayout(head);
    // Row counter of the header grid: three label and box pairs stand in a row, at columns 0, 2
    // and 4, and the third moves r on. A field added here has to keep the r++ on the last pair of
    // its row.
    int r = 0;
    InOutNo = editBox(QStringLiteral("InOutNo"), true);
    InOutDate = editBox(QStringLiteral("InOutDate"), true);
    StoreName = editBox(QStringLiteral("StoreName"), true);
    kit::addField(g, r, 0, QStringLiteral("单据号"), InOutNo);
    kit::addField(g, r, 2, QStringLiteral("单据日期"), InOutDate);
    kit::addField(g, r++, 4, QStringLiteral("库房名称"), StoreName);
    CMBClientID = kit::named(new IdComboBox, QStringLiteral("CMBClientID"));
    CMBDepartID = kit::named(new IdComboBox, QStringLiteral("CMBDepartID"));
    SellMan = staffBox(QStringLiteral("SellMan"));
    SPClientID = TListFormBase::searchPickerButton(QStringLiteral("SPClientID"), QStringLiteral("选择门店委托"));
    SPDepartID = TListFormBase::searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    SPSellMan = TListFormBase::searchPickerButton(QStringLiteral("SPSellMan"), QStringLiteral("选择总负责人"));
    kit::addField(g, r, 0, QStringLiteral("门店委托"), withPicker(CMBClientID, SPClientID));
    kit::addField(g, r, 2, QStringLiteral("部门"), withPicker(CMBDepartID, SPDepartID));
    kit::addField(g, r++, 4, QStringLiteral("总负责人"), withPicker(SellMan, SPSellMan));
    UserName = editBox(QStringLiteral("UserName"));
    UserTele = editBox(QStringLiteral("UserTele"));
    UserAddress = editBox(QStringLiteral("UserAddress"));
    kit::addField(g, r, 0, QStringLiteral("用户姓名"), UserName);
    kit::addField(g, r, 2, QStringLiteral("用户电话"), UserTele);
    kit::addField(g, r++, 4, QStringLiteral("用户地址"), UserAddress);
    SelfCode = editBox(QStringLiteral("SelfCode"), true);
    GoodsName = editBox(QStringLiteral("GoodsName"), true);
    MadeNumber = figureBox(QStringLiteral("MadeNumber"), MoneyEdit::Quantity);
    kit::addField(g, r, 0, QStringLiteral("商品编号"), SelfCode);
    kit::addField(g, r, 2, QStringLiteral("商品名称"), GoodsName);
    kit::addField(g, r++, 4, QStringLiteral("生产数量"), MadeNumber);
    MadePrice = figureBox(QStringLiteral("MadePrice"), MoneyEdit::Money);
    BeginDate = kit::named(new DateEdit, QStringLiteral("BeginDate"));
    EndDate = kit::named(new DateEdit, QStringLiteral("EndDate"));
    kit::addField(g, r, 0, QStringLiteral("生产单价"), MadePrice);
    kit::addField(g, r, 2, QStringLiteral("开工日期"), BeginDate);
    kit::addField(g, r++, 4, QStringLiteral("完成日期"), EndDate);
    MassMan = staffBox(QStringLiteral("MassMan"));
    SafeMan = staffBox(QStringLiteral("SafeMan"));
    SPSellMan2 = TListFormBase::searchPickerButton(QStringLiteral("SPSellMan2"), QStringLiteral("选择总质检员"));
    SPSellMan3 = TListFormBase::searchPickerButton(QStringLiteral("SPSellMan3"), QStringLiteral("选择总安全员"));
    DesignCode = editBox(QStringLiteral("DesignCode"));
    kit::addField(g, r, 0, QStringLiteral("总质检员"), withPicker(MassMan, SPSellMan2));
    kit::addField(g, r, 2, QStringLiteral("总安全员"), withPicker(SafeMan, SPSellMan3));
    kit::addField(g, r++, 4, QStringLiteral("设计单号"), DesignCode);
    SuccNumber = editBox(QStringLiteral("SuccNumber"), true);
    NoSuccNumber = editBox(QStringLiteral("NoSuccNumber"), true);
    BanCengNumber = editBox(QStringLiteral("BanCengNumber"), true);
    kit::addField(g, r, 0, QStringLiteral("已入库数"), SuccNumber);
    kit::addField(g, r, 2, QStringLiteral("未入库数"), NoSuccNumber);
    kit::addField(g, r++, 4, QStringLiteral("已入半成品数"), BanCengNumber);
    Notes = editBox(QStringLiteral("Notes"));
    kit::addField(g, r++, 0, QStringLiteral("备注"), Notes, 5);
    v->addWidget(head);

    auto* done = new QGroupBox(QStringLiteral("完工"));
    auto* gd = new QGridLayout(done);
    SuccEndDate = kit::named(new DateEdit, QStringLiteral("SuccEndDate"));
    SuccEndMan = staffBox(QStringLiteral("SuccEndMan"));
    SPSellMan4 = TListFormBase::searchPickerButton(QStringLiteral("SPSellMan4"), QStringLiteral("选择完工人员"));
    SHLV = figureBox(QStringLiteral("SHLV"), MoneyEdit::Quantity);
    SuccEndNote = editBox(QStringLiteral("SuccEndNote"));
    kit::addField(gd, 0, 0, QStringLiteral("完工日期"), SuccEndDate);
    kit::addField(gd, 0, 2, QStringLiteral("完工人员"), withPicker(SuccEndMan, SPSellMan4));
    kit::addField(gd, 0, 4, QStringLiteral("损坏数量"), SHLV);
    kit::addField(gd, 1, 0, QStringLiteral("完工说明"), SuccEndNote, 5);
    v->addWidget(done);

    auto* cost = new QGroupBox(QStringLiteral("成本核算"));
    auto* gc = new QGridLayout(cost);
    CBHSDate = kit::named(new DateEdit, QStringLiteral("CBHSDate"));
    CBHSMan = staffBox(QStringLiteral("CBHSMan"));
    SPSellMan5 = TListFormBase::searchPickerButton(QStringLiteral("SPSellMan5"), QStringLiteral("选择成本核算员"));
    CBMoneys = figureBox(QStringLiteral("CBMoneys"), MoneyEdit::Money);
    kit::addField(gc, 0, 0, QStringLiteral("核算日期"), CBHSDate);
    kit::addField(gc, 0, 2, QStringLiteral("成本核算员"), withPicker(CBHSMan, SPSellMan5));
    kit::addField(gc, 0, 4, QStringLiteral("总成本额"), CBMoneys);
    CLCB = figureBox(QStringLiteral("CLCB"), MoneyEdit::Money);
    GSCB = figureBox(QStringLiteral("GSCB"), MoneyEdit::Money);
    YSCB = figureBox(QStringLiteral("YSCB"), MoneyEdit::Money);
    OTCB = figureBox(QStringLiteral("OTCB"), MoneyEdit::Money);
    OTCB2 = figureBox(QStringLiteral("OTCB2"), MoneyEdit::Money);
    OTCB3 = figureBox(QStringLiteral("OTCB3"), MoneyEdit::Money);
    kit::addField(gc, 1, 0, QStringLiteral("材料成本"), CLCB);
    kit::addField(gc, 1, 2, QStringLiteral("人工成本"), GSCB);
    kit::addField(gc, 1, 4, QStringLiteral("运输成本"), YSCB);
    kit::addField(gc, 2, 0, QStringLiteral("损耗成本"), OTCB);
    kit::addField(gc, 2, 2, QStringLiteral("其他成本"), OTCB2);
    kit::addField(gc, 2, 4, QStringLiteral("其他成本2"), OTCB3);
    CBNote = editBox(QStringLiteral("CBNote"));
    kit::addField(gc, 3, 0, QStringLiteral("成本说明"), CBNote, 5);
    v->addWidget(cost);

    auto* status = new QStatusBar;
    StatusInput = kit::named(new QLabel(QStringLiteral("制单：")), QStringLiteral("StatusInput"));
    StatusCheck = kit::named(new QLabel(QStringLiteral("审核：")), QStringLiteral("StatusCheck"));
    status->addWidget(StatusInput);
    status->addWidget(StatusCheck);
    v->addWidget(status);
    // Stays off until loadOrder() has filled the form once, so that an empty form cannot be saved;
    // SaveClick() tests order_ as well.
    BtnSave->setEnabled(false);

    // Guarded so that a failing list query does not leave the constructor and the connections
    // below are still made.
    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(CMBClientID, ComboKind::SuppliersAndCustomers);
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        for (IdComboBox* c : {SellMan, MassMan, SafeMan, SuccEndMan}) FillStaffCombo(c, StaffRole::ProductionWorker);
        FillStaffCombo(CBHSMan, StaffRole::Finance);
    });
    for (IdComboBox* c : {SellMan, MassMan, SafeMan, SuccEndMan, CBHSMan}) InstallStaffComboCheck(c);
    connect(SPClientID, &QToolButton::clicked, this, [this] { masterpick::client(CMBClientID, 10); });
    connect(SPDepartID, &QToolButton::clicked, this, [this] { masterpick::department(CMBDepartID); });
    connect(SPSellMan, &QToolButton::clicked, this, [this] { masterpick::staff(SellMan, int(StaffRole::ProductionWorker)); });
    connect(SPSellMan2, &QToolButton::clicked, this, [this] { masterpick::staff(MassMan, int(StaffRole::ProductionWorker)); });
    connect(SPSellMan3, &QToolButton::clicked, this, [this] { masterpick::staff(SafeMan, int(StaffRole::ProductionWorker)); });
    connect(SPSellMan4, &QToolButton::clicked, this, [this] { masterpick::staff(SuccEndMan, int(StaffRole::ProductionWorker)); });
    connect(SPSellMan5, &QToolButton::clicked, this, [this] { masterpick::staff(CBHSMan, int(StaffRole::Finance)); });
    // A change in one of the six part costs recomputes CBMoneys. CBMoneys itself is not connected:
    // a total typed over by hand stands until one of the parts changes again.
    for (MoneyEdit* e : {CLCB, GSCB, YSCB, OTCB, OTCB2, OTCB3})
        connect(e, &QLineEdit::textChanged, this, &TFrmMadeUpdataEdit::recomputeCost);
    connect(InOutNoCode, &QLineEdit::returnPressed, this, [this] { lookup(InOutNoCode->text()); });
    connect(RzToolButton3, &QPushButton::clicked, this, [this] { lookup(InOutNoCode->text()); });
    // setText() does not emit returnPressed, so the picked number is looked up explicitly. An
    // empty number means nothing was picked and leaves the order on the screen as it is.
    connect(SPInOutNo, &QToolButton::clicked, this, [this] {
        const QString n = SelectProductionOrder(-1, this);   // printed orders
        if (n.isEmpty()) return;
        InOutNoCode->setText(n);
        lookup(n);
    });
    connect(BtnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { closeWithResult(0); });
    resize(900, 640);
}

// Overwrites CBMoneys from the six part costs. A 0 typed in one box with the other five blank
// still counts as a cost entered, so a total is proposed; when all six are blank or hold only
// spaces, the total is cleared.
void TFrmMadeUpdataEdit::recomputeCost()
{
    // Before the first order and while loadOrder() fills the boxes there is nothing to propose:
    // the stored total may have been typed by hand and has to appear as stored.
    if (!loaded_) return;
    // the total the completion proposes: only what the strict reader takes counts; no cost
    // typed proposes none, so that a cleared costing is not taken for a typed total
    const QStringList costs{CLCB->text(), GSCB->text(), YSCB->text(), OTCB->text(), OTCB2->text(), OTCB3->text()};
    if (std::all_of(costs.begin(), costs.end(), [](const QString& t) { return t.trimmed().isEmpty(); })) {
        CBMoneys->clear();
        return;
    }
    CBMoneys->setText(proposedCostTotal(costs).toString(2));
}

// Two kinds of failure are told apart. An empty optional means the search broke off with an error,
// and there is no message to show here; a Result that is false is a refusal with its own message.
// Either way the order already loaded stays in the form. A blank number is ignored without a
// message.
bool TFrmMadeUpdataEdit::lookup(const QString& number)
{
    if (number.trimmed().isEmpty()) return false;
    const std::optional<Result<int>> found = guarded(this, QStringLiteral("RzToolButton3Click"), [&] {
        return findOrderForStep(Workstation::program(), number, HubStep::PrivilegedEdit);
    });
    if (!found) return false;
    if (!*found) {
        showHint(found->message());
        return false;
    }
    return loadOrder(found->value());
}

// Fills the form from the order's header row. The state is tested here again because
// ShowProductionPrivilegedEdit() comes straight here without lookup(). No member or box is touched
// until that test and the query have passed, so a refused order leaves the former one loaded.
// value_or(false) turns an error caught by guarded() into a plain failure.
bool TFrmMadeUpdataEdit::loadOrder(int ScRecNum)
{
    return guarded(this, QStringLiteral("LoadOrder"), [&] {
               Connection& db = Connection::main();
               if (!orderReadyFor(db, ScRecNum, HubStep::PrivilegedEdit)) {
                   showHint(NotPrintedText);
                   return false;
               }
               DataSet d(db);
               const ListQuery hq = orderHeaderQuery(ScRecNum);
               d.open(hq.sql(), hq.params());
               if (d.isEmpty()) return false;
               loaded_ = false;
               order_ = ScRecNum;
               // Handed back unchanged by input(), as the version the operator's changes are based
               // on.
               version_ = d.asString(QStringLiteral("RowVersion"));
               InOutNoCode->setText(d.asString(QStringLiteral("InOutNo")));
               InOutNo->setText(d.asString(QStringLiteral("InOutNo")));
               InOutDate->setText(orderDateText(d.value(QStringLiteral("InOutDate"))));
               StoreName->setText(d.asString(QStringLiteral("StoreName")));
               // a partner or department outside the combos stays as stored unless another is chosen
               loadedClient_ = d.asInteger(QStringLiteral("ClientID"));
               loadedDepart_ = d.asInteger(QStringLiteral("DepartID"));
               // An id of 0 or below stands for none and is passed as -1. An id above 0 that the
               // combo does not hold is recognised later by input(), which is why the stored ids
               // are kept beside the boxes.
               CMBClientID->selectId(loadedClient_ > 0 ? loadedClient_ : -1);
               CMBDepartID->selectId(loadedDepart_ > 0 ? loadedDepart_ : -1);
               ShowStoredStaff(SellMan, d.asString(QStringLiteral("SellMan")));
               ShowStoredStaff(MassMan, d.asString(QStringLiteral("MassMan")));
               ShowStoredStaff(SafeMan, d.asString(QStringLiteral("SafeMan")));
               ShowStoredStaff(SuccEndMan, d.asString(QStringLiteral("SuccEndMan")));
               ShowStoredStaff(CBHSMan, d.asString(QStringLiteral("CBHSMan")));
               UserName->setText(d.asString(QStringLiteral("UserName")));
               UserTele->setText(d.asString(QStringLiteral("UserTele")));
               UserAddress->setText(d.asString(QStringLiteral("UserAddress")));
               SelfCode->setText(d.asString(QStringLiteral("SelfCode")));
               GoodsName->setText(d.asString(QStringLiteral("GoodsTitle")));
               MadeNumber->setText(moneyText(d, QStringLiteral("MadeNumber")));
               MadePrice->setText(moneyText(d, QStringLiteral("MadePrice")));
               DesignCode->setText(d.asString(QStringLiteral("DesignCode")));
               Notes->setText(d.asString(QStringLiteral("Notes")));
               SuccNumber->setText(moneyText(d, QStringLiteral("SuccNumber")));
               NoSuccNumber->setText(moneyText(d, QStringLiteral("NoSuccNumber")));
               BanCengNumber->setText(moneyText(d, QStringLiteral("BanCengNumber")));
               // A field that gives no date text becomes a null QDate; a text not in the form
               // yyyy-MM-dd ends as an invalid date too, since fromString() cannot read it.
               auto date = [&](DateEdit* e, const char* f) {
                   const QString t = orderDateText(d.value(QLatin1String(f)));
                   e->setDate(t.isEmpty() ? QDate() : QDate::fromString(t, QStringLiteral("yyyy-MM-dd")));
               };
               date(BeginDate, "BeginDate");
               date(EndDate, "EndDate");
               date(SuccEndDate, "SuccEndDate");
               date(CBHSDate, "CBHSDate");
               SHLV->setText(moneyText(d, QStringLiteral("SHLV")));
               SuccEndNote->setText(d.asString(QStringLiteral("SuccEndNote")));
               // The blockers last to the end of the lambda and keep the six setText() calls from
               // reaching recomputeCost(). CBMoneys is filled after them from its own field, so a
               // total that differs from what the parts would propose survives the loading.
               const QSignalBlocker q1(CLCB), q2(GSCB), q3(YSCB), q4(OTCB), q5(OTCB2), q6(OTCB3);
               CLCB->setText(moneyText(d, QStringLiteral("CLCB")));
               GSCB->setText(moneyText(d, QStringLiteral("GSCB")));
               YSCB->setText(moneyText(d, QStringLiteral("YSCB")));
               OTCB->setText(moneyText(d, QStringLiteral("OTCB")));
               OTCB2->setText(moneyText(d, QStringLiteral("OTCB2")));
               OTCB3->setText(moneyText(d, QStringLiteral("OTCB3")));
               CBMoneys->setText(moneyText(d, QStringLiteral("CBMoneys")));
               CBNote->setText(d.asString(QStringLiteral("CBNote")));
               StatusInput->setText(QStringLiteral("制单：") + d.asString(QStringLiteral("InputManName")));
               StatusCheck->setText(QStringLiteral("审核：") + d.asString(QStringLiteral("CheckManName")));
               loaded_ = true;
               BtnSave->setEnabled(true);
               return true;
           })
        .value_or(false);
}

// Takes the boxes as they stand, figures as text and dates as QDate, and judges nothing itself;
// that is left to checkPrivilegedEdit(). The read-only boxes are not collected, so the save does
// not receive them.
PrivilegedEditInput TFrmMadeUpdataEdit::input() const
{
    // the chosen item; none chosen while the stored id is not among the items: keep it
    auto choice = [](const IdComboBox* c, int loaded) -> std::optional<int> {
        // With an item chosen, its id is the answer. If partner 57 is stored but missing from the
        // items and the box is blank, the answer is nullopt: the operator was not shown 57, so a
        // blank box does not mean it was cleared. Otherwise it is 0, for none: 57 is among the
        // items and the box was cleared, nothing was stored, or the text typed belongs to no item.
        const int id = GetComboObjectId(c);
        if (id > 0) return id;
        if (loaded > 0 && c->indexOfId(loaded) < 0 && c->currentText().trimmed().isEmpty()) return std::nullopt;
        return 0;
    };
    PrivilegedEditInput in;
    in.clientId = choice(CMBClientID, loadedClient_);
    in.departId = choice(CMBDepartID, loadedDepart_);
    in.sellMan = GetComboCode(SellMan);
    in.massMan = GetComboCode(MassMan);
    in.safeMan = GetComboCode(SafeMan);
    in.userName = UserName->text();
    in.userTele = UserTele->text();
    in.userAddress = UserAddress->text();
    in.quantity = MadeNumber->text();
    in.price = MadePrice->text();
    in.beginDate = BeginDate->date();
    in.endDate = EndDate->date();
    in.designCode = DesignCode->text();
    in.notes = Notes->text();
    in.succEndDate = SuccEndDate->date();
    in.succEndMan = GetComboCode(SuccEndMan);
    in.shlv = SHLV->text();
    in.succEndNote = SuccEndNote->text();
    in.cbhsDate = CBHSDate->date();
    in.cbhsMan = GetComboCode(CBHSMan);
    in.cbMoneys = CBMoneys->text();
    in.clcb = CLCB->text();
    in.gscb = GSCB->text();
    in.yscb = YSCB->text();
    in.otcb = OTCB->text();
    in.otcb2 = OTCB2->text();
    in.otcb3 = OTCB3->text();
    in.cbNote = CBNote->text();
    in.version = version_;
    return in;
}

// The tests run in order up to the write: an order loaded, the right, the entries, the check of
// the input, then the save. Each can end the click with false and the form open. Check and save
// get the same copy of the input, so what was checked is what is handed on. True is returned only
// after the form was closed with result 1; the exit button closes it with 0.
bool TFrmMadeUpdataEdit::SaveClick()
{
    if (order_ <= 0) return false;
    if (!HasRight(Right::ProductionPrivilegedEdit)) {
        showHint(madetext::NoRightEdit);
        return false;
    }
    if (!entriesTaken()) return false;
    const PrivilegedEditInput in = input();
    if (const StepResult c = checkPrivilegedEdit(in); !c) {
        showStep(c);
        // focus() carries the object name of the box concerned; when no widget has that name, the
        // focus stays where it is.
        if (QWidget* w = findChild<QWidget*>(c.focus())) w->setFocus();
        return false;
    }
    // An empty optional is an error during the save; a StepResult that is false is a refusal by
    // the step, with its message and box.
    const std::optional<StepResult> saved = guardedStep(formClassName(), QStringLiteral("BtnSaveClick"), editortext::Failed,
                                                        QStringLiteral("系统提示"),
                                                        [&] { return savePrivilegedEdit(Workstation::program(), order_, in); });
    if (!saved) return false;   // the form stays open with the input
    if (!*saved) {
        showHint(saved->message());
        if (QWidget* w = findChild<QWidget*>(saved->focus())) w->setFocus();
        return false;
    }
    ShowMessage(editortext::Saved, QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, this);
    closeWithResult(1);
    return true;
}

void ShowProductionPrivilegedEdit(int ScRecNum, QWidget* parent)
{
    auto* f = new TFrmMadeUpdataEdit;
    // The outcome is not needed: when the order is refused, the form opens empty with the save
    // disabled, and another number can be looked up in it.
    if (ScRecNum > 0) f->loadOrder(ScRecNum);
    ShowFormModal(f, parent);
}
