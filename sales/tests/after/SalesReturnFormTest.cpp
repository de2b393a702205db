// The sales return on a fresh database: taken from an approved sale through the form (the
// sale's lines negated, the return numbered on its own), changed in its line dialog, saved,
// printed with its negative posting; a return beyond what the sale sold less its earlier
// returns is refused, and a sale that is not approved cannot be taken. The approval form
// shows a printed return with its own lines and approves it.
#include "StockFormsFixture.h"

#include "FrmSellCheck.h"
#include "FrmSellOut.h"
#include "FrmSellOutDetail.h"
#include "FrmSellTuiDan.h"
#include "FrmSellTuiDetail.h"
#include "KeptRows.h"
#include "Launchers.h"
#include "SalesAfterForms.h"
#include "SalesDocument.h"
#include "SalesOutForms.h"
#include "SalesTexts.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DataGrid.h"
#include "ui/MoneyEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
Currency money(const char* text) { return Currency::parse(QString::fromLatin1(text)).value(); }
} // namespace

class SalesReturnFormTest : public StockFormsTest {
protected:
    void SetUp() override
    {
        StockFormsTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterSalesOutForms();
        RegisterSalesAfterForms();
        // print and approval apart, ledger at print, no receipt form, list prices
        for (const auto& [id, v] : {std::pair{SysParam::PrintSeparateFromApproval, 1}, {SysParam::LedgerPostingMoment, 0},
                {SysParam::NegativeStockAllowed, 0}, {SysParam::OrderQuantityMoment, 0},
                {SysParam::SeparateApprovalStep, 1}, {SysParam::SalesReceiptFormMoment, 0}, {SysParam::SalesPriceMode, 0},
                {SysParam::CommissionMode, 0}, {SysParam::SalesLocksMember, 0}})
            setParam(id, v);
    }

    // A sale of qty bricks at 0.5 through the sales form, printed and (when approve) approved;
    // its number.
    QString sale(const char* qty, bool approve = true)
    {
        TFrmSellOut f;
        open(f);
        choose(f.CMBStore, store);
        chooseCode(f.CMBSellMan, QString::fromLatin1(Salesman));
        choose(f.CMBClientID, customer);
        testsupport::ModalScript script;
        onModal<TFrmSellOutDetail>(script, [&](TFrmSellOutDetail* d) {
            d->EDSelfCode->setText(QStringLiteral("B01"));
            d->EDSelfCode->lookUp();
            d->EDAmount->setText(QString::fromLatin1(qty));
            d->EDSalePrice->setText(QStringLiteral("0.5"));
            d->BtnSave->click();
        });
        trigger(f, "N1");
        trigger(f, "BtnSave");
        trigger(f, "BtnPrint");
        if (approve) trigger(f, "BtnCheck");
        const QString no = f.InOutNo->text();
        f.close();
        return no;
    }
    // A line through the return's line dialog (a new one, or the current one changed).
    void returnLine(TFrmSellTuiDan& f, const char* item, const QString& code, const QString& qty, QString* shown = nullptr)
    {
        testsupport::ModalScript script;
        onModal<TFrmSellTuiDetail>(script, [&](TFrmSellTuiDetail* d) {
            if (shown) *shown = d->EDAmount->text();
            if (!code.isEmpty()) {
                d->EDSelfCode->setText(code);
                d->EDSelfCode->lookUp();
            }
            d->EDAmount->setText(qty);
            d->BtnSave->click();
        });
        trigger(f, item);
        EXPECT_EQ(script.unexpected(), 0);
    }
    QVariant returnValue(const QString& no, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM StoreGoodsInOut WHERE InOutNo = :n AND InOutType = 17").arg(QLatin1String(column)),
                      {{QStringLiteral(":n"), no}});
    }
};

TEST_F(SalesReturnFormTest, AReturnIsTakenFromAnApprovedSaleAndCappedByWhatWasSold)
{
    loginAdmin();
    const QString sold = sale("10");
    ASSERT_FALSE(sold.isEmpty());

    TFrmSellTuiDan f;
    open(f);
    EXPECT_TRUE(f.isEditing());
    f.InOutNoCode->setText(sold);
    trigger(f, "RzToolButton3");
    ASSERT_EQ(f.doc().lines().recordCount(), 1);
    EXPECT_EQ(f.doc().lines().asCurrency(QStringLiteral("Amount")), money("-10"));
    EXPECT_EQ(f.CMBClientID->currentId(), customer);
    EXPECT_TRUE(f.InOutNo->text().isEmpty());   // the sale's number is not the return's

    // the dialog shows the quantity given back and stores it negated
    QString shown;
    returnLine(f, "N2", QString(), QStringLiteral("4"), &shown);
    EXPECT_EQ(Currency::parse(shown), money("10"));
    EXPECT_EQ(f.doc().lines().asCurrency(QStringLiteral("Amount")), money("-4"));
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    const QString first = f.InOutNo->text();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, sold);
    EXPECT_EQ(returnValue(first, "TuiInOutNo").toString(), sold);
    EXPECT_EQ(Currency::fromVariant(returnValue(first, "DJMoneys")), money("-2"));
    trigger(f, "BtnPrint");
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT YwMoney FROM ClientYewu WHERE DanCode = :n AND DataType = '销售货款'"),
                                           {{QStringLiteral(":n"), first}})),
              money("-2"));

    // a second return: what is left of the sale (6), no more, and nothing the sale did not sell
    struct Case {
        const char* what;
        QString code;
        QString qty;
        bool saved;
    };
    const Case cases[] = {
        {"more than is left", QStringLiteral("B01"), QStringLiteral("7"), false},
        {"goods the sale did not sell", QStringLiteral("B02"), QStringLiteral("1"), false},
        {"exactly what is left", QStringLiteral("B01"), QStringLiteral("6"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trigger(f, "BtnAdd");
        f.InOutNoCode->setText(sold);
        trigger(f, "RzToolButton3");
        f.clearLines();
        returnLine(f, "N1", c.code, c.qty);
        trigger(f, "BtnSave");
        if (c.saved) {
            EXPECT_EQ(messages->last(), stocktext::SaveOk);
        } else {
            EXPECT_TRUE(messages->last().startsWith(salestext::ReturnAboveSold)) << messages->last().toStdString();
            EXPECT_TRUE(f.isEditing());
            trigger(f, "BtnCancel");
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 17")), 2);
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT sum(d.Amount) FROM StoreGoodsInOutDetail d"
                                                          " JOIN StoreGoodsInOut h ON h.InOutRecnum = d.InOutRecnum"
                                                          " WHERE h.InOutType = 17"))),
              money("-10"));
}

TEST_F(SalesReturnFormTest, OnlyAnApprovedSaleIsTakenAndTheListAsksBeforeItIsEmptied)
{
    loginAdmin();
    const QString printed = sale("5", false);
    const QString approved = sale("2");

    TFrmSellTuiDan f;
    open(f);
    EXPECT_FALSE(f.takeSale(printed));
    EXPECT_EQ(messages->last(), salestext::NoReturnableSale);
    EXPECT_TRUE(f.doc().lines().isEmpty());

    // lines typed first stay when the operator keeps them
    choose(f.CMBStore, store);
    returnLine(f, "N1", QStringLiteral("B01"), QStringLiteral("1"));
    messages->answer(MsgResult::No);
    EXPECT_TRUE(f.takeSale(approved));
    EXPECT_EQ(f.doc().lines().recordCount(), 2);
    messages->answer(MsgResult::Yes);
    EXPECT_TRUE(f.takeSale(approved));
    EXPECT_EQ(f.doc().lines().recordCount(), 1);
}

TEST_F(SalesReturnFormTest, TheCommandAndTheLauncherOpenTheReturn)
{
    loginAdmin();
    EXPECT_TRUE(HasLauncher(QStringLiteral("ShowSalesReturn")));
    const QString approved = sale("3");
    const int saleRec = scalar(QStringLiteral("SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutNo = :n"), {{QStringLiteral(":n"), approved}}).toInt();
    testsupport::ModalScript script;
    onModal<TFrmSellTuiDan>(script, [&](TFrmSellTuiDan* f) {
        EXPECT_EQ(f->doc().lines().recordCount(), 1);
        EXPECT_EQ(f->InOutNoCode->text(), approved);
        f->closeNow();
    });
    CallLauncher(QStringLiteral("ShowSalesReturn"), {-1, 0, 1, saleRec});
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(SalesReturnFormTest, TheApprovalFormShowsAPrintedReturnWithItsOwnLines)
{
    loginAdmin();
    const QString sold = sale("10");
    QString back;
    {
        TFrmSellTuiDan f;
        open(f);
        f.InOutNoCode->setText(sold);
        trigger(f, "RzToolButton3");
        trigger(f, "BtnSave");
        trigger(f, "BtnPrint");
        back = f.InOutNo->text();
    }
    ASSERT_FALSE(back.isEmpty());

    // a sale shown first: the grid follows the type of each document looked up
    const QString waiting = sale("5", false);
    TFrmSellCheck c;
    open(c);
    c.InOutNoCode->setText(waiting);
    ASSERT_TRUE(c.lookUp());
    EXPECT_EQ(Currency::fromVariant(c.RzDBGrid1->dataSet()->value(0, QStringLiteral("Amount"))), money("5"));
    c.InOutNoCode->setText(back);
    ASSERT_TRUE(c.lookUp());
    ASSERT_EQ(c.RzDBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(Currency::fromVariant(c.RzDBGrid1->dataSet()->value(0, QStringLiteral("Amount"))), money("-10"));
    EXPECT_EQ(c.SPNum->text(), QStringLiteral("数量：-10"));

    trigger(c, "BtnCheck");
    EXPECT_EQ(messages->last(), QStringLiteral("审核成功!"));
    EXPECT_EQ(returnValue(back, "InOutFlags").toInt() & 4, 4);
}

// The quantity given back is typed above zero: a sign is refused by its box and nothing
// enters the list; a line that would issue goods (above zero in the list) is refused by the
// return's own save, which writes nothing.
TEST_F(SalesReturnFormTest, AReturnedQuantityIsAboveZeroAndNoReturnLineIssuesGoods)
{
    loginAdmin();
    const QString sold = sale("10");
    TFrmSellTuiDan f;
    open(f);
    f.InOutNoCode->setText(sold);
    trigger(f, "RzToolButton3");
    ASSERT_EQ(f.doc().lines().recordCount(), 1);

    testsupport::ModalScript script;
    onModal<TFrmSellTuiDetail>(script, [&](TFrmSellTuiDetail* d) {
        d->EDAmount->setText(QStringLiteral("-5"));
        d->BtnSave->click();
        EXPECT_EQ(messages->last(), u("商品数量不能为负数！"));
        EXPECT_EQ(d->focusWidget(), d->EDAmount);
        EXPECT_FALSE(d->isClosed());
    });
    trigger(f, "N2");
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(f.doc().lines().asCurrency(QStringLiteral("Amount")), money("-10"));

    f.doc().lines().setValue(0, QStringLiteral("Amount"), money("5").toVariant());
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::NegativeQuantity);
    EXPECT_TRUE(f.isEditing());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 17")), 0);
}

// A member is the sale's by the id taken when its code was entered: the member editor giving
// that code to another member afterwards (here on a second workstation) moves neither the sale
// saved again after 修改 nor a return taken from it, and the code stored is the member's own
// now; a member deleted meanwhile is refused by the member box and nothing is written.
TEST_F(SalesReturnFormTest, TheMemberEnteredStaysTheDocumentsWhateverCodeItIsGivenSince)
{
    loginAdmin();
    auto other = otherWorkstation();
    auto member = [&](Connection& c, const char* code, const char* name) {
        return c.scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName) VALUES (:c, :n) RETURNING CustomID"),
                        {{QStringLiteral(":c"), QString::fromLatin1(code)}, {QStringLiteral(":n"), u(name)}})
            .toInt();
    };
    // the member editor on the other workstation: the member gets another code, and its old
    // one goes to a new member
    auto recode = [&](int id, const char* to, const char* newcomer) {
        const QString from = scalar(QStringLiteral("SELECT CustomCode FROM CustomInfo WHERE CustomID = :m"), {{QStringLiteral(":m"), id}}).toString();
        other->execute(QStringLiteral("UPDATE CustomInfo SET CustomCode = :c WHERE CustomID = :m"),
                       {{QStringLiteral(":c"), QString::fromLatin1(to)}, {QStringLiteral(":m"), id}});
        return member(*other, from.toLatin1().constData(), newcomer);
    };
    auto saleMember = [&](const QString& column, const QString& no, int type) {
        return scalar(QStringLiteral("SELECT %1 FROM StoreGoodsInOut WHERE InOutNo = :n AND InOutType = :t").arg(column),
                      {{QStringLiteral(":n"), no}, {QStringLiteral(":t"), type}});
    };
    const int zhao = member(db(), "HY07", "赵七");

    TFrmSellOut f;
    open(f);
    choose(f.CMBStore, store);
    chooseCode(f.CMBSellMan, QString::fromLatin1(Salesman));
    choose(f.CMBClientID, customer);
    f.CustomCode->setText(QStringLiteral("HY07"));
    f.memberEntered();
    testsupport::ModalScript script;
    auto addLine = [&] {
        onModal<TFrmSellOutDetail>(script, [&](TFrmSellOutDetail* d) {
            d->EDSelfCode->setText(QStringLiteral("B01"));
            d->EDSelfCode->lookUp();
            d->EDAmount->setText(QStringLiteral("4"));
            d->EDSalePrice->setText(QStringLiteral("0.5"));
            d->BtnSave->click();
        });
        trigger(f, "N1");
    };
    addLine();
    // entered as HY07, saved once HY07 is another member's
    const int sun = recode(zhao, "HY77", "孙八");
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    const QString sold = f.InOutNo->text();
    EXPECT_EQ(saleMember(QStringLiteral("CustomID"), sold, 16).toInt(), zhao);
    EXPECT_EQ(saleMember(QStringLiteral("CustomCode"), sold, 16).toString(), QStringLiteral("HY77"));

    // 修改 → 保存 with the code the form shows, given to yet another member meanwhile
    recode(zhao, "HY78", "周九");
    trigger(f, "BtnEdit");
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    EXPECT_EQ(saleMember(QStringLiteral("CustomID"), sold, 16).toInt(), zhao);
    EXPECT_EQ(saleMember(QStringLiteral("CustomCode"), sold, 16).toString(), QStringLiteral("HY78"));
    trigger(f, "BtnPrint");
    trigger(f, "BtnCheck");

    // a return taken from the sale names the sale's member, whatever holds its code since
    recode(zhao, "HY79", "吴十");
    {
        TFrmSellTuiDan r;
        open(r);
        r.InOutNoCode->setText(sold);
        trigger(r, "RzToolButton3");
        trigger(r, "BtnSave");
        EXPECT_EQ(messages->last(), stocktext::SaveOk);
        EXPECT_EQ(saleMember(QStringLiteral("CustomID"), r.InOutNo->text(), 17).toInt(), zhao);
    }

    // a member deleted after it was entered: refused by the member box, nothing written
    trigger(f, "BtnAdd");
    choose(f.CMBStore, store);
    chooseCode(f.CMBSellMan, QString::fromLatin1(Salesman));
    choose(f.CMBClientID, customer);
    f.CustomCode->setText(QStringLiteral("HY07"));   // 孙八 now
    f.memberEntered();
    addLine();
    other->execute(QStringLiteral("DELETE FROM CustomInfo WHERE CustomID = :m"), {{QStringLiteral(":m"), sun}});
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), goneChoiceText(salestext::MemberCaption, QStringLiteral("HY07")));
    EXPECT_TRUE(f.isEditing());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 16")), 1);
    EXPECT_EQ(script.unexpected(), 0);
}
