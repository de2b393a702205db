/*
 * Fits the settle dialog to sales receipts: it lays out the party fields, looks up the source
 * document and carries its customer into the row to be saved. Both finders go through found(),
 * which keeps the full document in source_. showParty works from that member and leaves the
 * customer's member code and id for fillParty, so the calls have to run in the order find, show,
 * fill. ShowSalesReceipt builds the dialog and runs it modally.
 */
#include "FrmShoukuanSell.h"

#include "Guarded.h"
#include "Launchers.h"
#include "cash/MoneyTexts.h"
#include "lists/ComboFillers.h"
#include "ui/FormKit.h"
#include "ui/TextBound.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace accounts;

namespace {

// The texts are matched to Wording by position, so their order must not change.
const TMoneyDialogBase::Wording kSalesReceiptWording{QStringLiteral("收款金额"), QStringLiteral("收款人员"), QStringLiteral("收款日期"),
                                                     QStringLiteral("收款说明"), QStringLiteral("客户信息>>"), QStringLiteral("收款明细>>")};

TSettleDialogBase::SettleLook receiptLook()
{
    TSettleDialogBase::SettleLook l;
    l.caption = moneytext::SalesReceipt;
    l.pickerText = QStringLiteral("选择销售单");
    l.pickerLauncher = launchername::SelectSalesDocument;
    l.partnerKind = 1;
    l.openLabel = moneytext::OpenAmountLabel;
    l.nextDate = QStringLiteral("下次收款日期");
    l.logEnter = moneytext::LogEnterSalesReceipt;
    l.logEnterOf = moneytext::LogEnterSalesReceiptOf;
    return l;
}

QLineEdit* receiptLine(const QString& name, int maxLength)
{
    auto* e = kit::named(new QLineEdit, name);
    kit::boundTo(e, maxLength);
    return e;
}

} // namespace

TFrmShoukuanSell::TFrmShoukuanSell(QWidget* parent)
    : TSettleDialogBase(MoneyProfile::salesReceipt(), kSalesReceiptWording, receiptLook(), parent), steps_(Workstation::program())
{
    setObjectName(QStringLiteral("FrmShoukuanSell"));

    // CarCode, ClientID, DepartID and RzLabel23 are inherited and only placed here; CustomCode and
    // UserName are created by this class.
    QGridLayout* g = partyLayout();
    addField(g, 0, 0, QStringLiteral("销售单号"), CarCode);
    addWithButton(g, 0, 2, QStringLiteral("门    店"), ClientID, SPClientID);
    addWithButton(g, 1, 0, QStringLiteral("部    门"), DepartID, SPDepartID);
    CustomCode = receiptLine(QStringLiteral("CustomCode"), 50);
    CustomCode->setReadOnly(true);
    addField(g, 1, 2, QStringLiteral("客户编号"), CustomCode);
    UserName = receiptLine(QStringLiteral("UserName"), 100);
    addField(g, 2, 0, QStringLiteral("客户名称"), UserName);
    g->addWidget(RzLabel23, 2, 2, 1, 2);
    addSettleRows();
    resize(640, 520);
}

void TFrmShoukuanSell::fillPartners() { FillComboByKind(ClientID, ComboKind::Customers); }

std::optional<SettleSource> TFrmShoukuanSell::found(std::optional<ReceiptSource> s)
{
    // A search that finds nothing empties source_ as well, so showParty cannot go on with the
    // document of an earlier search.
    source_ = std::move(s);
    if (!source_) return std::nullopt;
    return *source_;
}

std::optional<SettleSource> TFrmShoukuanSell::findSource(int recordId) { return found(steps_.source(recordId)); }

std::optional<SettleSource> TFrmShoukuanSell::findSourceByNumber(const QString& number)
{
    return found(steps_.sourceByNumber(number));
}

void TFrmShoukuanSell::showParty(const SettleSource&)
{
    // The argument is left unused because the customer lookup needs the full ReceiptSource, which
    // only source_ holds.
    if (!source_) return;
    // the same customer whichever way the document came: its member, else its partner
    guarded(this, QStringLiteral("showDocument"), [&] {
        // The lookup stands first: if it throws, none of the assignments below run and the former
        // customer stays whole.
        const ReceiptCustomer c = steps_.customer(*source_);
        CustomCode->setText(c.code);
        UserName->setText(c.name);
        // A document without a member resets the code to empty and the id to 0, so the member of
        // the previous document cannot slip into this receipt.
        memberCode_ = c.member ? c.member->CustomCode : QString();
        memberId_ = c.member ? c.member->CustomID : 0;
        // No member means no value at all in the box, which is different from a stored value of 0.
        OldHYMoney->setValue(c.member ? std::optional<Currency>(c.member->DanMoneys) : std::nullopt);
    });
}

void TFrmShoukuanSell::fillParty(MoneyRow& row) const
{
    // the member whose stored value the receipt may use, by record; the code box may name the
    // partner
    row.CustomCode = memberCode_;
    row.CustomID = memberId_;
    // Taken from the box at the time of the call, unlike the two values above, which date from the
    // last showParty.
    row.UserName = UserName->text();
}

QString TFrmShoukuanSell::closeLogText() const { return moneytext::LogLeaveReceiptOf + documentNumber(); }

bool ShowSalesReceipt(int SourceRecordID, int SourceKind, const QString& Note, Currency FixedAmount)
{
    auto* f = new TFrmShoukuanSell;
    f->setSource(SourceRecordID, SourceKind, Note, FixedAmount);
    // the plain launcher: with a fixed amount the dialog is left only by saving
    f->setHideClose(true);
    // Returns only after the dialog has been left, so everything it needs is set before this call.
    return ShowFormModal(f) == QDialog::Accepted;
}
