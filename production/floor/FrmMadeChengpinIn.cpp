/*
 * Takes the output of a production order into stock as finished goods, as semi-finished goods, or
 * as a conversion of the one into the other; the kind given to the constructor decides the
 * captions, the right needed and the sheet printed. An order arrives by typed number, by picking
 * or through setOrder, and each way ends in loadOrder, which fills card_ and recnum_ and enables
 * saving. saveIntake then checks the input, asks about an excess, writes, offers the sheet and
 * loads the order again. The functions at the end open the form and register its launchers.
 */
#include "FrmMadeChengpinIn.h"
#include "core/SiteClock.h"

#include "DataModule.h"
#include "FrmMadeChangeIn.h"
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
#include "print/Report.h"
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

const QString kSaved = QStringLiteral("生产入库成功，是否打印入库单？");
const QString kFailed = QStringLiteral("生产入库出错！");
const QString kPrintFailed = QStringLiteral("打印出现错误，请检查原因！");
// Going beyond the ordered quantity is put to the operator as a question, so a Yes lets the intake
// continue.
const QString kBeyond = QStringLiteral("已入库数量+本次入库数量已经超过生产数量是否继续入库?");

// The form and the printed sheet both format counts through this, so a count reads the same on
// each.
QString figure(const Currency& c) { return shortQuantity(c); }

} // namespace

// Builds the controls with saving disabled, because no order is loaded yet. In here the conversion
// differs from the other kinds only in its object name, caption and a few labels.
TFrmMadeChengpinIn::TFrmMadeChengpinIn(IntakeKind kind, QWidget* parent) : BaseForm(parent), kind_(kind)
{
    const bool conversion = kind == IntakeKind::Conversion;
    setObjectName(conversion ? QStringLiteral("FrmMadeChangeIn") : QStringLiteral("FrmMadeChengpinIn"));
    setCaption(intakeCaption(kind));
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Card = new IntakeOrderPanel(this, g, ComboKind::Customers, QStringLiteral("门    店"));
    auto box = [this](const char* name, bool readOnly) {
        auto* e = kit::named(new QLineEdit(this), QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        return e;
    };
    // The fields continue below the panel's own rows in the same grid, and row++ on the last field
    // of a line moves down. If nextRow gives 5, the three counts stand in row 5, price, date and
    // person in row 6, quantity and note in row 7.
    int row = Card->nextRow();
    SuccNumber = box("SuccNumber", true);
    BanCengNumber = box("BanCengNumber", true);
    NoSuccNumber = box("NoSuccNumber", true);
    // the price and the quantity taken in, as typed (the step refuses a quantity of zero or less)
    MadePrice = kit::named(new MoneyEdit(MoneyEdit::Quantity, this), QStringLiteral("MadePrice"));
    MadePrice->setAllowNegative(false);
    kit::addField(g, row, 0, QStringLiteral("已入库数"), SuccNumber);
    kit::addField(g, row, 2, QStringLiteral("已入半成品数"), BanCengNumber);
    kit::addField(g, row++, 4, QStringLiteral("未入库数"), NoSuccNumber);
    PaiDanDate = kit::named(new DateTimeEdit(this), QStringLiteral("PaiDanDate"));
    PaiDanDate->setDateTime(site::now());
    CMBSellMan2 = kit::named(new QComboBox(this), QStringLiteral("CMBSellMan2"));
    CMBSellMan2->setEditable(true);
    SPSellMan = kit::named(new QToolButton(this), QStringLiteral("SPSellMan"));
    SPSellMan->setText(QStringLiteral("…"));
    SPSellMan->setAccessibleName(QStringLiteral("选择责任人"));
    auto* person = new QWidget(this);
    auto* ph = new QHBoxLayout(person);
    ph->setContentsMargins(0, 0, 0, 0);
    ph->addWidget(CMBSellMan2, 1);
    ph->addWidget(SPSellMan);
    Number = kit::named(new MoneyEdit(MoneyEdit::Quantity, this), QStringLiteral("Number"));
    Note = box("Note", false);
    kit::addField(g, row, 0, QStringLiteral("生产单价"), MadePrice);
    kit::addField(g, row, 2, conversion ? QStringLiteral("转入日期") : QStringLiteral("入库日期"), PaiDanDate);
    kit::addField(g, row++, 4, QStringLiteral("责 任 人"), person)->setBuddy(CMBSellMan2);
    CMBSellMan2->setAccessibleName(QStringLiteral("责任人"));
    kit::addField(g, row, 0, conversion ? QStringLiteral("转入数量") : QStringLiteral("入库数量"), Number);
    kit::addField(g, row++, 2, conversion ? QStringLiteral("转入备注") : QStringLiteral("入库备注"), Note, 3);
    // Name and phone are opened for typing because saveIntake sends them along with the intake.
    Card->UserName->setReadOnly(false);
    Card->UserTele->setReadOnly(false);
    root->addLayout(g);
    root->addStretch(1);

    auto* bar = new QHBoxLayout;
    StatusBar1 = kit::named(new QLabel(this), QStringLiteral("StatusBar1"));
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存入库"), this);
    BtnExit = kit::button(QStringLiteral("BtnExit"), QStringLiteral("退出"), this);
    bar->addWidget(StatusBar1, 1);
    bar->addWidget(BtnSave);
    bar->addWidget(BtnExit);
    root->addLayout(bar);
    BtnSave->setEnabled(false);

    connect(Card, &IntakeOrderPanel::queryRequested, this, &TFrmMadeChengpinIn::queryOrder);
    connect(Card, &IntakeOrderPanel::pickRequested, this, &TFrmMadeChengpinIn::pickOrder);
    connect(SPSellMan, &QToolButton::clicked, this, [this] { SelectStaff(CMBSellMan2, int(StaffRole::Storekeeper), -1); });
    connect(BtnSave, &QPushButton::clicked, this, &TFrmMadeChengpinIn::saveIntake);
    connect(BtnExit, &QPushButton::clicked, this, [this] { close(); });
    StyleForm(this);
    // Reading the lists under guarded keeps a database error from leaving the constructor. Both
    // calls share one lambda, so an error in the first also skips the second.
    guarded(this, QStringLiteral("FormCreate"), [&] {
        Card->fillCombos();
        FillStaffCombo(CMBSellMan2, StaffRole::Storekeeper);
    });
    InstallStaffComboCheck(CMBSellMan2);
    resize(860, 420);
}

// setOrder only stores the number, so it has to be called before the form is shown. Without a
// number the cursor goes to the order field, except for a conversion, where the focus is left
// alone.
void TFrmMadeChengpinIn::formShow()
{
    if (pending_ > 0) loadOrder(pending_);
    else if (kind_ != IntakeKind::Conversion) Card->InOutNoCode->setFocus();
}

// Tests that the order may take an intake, then reads its card. card_ and recnum_ change only
// after both have succeeded, so a failed load leaves the earlier order in place. An empty optional
// means the guarded call failed, whereas a result that is not ok is a refusal and goes to
// showStep.
bool TFrmMadeChengpinIn::loadOrder(int ScRecNum)
{
    const Workstation ws = Workstation::program();
    const auto ready = guarded(this, QStringLiteral("LoadOrder"), [&] { return orderReadyFor(ws.connection(), ScRecNum, HubStep::Intake); });
    if (!ready) return false;
    if (!ready->ok()) return showStep(*ready);
    const auto card = guarded(this, QStringLiteral("LoadOrder"), [&] { return readOrderCard(ws.connection(), ScRecNum); });
    if (!card || !*card) return false;
    const auto now = guarded(this, QStringLiteral("LoadOrder"), [&] { return ServerDateTime(); });
    card_ = **card;
    recnum_ = ScRecNum;
    Card->show(card_, true);
    SuccNumber->setText(figure(card_.SuccNumber));
    BanCengNumber->setText(figure(card_.BanCengNumber));
    NoSuccNumber->setText(figure(card_.NoSuccNumber));
    // An order without a price leaves the box empty instead of showing a zero.
    MadePrice->setText(card_.MadePrice ? figure(*card_.MadePrice) : QString());
    StatusBar1->setText(QStringLiteral("制单：") + (card_.InputMan.isEmpty() ? QString() : GetOperatorName(card_.InputMan)));
    BtnSave->setEnabled(true);
    // The date starts at the server's time; this computer's clock is used only when that read
    // failed. Each load overwrites a date typed before it.
    PaiDanDate->setDateTime(now.value_or(QDateTime::currentDateTime()));
    return true;
}

bool TFrmMadeChengpinIn::queryOrder()
{
    const std::optional<int> order = Card->findOrder(this, HubStep::Intake);
    return order && loadOrder(*order);
}

// The query runs only after a number was picked; a cancelled pick leaves the loaded order alone.
bool TFrmMadeChengpinIn::pickOrder() { return Card->pickNumber(2, this) && queryOrder(); }

// Runs in a fixed order: right, typed entries, checkIntake, the question about an excess, then
// takeIntake. Returning false means nothing was taken in, or the operator declined. The button
// state is tested as well because this method is public and can be called without a click.
bool TFrmMadeChengpinIn::saveIntake()
{
    if (recnum_ <= 0 || !BtnSave->isEnabled()) return false;
    if (!HasRight(intakeRight(kind_))) {
        showHint(QStringLiteral("你没有") + caption() + QStringLiteral("的权限！"));
        return false;
    }
    if (!entriesTaken()) return false;
    IntakeInput in;
    in.ScRecNum = recnum_;
    in.kind = kind_;
    in.quantity = Number->text().trimmed();
    in.price = MadePrice->text().trimmed();
    in.storekeeper = GetComboCode(CMBSellMan2);
    // A negative id, as for a combo without a chosen department, is sent as 0.
    in.DepartID = std::max(0, GetComboObjectId(Card->CMBDepartID));
    in.date = PaiDanDate->dateTime();
    in.note = Note->text();
    in.userName = Card->UserName->text();
    in.userTele = Card->UserTele->text();
    // The version belongs to the card as last loaded, which is why the order is loaded again after
    // a save: the next intake then carries the version just read.
    in.version = card_.version;
    const Workstation ws = Workstation::program();
    const auto checked = guarded(this, QStringLiteral("BtnSaveClick"), [&] { return checkIntake(ws, in); });
    if (!checked) return false;
    if (!checked->ok()) {
        if (!checked->message().isEmpty()) showStep(checked->refusal());
        return false;
    }
    // the question comes before anything is locked or written
    if ((*checked)->beyondOrdered && !askQuestion(kBeyond)) return false;
    // The sheet shows the counts from before this intake, so they are kept apart from anything
    // loaded later.
    const OrderCard before = card_;
    const auto done = guardedStep(this, QStringLiteral("BtnSaveClick"), kFailed, [&] { return takeIntake(ws, in); });
    if (!done) return false;
    if (!done->ok()) {
        showStep(done->refusal());
        return false;
    }
    // Printing has to come before the reload, since print reads the date from the form and
    // loadOrder sets it anew. The result of the reload is ignored: the intake is already saved, so
    // the method returns true either way.
    if (askQuestion(kSaved)) print(before, done->value());
    loadOrder(recnum_);
    return true;
}

// Builds the sheet from three sources: the order card from before the intake, the document number
// and money returned by takeIntake, and the boxes on the form. A database error while reading the
// head ends the printing without touching the intake.
void TFrmMadeChengpinIn::print(const OrderCard& before, const IntakeDone& done)
{
    QVector<SheetField> fields;
    try {
        fields = Card->sheetHead(Workstation::program().connection(), before);
    } catch (const DbError& e) {
        AppendErrorLog(e, QStringLiteral("UntMadeChengpinIn"), QStringLiteral("PrintFromTemplate"), kPrintFailed);
        showHint(kPrintFailed);
        return;
    }
    // The counts come from before and the new quantity stands beside them. With 40 already taken
    // in and 10 entered now, SuccNumber prints 40 and NewNumber 10, not 50.
    fields << SheetField{QStringLiteral("NewInOutNo"), done.number} << SheetField{QStringLiteral("NewNote"), Note->text()}
           << SheetField{QStringLiteral("NewInOutDate"), PaiDanDate->dateTime().toString(QStringLiteral("yyyy-MM-dd"))}
           << SheetField{QStringLiteral("NewSellMan"), CMBSellMan2->currentText()}
           << SheetField{QStringLiteral("NewNumber"), Number->text()}
           << SheetField{QStringLiteral("GoodsState"), intakeKindText(kind_)}
           << SheetField{QStringLiteral("SuccNumber"), figure(before.SuccNumber)}
           << SheetField{QStringLiteral("NoSuccNumber"), figure(before.NoSuccNumber)}
           << SheetField{QStringLiteral("BanCengNumber"), figure(before.BanCengNumber)}
           << SheetField{QStringLiteral("NewMoneys"), done.figures.money.toString(4)}
           << SheetField{QStringLiteral("ZDName"), DM_data ? DM_data->OperatorName : QString()};
    // Finished and semi-finished goods share one sheet, where GoodsState tells them apart; the
    // conversion has its own.
    const QString name = kind_ == IntakeKind::Conversion ? QStringLiteral("半成品转成品单") : QStringLiteral("生产入库单");
    try {
        PrintOrderSheet(name, fields, printMode_, pdfPath_, this);
    } catch (const std::exception& e) {
        // the intake stays saved; only its sheet is missing
        AppendErrorLog(e, QStringLiteral("UntMadeChengpinIn"), QStringLiteral("PrintFromTemplate"), kFailed);
        showHint(kFailed);
    }
}

// Only the exact word for semi-finished goods, after trimming, selects that kind; other text, an
// empty one included, opens the form for finished goods.
void ShowProductIntake(int ScRecNum, const QString& Kind, QWidget* parent)
{
    auto* f = new TFrmMadeChengpinIn(Kind.trimmed() == QStringLiteral("半成品") ? IntakeKind::SemiFinished : IntakeKind::Finished);
    if (ScRecNum > 0) f->setOrder(ScRecNum);
    ShowFormModal(f, parent);
}

void ShowSemiToFinished(int ScRecNum, QWidget* parent)
{
    auto* f = new TFrmMadeChangeIn;
    if (ScRecNum > 0) f->setOrder(ScRecNum);
    ShowFormModal(f, parent);
}

void RegisterIntakeForms()
{
    // Arguments may be left out: QVariantList::value gives an invalid QVariant past the end, which
    // turns into 0 and an empty string, so the form opens for finished goods with no order loaded.
    RegisterLauncher(QStringLiteral("ShowProductIntake"), [](const QVariantList& a) {
        ShowProductIntake(a.value(0).toInt(), a.value(1).toString());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowSemiToFinished"), [](const QVariantList& a) {
        ShowSemiToFinished(a.value(0).toInt());
        return QVariant(true);
    });
}
