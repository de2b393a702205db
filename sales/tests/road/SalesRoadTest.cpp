// One sale along its whole road: entered in the sales document form with a line from the
// line dialog, imported from an approved order, saved, printed, approved, received in the
// accounts' receipt form that print or approval opens (system parameter 34), while a second
// workstation tries the same print and approval. Every step writes its rows exactly once:
// one "销售货款" posting, the order's shipped quantity once, one stock movement, one receipt
// with its "销售收款" ledger row, one print.
#include "StockFormsFixture.h"

#include "cash/AccountBox.h"
#include "AccountsForms.h"
#include "FrmSellOut.h"
#include "FrmSellOutDetail.h"
#include "ledger/FrmShoukuanSell.h"
#include "cash/MoneyTexts.h"
#include "SalesDocument.h"
#include "SalesOutForms.h"
#include "ui/CodeLookupEdit.h"
#include "ui/MoneyEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

Currency money(const char* text) { return Currency::parse(QString::fromLatin1(text)).value(); }

class SalesRoadTest : public StockFormsTest {
protected:
    void SetUp() override
    {
        StockFormsTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterSalesOutForms();
        RegisterAccountsForms();
        depart = scalar(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('01', '门市部') RETURNING DepartID")).toInt();
        sql(QStringLiteral("INSERT INTO DepartPeson (C_code, C_name, DepartID, UserClass, I_signed) VALUES ('0201', '出纳', :d, 4, 1)"),
            {{QStringLiteral(":d"), depart}});
        sql(QStringLiteral("INSERT INTO CanshuInit (KemuID, KemuCode, KemuName, Notes, KemuFlag, TypeID) VALUES"
                           " (1, 'XJ01', '公司现金', '财务部保险柜', 2, 1)"));
        order = scalar(QStringLiteral("INSERT INTO OrderInOut (InOutNo, InOutType, InOutFlags, StoreID, ClientID, DepartID, SellMan)"
                                      " VALUES ('DD001', 1, 7, :s, :c, :d, 'S01') RETURNING OrderRecnum"),
                       {{QStringLiteral(":s"), store}, {QStringLiteral(":c"), customer}, {QStringLiteral(":d"), depart}})
                    .toInt();
        sql(QStringLiteral("INSERT INTO OrderInOutDetail (OrderRecnum, GoodsCode, GoodsState, Amount, FHAmount, SalePrice)"
                           " VALUES (:o, :b, '成品', 30, 0, 0.5)"),
            {{QStringLiteral(":o"), order}, {QStringLiteral(":b"), brick}});
    }

    // Answers the receipt form: all of the proposed amount in cash, saved.
    void payInCash(testsupport::ModalScript& script)
    {
        onModal<TFrmShoukuanSell>(script, [this](TFrmShoukuanSell* f) {
            inTransaction = db().InTransaction();
            f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
            f->CashID->setAccount(1, u("XJ01-公司现金"));
            f->CashMoney->setValue(*f->SumMoneys->value());
            f->BtnSave->click();
            EXPECT_EQ(messages->last(), moneytext::Saved);
        });
    }
    int rows(const char* sqlText, int recnum)
    {
        return count(QString::fromUtf8(sqlText), {{QStringLiteral(":r"), recnum}});
    }

    int depart = 0, order = 0;
    bool inTransaction = false;
};

TEST_F(SalesRoadTest, EveryStepOfTheRoadHappensOnceWhateverTheOtherWorkstationDoes)
{
    struct Case {
        int p27, p28, p31, p34;
        bool receiptAtPrint;   // else at the approval
    };
    const Case cases[] = {
        {1, 1, 1, 2, false},   // print, then approval that posts, ships and receives
        {0, 0, 0, 1, true},    // one print that approves, posts, ships and receives
        {1, 0, 0, 1, true},    // print posts, ships and receives; the approval only approves
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "27=" << c.p27 << " 28=" << c.p28 << " 31=" << c.p31 << " 34=" << c.p34);
        for (const auto& [id, v] : {std::pair{SysParam::PrintSeparateFromApproval, c.p27},
                {SysParam::LedgerPostingMoment, c.p28}, {SysParam::OrderQuantityMoment, c.p31},
                {SysParam::SalesReceiptFormMoment, c.p34}, {SysParam::SalesReceiptToLedger, 1},
                {SysParam::SeparateApprovalStep, 1}, {SysParam::OrderImportQuantities, 0}})
            setParam(id, v);
        loginAdmin();
        const QString stockBefore = stockOf(brick);

        TFrmSellOut f;
        open(f);
        f.OldInOutNo->setText(QStringLiteral("DD001"));
        QTest::keyClick(f.OldInOutNo, Qt::Key_Return);
        ASSERT_EQ(f.doc().lines().recordCount(), 1);
        // the order's open quantity, less what the operator changes in the line dialog
        testsupport::ModalScript lineScript;
        onModal<TFrmSellOutDetail>(lineScript, [](TFrmSellOutDetail* d) {
            EXPECT_EQ(d->caption(), u("销售商品明细修改"));
            EXPECT_EQ(d->EDSalePrice->value(), money("0.5"));   // the order's price is kept
            d->EDAmount->setText(QStringLiteral("10"));
            d->BtnSave->click();
        });
        trigger(f, "N2");
        EXPECT_EQ(lineScript.unexpected(), 0);
        trigger(f, "BtnSave");
        ASSERT_EQ(messages->last(), stocktext::SaveOk);
        const int r = f.doc().header().InOutRecnum;
        const QString no = f.InOutNo->text();

        // the other workstation has the same document open
        auto other = otherWorkstation();
        Workstation env = workstation(other.get());
        env.log = nullptr;
        sales::SalesDocument there(sales::SalesOutKind::instance(), env);
        ASSERT_TRUE(there.load(r));

        testsupport::ModalScript receipt;
        if (c.receiptAtPrint) payInCash(receipt);
        trigger(f, "BtnPrint");
        EXPECT_EQ(prints, ++run);
        EXPECT_EQ(there.print().message(), stocktext::PrintedOnlyPrivileged);
        if (!c.receiptAtPrint) {
            EXPECT_EQ(rows("SELECT count(*) FROM FinSyInfo WHERE FixNum = :r", r), 0);
            payInCash(receipt);
        }
        if (c.p27 == 1) {
            messages->clear();
            trigger(f, "BtnCheck");
            EXPECT_TRUE(messages->contains(u("审核成功!")));   // the receipt, if any, opens after it
        }
        EXPECT_EQ(receipt.unexpected(), 0);
        EXPECT_EQ(receipt.seen().size(), 1);
        EXPECT_FALSE(inTransaction);   // the money is counted with nothing held
        EXPECT_EQ(there.approve().message(), stocktext::AlreadyApproved);
        trigger(f, "BtnCheck");
        EXPECT_EQ(messages->last(), stocktext::AlreadyApproved);

        EXPECT_EQ(rows("SELECT InOutFlags FROM StoreGoodsInOut WHERE InOutRecnum = :r", r), 7);
        EXPECT_EQ(rows("SELECT PrintNum FROM StoreGoodsInOut WHERE InOutRecnum = :r", r), 1);
        EXPECT_EQ(rows("SELECT count(*) FROM ClientYewu WHERE InOutRecnum = :r AND DataType = '销售货款' AND YwMoney = 5", r), 1);
        EXPECT_EQ(rows("SELECT count(*) FROM FinSyInfo WHERE FixNum = :r AND SyType = 12", r), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE DataType = '销售收款'")), run);
        EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT SYmoneys FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                               {{QStringLiteral(":r"), r}})),
                  money("5"));
        EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT FHAmount FROM OrderInOutDetail WHERE OrderRecnum = :o"),
                                               {{QStringLiteral(":o"), order}})),
                  money("10") * Currency::fromInt(run));
        EXPECT_EQ(stockOf(brick), QString::number(stockBefore.toInt() - 10));
        f.close();
    }
}

} // namespace
