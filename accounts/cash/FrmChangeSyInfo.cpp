/*
 * Moves money between two cash or bank accounts through one modal dialog. The constructor builds
 * and wires the fields, formShow fills the combos and sets the defaults, and input gathers the
 * entries into a TransferInput. saveClick has steps_ check and save that input, then prints or
 * shows a message and closes. saved_ and savedTransfer_ hold the outcome for the print and for the
 * caller.
 */
#include "FrmChangeSyInfo.h"

#include "AccountBox.h"
#include "cash/CashBankAccounts.h"
#include "cash/CashTexts.h"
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
#include "ui/Messages.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace accounts;

namespace {

QToolButton* transferPicker(const QString& name, QWidget* parent)
{
    auto* b = kit::named(new QToolButton(parent), name);
    b->setText(QStringLiteral("…"));
    b->setToolTip(QStringLiteral("选择"));
    b->setAccessibleName(QStringLiteral("选择"));
    // Without focus the button is skipped by Tab, and a click on it leaves the keyboard focus
    // where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A combo with its picker in one cell, labelled by caption.
void addPicked(QGridLayout* grid, int row, int col, const QString& caption, QWidget* field, QToolButton* button)
{
    // The cell and the label are made without a parent. The grid is already installed on its group
    // box, so addWidget hands both to that box, and the field and button move along inside the
    // cell.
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
    // Each pair takes two columns: a call with col 2 puts the label in column 2 and the cell in
    // column 3.
    grid->addWidget(cell, row, col + 1);
}

} // namespace

TFrmChangeSyInfo::TFrmChangeSyInfo(QWidget* parent) : BaseForm(parent), steps_(Workstation::program())
{
    setObjectName(QStringLiteral("FrmChangeSyInfo"));
    setCaption(cashtext::Transfer);
    setLogVisits(false);   // the dialog writes its own entries
    auto* root = new QVBoxLayout(this);
    auto* group = kit::named(new QGroupBox(QStringLiteral("转移明细>>"), this), QStringLiteral("GroupTransfer"));
    auto* g = new QGridLayout(group);
    root->addWidget(group);

    DepartID = kit::named(new IdComboBox(this), QStringLiteral("DepartID"));
    SPDepartID = transferPicker(QStringLiteral("SPDepartID"), this);
    addPicked(g, 0, 0, QStringLiteral("门店部门"), DepartID, SPDepartID);
    InputMan = kit::named(new IdComboBox(this), QStringLiteral("InputMan"));
    SPSellMan = transferPicker(QStringLiteral("SPSellMan"), this);
    addPicked(g, 0, 2, QStringLiteral("转移人员"), InputMan, SPSellMan);
    SyDate = kit::named(new DateTimeEdit, QStringLiteral("SyDate"));
    kit::addField(g, 1, 0, QStringLiteral("转移日期"), SyDate);
    SumMoneys = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("SumMoneys"));
    kit::addField(g, 1, 2, QStringLiteral("转移金额"), SumMoneys);
    KemuOut = kit::named(new AccountBox(accountkind::CashOrBank), QStringLiteral("KemuOut"));
    kit::addField(g, 2, 0, QStringLiteral("转出科目"), KemuOut);
    KemuIn = kit::named(new AccountBox(accountkind::CashOrBank), QStringLiteral("KemuIn"));
    kit::addField(g, 2, 2, QStringLiteral("转入科目"), KemuIn);
    Notes = kit::named(new QLineEdit, QStringLiteral("Notes"));
    kit::boundTo(Notes, 255);
    kit::addField(g, 3, 0, QStringLiteral("转移说明"), Notes, 3);
    ComeNote = kit::named(new QLineEdit, QStringLiteral("ComeNote"));
    kit::boundTo(ComeNote, 200);
    kit::addField(g, 4, 0, QStringLiteral("摘    要"), ComeNote, 3);

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    BtnSavePrint = kit::button(QStringLiteral("BtnSavePrint"), QStringLiteral("保存打印"), this);
    bar->addWidget(BtnSave);
    bar->addWidget(BtnClose);
    bar->addWidget(BtnSavePrint);
    root->addLayout(bar);

    // The lambda copies the pointer box, because the loop variable is gone by the time the signal
    // arrives.
    for (AccountBox* box : {KemuOut, KemuIn})
        connect(box, &AccountBox::pickRequested, this, [box] { SelectCashBankAccount(accountkind::CashOrBank, box); });
    connect(SPDepartID, &QToolButton::clicked, this, [this] { SelectDepartment(DepartID); });
    connect(SPSellMan, &QToolButton::clicked, this, [this] { SelectStaff(InputMan, int(StaffRole::Finance), -1); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { saveClick(false); });
    connect(BtnSavePrint, &QPushButton::clicked, this, [this] { saveClick(true); });
    connect(BtnClose, &QPushButton::clicked, this, &TFrmChangeSyInfo::closeClick);
    resize(560, 260);
}

void TFrmChangeSyInfo::formShow()
{
    guarded(this, QStringLiteral("formShow"), [&] {
        // Both lists have to be filled before the selections further down, which look for the
        // operator and the department among their entries.
        FillComboByKind(DepartID, ComboKind::Departments);
        FillStaffCombo(InputMan, StaffRole::Finance);
    });
    const QDateTime now = GetServerDateTime();
    // The server time is cut to the minute, so 14:35:48 is entered as 14:35:00.
    SyDate->setDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())));
    SelectComboByCode(InputMan, DM_data ? DM_data->OperatorID : QString());
    writeLog(logName(), cashtext::LogEnterTransfer);
    const int depart = DM_data ? DM_data->OperatorDepartID : -1;
    // A department id of 0 or less, or no data module, leaves the combo without a selection, so
    // the operator has to choose one.
    DepartID->setCurrentIndex(depart > 0 ? DepartID->indexOfId(depart) : -1);
}

TransferInput TFrmChangeSyInfo::input() const
{
    TransferInput in;
    // A negative id, such as -1, is passed on as 0.
    in.DepartID = std::max(0, DepartID->currentId());
    in.SyMan = GetComboCode(InputMan);
    in.SyManText = InputMan->currentText().trimmed();
    in.SyDate = SyDate->dateTime();
    in.SumMoneys = SumMoneys->value();
    // An account counts only when its box reports it as chosen; otherwise the id goes on as 0,
    // whatever text the box shows.
    in.outAccount = KemuOut->isChosen() ? KemuOut->accountId() : 0;
    in.inAccount = KemuIn->isChosen() ? KemuIn->accountId() : 0;
    in.Notes = Notes->text();
    in.ComeNote = ComeNote->text();
    return in;
}

// Every early return before the save leaves saved_ false and the dialog open with its entries, so
// the operator can correct them and try again. Only the path through a successful save reaches
// close().
bool TFrmChangeSyInfo::saveClick(bool print)
{
    // Without this, a further call after a successful save would run the save a second time.
    if (saved_) return false;
    if (!entriesTaken()) return false;
    for (AccountBox* box : {KemuOut, KemuIn})   // an account typed and not looked up yet
        if (!box->takeTyped()) return false;
    // The entries are read once, so check and save work on the same values although the printer
    // choice comes between them.
    const TransferInput in = input();
    // Stays null for a plain save; after the save this decides between printing and the success
    // message.
    std::unique_ptr<QPrinter> printer;
    try {
        if (!showStep(steps_.check(in))) return false;
        if (print) {
            // the template and the printer first, while nothing is written
            const QString templateName = PrintDocumentTemplate(PrintKind::AccountTransfer);
            if (!PrintCanStart(this, QStringLiteral("print"), moneytext::PrintFailed, [&] { RequireReportFile(templateName); }))
                return false;
            printer = report::choosePrinter(this);
            // Leaving the printer choice without a printer also gives up the save, and nothing has
            // been written by then.
            if (!printer) return false;
        }
        const Result<SavedTransfer> s = steps_.save(in, print);
        // A refusal from save is shown like one from check, and saved_ stays false.
        if (!s) return showStep(s.refusal());
        saved_ = true;
        savedTransfer_ = *s;
    } catch (const DbError& e) {
        // A database error thrown by check lands here as well as one from save, and both are
        // reported as a failed save.
        AppendErrorLog(e, formClassName(), QStringLiteral("save"), moneytext::SaveFailed);
        RestoreCursor();
        QString text = moneytext::SaveFailed;
        if (e.hasPlainSentence()) text += QLatin1Char('\n') + e.userText();
        ShowMessage(text, hintCaption(), MsgIcon::Error, MsgButtons::Ok, this);
        return false;
    }
    // The result is set before any output, since the transfer is already written whatever becomes
    // of the printing.
    setModalResult(QDialog::Accepted);
    if (printer) {
        // The document is printed by the record number that save returned, not from the fields of
        // the dialog.
        const QString key = QString::number(savedTransfer_.outRecnum);
        PutOutOnChosenPrinter(
            *printer, [&] { return PrintDocumentPages(key, int(PrintKind::AccountTransfer), PrintModePrint, QString(), this); },
            formClassName(), QStringLiteral("print"), hintCaption());
    } else {
        ShowMessage(moneytext::Saved, hintCaption(), MsgIcon::Question, MsgButtons::Ok, this);
    }
    close();
    return true;
}

void TFrmChangeSyInfo::closeClick()
{
    // Written only when leaving by the close button: saveClick calls close() directly and so skips
    // this entry.
    writeLog(logName(), cashtext::LogLeaveTransfer);
    close();
}

void ShowAccountTransfer() { ShowFormModal(new TFrmChangeSyInfo); }
