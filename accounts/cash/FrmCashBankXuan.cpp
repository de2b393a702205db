/*
 * Lets the operator pick one cash or bank account and puts it into an AccountBox.
 * SelectCashBankAccount runs the picker and copies the chosen row's id and text into the box.
 * While the picker is open, listQuery builds the query from the kind, the category filter and the
 * search text.
 */
#include "FrmCashBankXuan.h"

#include "AccountBox.h"
#include "cash/CashBankAccounts.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace accounts;

TFrmCashBankXuan::TFrmCashBankXuan(int Kind, QWidget* parent) : TPickerBase(parent), kind_(Kind)
{
    setObjectName(QStringLiteral("FrmCashBankXuan"));
    setCaption(Kind == accountkind::Cash   ? QStringLiteral("现金选择")
               : Kind == accountkind::Bank ? QStringLiteral("银行选择")
                                           : QStringLiteral("现金银行选择"));
    NoteValue = addSearchBox(QStringLiteral("搜索条件"), QStringLiteral("NoteValue"));
    requeryOn(NoteValue);
    // the category filter is read when the list is read again (at the next search text)
    KemuFlag = kit::named(new QComboBox(this), QStringLiteral("KemuFlag"));
    KemuFlag->addItems({QStringLiteral("全部"), QStringLiteral("现金"), QStringLiteral("银行")});
    QLabel* filterLabel = kit::addField(searchLayout(), 0, 2, QStringLiteral("类别过滤"), KemuFlag);
    // KemuFlag is created for every kind and only hidden for a single one, so the public pointer
    // is valid in each case.
    if (Kind != accountkind::CashOrBank) {
        KemuFlag->hide();
        filterLabel->hide();
    }
    Grid->addColumn(QStringLiteral("KemuCode"), QStringLiteral("编号"), 100);
    Grid->addColumn(QStringLiteral("KemuName"), QStringLiteral("名称"), 160);
    Grid->addColumn(QStringLiteral("Notes"), QStringLiteral("说明"), 180);
    resize(480, 400);
}

ListQuery TFrmCashBankXuan::listQuery()
{
    int filter = 0;
    // The indexes follow the order of addItems: 1 gives Cash, 2 gives Bank, and 0 (全部) or no
    // selection gives 0.
    if (kind_ == accountkind::CashOrBank) filter = KemuFlag->currentIndex() == 1 ? accountkind::Cash : KemuFlag->currentIndex() == 2 ? accountkind::Bank : 0;
    return AccountPickerQuery(kind_, filter, NoteValue->text());
}

void SelectCashBankAccount(int Kind, AccountBox* Box)
{
    const PickResult r = TPickerBase::pick(new TFrmCashBankXuan(Kind), Box ? Box->window() : nullptr);
    // With a null Box the picker still runs, but the choice is dropped.
    if (!Box || !r.chosen() || r.isEmpty()) return;
    Box->setAccount(r.id(QStringLiteral("KemuID")), r.text(QStringLiteral("KemuCode")) + QLatin1Char('-') + r.text(QStringLiteral("KemuName")));
    if (Box->isEnabled()) Box->setFocus();
}
