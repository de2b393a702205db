/*
 * Takes the money for one sales document, or for no document at all, on top of the shared money
 * dialog. prepare either leaves the form free or locks customer and number and loads the given
 * source; a free form can still gain a document through the number box or the picker, which both
 * end in loadTypedDocument. loaded_ records that a document is bound, and from then on neither
 * typing nor picking replaces it. For saving, fillRow gathers the entries, while validate and
 * saveRow pass them to steps_, which checks and stores them.
 */
#include "FrmShoukuanSell.h"

#include "Common.h"
#include "Guarded.h"
#include "Launchers.h"
#include "MasterPickers.h"
#include "MoneyTexts.h"
#include "lists/ComboFillers.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

using namespace accounts;

namespace {

// The texts fill Wording by position, so two swapped entries would swap their labels without a
// compile error.
const TMoneyDialogBase::Wording kWording{QStringLiteral("收款金额"), QStringLiteral("收款人员"), QStringLiteral("收款日期"),
                                         QStringLiteral("收款说明"), QStringLiteral("客户信息>>"), QStringLiteral("收款明细>>")};


QLineEdit* limitedLine(const QString& name, int maxLength)
{
    auto* e = kit::named(new QLineEdit, name);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

TFrmShoukuanSell::TFrmShoukuanSell(QWidget* parent)
    : TMoneyDialogBase(MoneyProfile::salesReceipt(), kWording, parent), steps_(Workstation::program())
{
    setObjectName(QStringLiteral("FrmShoukuanSell"));
    setCaption(moneytext::SalesReceipt);

    // The base class supplies this layout and the department controls; the body only creates the
    // sales fields and places everything in the grid.
    QGridLayout* g = partyLayout();
    CarCode = limitedLine(QStringLiteral("CarCode"), 50);
    CarCodeButton = CarCode->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    CarCodeButton->setObjectName(QStringLiteral("CarCodeButton"));
    CarCodeButton->setText(QStringLiteral("选择销售单"));
    addField(g, 0, 0, QStringLiteral("销售单号"), CarCode);
    ClientID = kit::named(new IdComboBox(this), QStringLiteral("ClientID"));
    SPClientID = kit::named(new QToolButton(this), QStringLiteral("SPClientID"));
    SPClientID->setText(QStringLiteral("…"));
    SPClientID->setAccessibleName(QStringLiteral("选择"));
    SPClientID->setFocusPolicy(Qt::NoFocus);
    addWithButton(g, 0, 2, QStringLiteral("门    店"), ClientID, SPClientID);
    addWithButton(g, 1, 0, QStringLiteral("部    门"), DepartID, SPDepartID);
    CustomCode = limitedLine(QStringLiteral("CustomCode"), 50);
    CustomCode->setReadOnly(true);
    addField(g, 1, 2, QStringLiteral("客户编号"), CustomCode);
    UserName = limitedLine(QStringLiteral("UserName"), 100);
    addField(g, 2, 0, QStringLiteral("客户名称"), UserName);
    // Stays hidden for a free receipt and for a document loaded by its number; only prepare asks
    // showDocument to show it.
    RzLabel23 = kit::named(new QLabel(moneytext::OpenAmountLabel, this), QStringLiteral("RzLabel23"));
    RzLabel23->hide();
    g->addWidget(RzLabel23, 2, 2, 1, 2);

    QGridLayout* s = splitLayout();
    const int row = nextSplitRow();
    NextSkDate = kit::named(new DateTimeEdit, QStringLiteral("NextSkDate"));
    addField(s, row, 0, QStringLiteral("下次收款日期"), NextSkDate);
    ComeNotes = limitedLine(QStringLiteral("ComeNotes"), 200);
    addField(s, row, 2, QStringLiteral("摘    要"), ComeNotes);

    connect(SPClientID, &QToolButton::clicked, this, [this] { SelectClient(ClientID, 1); });
    connect(CarCode, &QLineEdit::editingFinished, this, [this] { loadTypedDocument(); });
    connect(CarCodeButton, &QAction::triggered, this, &TFrmShoukuanSell::pickDocument);
    // A double click is delivered to the line edit and not to the form, so the form watches the
    // box through eventFilter.
    CarCode->installEventFilter(this);
    // Without a registered picker the button is greyed. pickDocument tests the launcher again,
    // because a double click on the box gets there without passing this button.
    CarCodeButton->setEnabled(HasLauncher(launchername::SelectSalesDocument));
    resize(640, 520);
}

void TFrmShoukuanSell::prepare()
{
    // The customer list is filled before any document is shown, since showDocument selects the
    // customer by looking up its id in this list.
    guarded(this, QStringLiteral("prepare"), [&] {
        FillComboByKind(ClientID, ComboKind::Customers);
    });
    if (sourceId() == -1) {
        writeLog(logName(), moneytext::LogEnterSalesReceipt);
        return;
    }
    // for a document: customer and number stay as the document has them
    ClientID->setEnabled(false);
    // The locks come before the load, so they hold even when the document cannot be read. In that
    // case loaded_ stays false and documentId() answers 0.
    SPClientID->setEnabled(false);
    CarCode->setReadOnly(true);
    CarCodeButton->setEnabled(false);
    std::optional<ReceiptSource> s;
    guarded(this, QStringLiteral("prepare"), [&] {
        s = steps_.source(sourceId());
    });
    // Taken before the log entry is written, so that the entry names the document. When the source
    // was not found, or reading it failed, the entry carries no number.
    if (s) number_ = s->InOutNo;
    writeLog(logName(), moneytext::LogEnterSalesReceiptOf + number_);
    if (!s) return;
    loaded_ = true;
    showDocument(*s, true);
}

// Fills the party fields from a source that is already loaded. showOpen is true only for a
// document the dialog was opened with and adds the label with the open amount.
void TFrmShoukuanSell::showDocument(const ReceiptSource& s, bool showOpen)
{
    CarCode->setText(s.InOutNo);
    // the same customer whichever way the document came: its member, else its partner
    guarded(this, QStringLiteral("showDocument"), [&] {
        const ReceiptCustomer c = steps_.customer(s);
        CustomCode->setText(c.code);
        UserName->setText(c.name);
        memberCode_ = c.member ? c.member->CustomCode : QString();
        // Without a member nullopt is passed instead of zero, which keeps "no member" apart from a
        // member whose balance is 0.
        OldHYMoney->setValue(c.member ? std::optional<Currency>(c.member->DanMoneys) : std::nullopt);
    });
    // An id of 0 or less means that the document names no customer; it is not looked up and index
    // -1 leaves the box without a choice.
    ClientID->setCurrentIndex(s.ClientID > 0 ? ClientID->indexOfId(s.ClientID) : -1);
    selectDepartment(s.DepartID);
    // A fixed amount given by the caller takes precedence. Otherwise the open amount is proposed,
    // so a document with 300.00 open starts at 300.00.
    if (!hasFixedAmount()) SumMoneys->setValue(s.open);
    if (showOpen) {
        RzLabel23->setText(moneytext::OpenAmountLabel + MoneyEdit::format(s.open, MoneyEdit::Money));
        RzLabel23->show();
    }
}

// Runs when the number box is left and after a pick. QLineEdit can emit editingFinished for Return
// and again when the focus goes, so the test of loaded_ also keeps a second signal from loading
// the document twice.
bool TFrmShoukuanSell::loadTypedDocument()
{
    // once a document is loaded it stays the source
    if (loaded_ || CarCode->text().trimmed().isEmpty()) return false;
    // The result has two levels: found is empty when the lookup failed, and it holds an empty
    // source when no document has this number. Either way the receipt stays free.
    const auto found = guarded(this, QStringLiteral("loadTypedDocument"), [&] { return steps_.sourceByNumber(CarCode->text()); });
    if (!found) return false;
    const std::optional<ReceiptSource>& s = *found;
    if (!s) return false;   // stays free-standing: the text is the business number
    // From here the free receipt belongs to the document: sourceId() names it, and once loaded_ is
    // set documentId() reports it.
    setSourceId(s->InOutRecnum);
    number_ = s->InOutNo;
    loaded_ = true;
    showDocument(*s, false);
    // the number now names the loaded document and is not typed over
    CarCode->setReadOnly(true);
    CarCodeButton->setEnabled(false);
    return true;
}

bool TFrmShoukuanSell::eventFilter(QObject* watched, QEvent* e)
{
    // a double click on the number box opens the document picker too
    if (watched == CarCode && e->type() == QEvent::MouseButtonDblClick) pickDocument();
    return TMoneyDialogBase::eventFilter(watched, e);
}

// Asks the picker for a number and then loads it as if it had been typed. An empty answer clears
// the box and loads nothing.
void TFrmShoukuanSell::pickDocument()
{
    if (loaded_ || CarCode->isReadOnly() || !HasLauncher(launchername::SelectSalesDocument)) return;
    CarCode->setFocus();
    CarCode->setText(CallLauncher(launchername::SelectSalesDocument, {100}).toString().trimmed());
    loadTypedDocument();
}

void TFrmShoukuanSell::fillRow(MoneyRow& row) const
{
    row.CarCode = CarCode->text();
    // the member whose stored value the receipt may use; the code box may name the partner
    row.CustomCode = memberCode_;
    row.UserName = UserName->text();
    // A negative id from the box is raised to 0, so the row never carries a value such as -1 as
    // its customer.
    row.ClientID = std::max(0, ClientID->currentId());
    row.ComeNote = ComposeComeNote(note(), moneytext::SalesReceipt, ComeNotes->text());
}

StepResult TFrmShoukuanSell::validate(const MoneyRow& row) const { return steps_.check(row); }

Result<SavedMoney> TFrmShoukuanSell::saveRow(const MoneyRow& row)
{
    SalesReceiptInput in;
    in.row = row;
    // The next receipt date is not taken from the row that fillRow filled, so it is read from its
    // box here and travels beside the row.
    in.NextSkDate = NextSkDate->dateTime();
    return steps_.save(in);
}

// number_ is empty for a receipt without a loaded document; the text then ends after its prefix.
QString TFrmShoukuanSell::closeLogText() const { return moneytext::LogLeaveReceiptOf + number_; }

bool ShowSalesReceipt(int SourceRecordID, int SourceKind, const QString& Note, Currency FixedAmount)
{
    auto* f = new TFrmShoukuanSell;
    // The source has to be set before the form is shown, because prepare chooses between the free
    // and the document path by sourceId().
    f->setSource(SourceRecordID, SourceKind, Note, FixedAmount);
    // the plain launcher: with a fixed amount the dialog is left only by saving
    f->setHideClose(true);
    return ShowFormModal(f) == QDialog::Accepted;
}
