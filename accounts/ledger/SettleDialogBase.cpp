#include "SettleDialogBase.h"

#include "Common.h"
#include "Guarded.h"
#include "Launchers.h"
#include "MasterPickers.h"
#include "ui/DateEdit.h"
#include "ui/TextBound.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

using namespace accounts;

namespace {

QLineEdit* settleLine(const QString& name, int maxLength)
{
    auto* e = kit::named(new QLineEdit, name);
    kit::boundTo(e, maxLength);
    return e;
}

} // namespace

TSettleDialogBase::TSettleDialogBase(const MoneyProfile& profile, const Wording& wording, const SettleLook& look, QWidget* parent)
    : TMoneyDialogBase(profile, wording, parent), look_(look)
{
    setCaption(look.caption);
    // the parts join the dialog where the dialog places them
    CarCode = settleLine(QStringLiteral("CarCode"), 50);
    CarCodeButton = CarCode->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    CarCodeButton->setObjectName(QStringLiteral("CarCodeButton"));
    CarCodeButton->setText(look.pickerText);
    ClientID = kit::named(new IdComboBox, QStringLiteral("ClientID"));
    SPClientID = kit::named(new QToolButton, QStringLiteral("SPClientID"));
    SPClientID->setText(QStringLiteral("…"));
    SPClientID->setAccessibleName(QStringLiteral("选择"));
    SPClientID->setFocusPolicy(Qt::NoFocus);
    RzLabel23 = kit::named(new QLabel(look.openLabel, this), QStringLiteral("RzLabel23"));
    RzLabel23->hide();
    NextSkDate = kit::named(new DateTimeEdit, QStringLiteral("NextSkDate"));
    ComeNotes = settleLine(QStringLiteral("ComeNotes"), 200);

    connect(SPClientID, &QToolButton::clicked, this, [this] {
        if (ClientID->isEnabled()) SelectClient(ClientID, look_.partnerKind);
    });
    connect(CarCode, &QLineEdit::editingFinished, this, [this] { loadTyped(); });
    connect(CarCodeButton, &QAction::triggered, this, &TSettleDialogBase::pickDocument);
    CarCode->installEventFilter(this);
    CarCodeButton->setEnabled(canPick());
}

void TSettleDialogBase::addSettleRows()
{
    QGridLayout* s = splitLayout();
    const int row = nextSplitRow();
    addField(s, row, 0, look_.nextDate, NextSkDate);
    addField(s, row, 2, QStringLiteral("摘    要"), ComeNotes);
}

bool TSettleDialogBase::canPick() const { return look_.pickerLauncher.isEmpty() || HasLauncher(look_.pickerLauncher); }

void TSettleDialogBase::prepare()
{
    guarded(this, QStringLiteral("prepare"), [&] { fillPartners(); });
    if (look_.onlyLoaded ? sourceId() <= 0 : sourceId() == -1) {
        writeLog(logName(), look_.logEnter);
        return;
    }
    // for a document: partner and number stay as the document has them
    ClientID->setEnabled(false);
    SPClientID->setEnabled(false);
    CarCode->setReadOnly(true);
    CarCodeButton->setEnabled(false);
    std::optional<SettleSource> s;
    guarded(this, QStringLiteral("prepare"), [&] { s = findSource(sourceId()); });
    if (s) number_ = s->number;
    writeLog(logName(), look_.logEnterOf + number_);
    if (!s) {
        // no such document: the row names none
        if (look_.onlyLoaded) setSourceId(-1);
        return;
    }
    loaded_ = true;
    showSource(*s, true);
}

void TSettleDialogBase::showSource(const SettleSource& s, bool showOpen)
{
    CarCode->setText(s.number);
    shownOpen_ = s.open;
    showParty(s);
    ClientID->setCurrentIndex(s.ClientID > 0 ? ClientID->indexOfId(s.ClientID) : -1);
    selectDepartment(s.DepartID);
    if (!hasFixedAmount()) SumMoneys->setValue(s.open);
    if (showOpen) {
        RzLabel23->setText(look_.openLabel + MoneyEdit::format(s.open, MoneyEdit::Money));
        RzLabel23->show();
    }
}

bool TSettleDialogBase::loadTyped()
{
    // once a document is loaded it stays the source
    if (loaded_ || CarCode->text().trimmed().isEmpty()) return false;
    std::optional<SettleSource> s;
    if (!guarded(this, look_.loadStep, [&] { s = findSourceByNumber(CarCode->text()); })) return false;
    if (!s) return false;   // stays free-standing: the text is the business number
    setSourceId(s->recordId);
    number_ = s->number;
    loaded_ = true;
    showSource(*s, false);
    // the number now names the loaded document and is not typed over, so the number stored
    // is always the settled document's; its money is its partner's, as for a document the
    // dialog was opened for
    CarCode->setReadOnly(true);
    CarCodeButton->setEnabled(false);
    ClientID->setEnabled(false);
    SPClientID->setEnabled(false);
    return true;
}

bool TSettleDialogBase::eventFilter(QObject* watched, QEvent* e)
{
    // a double click on the number box opens the document picker too
    if (watched == CarCode && e->type() == QEvent::MouseButtonDblClick) pickDocument();
    return TMoneyDialogBase::eventFilter(watched, e);
}

void TSettleDialogBase::pickDocument()
{
    if (loaded_ || CarCode->isReadOnly() || !canPick()) return;
    CarCode->setFocus();
    if (look_.pickerLauncher.isEmpty()) {
        const QString no = pickNumber().trimmed();
        if (no.isEmpty()) return;
        CarCode->setText(no);
    } else {
        CarCode->setText(CallLauncher(look_.pickerLauncher, {100}).toString().trimmed());
    }
    loadTyped();
}

void TSettleDialogBase::fillRow(MoneyRow& row) const
{
    if (look_.onlyLoaded) row.FixNum = loaded_ ? sourceId() : -1;
    // what this dialog showed as open: another dialog that paid the document first makes this
    // one's save refused, instead of both paying it
    row.shownOpen = loaded_ ? shownOpen_ : std::nullopt;
    row.CarCode = CarCode->text().trimmed();
    fillParty(row);
    row.ClientID = std::max(0, ClientID->currentId());
    row.ComeNote = ComposeComeNote(note(), look_.caption, ComeNotes->text());
}

StepResult TSettleDialogBase::validate(const MoneyRow& row) const { return settleSteps().check(row); }

Result<SavedMoney> TSettleDialogBase::saveRow(const MoneyRow& row) { return settleSteps().save({row, NextSkDate->dateTime()}); }
