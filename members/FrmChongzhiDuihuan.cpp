/*
 * Runs one form for two kinds of member business: recharging points or money, with a negative
 * amount as a withdrawal, and redeeming points for gifts. setMode fixes the kind before the form
 * is shown, and the labels, the inputs and the collected entry follow from it. A member is found
 * by code or phone, loaded into the read-only fields and remembered in customId_ and loadedCode_.
 * SaveClick then checks the entry, reloads the balances, asks for a receipt where one is needed
 * and saves the journal row, with the receipt saved from a callback. Messages and printing follow
 * once the save has succeeded.
 */
#include "FrmChongzhiDuihuan.h"

#include "Common.h"
#include "DataModule.h"
#include "cash/FrmFinSyInfo.h"
#include "Guarded.h"
#include "cash/MemberReceipt.h"
#include "Numbering.h"
#include "names/PrintKinds.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"
#include "print/DocumentPrint.h"
#include "print/ReportPrint.h"
#include "ui/CommandKeys.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"
#include "ui/MemoEdit.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace members;

namespace {

// The most gifts one redemption gives: six digits.
constexpr std::int64_t kMostGifts = 999999;

// The receipt of a recharge as the operator fills it in before the save: the money dialog
// of the member receipt, which here only collects its row; the recharge saves it inside its
// own transaction once the journal row has its number. It shows the number the recharge is
// to get; it writes nothing of its own, not even its log lines, since no recharge exists
// until the operator has answered it, and a "保存打印" prints the receipt once the recharge
// is saved.
class RechargeReceiptDialog : public TFrmFinSyInfo {
public:
    RechargeReceiptDialog(const MemberCard& m, int departId, const QString& number)
        : member_(m), departId_(departId), number_(number)
    {
    }
    // Stays empty unless the operator saves in the dialog, which is how askReceipt tells an answer
    // from a cancelled receipt.
    std::optional<accounts::MoneyRow> row;
    bool print = false;

protected:
    // The member is already settled by the recharge, so the member rows are hidden and their
    // values filled in from the card.
    void prepare() override
    {
        setMemberRowsVisible(false);
        CarCode->setText(number_);
        CustomCode->setText(member_.CustomCode);
        UserName->setText(member_.CustomName);
        selectDepartment(departId_);
    }
    // Keeps the row and reports success with record number 0 and an empty text, since nothing is
    // stored yet. The real numbers come from the callback in SaveClick.
    Result<accounts::SavedMoney> saveRow(const accounts::MoneyRow& r) override
    {
        row = r;
        return accounts::SavedMoney{0, QString(), r.SumMoneys.value_or(Currency())};
    }
    // Notes the wish to print; SaveClick carries it out after the receipt has a real record
    // number.
    void printSaved() override { print = true; }
    QString closeLogText() const override { return QString(); }

private:
    MemberCard member_;
    int departId_;
    QString number_;
};

// Read-only rather than disabled, so the operator can still select and copy the text.
QLineEdit* shownLine(const QString& name)
{
    auto* e = kit::named(new QLineEdit, name);
    e->setReadOnly(true);
    return e;
}

} // namespace

TFrmChongzhiDuihuan::TFrmChongzhiDuihuan(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmChongzhiDuihuan"));
    setCaption(journaltext::RechargeCaption);
    auto* top = new QVBoxLayout(this);

    auto* query = new QGroupBox(QStringLiteral("查询条件>>"));
    auto* gq = new QGridLayout(query);
    CustomCode = kit::named(new QLineEdit, QStringLiteral("CustomCode"));
    kit::addField(gq, 0, 0, QStringLiteral("客户编号|电话号码"), CustomCode);
    BtnQuery = kit::button(QStringLiteral("BtnQuery"), QStringLiteral("查询"));
    gq->addWidget(BtnQuery, 0, 2);
    top->addWidget(query);

    auto* info = new QGroupBox(QStringLiteral("客户信息>>"));
    auto* gi = new QGridLayout(info);
    CustomName = shownLine(QStringLiteral("CustomName"));
    CustomTel = shownLine(QStringLiteral("CustomTel"));
    CustomAdder = shownLine(QStringLiteral("CustomAdder"));
    CustomSex = shownLine(QStringLiteral("CustomSex"));
    BirthDate = shownLine(QStringLiteral("BirthDate"));
    Notes = shownLine(QStringLiteral("Notes"));
    CustomType = kit::named(new IdComboBox, QStringLiteral("CustomType"));
    DepartID = kit::named(new IdComboBox, QStringLiteral("DepartID"));
    // A Qt combo box has no read-only state, so these two are disabled to keep the member's type
    // and department from being changed here.
    CustomType->setEnabled(false);
    DepartID->setEnabled(false);
    DanJifen = kit::named(new MoneyEdit, QStringLiteral("DanJifen"));
    DanMoneys = kit::named(new MoneyEdit, QStringLiteral("DanMoneys"));
    DanJifen->setReadOnly(true);
    DanMoneys->setReadOnly(true);
    kit::addField(gi, 0, 0, QStringLiteral("客户名称"), CustomName);
    kit::addField(gi, 0, 2, QStringLiteral("客户电话"), CustomTel);
    kit::addField(gi, 1, 0, QStringLiteral("客户地址"), CustomAdder, 3);
    kit::addField(gi, 2, 0, QStringLiteral("客户类型"), CustomType);
    kit::addField(gi, 2, 2, QStringLiteral("性别"), CustomSex);
    kit::addField(gi, 3, 0, QStringLiteral("所属部门"), DepartID);
    kit::addField(gi, 3, 2, QStringLiteral("生日"), BirthDate);
    kit::addField(gi, 4, 0, QStringLiteral("当前积分"), DanJifen);
    kit::addField(gi, 4, 2, QStringLiteral("当前金额"), DanMoneys);
    kit::addField(gi, 5, 0, QStringLiteral("备注"), Notes, 3);
    top->addWidget(info);

    auto* work = new QGroupBox(QStringLiteral("业务处理>>"));
    auto* gw = new QGridLayout(work);
    ChuliDepartID = kit::named(new IdComboBox, QStringLiteral("ChuliDepartID"));
    SPChuliDepartID = TListFormBase::searchPickerButton(QStringLiteral("SPChuliDepartID"), QStringLiteral("处理部门选择"));
    JsrMan = kit::named(new IdComboBox, QStringLiteral("JsrMan"));
    JsrMan->setEditable(true);
    SPJsrMan = TListFormBase::searchPickerButton(QStringLiteral("SPJsrMan"), QStringLiteral("经办人员选择"));
    // Puts a combo and its picker button into one widget, so that the pair takes a single grid
    // cell; the stretch of 1 gives the spare width to the combo.
    auto withButton = [](QWidget* box, QToolButton* b) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(box, 1);
        h->addWidget(b);
        return w;
    };
    gw->addWidget(new QLabel(QStringLiteral("处理部门")), 0, 0);
    gw->addWidget(withButton(ChuliDepartID, SPChuliDepartID), 0, 1);
    // The label is fetched back from the cell it was just put in, so the cast holds only while a
    // QLabel sits at that position. The same goes for the person's label below.
    static_cast<QLabel*>(gw->itemAtPosition(0, 0)->widget())->setBuddy(ChuliDepartID);
    gw->addWidget(new QLabel(QStringLiteral("经办人员")), 0, 2);
    gw->addWidget(withButton(JsrMan, SPJsrMan), 0, 3);
    static_cast<QLabel*>(gw->itemAtPosition(0, 2)->widget())->setBuddy(JsrMan);
    XFDate = kit::named(new DateTimeEdit, QStringLiteral("XFDate"));
    kit::addField(gw, 1, 0, QStringLiteral("办理日期"), XFDate);
    DhGoodsName = kit::named(new QComboBox, QStringLiteral("DhGoodsName"));
    LabelGift = kit::addField(gw, 1, 2, QStringLiteral("兑换商品"), DhGoodsName);
    Jifen = kit::named(new MoneyEdit, QStringLiteral("Jifen"));
    // Points can be taken off by a recharge entry as well as added.
    Jifen->setAllowNegative(true);
    LabelJifen = kit::addField(gw, 2, 0, QStringLiteral("充值积分"), Jifen);
    CzMoneys = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("CzMoneys"));
    LabelCzMoneys = kit::addField(gw, 2, 2, QStringLiteral("充值金额"), CzMoneys);
    ChuliNote = kit::named(new MemoEdit, QStringLiteral("ChuliNote"));
    ChuliNote->setMaximumHeight(60);
    kit::addField(gw, 3, 0, QStringLiteral("说明"), ChuliNote, 3);
    LabelHint = new QLabel(QStringLiteral("说明：充值金额为负数就是代表提现"));
    gw->addWidget(LabelHint, 4, 0, 1, 4);
    top->addWidget(work);

    auto* buttons = new QHBoxLayout;
    BtnSavePrint = kit::button(QStringLiteral("BtnSavePrint"), QStringLiteral("保存|打印"));
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"));
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    buttons->addStretch();
    buttons->addWidget(BtnSavePrint);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnClose);
    top->addLayout(buttons);

    connect(BtnQuery, &QPushButton::clicked, this, &TFrmChongzhiDuihuan::QueryClick);
    connect(CustomCode, &QLineEdit::returnPressed, this, [this] {
        if (!CustomCode->text().trimmed().isEmpty()) QueryClick();
    });
    connect(SPChuliDepartID, &QToolButton::clicked, this, [this] { masterpick::department(ChuliDepartID); });
    connect(SPJsrMan, &QToolButton::clicked, this, [this] { masterpick::staff(JsrMan, int(StaffRole::Finance)); });
    // Choosing a gift with no quantity entered assumes one piece. In a recharge the same box holds
    // money and is left alone.
    connect(DhGoodsName, &QComboBox::currentIndexChanged, this, [this] {
        if (kind_ == JournalKind::Redemption && CzMoneys->text().trimmed().isEmpty()) CzMoneys->setText(QStringLiteral("1"));
        updateNeededPoints();
    });
    connect(CzMoneys, &QLineEdit::textChanged, this, [this] { updateNeededPoints(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { SaveClick(false); });
    connect(BtnSavePrint, &QPushButton::clicked, this, [this] { SaveClick(true); });
    // saved by keyboard as every editor is
    keys::bind(BtnSave, keys::of(keys::Command::Save), this);
    keys::bind(BtnSavePrint, keys::of(keys::Command::SavePrint), this);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    // Comes after all the inputs are built, because setMode touches them. The form starts as a
    // recharge, and a caller may switch it before showing it.
    setMode(1);
    resize(620, 560);
}

// Mode 2 is a redemption and any other value a recharge. kind_ is set first because the change
// handlers read it. CzMoneys serves both kinds, as an amount or as a number of gifts, so its
// label, number format and sign rule change together.
void TFrmChongzhiDuihuan::setMode(int mode)
{
    kind_ = mode == 2 ? JournalKind::Redemption : JournalKind::Recharge;
    const bool redeem = kind_ == JournalKind::Redemption;
    setCaption(redeem ? journaltext::RedemptionCaption : journaltext::RechargeCaption);
    LabelHint->setVisible(!redeem);
    LabelJifen->setText(redeem ? QStringLiteral("需要积分") : QStringLiteral("充值积分"));
    LabelCzMoneys->setText(redeem ? QStringLiteral("兑换数量") : QStringLiteral("充值金额"));
    LabelGift->setVisible(redeem);
    DhGoodsName->setVisible(redeem);
    // In a redemption the points follow from gift and quantity through updateNeededPoints, so they
    // are not typed.
    Jifen->setReadOnly(redeem);
    // a recharge to four decimals, negative for a withdrawal; a redemption a number of gifts
    CzMoneys->setKind(redeem ? MoneyEdit::Count : MoneyEdit::Money);
    CzMoneys->setAllowNegative(!redeem);
    if (redeem) CzMoneys->setText(QStringLiteral("1"));
}

// Fills the combos first and loads a preset member last, because loadMember selects the type and
// department by their position in those lists. The gifts are filled for a redemption only, so the
// mode has to be set before the form is shown.
void TFrmChongzhiDuihuan::formShow()
{
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        FillComboByKind(ChuliDepartID, ComboKind::Departments);
        FillStaffCombo(JsrMan, StaffRole::Finance);
    });
    FillMemberTypeCombo(CustomType);
    if (DM_data) {
        SelectComboByCode(JsrMan, DM_data->OperatorID);
        ChuliDepartID->setCurrentIndex(IndexOfComboObject(ChuliDepartID, DM_data->OperatorDepartID));
    }
    XFDate->setDateTime(GetServerDateTime());
    if (kind_ == JournalKind::Redemption) {
        FillGiftCombo(DhGoodsName);
        // No gift is preselected; the operator has to choose one.
        DhGoodsName->setCurrentIndex(-1);
    }
    if (customId_ > 0) loadMember(customId_);
}

// Reads the member and shows the card. On a failed read or an unknown id it returns false before
// touching customId_ or the fields, so the previous member stays in place. The points, amount and
// notes being entered are not changed, which lets SaveClick call it again to refresh the balances.
bool TFrmChongzhiDuihuan::loadMember(int id)
{
    std::optional<MemberCard> m;
    if (!guarded(this, QStringLiteral("LoadMember"), [&] { m = members::loadMember(Workstation::program().connection(), id); }))
        return false;
    if (!m) return false;
    customId_ = m->CustomID;
    // Remembered so that SaveClick can tell whether the code box has been edited since this member
    // was loaded.
    loadedCode_ = m->CustomCode;
    CustomCode->setText(m->CustomCode);
    CustomName->setText(m->CustomName);
    CustomTel->setText(m->CustomTel);
    CustomAdder->setText(m->CustomAdder);
    CustomSex->setText(m->CustomSex);
    Notes->setText(m->Notes);
    BirthDate->setText(m->BirthDate.isValid() ? m->BirthDate.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    CustomType->setCurrentIndex(IndexOfComboObject(CustomType, m->CustomType));
    DepartID->setCurrentIndex(IndexOfComboObject(DepartID, m->DepartID));
    DanJifen->setValue(m->DanJifen);
    DanMoneys->setValue(m->DanMoneys);
    return true;
}

// Looks up the typed text and loads the member found. When none is found customId_ keeps its
// value, so a caller that needs to know the outcome has to clear it beforehand, as SaveClick does.
void TFrmChongzhiDuihuan::QueryClick()
{
    int id = 0;
    if (!guarded(this, QStringLiteral("BtnQueryClick"),
                 [&] { id = findMember(Workstation::program(), CustomCode->text()); }))
        return;
    if (id <= 0) {
        showHint(QStringLiteral("请重新输入，你输入的信息不存在.."));
        return;
    }
    loadMember(id);
}

// Shows the points a redemption costs: a gift of 50 points taken 3 times gives 150. With no gift,
// no quantity or more than kMostGifts the last figure stays on screen; SaveClick refuses a
// quantity over the limit.
void TFrmChongzhiDuihuan::updateNeededPoints()
{
    if (kind_ != JournalKind::Redemption) return;
    const QString gift = DhGoodsName->currentText().trimmed();
    if (gift.isEmpty()) return;
    std::optional<Currency> each;
    guarded(this, QStringLiteral("DhGoodsNameChange"), [&] { each = giftPoints(Workstation::program().connection(), gift); });
    const std::optional<Currency> n = CzMoneys->value();
    if (each && n && n->units() <= kMostGifts) Jifen->setValue(*each * n->units());
}

// Collects the entry for the current kind. A redemption carries gift and quantity but not the
// points shown on screen, while a recharge carries points and money and no gift.
JournalEntry TFrmChongzhiDuihuan::entry() const
{
    JournalEntry e;
    e.kind = kind_;
    e.CustomID = customId_;
    e.DepartID = std::max(0, GetComboObjectId(ChuliDepartID));
    e.JsrMan = GetComboCode(JsrMan);
    e.JsrName = JsrMan->currentText().trimmed();
    e.XFDate = XFDate->dateTime();
    e.Notes = ChuliNote->toPlainText();
    if (kind_ == JournalKind::Redemption) {
        e.gift = DhGoodsName->currentText().trimmed();
        const std::optional<Currency> n = CzMoneys->value();
        // Capped one above the limit before narrowing to int: 5000000000 becomes 1000000, which
        // fits an int and still counts as too many. An empty quantity becomes 0.
        e.quantity = n ? int(std::min<std::int64_t>(n->units(), kMostGifts + 1)) : 0;
    } else {
        e.Jifen = Jifen->value();
        e.CzMoneys = CzMoneys->value();
    }
    return e;
}

// Shows the receipt dialog and returns the row the operator filled in, or nothing if it was closed
// without saving or the member could not be read. The amount in e must be set, as it is
// dereferenced for the dialog.
std::optional<accounts::MoneyRow> TFrmChongzhiDuihuan::askReceipt(const JournalEntry& e)
{
    // Cleared first, so that a wish to print from an earlier attempt does not carry over.
    printReceipt_ = false;
    std::optional<MemberCard> m;
    QString number;
    guarded(this, QStringLiteral("BtnSaveClick"), [&] {
        Connection& db = Workstation::program().connection();
        m = members::loadMember(db, e.CustomID);
        // The number is looked at, not taken, so it is for display; the row gets the number really
        // assigned when the recharge is saved.
        number = PeekDocumentNumber(NumberingKind::MemberRecharge, &db);
    });
    if (!m) return std::nullopt;
    auto* d = new RechargeReceiptDialog(*m, e.DepartID, number);
    d->setSource(0, 1, QStringLiteral("客户充值提现"), *e.CzMoneys);
    std::optional<accounts::MoneyRow> row;
    // The answers are copied out as the dialog closes instead of being read through d afterwards.
    // Capturing row by reference works because ShowFormModal returns after the dialog has closed.
    connect(d, &BaseForm::formClosed, this, [this, &row](BaseForm* f) {
        auto* r = static_cast<RechargeReceiptDialog*>(f);
        row = r->row;
        printReceipt_ = r->print;
    });
    ShowFormModal(d, this);
    return row;
}

// Takes the entry from the inputs to the saved journal row; true means saved, even if a message or
// a printout failed afterwards. Whatever can be refused or cancelled by the operator comes before
// the write, so leaving early up to that point stores nothing.
bool TFrmChongzhiDuihuan::SaveClick(bool print)
{
    if (!entriesTaken()) return false;
    if (const std::optional<Currency> n = CzMoneys->value();
        kind_ == JournalKind::Redemption && n && n->units() > kMostGifts) {
        showStep(StepResult::refuse(QStringLiteral("兑换数量不能超过%1！").arg(kMostGifts), QStringLiteral("CzMoneys")));
        return false;
    }
    if (CustomCode->text().trimmed().isEmpty()) {
        showStep(StepResult::refuse(journaltext::NoMember, QStringLiteral("CustomCode")));
        return false;
    }
    // a code typed but not looked up is looked up first
    if (customId_ == 0 || CustomCode->text().trimmed() != loadedCode_) {
        // Cleared before the lookup because QueryClick leaves the old id when it finds nobody.
        // Otherwise a mistyped code would book the entry to the member loaded before.
        customId_ = 0;
        QueryClick();
        if (customId_ == 0) return false;
    }
    // Built after the lookup, since it carries customId_.
    const JournalEntry e = entry();
    if (!showStep(checkEntry(e))) return false;
    if (!loadMember(customId_)) return false;   // the balances as they stand now
    // Compares with the balance just reloaded: a cost of 150 against 120 points is refused,
    // against exactly 150 it passes. An empty figure counts as 0 on either side.
    if (kind_ == JournalKind::Redemption && Jifen->value().value_or(Currency()) > DanJifen->value().value_or(Currency())) {
        showHint(journaltext::PointsShort);
        return false;
    }
    const Workstation ws = Workstation::program();
    const PrintKind printKind = kind_ == JournalKind::Redemption ? PrintKind::MemberRedemption : PrintKind::MemberRecharge;
    // The report template is required before the save, so a missing one stops the work while
    // nothing is written, and the operator can still choose to save without printing.
    if (print && !PrintCanStart(this, QStringLiteral("print"), QStringLiteral("打印出错！"),
                                [&] { RequireReportFile(PrintDocumentTemplate(printKind)); }))
        return false;

    // the receipt is filled in before anything is written
    std::optional<accounts::MoneyRow> receipt;
    if (rechargeNeedsReceipt(ws, e)) {
        receipt = askReceipt(e);
        if (!receipt) {
            ShowMessage(journaltext::ReceiptCancelled, QStringLiteral("系统提示"), MsgIcon::Error, MsgButtons::Ok, this);
            return false;
        }
    }
    std::optional<accounts::SavedMoney> savedReceipt;
    // Handed to saveJournal and run with the numbers of the new journal row. It works on a copy of
    // the receipt, replaces the provisional link and number with the real ones, then checks and
    // saves. A refusal goes back to saveJournal, and savedReceipt is set only when the receipt was
    // saved.
    const auto takeReceipt = [&](Connection&, const SavedJournal& s) {
        accounts::MoneyRow r = *receipt;
        r.FixNum = s.XFRecnum;
        r.CarCode = s.XFCode;
        accounts::MemberReceipt steps(ws);
        if (const StepResult c = steps.check(r); !c) return c;
        const Result<accounts::SavedMoney> done = steps.save(r);
        if (!done) return done.refusal();
        savedReceipt = *done;
        return StepResult::done();
    };
    std::optional<Result<SavedJournal>> r = guardedStep(this, QStringLiteral("BtnSaveClick"), journaltext::SaveFailed, [&] {
        // The std::function type is spelled out because a lambda and nullptr have no common type
        // for the conditional. Without a receipt no callback is passed.
        return saveJournal(ws, e, receipt ? std::function<StepResult(Connection&, const SavedJournal&)>(takeReceipt) : nullptr);
    });
    // There are two layers of outcome. No result at all means the step broke off, and the form
    // closes; a refusal below is shown and leaves the form open so the entries can be corrected.
    if (!r) {
        close();
        return false;
    }
    if (!*r) {
        showStep(r->refusal());
        return false;
    }
    // From here on the entry is stored. Trouble with the text message or the printing is reported
    // but does not undo the save or change the return value.
    saved_ = **r;
    showHint(journaltext::Saved);
    if (const auto sms = guarded(this, QStringLiteral("SendSms"), [&] { return queueJournalSms(ws, kind_, saved_.XFRecnum); }); sms && !*sms)
        showStep(sms->refusal());
    if (print)
        guardedStep<std::exception>(this, QStringLiteral("print"), QStringLiteral("打印出错！"),
                                    [&] { PrintDocument(saved_.XFCode, printKind, 0, QString(), this); });
    // the receipt's own "保存打印", now that it is saved
    if (printReceipt_ && savedReceipt)
        guardedStep<std::exception>(this, QStringLiteral("print"), QStringLiteral("打印出错！"), [&] {
            PrintDocument(QString::number(savedReceipt->SyRecnum), int(PrintKind::Receipt), 0, QString(), this);
        });
    close();
    return true;
}

// Opens the form for a member, with Mode 2 for a redemption. Mode and member are set before
// showing because formShow uses both; with a CustomID of 0 the card stays blank until a member is
// looked up.
void ShowRechargeRedeem(int CustomID, int Mode)
{
    auto* f = new TFrmChongzhiDuihuan;
    f->setMode(Mode);
    f->setMember(CustomID);
    ShowFormModal(f);
}
