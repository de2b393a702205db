/*
 * Collects the money of one receipt or payment, typed freely or taken from an income or expense
 * document, and stores it. Once source and step are set, prepare() loads the document into the
 * boxes and keeps its number for the log; fillRow() turns the boxes into a row, validate() checks
 * it and saveRow() writes it, together with the document's approval or reversal when a step is
 * set. ShowOtherMoneyDialog() sets source and step before showing the form because prepare() reads
 * both.
 */
#include "OtherMoneyDialog.h"

#include "cash/CashTexts.h"
#include "Guarded.h"
#include "ui/FormKit.h"
#include "ui/TextBound.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>

using namespace accounts;

// The side in look picks the base's profile and also goes to steps_, so the form and the saving
// rules follow the same direction of money.
TOtherMoneyDialog::TOtherMoneyDialog(const Look& look, QWidget* parent)
    : TMoneyDialogBase(look.side == OtherMoney::Side::Payment ? OtherMoney::paymentProfile() : OtherMoney::receiptProfile(),
                       look.wording, parent),
      look_(look), steps_(look.side, Workstation::program())
{
    setCaption(look.caption);
    QGridLayout* g = partyLayout();
    CarCode = kit::named(new QLineEdit, QStringLiteral("CarCode"));
    kit::boundTo(CarCode, 50);
    addField(g, 0, 0, QStringLiteral("业务单号"), CarCode);
    addWithButton(g, 0, 2, QStringLiteral("部    门"), DepartID, SPDepartID);
    UserName = kit::named(new QLineEdit, QStringLiteral("UserName"));
    kit::boundTo(UserName, 100);
    addField(g, 1, 0, QStringLiteral("客户名称"), UserName);
    Summary = kit::named(new QLineEdit, look.summaryName);
    kit::boundTo(Summary, 200);
    addField(g, 1, 2, QStringLiteral("摘    要"), Summary);
    setMemberRowsVisible(false);
    resize(600, 400);
}

void TOtherMoneyDialog::prepare()
{
    setMemberRowsVisible(false);
    if (look_.summaryHoldsNote) Summary->setText(note());
    CarCode->setReadOnly(!freeStanding());
    UserName->setReadOnly(!freeStanding());
    if (freeStanding()) {
        setCaption(look_.freeCaption);
        writeLog(logName(), look_.logEnterFree);
        return;
    }
    std::optional<OtherMoneySource> s;
    // s stays empty when the read brings nothing; the opening is then still logged, but the boxes
    // are not filled.
    guarded(this, QStringLiteral("prepare"), [&] { s = steps_.source(sourceKind(), sourceId()); });
    // the money of a reversal is for the copy it makes, numbered after the document
    if (s && step_ == DocumentStep::Reverse) s->CarCode += QStringLiteral("-HC");
    // Taken after the suffix is added, so a reversal of "A12" is both logged and shown as
    // "A12-HC".
    if (s) number_ = s->CarCode;
    // an approval opened without the state its approver was shown compares the document as
    // this dialog shows it
    if (step_ == DocumentStep::Approve && !shown_.taken)
        if (const std::optional<OtherDocKind> kind = OtherDocKindOfMoney(sourceKind(), look_.side == OtherMoney::Side::Receipt))
            guarded(this, QStringLiteral("prepare"),
                    [&] { shown_ = lifecycle::seen(OtherDocProfile::of(*kind).life, sourceId(), steps_.env().connection()); });
    writeLog(logName(), look_.logEnterOf + number_);
    if (!s) return;
    CarCode->setText(s->CarCode);
    UserName->setText(s->UserName);
    selectDepartment(s->DepartID);
}

// The number and name are read back from the boxes, so a document's row carries what prepare() put
// there, including the "-HC" of a reversal.
void TOtherMoneyDialog::fillRow(MoneyRow& row) const
{
    row.CarCode = CarCode->text();
    row.UserName = UserName->text();
    if (look_.summaryHoldsNote) {
        const QString s = Summary->text().trimmed();
        // A summary of spaces only counts as empty and takes the fallback; otherwise the trimmed
        // text is stored.
        row.ComeNote = s.isEmpty() ? look_.summaryFallback : s;
    } else {
        row.ComeNote = ComposeComeNote(note(), look_.summaryFallback, Summary->text());
    }
}

StepResult TOtherMoneyDialog::validate(const MoneyRow& row) const { return steps_.check(row); }

Result<SavedMoney> TOtherMoneyDialog::saveRow(const MoneyRow& row)
{
    // Without a step only the money is written, and the source document is not approved or
    // reversed here.
    if (step_ == DocumentStep::None) return steps_.save(row, logName());
    const std::optional<OtherDocKind> kind = OtherDocKindOfMoney(sourceKind(), look_.side == OtherMoney::Side::Receipt);
    if (!kind) return steps_.save(row, logName());
    // the document's step and its money in one transaction
    const OtherDocuments docs(*kind, steps_.env());
    const Result<OtherDocMoneyStep> done =
        step_ == DocumentStep::Approve ? docs.approve(sourceId(), shown_, row) : docs.reverse(sourceId(), row);
    if (!done) return done.refusal();
    // A step that succeeds but returns no money row is turned into a refusal, so the caller never
    // takes it for a saved row.
    if (!done->money) return Result<SavedMoney>::refuse(docs.profile().moneyDiffers);
    return *done->money;
}

QString TOtherMoneyDialog::closeLogText() const
{
    return sourceKind() == moneysource::FreeStanding ? look_.logLeaveFree : look_.logLeaveOf + number_;
}

bool ShowOtherMoneyDialog(TOtherMoneyDialog* f, int SourceRecordID, int SourceKind, const QString& Note, Currency FixedAmount,
                          bool withResult, bool HideClose, Currency* amount, DocumentStep step, const lifecycle::SeenState& shown)
{
    f->setSource(SourceRecordID, SourceKind, Note, FixedAmount);
    // A plain launcher drops the step even if one was passed; its dialog saves money only.
    f->setDocumentStep(withResult ? step : DocumentStep::None, shown);
    f->setQuiet(withResult);
    // a plain launcher with an amount: the dialog is left only by saving
    f->setHideClose(withResult ? HideClose : true);
    bool saved = false;
    // The result is read while the form closes, since it may be gone once the modal call returns.
    // The captured local stays valid because that call lasts until the close; amount is written
    // only after a save.
    QObject::connect(f, &BaseForm::formClosed, [&saved, amount](BaseForm* form) {
        auto* d = static_cast<TOtherMoneyDialog*>(form);
        saved = d->saved();
        if (saved && amount) *amount = d->savedRow().total;
    });
    ShowFormModal(f);
    return saved;
}
