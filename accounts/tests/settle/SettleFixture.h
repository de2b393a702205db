// The ledger fixture with a document of each kind that money settles — a sale, a purchase
// receipt and an outsourcing order, written directly in a department and warehouse — and
// the dialog steps that settle each, seen the same way: find the document, fill the row as
// its dialog would, save it, read what it has been paid.
#pragma once

#include "LedgerFixture.h"

#include "ledger/SettleDocument.h"
#include "outsourcing/OutsourcingPayment.h"
#include "PurchasePayment.h"

#include <memory>

class SettleTest : public LedgerTest {
protected:
    // One kind of settled document with its dialog's steps.
    struct Kind {
        const char* name;
        accounts::MoneyDirection direction;
        // a document of amount in the department and warehouse; its record id
        std::function<int(const QString& no, const char* amount, int depart, int store)> document;
        std::function<std::unique_ptr<accounts::SettleSteps>(const Workstation&)> steps;
        std::function<std::optional<accounts::SettleSource>(const Workstation&, int id)> byId;
        std::function<std::optional<accounts::SettleSource>(const Workstation&, const QString& no)> byNumber;
        // the row of amount, all in cash, as its dialog fills it for the document
        std::function<accounts::MoneyRow(int id, const QString& no, const char* amount)> row;
        std::function<Currency(int id)> paid;
    };

    std::vector<Kind> kinds()
    {
        auto settleSource = [](auto found) -> std::optional<accounts::SettleSource> {
            if (!found) return std::nullopt;
            return static_cast<const accounts::SettleSource&>(*found);
        };
        return {
            {"sales receipt", accounts::MoneyDirection::Receipt,
             [this](const QString& no, const char* amount, int depart, int store) {
                 const int id = salesDocument(no, amount);
                 placed("StoreGoodsInOut", "InOutRecnum", id, depart, store);
                 return id;
             },
             [](const Workstation& ws) { return std::make_unique<accounts::SalesReceipt>(ws); },
             [settleSource](const Workstation& ws, int id) { return settleSource(accounts::SalesReceipt(ws).source(id)); },
             [settleSource](const Workstation& ws, const QString& no) { return settleSource(accounts::SalesReceipt(ws).sourceByNumber(no)); },
             [this](int id, const QString& no, const char* amount) { return receiptRow(id, no, amount); },
             [this](int id) { return Currency::fromVariant(sale(id, "SYmoneys")); }},
            {"purchase payment", accounts::MoneyDirection::Payment,
             [this](const QString& no, const char* amount, int depart, int store) {
                 addNamedRows();
                 return scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutType, InOutNo, InOutFlags, StoreID, ClientID, DepartID,"
                                              " DJMoneys, ZDMan) VALUES (11, :no, 6, :s, :c, :d, :m, '0101') RETURNING InOutRecnum"),
                               {{QStringLiteral(":no"), no}, {QStringLiteral(":s"), store}, {QStringLiteral(":c"), Supplier},
                                {QStringLiteral(":d"), depart}, {QStringLiteral(":m"), money(amount).toVariant()}})
                     .toInt();
             },
             [](const Workstation& ws) { return std::make_unique<purchase::PurchasePayment>(ws); },
             [settleSource](const Workstation& ws, int id) { return settleSource(purchase::PurchasePayment(ws).source(id)); },
             [settleSource](const Workstation& ws, const QString& no) { return settleSource(purchase::PurchasePayment(ws).sourceByNumber(no)); },
             [this](int id, const QString& no, const char* amount) { return paymentRow(accounts::moneysource::Purchase, id, no, amount); },
             [this](int id) { return Currency::fromVariant(sale(id, "SYmoneys")); }},
            {"outsourcing payment", accounts::MoneyDirection::Payment,
             [this](const QString& no, const char* amount, int depart, int store) {
                 addNamedRows();
                 return scalar(QStringLiteral("INSERT INTO MadeInfoMaster (InOutType, InOutNo, InOutFlags, StoreID, ClientID, DepartID,"
                                              " DJMoneys, InputMan) VALUES (1, :no, 6, :s, :c, :d, :m, '0101') RETURNING ScRecNum"),
                               {{QStringLiteral(":no"), no}, {QStringLiteral(":s"), store}, {QStringLiteral(":c"), Supplier},
                                {QStringLiteral(":d"), depart}, {QStringLiteral(":m"), money(amount).toVariant()}})
                     .toInt();
             },
             [](const Workstation& ws) { return std::make_unique<production::OutsourcingPayment>(ws); },
             [settleSource](const Workstation& ws, int id) { return settleSource(production::OutsourcingPayment(ws).source(id)); },
             [settleSource](const Workstation& ws, const QString& no) {
                 return settleSource(production::OutsourcingPayment(ws).sourceByNumber(no));
             },
             [this](int id, const QString& no, const char* amount) { return paymentRow(accounts::moneysource::Outsourcing, id, no, amount); },
             [this](int id) { return Currency::fromVariant(value("MadeInfoMaster", "ScRecNum", id, "SYmoneys")); }},
        };
    }

    // The row's check and save through the kind's steps: the refusal's sentence, empty when
    // it was saved. A database failure is thrown.
    QString pay(const Kind& k, const Workstation& ws, const accounts::MoneyRow& row)
    {
        const std::unique_ptr<accounts::SettleSteps> steps = k.steps(ws);
        if (StepResult r = steps->check(row); !r) return r.message();
        const Result<accounts::SavedMoney> s = steps->save({row, QDateTime()});
        return s ? QString() : s.message();
    }
    // A step's answer as a result: done when empty.
    static StepResult asStep(const QString& answer) { return answer.isEmpty() ? StepResult::done() : StepResult::refuse(answer); }
    // A dialog opened on the document: the row of amount with the open amount it showed.
    accounts::MoneyRow shownRow(const Kind& k, const Workstation& ws, int id, const QString& no, const char* amount)
    {
        accounts::MoneyRow r = k.row(id, no, amount);
        const std::optional<accounts::SettleSource> s = k.byId(ws, id);
        EXPECT_TRUE(s.has_value()) << k.name;
        if (s) r.shownOpen = s->open;
        return r;
    }
    // The money rows the kind's steps wrote for the document.
    int moneyRows(const Kind& k, int id)
    {
        return count(QStringLiteral("SELECT count(*) FROM FinSyInfo WHERE SyType = :t AND FixNum = :r"),
                     {{QStringLiteral(":t"), k.row(id, QString(), "1").SyType}, {QStringLiteral(":r"), id}});
    }

    // A payment of amount for a supplier's document, all in cash.
    accounts::MoneyRow paymentRow(int type, int id, const QString& no, const char* amount)
    {
        accounts::MoneyRow r;
        r.SyType = type;
        r.FixNum = id;
        r.CarCode = no;
        r.ClientID = Supplier;
        r.DepartID = Depart;
        r.SyMan = QStringLiteral("0201");
        r.SyDate = QDateTime(QDate(2024, 5, 6), QTime(9, 30));
        r.SumMoneys = money(amount);
        r.Cash = {CashAccount, money(amount)};
        r.ComeNote = u("付款");
        return r;
    }
    void placed(const char* table, const char* key, int id, int depart, int store)
    {
        sql(QStringLiteral("UPDATE %1 SET DepartID = :d, StoreID = :s WHERE %2 = :r").arg(QLatin1String(table), QLatin1String(key)),
            {{QStringLiteral(":d"), depart}, {QStringLiteral(":s"), store}, {QStringLiteral(":r"), id}});
    }
};
