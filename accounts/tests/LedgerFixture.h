// The accounts fixture with what the ledger's settlements need: a supplier beside the
// customer, approved documents of both sides written directly, the payment methods, and a
// workstation whose log lines are kept.
#pragma once

#include "AccountsFixture.h"

#include "ledger/LedgerStatistics.h"
#include "ledger/PartnerOpenings.h"
#include "ledger/PartnerSettlement.h"

class LedgerTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        if (HasFatalFailure()) return;
        seed::partner(db(), {.id = Supplier, .code = QStringLiteral("GY01"), .name = u("宏达砂石"), .kind = 0});
        sql(QStringLiteral("INSERT INTO SBItemValue (ItemID, ValueOrder, SBValues) VALUES (11, 1, '现金'), (11, 2, '转账')"
                           " ON CONFLICT DO NOTHING"));
    }

    Workstation ledgerEnv(Connection* c = nullptr)
    {
        Workstation e = moneyEnv(c);
        e.log = [this](const QString& menu, const QString& remark) { logLines << menu + QLatin1Char('|') + remark; };
        return e;
    }

    // An approved document of a type (1 other stock-out for customers, 0 other stock-in for
    // suppliers) of the partner; its record id.
    int approved(const QString& number, const char* amount, int type, int client)
    {
        addNamedRows();
        return scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutType, InOutNo, InOutFlags, StoreID, ClientID, DepartID, DJMoneys,"
                                     " CheckDate, InOutDate) VALUES (:t, :no, 7, :s, :c, :d, :m, getdate(), getdate()) RETURNING InOutRecnum"),
                      {{QStringLiteral(":t"), type}, {QStringLiteral(":no"), number}, {QStringLiteral(":s"), Store},
                       {QStringLiteral(":c"), client}, {QStringLiteral(":d"), Depart}, {QStringLiteral(":m"), money(amount).toVariant()}})
            .toInt();
    }
    // The goods posting a print or approval would have written for it.
    void posted(int recnum, const QString& kind)
    {
        sql(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, InOutRecnum, InputDate, DataType, ZDMan)"
                           " SELECT InOutNo, ClientID, getdate(), DJMoneys, InOutRecnum, getdate(), :k, '0101' FROM StoreGoodsInOut"
                           " WHERE InOutRecnum = :r"),
            {{QStringLiteral(":k"), kind}, {QStringLiteral(":r"), recnum}});
    }

    accounts::SettlementInput documents(std::initializer_list<accounts::SettlementLine> lines)
    {
        accounts::SettlementInput in;
        in.SFType = 1;
        in.SellMan = QStringLiteral("0201");
        in.lines = lines;
        // each line under the partner the settlement list shows for its document, unless the
        // case gives its own
        for (accounts::SettlementLine& l : in.lines)
            if (l.ClientID == 0) l.ClientID = sale(l.InOutRecnum, "ClientID").toInt();
        return in;
    }
    Result<accounts::SavedSettlement> settle(accounts::LedgerSide side, const accounts::SettlementInput& in, Connection* c = nullptr)
    {
        return accounts::settle(ledgerEnv(c), side, in);
    }

    Currency column(int recnum, const char* name) { return Currency::fromVariant(sale(recnum, name)); }
    // The partner's balance as the side reads its ledger, straight from the rows.
    Currency ledgerBalance(accounts::LedgerSide side, int client)
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT coalesce(sum(%1), 0) FROM ClientYewu a WHERE a.ClientID = :c")
                                                .arg(accounts::balanceExpression(side, QStringLiteral("a"))),
                                            {{QStringLiteral(":c"), client}}));
    }

    static constexpr int Supplier = 18;
    QStringList logLines;
};
