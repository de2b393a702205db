// The receipt form that the sales document's print and approval ask for (system parameter 34,
// with 27 deciding whether printing also approves), through the launcher the accounts
// register: it opens once the step has committed, is filled from the document, saves in a
// transaction of its own, and a receipt that is closed unsaved or fails leaves nothing of
// itself while the print stays.
#include "AccountsFixture.h"

#include "cash/AccountBox.h"
#include "AccountsForms.h"
#include "ledger/FrmShoukuanSell.h"
#include "Launchers.h"
#include "SalesDocument.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace sales;

namespace {

class ReceiptFromSaleTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        if (HasFatalFailure()) return;
        InstallShellServices();
        BaseForm::setLogWriter([](const QString& menu, const QString& remark) { WriteOperatorLog(menu, remark); });
        RegisterAccountsForms();
        brick = addGoods(QStringLiteral("B01"));
        receive(Store, brick, "100");
    }

    // A saved sale of 10 bricks at 8 (80) to the customer, with the member when given.
    std::unique_ptr<SalesDocument> savedSale(const QString& memberCode = QString())
    {
        auto d = newSale();
        d->header().DepartID = Depart;
        if (!memberCode.isEmpty()) {
            EXPECT_TRUE(d->takeMember(memberCode));
        }
        saleLine(*d, QStringLiteral("B01"), "10");
        expectDone(d->save());
        return d;
    }

    // Answers the next receipt dialog: step acts on the form while it is shown.
    void answer(testsupport::ModalScript& script, std::function<void(TFrmShoukuanSell*)> step)
    {
        script.then([step, this](QDialog* d) {
            d->show();
            QApplication::setActiveWindow(d);
            QApplication::processEvents();
            auto* f = d->findChild<TFrmShoukuanSell*>();
            EXPECT_NE(f, nullptr);
            if (f) {
                insideTransaction = db().InTransaction();
                step(f);
            }
            return int(QDialog::Rejected);
        });
    }
    // Pays the whole proposed total in cash and saves.
    static void payInCash(TFrmShoukuanSell* f)
    {
        f->CashID->setAccount(CashAccount, u("XJ01-公司现金"));
        f->CashMoney->setValue(*f->SumMoneys->value());
        f->BtnSave->click();
    }

    int brick = 0;
    bool insideTransaction = false;
};

TEST_F(ReceiptFromSaleTest, Parameter34OpensTheReceiptAfterThePrintOrTheApproval)
{
    struct Case {
        int p34, p27;
        bool atPrint;   // else at the approval
    };
    const Case cases[] = {{1, 1, true}, {2, 0, true}, {2, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "34=" << c.p34 << " 27=" << c.p27);
        param(SysParam::SalesReceiptFormMoment, c.p34);
        param(SysParam::PrintSeparateFromApproval, c.p27);
        auto d = savedSale();
        const int r = d->header().InOutRecnum;
        const QString no = d->header().InOutNo;
        testsupport::ModalScript script;
        answer(script, [&](TFrmShoukuanSell* f) {
            EXPECT_EQ(f->caption(), u("销售收款"));
            EXPECT_EQ(f->CarCode->text(), no);
            EXPECT_TRUE(f->CarCode->isReadOnly());
            EXPECT_FALSE(f->ClientID->isEnabled());
            EXPECT_EQ(f->ClientID->currentId(), Client);
            EXPECT_EQ(f->DepartID->currentId(), Depart);
            EXPECT_EQ(f->SumMoneys->value(), money("80"));
            EXPECT_TRUE(f->RzLabel23->isVisible());
            EXPECT_EQ(f->RzLabel23->text(), u("应收余款：80.00"));
            f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
            payInCash(f);
            EXPECT_EQ(messages->last(), moneytext::Saved);
            EXPECT_TRUE(f->isClosed());
        });
        expectDone(d->print());
        if (!c.atPrint) {
            EXPECT_TRUE(d->takeFollowUps().isEmpty());
            EXPECT_EQ(receipts(), 0);
            expectDone(d->approve());
        }
        OpenFollowUps(d->takeFollowUps());   // as the document form does after the step
        EXPECT_EQ(script.seen(), QStringList{QStringLiteral("FrmShoukuanSell_host")});
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_FALSE(insideTransaction);   // nothing held while the money is counted
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo WHERE FixNum = :r AND SyType = 12 AND SyMan = '0201'"),
                        {{QStringLiteral(":r"), r}}),
                  1);
        EXPECT_EQ(Currency::fromVariant(sale(r, "SYmoneys")), money("80"));
        EXPECT_FALSE(sale(r, "SYDate").isNull());
        EXPECT_EQ(logged(u("进入销售收款 单号：") + no, u("销售收款")), 1);
        if (c.p27 == 1 && c.atPrint) {
            expectDone(d->approve());   // no second receipt
            EXPECT_TRUE(d->takeFollowUps().isEmpty());
        }
        EXPECT_EQ(script.unexpected(), 0);
        sql(QStringLiteral("DELETE FROM FinSyInfo"));
    }
}

TEST_F(ReceiptFromSaleTest, AReceiptClosedOrFailedLeavesNothingAndThePrintGoesOn)
{
    const int m = member(QStringLiteral("HY01"), "100");
    voucher(QStringLiteral("V1"), "20");
    param(SysParam::SalesReceiptFormMoment, 1);
    param(SysParam::SalesReceiptToLedger, 1);

    // closed unsaved: the print commits without a receipt
    auto d = savedSale(QStringLiteral("HY01"));
    testsupport::ModalScript script;
    answer(script, [](TFrmShoukuanSell* f) { f->BtnClose->click(); });
    expectDone(d->print());
    OpenFollowUps(d->takeFollowUps());
    EXPECT_TRUE(sale(d->header().InOutRecnum, "InOutFlags").toInt() & 2);
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(logged(u("退出收银单号：") + d->header().InOutNo), 1);

    // failing at its ledger row: the error is shown, the dialog stays; closed then, nothing of
    // the receipt is left, and the print (with its own ledger posting) is kept
    sql(QStringLiteral("CREATE FUNCTION refuse_receipt() RETURNS trigger LANGUAGE plpgsql AS $$"
                       " BEGIN RAISE EXCEPTION 'ledger closed'; END $$"));
    sql(QStringLiteral("CREATE TRIGGER refuse_receipt BEFORE INSERT ON ClientYewu FOR EACH ROW WHEN (NEW.DataType = '销售收款')"
                       " EXECUTE FUNCTION refuse_receipt()"));
    auto e = savedSale(QStringLiteral("HY01"));
    answer(script, [this](TFrmShoukuanSell* f) {
        EXPECT_EQ(f->CustomCode->text(), QStringLiteral("HY01"));
        EXPECT_EQ(f->OldHYMoney->value(), money("100"));
        f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
        f->HYMoney->setValue(money("30"));
        f->DJQCodeList->setText(QStringLiteral("V1"));
        f->DJQMoney->setValue(money("20"));
        f->CashID->setAccount(CashAccount, u("XJ01-公司现金"));
        f->CashMoney->setValue(money("30"));
        f->BtnSave->click();
        EXPECT_EQ(messages->last(), moneytext::SaveFailed);
        EXPECT_EQ(messages->entries().last().icon, MsgIcon::Error);
        EXPECT_FALSE(f->isClosed());
        EXPECT_FALSE(db().InTransaction());   // its own transaction went with the failure
        f->BtnClose->click();
    });
    expectDone(e->print());
    OpenFollowUps(e->takeFollowUps());
    const int r = e->header().InOutRecnum;
    EXPECT_TRUE(sale(r, "InOutFlags").toInt() & 2);
    EXPECT_EQ(postings(e->header().InOutNo), 1);
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(stored(m), money("100"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CashCouponInfo WHERE DjFlag = 0")), 1);
    EXPECT_EQ(Currency::fromVariant(sale(r, "SYmoneys")), money("0"));
    EXPECT_EQ(Currency::fromVariant(sale(r, "SKMoneys")), money("0"));
    sql(QStringLiteral("DROP TRIGGER refuse_receipt ON ClientYewu"));

    // saved: the receipt stays whatever happens to the sale's print afterwards (the print
    // has committed before the receipt opens)
    auto f = savedSale(QStringLiteral("HY01"));
    answer(script, [](TFrmShoukuanSell* form) {
        form->InputMan->setCurrentIndex(form->InputMan->findText(u("出纳")));
        form->HYMoney->setValue(money("30"));
        form->CashID->setAccount(CashAccount, u("XJ01-公司现金"));
        form->CashMoney->setValue(money("50"));
        form->BtnSave->click();
        EXPECT_TRUE(form->isClosed());
    });
    expectDone(f->print());
    OpenFollowUps(f->takeFollowUps());
    EXPECT_TRUE(sale(f->header().InOutRecnum, "InOutFlags").toInt() & 2);
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(stored(m), money("70"));
    EXPECT_EQ(script.unexpected(), 0);
}

} // namespace
