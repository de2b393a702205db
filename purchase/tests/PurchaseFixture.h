// The accounts fixture with what purchasing adds: a supplier, goods with a purchase price,
// approved purchase plans, purchase documents made through the engine, and the payment row an
// operator would fill.
#pragma once

#include "AccountsFixture.h"

#include "PurchaseKinds.h"
#include "PurchasePayment.h"
#include "PurchaseTexts.h"

class PurchaseTest : public AccountsTest {
protected:
    static constexpr int Supplier = 21;

    void SetUp() override
    {
        AccountsTest::SetUp();
        if (HasFatalFailure()) return;
        seed::partner(db(), {.id = Supplier, .code = QStringLiteral("GY01"), .name = u("华强页岩矿"), .kind = 0});
        brick = addGoods(QStringLiteral("B01"), 0, "4");
        param(SysParam::PurchasePaymentToLedger, 0);
        param(SysParam::PurchasePaymentFormMoment, 0);
    }

    // A new purchase document of the kind with the header an operator would fill.
    std::unique_ptr<stock::StockDocument> purchaseDoc(const stock::StockKind& kind = purchase::PurchaseReceiptKind::instance(),
                                                      Connection* c = nullptr)
    {
        auto d = newDoc(kind, Supplier, c);
        d->header().DepartID = Depart;
        return d;
    }
    // A saved receipt of qty bricks at price.
    int savedReceipt(const char* qty, const char* price = "4", const QString& plan = QString())
    {
        auto d = purchaseDoc();
        if (!plan.isEmpty()) d->header().setExtra(purchase::purchasecol::OldInOutNo, plan);
        line(*d, QStringLiteral("B01"), qty, price);
        expectDone(d->save());
        return d->header().InOutRecnum;
    }
    std::unique_ptr<stock::StockDocument> loaded(int recnum, const stock::StockKind& kind = purchase::PurchaseReceiptKind::instance())
    {
        auto d = std::make_unique<stock::StockDocument>(kind, env());
        EXPECT_TRUE(d->load(recnum));
        return d;
    }
    // An approved purchase plan with one line of qty bricks of which received are in.
    int approvedPlan(const QString& number, const char* qty, const char* received = "0", const char* price = "4")
    {
        addNamedRows();
        const int r = scalar(QStringLiteral("INSERT INTO OrderInOut (InOutType, InOutNo, InOutFlags, StoreID, ClientID, DepartID, SellMan)"
                                            " VALUES (0, :no, 6, :s, :c, :d, '0101') RETURNING OrderRecnum"),
                             {{QStringLiteral(":no"), number}, {QStringLiteral(":s"), Store}, {QStringLiteral(":c"), Supplier},
                              {QStringLiteral(":d"), Depart}})
                          .toInt();
        sql(QStringLiteral("INSERT INTO OrderInOutDetail (OrderRecnum, GoodsCode, GoodsState, Amount, SalePrice, FHAmount)"
                           " VALUES (:r, :g, '成品', :a, :p, :f)"),
            {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), brick}, {QStringLiteral(":a"), money(qty).toVariant()},
             {QStringLiteral(":p"), money(price).toVariant()}, {QStringLiteral(":f"), money(received).toVariant()}});
        return r;
    }
    int ledgerRows(const QString& number, const QString& type)
    {
        return count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE DanCode = :n AND DataType = :t"),
                     {{QStringLiteral(":n"), number}, {QStringLiteral(":t"), type}});
    }
    // The supplier's balance in the partner ledger: what is owed less what was paid.
    Currency supplierBalance()
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT coalesce(sum(coalesce(YwMoney, 0) - coalesce(SkMoney, 0)), 0)"
                                                           " FROM ClientYewu WHERE ClientID = :c"),
                                            {{QStringLiteral(":c"), Supplier}}));
    }
    QVariant doc(int recnum, const char* column) { return value("StoreGoodsInOut", "InOutRecnum", recnum, column); }

    // A printed purchase document (type 11, 12 for a return) of the supplier, written
    // directly; its record id.
    int purchaseDocument(const QString& number, const char* amount, int type = 11)
    {
        const int r = salesDocument(number, amount, type);
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET ClientID = :s WHERE InOutRecnum = :r"),
            {{QStringLiteral(":s"), Supplier}, {QStringLiteral(":r"), r}});
        return r;
    }

    // The payment of amount for a document, all in cash, as the dialog would hold it.
    accounts::MoneyRow paymentRow(int document, const QString& number, const char* amount)
    {
        accounts::MoneyRow r;
        r.SyType = accounts::moneysource::Purchase;
        r.FixNum = document;
        r.CarCode = number;
        r.ClientID = Supplier;
        r.DepartID = Depart;
        r.SyMan = QStringLiteral("0201");
        r.SyDate = QDateTime(QDate(2024, 5, 6), QTime(9, 30));
        r.SumMoneys = money(amount);
        r.Cash = {CashAccount, money(amount)};
        r.ComeNote = purchasetext::Payment;
        return r;
    }
    StepResult pay(const accounts::MoneyRow& row, accounts::SavedMoney* saved = nullptr, Connection* c = nullptr)
    {
        purchase::PurchasePayment steps(moneyEnv(c));
        if (StepResult r = steps.check(row); !r) return r;
        const Result<accounts::SavedMoney> s = steps.save({row, QDateTime()});
        if (s && saved) *saved = *s;
        return s.refusal();
    }

    int brick = 0;
};
