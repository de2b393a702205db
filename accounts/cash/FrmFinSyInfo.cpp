/*
 * Takes the receipt for a member's recharge or withdrawal. ShowMemberReceipt sets the source and
 * options before the form is shown, and prepare loads the journal row and the member into the
 * fields. fillRow completes the row that validate and saveRow hand to steps_. number_ and
 * memberId_, both set in prepare, carry the journal row's number and member to the later steps.
 */
#include "FrmFinSyInfo.h"

#include "Common.h"
#include "Guarded.h"
#include "cash/MoneyTexts.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>

using namespace accounts;

namespace {

const TMoneyDialogBase::Wording kWording{QStringLiteral("收款金额"), QStringLiteral("收款人员"), QStringLiteral("收款日期"),
                                         QStringLiteral("收款说明"), QStringLiteral("客户信息>>"), QStringLiteral("收银明细>>")};

QLineEdit* readOnlyLine(const QString& name)
{
    auto* e = kit::named(new QLineEdit, name);
    e->setReadOnly(true);
    return e;
}

} // namespace

TFrmFinSyInfo::TFrmFinSyInfo(QWidget* parent)
    : TMoneyDialogBase(MoneyProfile::memberReceipt(), kWording, parent), steps_(Workstation::program())
{
    setObjectName(QStringLiteral("FrmFinSyInfo"));
    setCaption(moneytext::MemberReceipt);
    QGridLayout* g = partyLayout();
    CarCode = readOnlyLine(QStringLiteral("CarCode"));
    addField(g, 0, 0, QStringLiteral("业务单号"), CarCode);
    addWithButton(g, 0, 2, QStringLiteral("部    门"), DepartID, SPDepartID);
    CustomCode = readOnlyLine(QStringLiteral("CustomCode"));
    addField(g, 1, 0, QStringLiteral("客户编号"), CustomCode);
    UserName = readOnlyLine(QStringLiteral("UserName"));
    addField(g, 1, 2, QStringLiteral("客户名称"), UserName);
    setQuiet(true);
    resize(600, 420);
}

void TFrmFinSyInfo::prepare()
{
    // the stored-value and voucher rows serve no recharge
    setMemberRowsVisible(sourceKind() <= 0);
    std::optional<JournalSource> s;
    guarded(this, QStringLiteral("prepare"), [&] {
        s = steps_.source(sourceId());
    });
    // Set before the log entry so that the entry names the document. When no row was read, number_
    // stays empty here and in closeLogText.
    if (s) number_ = s->CarCode;
    writeLog(logName(), moneytext::LogEnterReceiptOf + number_);
    // Without a row the party fields stay empty and memberId_ stays 0.
    if (!s) return;
    CarCode->setText(s->CarCode);
    CustomCode->setText(s->CustomCode);
    UserName->setText(s->UserName);
    selectDepartment(s->DepartID);
    // the member by the journal row's record: code, name and stored value as they are now
    memberId_ = s->CustomID;
    // The journal row's code and name are already in the fields, so they remain when the member is
    // not found.
    guarded(this, QStringLiteral("prepare"), [&] {
        if (const std::optional<MemberStanding> m = MemberById(steps_.env().connection(), s->CustomID)) {
            CustomCode->setText(m->CustomCode);
            UserName->setText(m->CustomName);
            OldHYMoney->setValue(m->DanMoneys);
        }
    });
}

void TFrmFinSyInfo::fillRow(MoneyRow& row) const
{
    row.CarCode = CarCode->text();
    row.CustomCode = CustomCode->text();
    // The id comes from the journal row and not from the code shown, which may have been replaced
    // by the member's current one.
    row.CustomID = memberId_;
    row.UserName = UserName->text();
    row.ComeNote = ComposeComeNote(note(), moneytext::MemberReceipt, QString());
}

StepResult TFrmFinSyInfo::validate(const MoneyRow& row) const { return steps_.check(row); }

Result<SavedMoney> TFrmFinSyInfo::saveRow(const MoneyRow& row) { return steps_.save(row); }

QString TFrmFinSyInfo::closeLogText() const { return moneytext::LogLeaveReceiptOf + number_; }

bool ShowMemberReceipt(int JournalRecordID, int SourceKind, Currency& Amount, const QString& Note, bool HideClose,
                       Currency FixedAmount)
{
    auto* f = new TFrmFinSyInfo;
    f->setSource(JournalRecordID, SourceKind, Note, FixedAmount);
    f->setHideClose(HideClose);
    bool saved = false;
    // The result is read while the form is closing, and f is not touched after ShowFormModal. The
    // captured references require that call to block until the form has closed.
    QObject::connect(f, &BaseForm::formClosed, [&saved, &Amount](BaseForm* form) {
        auto* d = static_cast<TFrmFinSyInfo*>(form);
        saved = d->saved();
        // Closing unsaved leaves Amount as the caller had it.
        if (saved) Amount = d->savedRow().total;
    });
    ShowFormModal(f);
    return saved;
}
