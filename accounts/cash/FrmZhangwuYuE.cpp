/*
 * Builds a read-only balance list per cash and bank account: a filter strip, a grid of figures and
 * four totals in the status bar. The constructor creates the boxes and columns, and formShow()
 * then sets the period to today. The query button calls refresh(), for which listQuery() turns the
 * current boxes into an AccountBalanceFilter. afterRefresh() adds up the loaded rows for the
 * panes. The boxes are the only state the query depends on, so a change in them shows once the
 * list is queried again.
 */
#include "FrmZhangwuYuE.h"
#include "core/SiteClock.h"

#include "AccountBox.h"
#include "cash/CashBankAccounts.h"
#include "cash/CashTexts.h"
#include "FrmCashBankXuan.h"
#include "db/DataSet.h"
#include "lists/DocumentFilterPanel.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

using namespace accounts;

namespace {

// The money columns whose zeros are to look blank. The names must match the fields added to the
// grid in the constructor; a new money column that is not named here shows its zeros.
const char* const kFigures[] = {"InitMoney", "SQInitMoney", "OldInitMoney", "SkMoney", "FkMoney", "Yue"};

} // namespace

TFrmZhangwuYuE::TFrmZhangwuYuE(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmZhangwuYuE"));
    setCaption(cashtext::Balances);
    setGridKey(QStringLiteral("DBGrid1_KemuYueSum"));
    setExportTitle(QStringLiteral("账务余额表"));

    // The panel helper lives only as long as the constructor. The boxes it makes are kept in
    // members, and the handlers capture the form, not the helper.
    DocumentFilterPanel p(this);
    const DateRangeBoxes range = p.addDateRange(0, 0, 4, false,
                                                {QStringLiteral("账务日期"), QStringLiteral("制单日期"), QStringLiteral("打印日期"),
                                                 QStringLiteral("对账日期")},
                                                DocumentFilterPanel::DateLook::Delivery, QStringLiteral("日期"));
    // the period always applies: the box names the date, the tick stays set
    range.check->setChecked(true);
    range.check->setEnabled(false);
    CBDate = range.column;
    DateBegin = range.from;
    DateEnd = range.to;
    CashID = kit::named(new AccountBox(accountkind::Cash), QStringLiteral("CashID"));
    p.field(1, 0, QStringLiteral("现金科目"), CashID);
    BankID = kit::named(new AccountBox(accountkind::Bank), QStringLiteral("BankID"));
    p.field(1, 2, QStringLiteral("银行科目"), BankID);
    CBCash = kit::named(new QCheckBox(QStringLiteral("现金")), QStringLiteral("CBCash"));
    CBBank = kit::named(new QCheckBox(QStringLiteral("银行")), QStringLiteral("CBBank"));
    // Both kinds start ticked, so the first query asks for cash and bank accounts alike.
    CBCash->setChecked(true);
    CBBank->setChecked(true);
    BtnChaxun = p.queryButton([this] { refresh(); });
    p.placeInStrip(1, 4, 4, {CBCash, CBBank, BtnChaxun, p.closeButton(QStringLiteral("BtnCloseForm"))}, true);
    // Each box asks for the picker itself and passes its own account kind, so the kind here must
    // be the one the box was created with.
    connect(CashID, &AccountBox::pickRequested, this, [this] { SelectCashBankAccount(accountkind::Cash, CashID); });
    connect(BankID, &AccountBox::pickRequested, this, [this] { SelectCashBankAccount(accountkind::Bank, BankID); });

    DBGrid1->addColumn(QStringLiteral("KemuCode"), QStringLiteral("科目编号"), 90);
    DBGrid1->addColumn(QStringLiteral("KemuName"), QStringLiteral("科目名称"), 140);
    DBGrid1->addColumn(QStringLiteral("InitMoney"), QStringLiteral("原始期初"), 100);
    DBGrid1->addColumn(QStringLiteral("SQInitMoney"), QStringLiteral("上期发生额"), 100);
    DBGrid1->addColumn(QStringLiteral("OldInitMoney"), QStringLiteral("上期累计"), 100);
    DBGrid1->addColumn(QStringLiteral("SkMoney"), QStringLiteral("收款金额"), 100);
    DBGrid1->addColumn(QStringLiteral("FkMoney"), QStringLiteral("付款金额"), 100);
    DBGrid1->addColumn(QStringLiteral("Yue"), QStringLiteral("余额"), 100);
    // zero figures are drawn in the cell's own colour: they appear blank
    DBGrid1->setCellStyler([](const DataGrid& grid, int row, int column, bool, CellStyle& style) {
        const DataSet* ds = grid.dataSet();
        // The grid column number is used as the index into the data set's field names. An index
        // outside the list gives an empty name, which matches none of the figures.
        const QString field = ds->fieldNames().value(column);
        for (const char* f : kFigures) {
            if (field.compare(QLatin1String(f), Qt::CaseInsensitive) != 0) continue;
            const QVariant v = ds->value(row, column);
            // A null is left alone and only a true zero is hidden. The text takes the cell's own
            // background if one is set, otherwise the palette's base colour, so it also vanishes
            // on coloured rows.
            if (!v.isNull() && Currency::fromVariant(v).isZero())
                style.foreground = style.background.isValid() ? style.background : grid.palette().color(QPalette::Base);
        }
    });

    SPOld = addStatusPane(QStringLiteral("SPOld"));
    SPSk = addStatusPane(QStringLiteral("SPSk"));
    SPFk = addStatusPane(QStringLiteral("SPFk"));
    SPYue = addStatusPane(QStringLiteral("SPYue"));
    resize(1000, 600);
}

void TFrmZhangwuYuE::formShow()
{
    TListFormBase::formShow();
    // Both ends are today, so the period first covers a single day.
    DateBegin->setDate(site::today());
    DateEnd->setDate(site::today());
    CBDate->setCurrentIndex(0);
}

AccountBalanceFilter TFrmZhangwuYuE::filter() const
{
    AccountBalanceFilter f;
    // The index is cast straight to the enumeration, so the four items of the box must keep its
    // order. With no item selected the index is -1, which the clamp turns into 0, the first date.
    f.dateColumn = MoneyDateColumn(std::clamp(CBDate->currentIndex(), 0, 3));
    f.from = DateBegin->date();
    f.to = DateEnd->date();
    // 0 stands for no particular account. A text typed into the box without an account being
    // chosen also gives 0.
    f.cashAccount = CashID->isChosen() ? CashID->accountId() : 0;
    f.bankAccount = BankID->isChosen() ? BankID->accountId() : 0;
    f.cash = CBCash->isChecked();
    f.bank = CBBank->isChecked();
    return f;
}

ListQuery TFrmZhangwuYuE::listQuery() { return AccountBalanceQuery(filter()); }

void TFrmZhangwuYuE::afterRefresh()
{
    // totals that would leave the range say so instead of showing a wrapped figure
    std::optional<Currency> old = Currency(), sk = Currency(), fk = Currency(), yue = Currency();
    // Adds one row's figure to a total. An overflow empties the total, and an empty total skips
    // the rows that follow. If row 2 overflows, a negative figure in row 3 cannot bring back a sum
    // that lacks row 2.
    auto add = [this](std::optional<Currency>& total, int row, const QString& field) {
        if (!total) return;
        try {
            total = Currency::checkedSum(*total, Currency::fromVariant(ADOQuery1->value(row, field)));
        } catch (const CurrencyOverflow&) {
            total.reset();
        }
    };
    // The four totals are kept apart, so an overflow in one leaves the other three correct.
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) {
        add(old, r, QStringLiteral("OldInitMoney"));
        add(sk, r, QStringLiteral("SkMoney"));
        add(fk, r, QStringLiteral("FkMoney"));
        add(yue, r, QStringLiteral("Yue"));
    }
    // An empty total becomes the words for "out of range"; a total of no rows is still a real zero
    // and is shown as a number.
    auto shown = [](const std::optional<Currency>& total) { return total ? total->toString(2) : QStringLiteral("超出范围"); };
    SPOld->setText(QStringLiteral("上期累计：") + shown(old));
    SPSk->setText(QStringLiteral("收款金额：") + shown(sk));
    SPFk->setText(QStringLiteral("付款金额：") + shown(fk));
    SPYue->setText(QStringLiteral("余额：") + shown(yue));
    // Makes the first row the current one after the totals are done.
    ADOQuery1->first();
}
