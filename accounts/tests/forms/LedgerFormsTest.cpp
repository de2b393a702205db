// The ledger's forms on their main paths, driven through their widgets: settling the ticked
// documents, typing openings, the statistics of a period, the open balances with their lines
// and the agreed-date lists opening on what is due.
#include "LedgerFixture.h"

#include "ledger/FrmCaigouFukuan.h"
#include "ledger/FrmCaigouYuYue.h"
#include "ledger/FrmCaigouYukuan.h"
#include "ledger/FrmGysInit.h"
#include "ledger/FrmKehuInit.h"
#include "ledger/FrmSellShoukuan.h"
#include "ledger/FrmSellYuYue.h"
#include "ledger/FrmSellYukuan.h"
#include "ledger/FrmSumClientYF.h"
#include "ledger/FrmSumClientYShou.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using namespace accounts;

namespace {

// Adds the operator's rights to the ledger fixture so the forms can be driven for both sides.
// Three of the four tests loop over receivable and payable, holding the form through the base
// class both sides share, so one body checks both.
class LedgerFormsTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // asked about here; otherwise the loop would go on to use dm after a failed start.
        if (HasFatalFailure()) return;
        for (Right r : {Right::AccountsReceivable, Right::AccountsPayable, Right::ReceivableOpening, Right::PayableOpening})
            dm->RightSet.insert(int(r));
    }
};

// Each pass approves one document, ticks it through the form's own actions and saves, then checks
// the document's columns in the database as well as the list. The amounts differ, 88.8 against
// 66.6, so a total taken from the wrong side would show.
TEST_F(LedgerFormsTest, SettlementFormsSettleTheTickedDocumentsOfTheirSide)
{
    for (const bool receivable : {true, false}) {
        SCOPED_TRACE(receivable ? "receivable" : "payable");
        const int doc = receivable ? approved(QStringLiteral("QT1"), "88.8", 1, Client) : approved(QStringLiteral("QR1"), "66.6", 0, Supplier);
        // One branch is cast to the base because the two new expressions have unrelated pointer
        // types and the conditional operator needs a common one.
        std::unique_ptr<TSettlementForm> f(receivable ? static_cast<TSettlementForm*>(new TFrmSellShoukuan) : new TFrmCaigouFukuan);
        open(*f);
        f->BtnChaxun->click();
        ASSERT_EQ(f->ADOQuery1->recordCount(), 1);
        f->ButtonAll->trigger();
        EXPECT_EQ(f->runningTotal(), money(receivable ? "88.8" : "66.6"));
        f->SKtype->setCurrentIndex(0);
        f->SellMan->setCurrentIndex(f->SellMan->findText(u("出纳")));
        // Set before save() because the question is asked inside that call.
        messages->answer(MsgResult::No);   // no sheet
        ASSERT_TRUE(f->save()) << messages->last().toStdString();
        // Settled in full: for the receivable pass DJMoneys and SKMoneys are both 88.8, so nothing
        // remains.
        EXPECT_EQ(column(doc, "DJMoneys") - column(doc, "SKMoneys"), money("0"));
        EXPECT_FALSE(sale(doc, "SKDate").isNull());
        EXPECT_EQ(f->ADOQuery1->recordCount(), 0);   // read again: nothing left open
    }
}

TEST_F(LedgerFormsTest, OpeningFormsWriteTheAmountOwedOnTheirSide)
{
    sql(QStringLiteral("INSERT INTO TYClient (TypeID, ParentID, TypeName, Paths) VALUES (50, 0, '建材商', ',')"));
    // Customer and supplier go under the same type, so the single row found below after selecting
    // node 50 shows that each form lists only its own side's partner.
    sql(QStringLiteral("UPDATE ClientInfo SET TypeID = 50 WHERE ClientID IN (:c, :s)"), {{QStringLiteral(":c"), Client}, {QStringLiteral(":s"), Supplier}});
    for (const bool receivable : {true, false}) {
        SCOPED_TRACE(receivable ? "receivable" : "payable");
        std::unique_ptr<TOpeningBalanceForm> f(receivable ? static_cast<TOpeningBalanceForm*>(new TFrmKehuInit) : new TFrmGysInit);
        open(*f);
        const int partner = receivable ? Client : Supplier;
        // The partner already has its one '期初' row once the form is open, before an amount is
        // typed.
        ASSERT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE DataType = '期初' AND ClientID = :c"), {{QStringLiteral(":c"), partner}}), 1);
        ASSERT_TRUE(f->TreeViewBM->selectId(50));
        ASSERT_EQ(f->ADOQuery1->recordCount(), 1);
        DataSet* ds = f->ADOQuery1;
        ASSERT_TRUE(ds->setData(ds->index(0, ds->fieldIndex(QStringLiteral("OpenMoney"))), QStringLiteral("500.5"), Qt::EditRole));
        ASSERT_TRUE(f->save());
        EXPECT_EQ(messages->last(), u("保存成功！"));
        // The two sides carry opposite signs: 500.5 typed for the customer gives a balance of
        // -500.5, for the supplier +500.5.
        EXPECT_EQ(ledgerBalance(receivable ? LedgerSide::Receivable : LedgerSide::Payable, partner), money(receivable ? "-500.5" : "500.5"));
    }
}

// The receivable side has two ledger rows, the posting of 120 and the settlement of 20, which
// leave 100 owed and shown as -100.00. The payable side has only its posting of 40. Each side has
// one partner, hence one summary row.
TEST_F(LedgerFormsTest, StatisticsFormsShowTheDetailAndTheSummaryOfTheirSide)
{
    const int doc = approved(QStringLiteral("QT1"), "120", 1, Client);
    posted(doc, u("其他出库货款"));
    ASSERT_TRUE(settle(LedgerSide::Receivable, documents({{doc, QStringLiteral("QT1"), money("20")}})).ok());
    const int in = approved(QStringLiteral("QR1"), "40", 0, Supplier);
    posted(in, u("其他入库货款"));
    for (const bool receivable : {true, false}) {
        std::unique_ptr<TLedgerStatisticsForm> f(receivable ? static_cast<TLedgerStatisticsForm*>(new TFrmSumClientYShou) : new TFrmSumClientYF);
        open(*f);
        f->BtnChaxun->click();
        EXPECT_EQ(f->ADOQuery1->recordCount(), receivable ? 2 : 1);
        EXPECT_EQ(f->Summary->recordCount(), 1);
        EXPECT_EQ(f->PaneBalance->text(), receivable ? u("余额：-100.00") : u("余额：40.00"));
        // Detail rows before the slash, summary rows after it.
        EXPECT_EQ(f->StatusCount->text(), receivable ? u("合计：2/1") : u("合计：1/1"));
    }
}

TEST_F(LedgerFormsTest, OpenBalanceAndAgreedDateListsShowTheDocumentsStillOpen)
{
    const int sale = salesDocument(QStringLiteral("XS1"), "90");
    const int later = salesDocument(QStringLiteral("XS2"), "90");
    const int purchase = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutType, InOutNo, InOutFlags, StoreID, ClientID, DJMoneys, InOutDate)"
                                               " VALUES (11, 'CG1', 3, :s, :c, 50, getdate()) RETURNING InOutRecnum"),
                                {{QStringLiteral(":s"), Store}, {QStringLiteral(":c"), Supplier}})
                             .toInt();
    const int goods = seed::goods(db(), {.code = QStringLiteral("ZT01"), .name = u("标准砖")});
    for (int doc : {sale, later, purchase})
        sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice) VALUES (:r, :g, '成品', 1, 10)"),
            {{QStringLiteral(":r"), doc}, {QStringLiteral(":g"), goods}});
    // Three days overdue: the reminder days limit only how far ahead a list looks, so a date
    // already past must still appear.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutDate = getdate(), NextSkDate = getdate() - interval '3 days' WHERE InOutRecnum IN (:a, :p)"),
        {{QStringLiteral(":a"), sale}, {QStringLiteral(":p"), purchase}});
    // Thirty days ahead lies beyond the 3 reminder days, so XS2 is an open balance but not yet
    // due.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutDate = getdate(), NextSkDate = getdate() + interval '30 days' WHERE InOutRecnum = :b"),
        {{QStringLiteral(":b"), later}});
    // Must be set before the agreed-date forms open, since they read their list on being shown.
    param(SysParam::AgreedPaymentReminderDays, 3);

    TFrmSellYukuan open1;
    open(open1);
    open1.BtnChaxun->click();
    // The open balances ignore the agreed date, so XS1 and XS2 both count.
    EXPECT_EQ(open1.ADOQuery1->recordCount(), 2);
    // Both listed sales have one goods line each, yet one is expected: their lines are not shown
    // together.
    EXPECT_EQ(open1.GoodsList->recordCount(), 1);
    TFrmCaigouYukuan open2;
    open(open2);
    open2.BtnChaxun->click();
    EXPECT_EQ(open2.ADOQuery1->recordCount(), 1);

    // the agreed-date lists read themselves when shown: only what is due within 3 days
    TFrmSellYuYue due1;
    open(due1);
    // Fatal on a wrong count, because the next check reads a field of that row.
    ASSERT_EQ(due1.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(due1.ADOQuery1->asInteger(QStringLiteral("InOutRecnum")), sale);
    TFrmCaigouYuYue due2;
    open(due2);
    EXPECT_EQ(due2.ADOQuery1->recordCount(), 1);
}

} // namespace
