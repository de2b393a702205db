/*
 * Builds the common body of the money dialogs and runs their save. The constructor lays out the
 * boxes, and formShow() fills them and hands over to the concrete dialog's prepare(). On save,
 * row() copies the boxes into a MoneyRow, which validate() checks and saveRow() stores. The flag
 * saved_ ties the steps together: it blocks a second save, lets canClose() release a dialog with a
 * fixed amount, and tells the launcher the outcome. The launcher has to set source, fixed amount
 * and options before the dialog is shown, because formShow() reads them.
 */
#include "MoneyDialogBase.h"

#include "AccountBox.h"
#include "cash/CashBankAccounts.h"
#include "Common.h"
#include "DataModule.h"
#include "FrmCashBankXuan.h"
#include "Guarded.h"
#include "MasterPickers.h"
#include "cash/MoneyTexts.h"
#include "lists/ComboFillers.h"
#include "print/DocumentPrint.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "ui/DateEdit.h"
#include "ui/TextBound.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

using namespace accounts;

namespace {

// The split group's rows; the dialog's own rows follow them.
enum SplitRow { RowTotal, RowCash, RowBank, RowBank2, RowBank3, RowMember, RowVoucher, RowOther, RowPerson, RowNotes, RowCount };

MoneyEdit* money(const QString& name)
{
    auto* e = kit::named(new MoneyEdit(MoneyEdit::Money), name);
    return e;
}

// A text box limited to maxLength, so that an entry cannot grow beyond the length given for its
// field.
QLineEdit* line(const QString& name, int maxLength)
{
    auto* e = kit::named(new QLineEdit, name);
    kit::boundTo(e, maxLength);
    return e;
}

// The button takes no focus, so Tab runs from field to field without stopping on it. Its caption
// is only an ellipsis, hence the tooltip and the accessible name.
QToolButton* pickButton(const QString& name, QWidget* parent)
{
    auto* b = kit::named(new QToolButton(parent), name);
    b->setText(QStringLiteral("…"));
    b->setToolTip(QStringLiteral("选择"));
    b->setAccessibleName(QStringLiteral("选择"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// Creates the parts and connects them, but loads no data and calls none of the virtual methods:
// the derived part of the object does not exist yet. That work waits for formShow().
TMoneyDialogBase::TMoneyDialogBase(const MoneyProfile& profile, const Wording& w, QWidget* parent)
    : BaseForm(parent), profile_(profile)
{
    // the dialogs write their own entries ("进入销售收款 单号：…", "退出收银单号：…")
    setLogVisits(false);
    auto* root = new QVBoxLayout(this);

    GroupParty = kit::named(new QGroupBox(w.party, this), QStringLiteral("GroupParty"));
    party_ = new QGridLayout(GroupParty);
    root->addWidget(GroupParty);

    GroupSplit = kit::named(new QGroupBox(w.split, this), QStringLiteral("GroupSplit"));
    split_ = new QGridLayout(GroupSplit);
    root->addWidget(GroupSplit);

    // The department box and its button are created and connected here but get no grid cell.
    // Placing them is left to the concrete dialog, for instance with addWithButton().
    DepartID = kit::named(new IdComboBox(this), QStringLiteral("DepartID"));
    SPDepartID = pickButton(QStringLiteral("SPDepartID"), this);

    SumMoneys = money(QStringLiteral("SumMoneys"));
    addField(split_, RowTotal, 0, w.amount, SumMoneys);

    CashID = kit::named(new AccountBox(accountkind::Cash), QStringLiteral("CashID"));
    BankID = kit::named(new AccountBox(accountkind::Bank), QStringLiteral("BankID"));
    BankID2 = kit::named(new AccountBox(accountkind::Bank), QStringLiteral("BankID2"));
    BankID3 = kit::named(new AccountBox(accountkind::Bank), QStringLiteral("BankID3"));
    CashMoney = money(QStringLiteral("CashMoney"));
    BankMoney = money(QStringLiteral("BankMoney"));
    BankMoney2 = money(QStringLiteral("BankMoney2"));
    BankMoney3 = money(QStringLiteral("BankMoney3"));
    // One entry per account line, so that box, amount, captions and account kind stay together. A
    // further account needs an entry here and also its place in row() and in the list that
    // saveClick() looks up.
    const struct {
        int row;
        AccountBox* box;
        MoneyEdit* amount;
        const char* account;
        const char* money;
        int kind;
    } pairs[] = {{RowCash, CashID, CashMoney, "现金科目", "现金金额", accountkind::Cash},
                 {RowBank, BankID, BankMoney, "银行科目", "银行金额", accountkind::Bank},
                 {RowBank2, BankID2, BankMoney2, "银行科目2", "银行金额2", accountkind::Bank},
                 {RowBank3, BankID3, BankMoney3, "银行科目3", "银行金额3", accountkind::Bank}};
    for (const auto& p : pairs) {
        addField(split_, p.row, 0, QString::fromUtf8(p.account), p.box);
        addField(split_, p.row, 2, QString::fromUtf8(p.money), p.amount);
        // Box and kind are captured by value because the table is a local array that is gone when
        // the constructor returns, while the handler runs later.
        connect(p.box, &AccountBox::pickRequested, this, [this, box = p.box, kind = p.kind] { pickAccount(box, kind); });
    }

    OldHYMoney = money(QStringLiteral("OldHYMoney"));
    // This balance is for display only: it cannot be typed into or reached by Tab, yet row()
    // passes it on with the other member figures.
    OldHYMoney->setReadOnly(true);
    OldHYMoney->setFocusPolicy(Qt::NoFocus);
    HYMoney = money(QStringLiteral("HYMoney"));
    DJQCodeList = line(QStringLiteral("DJQCodeList"), 2000);
    DJQMoney = money(QStringLiteral("DJQMoney"));
    // Labels are collected along with their fields, so setMemberRowsVisible() leaves no caption
    // standing beside a hidden box.
    memberWidgets_ << addField(split_, RowMember, 0, QStringLiteral("客户余额"), OldHYMoney) << OldHYMoney
                   << addField(split_, RowMember, 2, QStringLiteral("冲抵余额"), HYMoney) << HYMoney
                   << addField(split_, RowVoucher, 0, QStringLiteral("代金券号"), DJQCodeList) << DJQCodeList
                   << addField(split_, RowVoucher, 2, QStringLiteral("代金券额"), DJQMoney) << DJQMoney;

    OnthName = line(QStringLiteral("OnthName"), 100);
    OnthMoney = money(QStringLiteral("OnthMoney"));
    addField(split_, RowOther, 0, QStringLiteral("其他项目"), OnthName);
    addField(split_, RowOther, 2, QStringLiteral("其他金额"), OnthMoney);

    InputMan = kit::named(new IdComboBox(this), QStringLiteral("InputMan"));
    SPSellMan = pickButton(QStringLiteral("SPSellMan"), this);
    addWithButton(split_, RowPerson, 0, w.person, InputMan, SPSellMan);
    SyDate = kit::named(new DateTimeEdit, QStringLiteral("SyDate"));
    addField(split_, RowPerson, 2, w.date, SyDate);
    Notes = line(QStringLiteral("Notes"), 255);
    addField(split_, RowNotes, 0, w.notes, Notes, 3);

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    BtnSavePrint = kit::button(QStringLiteral("BtnSavePrint"), QStringLiteral("保存打印"), this);
    bar->addWidget(BtnSave);
    bar->addWidget(BtnClose);
    bar->addWidget(BtnSavePrint);
    root->addLayout(bar);

    // Both save buttons run the same path; the flag decides between printing and the success
    // message at its end.
    connect(BtnSave, &QPushButton::clicked, this, [this] { saveClick(false); });
    connect(BtnSavePrint, &QPushButton::clicked, this, [this] { saveClick(true); });
    connect(BtnClose, &QPushButton::clicked, this, &TMoneyDialogBase::closeClick);
    connect(SPDepartID, &QToolButton::clicked, this, [this] { SelectDepartment(DepartID); });
    connect(SPSellMan, &QToolButton::clicked, this, [this] { SelectStaff(InputMan, int(StaffRole::Finance), -1); });
}

TMoneyDialogBase::~TMoneyDialogBase() = default;

QLabel* TMoneyDialogBase::addField(QGridLayout* grid, int row, int col, const QString& caption, QWidget* field, int span)
{
    return kit::addField(grid, row, col, caption, field, span);
}

// Puts field and button into one container widget, so the pair takes a single grid column next to
// its label. The field has the stretch and takes the spare width. Buddy and accessible name are
// set on the field itself, as the grid only knows the container. The container gets its parent
// when it is added to the grid.
QLabel* TMoneyDialogBase::addWithButton(QGridLayout* grid, int row, int col, const QString& caption, QWidget* field,
                                        QToolButton* button)
{
    auto* cell = new QWidget;
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(field, 1);
    h->addWidget(button);
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    field->setAccessibleName(caption);
    grid->addWidget(label, row, col);
    grid->addWidget(cell, row, col + 1);
    return label;
}

// The enumeration reserves rows 0 to 9, so the first answer is 10 even if the grid reports fewer
// rows. After a dialog has filled row 10 the grid counts 11 rows and the next answer is 11.
int TMoneyDialogBase::nextSplitRow() const { return std::max(int(RowCount), split_->rowCount()); }

void TMoneyDialogBase::setMemberRowsVisible(bool on)
{
    // The flag does more than record visibility: row() reads it and leaves the stored-value and
    // voucher figures out of the row when it is off.
    memberRows_ = on;
    for (QWidget* w : memberWidgets_) w->setVisible(on);
}

// An id of zero or below clears the selection without a search.
void TMoneyDialogBase::selectDepartment(int id) { DepartID->setCurrentIndex(id > 0 ? DepartID->indexOfId(id) : -1); }

// Has to run before the first show, as formShow() fills and locks the total from the fixed amount
// kept here.
void TMoneyDialogBase::setSource(int recordId, int sourceKind, const QString& note, Currency fixedAmount)
{
    sourceId_ = recordId;
    sourceKind_ = sourceKind;
    note_ = note;
    // an amount below a ten-thousandth is no fixed amount
    fixed_ = fixedAmount;
}

// The order matters: the combos must hold their items before an entry can be selected, and
// prepare() comes last so that the concrete dialog can change any of these defaults.
void TMoneyDialogBase::formShow()
{
    guarded(this, QStringLiteral("formShow"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        FillStaffCombo(InputMan, StaffRole::Finance);
    });
    const QDateTime now = GetServerDateTime();
    // Seconds are dropped: 14:37:52 from the server becomes 14:37:00 in the box.
    SyDate->setDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())));
    // Without a data module the code is empty and the department id is -1, which leaves the
    // department unselected.
    SelectComboByCode(InputMan, DM_data ? DM_data->OperatorID : QString());
    selectDepartment(DM_data ? DM_data->OperatorDepartID : -1);
    if (hasFixedAmount()) {
        SumMoneys->setValue(fixed_);
        SumMoneys->setReadOnly(true);
        SumMoneys->setStyleSheet(QStringLiteral("background-color: #FFFFD9;"));
        // The close button is hidden only along with a fixed amount, the same condition that
        // canClose() tests. With a free amount the option has no effect.
        if (hideClose_) BtnClose->hide();
    }
    prepare();
}

bool TMoneyDialogBase::canClose()
{
    // a fixed amount with the close button hidden: only a save leaves the dialog
    return saved_ || !(hideClose_ && hasFixedAmount());
}

// A locked or disabled box still may ask for the picker; the request is dropped here so that its
// account cannot be changed that way.
void TMoneyDialogBase::pickAccount(AccountBox* box, int kind)
{
    if (box->isReadOnly() || !box->isEnabled()) return;
    SelectCashBankAccount(kind, box);
}

// Takes a copy of the boxes at this moment. saveClick() checks and stores the same copy, so what
// was validated is what gets saved.
MoneyRow TMoneyDialogBase::row() const
{
    MoneyRow r;
    // The source set by the launcher travels with the row; a record id of -1 marks a free-standing
    // entry.
    r.SyType = sourceKind_;
    r.FixNum = sourceId_;
    // An unselected department is passed on as 0, not as a negative id.
    r.DepartID = std::max(0, DepartID->currentId());
    r.SyMan = GetComboCode(InputMan);
    r.SyManCaption = kit::captionOf(InputMan);
    r.SyManText = InputMan->currentText().trimmed();
    r.SyDate = SyDate->dateTime();
    r.Notes = Notes->text();
    r.SumMoneys = SumMoneys->value();
    // The amount is taken even if no account is chosen, so validate() gets to see money that has
    // no account to go to.
    auto pair = [](const AccountBox* box, const MoneyEdit* amount) {
        AccountAmount a;
        if (box->isChosen()) a.accountId = box->accountId();
        a.amount = amount->value();
        return a;
    };
    r.Cash = pair(CashID, CashMoney);
    r.Bank = pair(BankID, BankMoney);
    r.Bank2 = pair(BankID2, BankMoney2);
    r.Bank3 = pair(BankID3, BankMoney3);
    r.memberPart = memberRows_;
    // With the member rows hidden these fields keep their defaults, so a figure left in a hidden
    // box does not reach the row.
    if (memberRows_) {
        r.HYMoney = HYMoney->value();
        r.OldHYMoney = OldHYMoney->value();
        r.DJQCodeList = DJQCodeList->text();
        r.DJQMoney = DJQMoney->value();
    }
    r.OnthName = OnthName->text();
    r.OnthMoney = OnthMoney->value();
    // Runs last, so the concrete dialog can add its own columns and also replace what was set
    // above.
    fillRow(r);
    return r;
}

// Returns true once the row is stored, also when printing it fails afterwards. Every false after
// the first test leaves the dialog open for correction. Entries are settled first, then the row is
// copied, checked and stored.
bool TMoneyDialogBase::saveClick(bool print)
{
    if (saved_) return false;   // saved once: the dialog is closing
    // a figure that is none and a picker whose text names nobody are named, never saved as none
    if (!entriesTaken()) return false;
    // an account typed and not looked up yet (the operator went straight to 保存) is looked
    // up now, and a text that names none is refused in its box
    for (AccountBox* box : {CashID, BankID, BankID2, BankID3})
        if (!box->isReadOnly() && !box->takeTyped()) return false;
    const MoneyRow r = row();
    try {
        // validate() only judges the row; showing its message is left to showStep(), whose false
        // ends the save before anything is written.
        if (!showStep(validate(r))) return false;
        // 保存打印 whose template is found nowhere would save and then fail to print: it is
        // refused before anything is written (保存 alone still saves)
        const QString templateName = PrintDocumentTemplate(profile_.printKind);
        // The check is skipped for a plain save and also for a print kind that has no template
        // name.
        if (print && !templateName.isEmpty()
            && !PrintCanStart(this, QStringLiteral("print"), moneytext::PrintFailed, [&] { RequireReportFile(templateName); }))
            return false;
        const Result<SavedMoney> s = saveRow(r);
        if (!s) return showStep(s.refusal());
        // Must be set before close(), because canClose() refuses an unsaved dialog that has a
        // fixed amount and no close button.
        saved_ = true;
        savedRow_ = *s;
    } catch (const DbError& e) {
        AppendErrorLog(e, formClassName(), QStringLiteral("save"), moneytext::SaveFailed);
        RestoreCursor();
        if (e.kind() == DbError::CommittedUnanswered) {
            // stored, its number lost with the connection: the dialog closes as saved (what it
            // paid is known), without a print, and the row is found in the lists
            saved_ = true;
            // The result is emptied and given just the total from the boxes, or zero if there was
            // none, so the launcher can still read what was paid.
            savedRow_ = SavedMoney{};
            savedRow_.total = r.SumMoneys.value_or(Currency());
            ShowMessage(e.userText(), hintCaption(), MsgIcon::Information, MsgButtons::Ok, this);
            setModalResult(QDialog::Accepted);
            close();
            return true;
        }
        QString text = moneytext::SaveFailed;
        // The error's own text is added only if it has a sentence meant for the operator;
        // otherwise the general message stands alone and the details are in the log.
        if (e.hasPlainSentence()) text += QLatin1Char('\n') + e.userText();
        ShowMessage(text, hintCaption(), MsgIcon::Error, MsgButtons::Ok, this);
        return false;
    }
    setModalResult(QDialog::Accepted);
    // Printing takes the place of the success message, and the quiet option silences only that
    // message. A quiet launcher still gets its print.
    if (print)
        printSaved();
    else if (!quiet_)
        ShowMessage(moneytext::Saved, hintCaption(), MsgIcon::Question, MsgButtons::Ok, this);
    close();
    return true;
}

// Expected print failures are reported here and go no further, so that saveClick() still closes
// the dialog and returns true. A dialog that overrides this method should keep to that.
void TMoneyDialogBase::printSaved()
{
    // the row is saved whatever becomes of its print
    const QString key = QString::number(savedRow_.SyRecnum);
    // Database and report failures are caught apart because only the report error brings a text of
    // its own to show below the general message.
    try {
        PrintDocument(key, profile_.printKind, 0, QString(), this);
    } catch (const DbError& e) {
        ReportStepFailure(e, formClassName(), QStringLiteral("print"), moneytext::PrintFailed, hintCaption());
    } catch (const report::ReportError& e) {
        AppendErrorLog(e, formClassName(), QStringLiteral("print"), moneytext::PrintFailed);
        showHint(moneytext::PrintFailed + QLatin1Char('\n') + e.message());
    }
}

void TMoneyDialogBase::closeClick()
{
    // The remark is written while the dialog still exists and its number can be read; an empty
    // remark writes nothing.
    if (const QString remark = closeLogText(); !remark.isEmpty()) writeLog(logName(), remark);
    // Makes saved() tell the launcher that the dialog was left without a save.
    saved_ = false;
    close();
}
