/*
 * Records a payment to a contractor, with or without an outsourcing order behind it. An order
 * comes in by one of two ways: prepare() takes the id given to setSource(), loadTypedOrder() looks
 * up a number typed or picked; both end in showOrder(), which fills the boxes. loaded_ guards the
 * choice: once it is set, no other order can be loaded, and only then does fillRow() store the
 * order's id. Checking and saving are left to steps_.
 */
#include "FrmEntrustFkInfo.h"

#include "Common.h"
#include "FrmMadeTaskCx.h"
#include "Guarded.h"
#include "MasterPickers.h"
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
using namespace production;

namespace {

const TMoneyDialogBase::Wording kEntrustWording{QStringLiteral("付款金额"), QStringLiteral("付款人员"), QStringLiteral("付款日期"),
                                                QStringLiteral("付款说明"), QStringLiteral("付款对象>>"), QStringLiteral("付款明细>>")};

QLineEdit* entrustLine(const QString& name, int maxLength)
{
    auto* e = kit::named(new QLineEdit, name);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

TFrmEntrustFkInfo::TFrmEntrustFkInfo(QWidget* parent)
    : TMoneyDialogBase(OutsourcingPayment::profile(), kEntrustWording, parent), steps_(Workstation::program())
{
    setObjectName(QStringLiteral("FrmEntrustFkInfo"));
    setCaption(outsourcingtext::Caption);
    setMemberRowsVisible(false);

    QGridLayout* g = partyLayout();
    ClientID = kit::named(new IdComboBox(this), QStringLiteral("ClientID"));
    SPClientID = kit::named(new QToolButton(this), QStringLiteral("SPClientID"));
    SPClientID->setText(QStringLiteral("…"));
    SPClientID->setAccessibleName(QStringLiteral("选择"));
    SPClientID->setFocusPolicy(Qt::NoFocus);
    addWithButton(g, 0, 0, QStringLiteral("委托单位"), ClientID, SPClientID);
    // The department box and its button are inherited; only their place in the grid is decided
    // here.
    addWithButton(g, 0, 2, QStringLiteral("部    门"), DepartID, SPDepartID);
    CarCode = entrustLine(QStringLiteral("CarCode"), 50);
    CarCodeButton = CarCode->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    CarCodeButton->setObjectName(QStringLiteral("CarCodeButton"));
    CarCodeButton->setText(QStringLiteral("选择委托单"));
    addField(g, 1, 0, QStringLiteral("委托单号"), CarCode);
    RzLabel23 = kit::named(new QLabel(outsourcingtext::OpenLabel, this), QStringLiteral("RzLabel23"));
    RzLabel23->hide();
    g->addWidget(RzLabel23, 1, 2, 1, 2);

    QGridLayout* s = splitLayout();
    // Asked for once and used twice, so that the date and the summary share one row.
    const int row = nextSplitRow();
    NextSkDate = kit::named(new DateTimeEdit, QStringLiteral("NextSkDate"));
    addField(s, row, 0, QStringLiteral("下次付款日期"), NextSkDate);
    ComeNotes = entrustLine(QStringLiteral("ComeNotes"), 200);
    addField(s, row, 2, QStringLiteral("摘    要"), ComeNotes);

    connect(SPClientID, &QToolButton::clicked, this, [this] {
        if (ClientID->isEnabled()) SelectClient(ClientID, 0);
    });
    // editingFinished comes on Enter and again when the box loses the focus; after a successful
    // load the second call ends at the loaded_ test.
    connect(CarCode, &QLineEdit::editingFinished, this, [this] { loadTypedOrder(); });
    connect(CarCodeButton, &QAction::triggered, this, &TFrmEntrustFkInfo::pickOrder);
    CarCode->installEventFilter(this);
    resize(640, 460);
}

void TFrmEntrustFkInfo::prepare()
{
    // The contractors must be in the box before showOrder() runs, because it selects one by its id
    // in this list.
    guarded(this, QStringLiteral("prepare"), [&] {
        FillComboByKind(ClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"));
    });
    if (sourceId() <= 0) {
        writeLog(logName(), outsourcingtext::LogEnter);
        return;
    }
    // for an order: contractor and number stay as the order has them
    ClientID->setEnabled(false);
    SPClientID->setEnabled(false);
    CarCode->setReadOnly(true);
    CarCodeButton->setEnabled(false);
    std::optional<OutsourcingSource> s;
    guarded(this, QStringLiteral("prepare"), [&] { s = steps_.source(sourceId()); });
    // Set before the log line is written, so that this entry and the closing one from
    // closeLogText() both name the order.
    if (s) number_ = s->InOutNo;
    writeLog(logName(), outsourcingtext::LogEnterOf + number_);
    if (!s) {
        // no such outsourcing order: the payment names none
        setSourceId(-1);
        return;
    }
    loaded_ = true;
    showOrder(*s, true);
}

void TFrmEntrustFkInfo::showOrder(const OutsourcingSource& s, bool showOpen)
{
    CarCode->setText(s.InOutNo);
    // An order without a contractor clears the choice instead of leaving an earlier one standing.
    ClientID->setCurrentIndex(s.ClientID > 0 ? ClientID->indexOfId(s.ClientID) : -1);
    selectDepartment(s.DepartID);
    // An amount fixed by the caller wins over the open balance: with 500 fixed and 800 open, the
    // 800 is not filled in.
    if (!hasFixedAmount()) SumMoneys->setValue(s.open);
    // Only prepare() asks for the label. For a typed order the balance still goes into the amount
    // box, but the label stays hidden.
    if (showOpen) {
        RzLabel23->setText(outsourcingtext::OpenLabel + MoneyEdit::format(s.open, MoneyEdit::Money));
        RzLabel23->show();
    }
}

// Returns false without touching the boxes when an order is loaded already, the box is blank, the
// lookup fails or the number is unknown. On success the id, number_ and loaded_ are set together,
// since fillRow() and the log rely on them agreeing.
bool TFrmEntrustFkInfo::loadTypedOrder()
{
    // once an order is loaded it stays the one paid
    if (loaded_ || CarCode->text().trimmed().isEmpty()) return false;
    std::optional<OutsourcingSource> s;
    if (!guarded(this, QStringLiteral("loadTypedOrder"), [&] { s = steps_.sourceByNumber(CarCode->text()); })) return false;
    if (!s) return false;   // no such order: the payment names none and keeps the text
    setSourceId(s->ScRecNum);
    number_ = s->InOutNo;
    loaded_ = true;
    showOrder(*s, false);
    // the box now names the order that is paid and is not typed over, so the number stored
    // is always the paid order's
    CarCode->setReadOnly(true);
    CarCodeButton->setEnabled(false);
    return true;
}

bool TFrmEntrustFkInfo::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == CarCode && e->type() == QEvent::MouseButtonDblClick) pickOrder();
    return TMoneyDialogBase::eventFilter(watched, e);
}

void TFrmEntrustFkInfo::pickOrder()
{
    // The double click reaches this method through the event filter even when the button is
    // disabled, so the lock is tested here too.
    if (loaded_ || CarCode->isReadOnly()) return;
    CarCode->setFocus();
    const QString no = SelectProductionOrder(-2, this).trimmed();
    if (no.isEmpty()) return;
    CarCode->setText(no);
    // setText() does not raise editingFinished, so a picked number has to be loaded by a direct
    // call.
    loadTypedOrder();
}

void TFrmEntrustFkInfo::fillRow(MoneyRow& row) const
{
    // A number that matched no order is still stored as text in CarCode, but FixNum is then -1 and
    // ties the payment to none.
    row.FixNum = loaded_ ? sourceId() : -1;
    row.CarCode = CarCode->text().trimmed();
    // A negative id from the box is stored as 0.
    row.ClientID = std::max(0, ClientID->currentId());
    row.ComeNote = ComposeComeNote(note(), outsourcingtext::Caption, ComeNotes->text());
}

StepResult TFrmEntrustFkInfo::validate(const MoneyRow& row) const { return steps_.check(row); }

Result<SavedMoney> TFrmEntrustFkInfo::saveRow(const MoneyRow& row)
{
    OutsourcingPaymentInput in;
    in.row = row;
    // The date of the next payment has no place in the money row that fillRow() fills, so it joins
    // the row only here.
    in.NextSkDate = NextSkDate->dateTime();
    return steps_.save(in);
}

QString TFrmEntrustFkInfo::closeLogText() const { return outsourcingtext::LogLeave + number_; }

bool ShowOutsourcingPayment(int RecordID, int SyType, const QString& Note, Currency FixedAmount, QWidget* parent)
{
    auto* f = new TFrmEntrustFkInfo;
    // Must come before the dialog is shown: prepare() reads sourceId() to choose between a locked
    // order and a free payment.
    f->setSource(RecordID, SyType, Note, FixedAmount);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
