// The two correction forms driven offscreen: the privileged edit finds a sale by its number,
// takes another customer and closes after "特权修改成功!"; the launcher opens it for one
// record; the batch split finds a printed sale, takes the typed batch quantity and closes
// after "分批成功!新单号：…". The picker buttons stay disabled without the picker.
#include "CorrectionFixture.h"

#include "FrmSellCheck.h"
#include "FrmSellFenPi.h"
#include "FrmSellUpdate.h"
#include "Launchers.h"
#include "ui/MoneyEdit.h"

#include <QLabel>
#include <QLineEdit>

TEST_F(CorrectionTest, ThePrivilegedEditFormChangesTheCustomerOfAFoundSale)
{
    const int sale = printedSale({{QStringLiteral("B01"), "10"}});
    const QString no = number(sale);

    TFrmSellUpdate f;
    open(f);
    EXPECT_FALSE(enabled(f, "BtnSave"));
    EXPECT_EQ(enabled(f, "InOutNoCodeButton"), HasLauncher(QStringLiteral("SelectSalesDocument")));
    f.InOutNoCode->setText(QStringLiteral("XS-没有这张单"));
    trigger(f, "RzToolButton3");
    EXPECT_EQ(messages->last(), salestext::PrivilegedEditNoDocument);
    EXPECT_FALSE(enabled(f, "BtnSave"));

    f.InOutNoCode->setText(no);
    trigger(f, "RzToolButton3");
    ASSERT_TRUE(enabled(f, "BtnSave"));
    EXPECT_EQ(f.InOutNo->text(), no);
    EXPECT_EQ(f.CMBClientID->currentId(), customer);
    EXPECT_EQ(f.SPState->text(), QStringLiteral("单据状态：单据已打印未审核"));
    EXPECT_EQ(f.SPMoneys->text(), QStringLiteral("金额：5.00"));
    EXPECT_TRUE(kit::unlabelledInputs(&f).isEmpty()) << kit::unlabelledInputs(&f).join(QLatin1Char(',')).toStdString();

    // 实收金额 that is no amount is refused by its box, with the focus on it, and nothing is
    // stored: never the lines' total in its place
    const QString receivedBefore = header(sale, "ReceMoneys").toString();
    for (const char* typed : {"12,5", "1e5", "1.2.3"}) {
        SCOPED_TRACE(typed);
        f.ReceMoneys->setText(QString::fromUtf8(typed));
        trigger(f, "BtnSave");
        EXPECT_TRUE(messages->last().startsWith(QStringLiteral("实收金额输入错误！"))) << messages->last().toStdString();
        EXPECT_EQ(f.focusWidget(), f.ReceMoneys);
        EXPECT_FALSE(f.isClosed());
        EXPECT_EQ(header(sale, "ReceMoneys").toString(), receivedBefore);
    }
    choose(f.CMBClientID, other);
    f.ReceMoneys->clear();
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), salestext::PrivilegedEditOk);
    EXPECT_TRUE(f.isClosed());
    EXPECT_EQ(header(sale, "ClientID").toInt(), other);
    EXPECT_EQ(Currency::fromVariant(header(sale, "ReceMoneys")), amount("5"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE DanCode = :n AND ClientID = :c"),
                    {{QStringLiteral(":n"), no}, {QStringLiteral(":c"), other}}),
              1);
}

TEST_F(CorrectionTest, TheLauncherOpensThePrivilegedEditForOneRecord)
{
    const int sale = printedSale({{QStringLiteral("B01"), "3"}});
    ASSERT_TRUE(HasLauncher(QStringLiteral("ShowSalesPrivilegedEdit")));
    testsupport::ModalScript script;
    onModal<TFrmSellUpdate>(script, [&](TFrmSellUpdate* f) {
        EXPECT_EQ(f->InOutNo->text(), number(sale));
        EXPECT_EQ(f->edit().lines().recordCount(), 1);
        f->closeNow();
    });
    CallLauncher(QStringLiteral("ShowSalesPrivilegedEdit"), {sale, 1});
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(CorrectionTest, TheSplitFormSplitsAFoundSale)
{
    const int sale = printedSale({{QStringLiteral("B01"), "10"}});
    const QString no = number(sale);

    TFrmSellFenPi f;
    open(f);
    EXPECT_FALSE(enabled(f, "BtnSave"));
    EXPECT_EQ(enabled(f, "InOutNoCodeButton"), HasLauncher(QStringLiteral("SelectSalesDocument")));
    f.InOutNoCode->setText(no);
    trigger(f, "RzToolButton3");
    ASSERT_TRUE(enabled(f, "BtnSave"));
    EXPECT_EQ(f.CMBStore1->currentId(), store);
    EXPECT_EQ(f.CMBStore2->currentId(), store);
    EXPECT_EQ(f.SPNum->text(), QStringLiteral("数量：10"));
    EXPECT_TRUE(kit::unlabelledInputs(&f).isEmpty()) << kit::unlabelledInputs(&f).join(QLatin1Char(',')).toStdString();

    // nothing typed yet: refused, the form stays
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), salestext::SplitBatchZero);
    EXPECT_FALSE(f.isClosed());

    // the batch quantity typed into the grid's cell
    DataSet& lines = f.split().lines();
    ASSERT_TRUE(lines.setData(lines.index(0, lines.fieldIndex(QStringLiteral("BCAmount"))), QStringLiteral("4")));
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), salestext::SplitOk + no + QStringLiteral("-1,") + no + QStringLiteral("-2"));
    EXPECT_TRUE(f.isClosed());
    EXPECT_EQ(quantities(recordOf(no + QStringLiteral("-1"))), QStringList{QStringLiteral("4")});
    EXPECT_EQ(quantities(recordOf(no + QStringLiteral("-2"))), QStringList{QStringLiteral("6")});

    // the sale is split: it cannot be found again
    TFrmSellFenPi again;
    open(again);
    again.InOutNoCode->setText(no);
    trigger(again, "RzToolButton3");
    EXPECT_EQ(messages->last(), salestext::SplitNotFound);
}

// The approval form (出库审核) approves the sale it shows: a privileged edit on another
// workstation (a new customer and money received) or a privileged print since is refused with
// the life cycle's sentence, and the sale is approved once the form shows it again.
TEST_F(CorrectionTest, TheApprovalFormApprovesTheSaleAsItShowedIt)
{
    const QString changed = stock::stockDocumentLife(int(StockDocType::SalesOutbound)).texts.changedSinceShown;
    auto ws2 = otherWorkstation(QStringLiteral("elsewhere"));
    const struct {
        const char* what;
        std::function<void(int)> elsewhere;
    } cases[] = {
        {"特权修改",
         [&](int r) {
             sales::SalesPrivilegedEdit edit(operatorOn(*ws2, QStringLiteral("admin")));
             ASSERT_TRUE(edit.load(r));
             edit.header().ClientID = other;
             edit.header().ReceMoneys = *Currency::parse(QStringLiteral("3"));
             expectDone(edit.save());
         }},
        {"特权打印",
         [&](int r) {
             sales::SalesDocument d(operatorOn(*ws2, QStringLiteral("admin")));
             ASSERT_TRUE(d.load(r));
             expectDone(d.privilegedPrint());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int sale = printedSale({{QStringLiteral("B01"), "2"}});
        TFrmSellCheck f;
        open(f);
        f.InOutNoCode->setText(number(sale));
        ASSERT_TRUE(f.lookUp());
        c.elsewhere(sale);
        trigger(f, "BtnCheck");
        EXPECT_EQ(messages->last(), changed);
        EXPECT_EQ(header(sale, "InOutFlags").toInt() & 4, 0);

        ASSERT_TRUE(f.lookUp());
        trigger(f, "BtnCheck");
        EXPECT_EQ(messages->last(), QStringLiteral("审核成功!"));
        EXPECT_EQ(header(sale, "InOutFlags").toInt() & 4, 4);
    }
}
