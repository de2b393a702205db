#include "FrmCaigouFkInfo.h"

#include "Common.h"
#include "Guarded.h"
#include "Launchers.h"
#include "MasterPickers.h"
#include "PurchaseTexts.h"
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
using namespace purchase;

namespace {

const TMoneyDialogBase::Wording kWording{QStringLiteral("付款金额"), QStringLiteral("付款人员"), QStringLiteral("付款日期"),
                                         QStringLiteral("付款说明"), QStringLiteral("付款对象>>"), QStringLiteral("付款明细>>")};


QLineEdit* line(const QString& name, int maxLength)
{
    auto* e = kit::named(new QLineEdit, name);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

TFrmCaigouFkInfo::TFrmCaigouFkInfo(QWidget* parent)
    : TMoneyDialogBase(PurchasePayment::profile(), kWording, parent), steps_(Workstation::program())
{
    setObjectName(QStringLiteral("FrmCaigouFkInfo"));
    setCaption(purchasetext::Payment);
    setMemberRowsVisible(false);

    QGridLayout* g = partyLayout();
    CarCode = line(QStringLiteral("CarCode"), 50);
    CarCodeButton = CarCode->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    CarCodeButton->setObjectName(QStringLiteral("CarCodeButton"));
    CarCodeButton->setText(QStringLiteral("选择采购单"));
    addField(g, 0, 0, QStringLiteral("采购单号"), CarCode);
    ClientID = kit::named(new IdComboBox(this), QStringLiteral("ClientID"));
    SPClientID = kit::named(new QToolButton(this), QStringLiteral("SPClientID"));
    SPClientID->setText(QStringLiteral("…"));
    SPClientID->setAccessibleName(QStringLiteral("选择"));
    SPClientID->setFocusPolicy(Qt::NoFocus);
    addWithButton(g, 0, 2, QStringLiteral("供 应 商"), ClientID, SPClientID);
    addWithButton(g, 1, 0, QStringLiteral("部    门"), DepartID, SPDepartID);
    RzLabel23 = kit::named(new QLabel(purchasetext::OpenPayableLabel, this), QStringLiteral("RzLabel23"));
    RzLabel23->hide();
    g->addWidget(RzLabel23, 1, 2, 1, 2);

    QGridLayout* s = splitLayout();
    const int row = nextSplitRow();
    NextSkDate = kit::named(new DateTimeEdit, QStringLiteral("NextSkDate"));
    addField(s, row, 0, QStringLiteral("下次付款日期"), NextSkDate);
    ComeNotes = line(QStringLiteral("ComeNotes"), 200);
    addField(s, row, 2, QStringLiteral("摘    要"), ComeNotes);

    connect(SPClientID, &QToolButton::clicked, this, [this] { SelectClient(ClientID, 0); });
    connect(CarCode, &QLineEdit::editingFinished, this, [this] { loadTypedDocument(); });
    connect(CarCodeButton, &QAction::triggered, this, &TFrmCaigouFkInfo::pickDocument);
    CarCode->installEventFilter(this);
    CarCodeButton->setEnabled(HasLauncher(launchername::SelectPurchaseDocument));
    resize(640, 460);
}

void TFrmCaigouFkInfo::prepare()
{
    guarded(this, QStringLiteral("prepare"), [&] {
        FillComboByKind(ClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"));
    });
    if (sourceId() == -1) {
        writeLog(logName(), purchasetext::LogEnterPayment);
        return;
    }
    // for a document: supplier and number stay as the document has them
    ClientID->setEnabled(false);
    SPClientID->setEnabled(false);
    CarCode->setReadOnly(true);
    CarCodeButton->setEnabled(false);
    std::optional<PaymentSource> s;
    guarded(this, QStringLiteral("prepare"), [&] { s = steps_.source(sourceId()); });
    if (s) number_ = s->InOutNo;
    writeLog(logName(), purchasetext::LogEnterPaymentOf + number_);
    if (!s) return;
    loaded_ = true;
    showDocument(*s, true);
}

void TFrmCaigouFkInfo::showDocument(const PaymentSource& s, bool showOpen)
{
    CarCode->setText(s.InOutNo);
    ClientID->setCurrentIndex(s.ClientID > 0 ? ClientID->indexOfId(s.ClientID) : -1);
    selectDepartment(s.DepartID);
    if (!hasFixedAmount()) SumMoneys->setValue(s.open);
    if (showOpen) {
        RzLabel23->setText(purchasetext::OpenPayableLabel + MoneyEdit::format(s.open, MoneyEdit::Money));
        RzLabel23->show();
    }
}

bool TFrmCaigouFkInfo::loadTypedDocument()
{
    // once a document is loaded it stays the source
    if (loaded_ || CarCode->text().trimmed().isEmpty()) return false;
    std::optional<PaymentSource> s;
    if (!guarded(this, QStringLiteral("loadTypedDocument"), [&] { s = steps_.sourceByNumber(CarCode->text()); })) return false;
    if (!s) return false;   // stays free-standing: the text is the business number
    setSourceId(s->InOutRecnum);
    number_ = s->InOutNo;
    loaded_ = true;
    showDocument(*s, false);
    // the number now names the loaded document and is not typed over
    CarCode->setReadOnly(true);
    CarCodeButton->setEnabled(false);
    return true;
}

bool TFrmCaigouFkInfo::eventFilter(QObject* watched, QEvent* e)
{
    // a double click on the number box opens the document picker too
    if (watched == CarCode && e->type() == QEvent::MouseButtonDblClick) pickDocument();
    return TMoneyDialogBase::eventFilter(watched, e);
}

void TFrmCaigouFkInfo::pickDocument()
{
    if (loaded_ || CarCode->isReadOnly() || !HasLauncher(launchername::SelectPurchaseDocument)) return;
    CarCode->setFocus();
    CarCode->setText(CallLauncher(launchername::SelectPurchaseDocument, {100}).toString().trimmed());
    loadTypedDocument();
}

void TFrmCaigouFkInfo::fillRow(MoneyRow& row) const
{
    row.CarCode = CarCode->text().trimmed();
    row.ClientID = std::max(0, ClientID->currentId());
    row.ComeNote = ComposeComeNote(note(), purchasetext::Payment, ComeNotes->text());
}

StepResult TFrmCaigouFkInfo::validate(const MoneyRow& row) const { return steps_.check(row); }

Result<SavedMoney> TFrmCaigouFkInfo::saveRow(const MoneyRow& row)
{
    PurchasePaymentInput in;
    in.row = row;
    in.NextSkDate = NextSkDate->dateTime();
    return steps_.save(in);
}

QString TFrmCaigouFkInfo::closeLogText() const
{
    // a free payment leaves as it entered; one for a document names it
    return sourceKind() == 100 || !loaded_ ? purchasetext::LogLeavePayment : purchasetext::LogLeavePaymentOf + number_;
}

bool ShowPurchasePayment(int SourceRecordID, int SourceKind, const QString& Note, Currency FixedAmount)
{
    auto* f = new TFrmCaigouFkInfo;
    f->setSource(SourceRecordID, SourceKind, Note, FixedAmount);
    f->setHideClose(true);
    return ShowFormModal(f) == QDialog::Accepted;
}
