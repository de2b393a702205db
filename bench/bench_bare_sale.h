// A sale as the benchmarks that set the sales engine beside its bare SQL run it (bench_sales:
// each step timed; bench_clerks: many clerks at once): save, print, approval and the
// cashier's receipt of the whole amount in cash, through the engine and as the cheapest
// one-commit SQL of the same writes (bench_bare_steps.h).
#pragma once

#include "bench_bare_steps.h"
#include "LoginState.h"
#include "SalesDocument.h"
#include "SalesKinds.h"
#include "ledger/SalesReceipt.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct BareSale {
    QString op;              // the clerk: maker, printer, approver, cashier
    int store = 0, client = 0, depart = 0, cash = 0;
    QString man1, man2;      // the two salesmen
    QList<int> goods;        // the lines' goods codes, one unit each at 12.5
    QStringList selfCodes;   // the same goods as the clerk types them
};

// A sale's steps; Lines (the engine's alone) is a new document started and its lines typed,
// each looked up as the form looks it up.
enum class BareStep { Save, Print, Approve, Receipt, Lines };

// The system parameters both sides run under: print and approval separate, ledger at print,
// the approval tests the stock, no order, commissions from the settings, no receipt form
// opened by a step, the receipt posted to the partner ledger.
inline void benchSaleParameters(TDM_data& dm)
{
    for (const auto& [id, value] : {std::pair{SysParam::PrintSeparateFromApproval, 1}, {SysParam::LedgerPostingMoment, 0},
            {SysParam::NegativeStockAllowed, 0}, {SysParam::OrderQuantityMoment, 2},
            {SysParam::SalesReceiptFormMoment, 0}, {SysParam::CommissionMode, 0},
            {SysParam::SalesPriceMode, 0}, {SysParam::SalesReceiptToLedger, 1}}) dm.SysParams[int(id)] = value;
}

// The sale's amount: one unit of each goods at 12.5.
inline Currency benchSaleAmount(const BareSale& s) { return Currency::fromRaw(125000) * int(s.goods.size()); }

// The receipt of the whole amount of sale recnum (number no, amount), in cash, as the
// cashier's dialog holds it.
inline accounts::SalesReceiptInput benchReceipt(const BareSale& s, int recnum, const QString& no, const Currency& amount)
{
    accounts::SalesReceiptInput in;
    accounts::MoneyRow& r = in.row;
    r.SyType = 12;
    r.FixNum = recnum;
    r.CarCode = no;
    r.ClientID = s.client;
    r.DepartID = s.depart;
    r.SyMan = s.op;
    r.SyDate = QDateTime(QDate::currentDate(), QTime(12, 0));
    r.SumMoneys = amount;
    r.Cash = {s.cash, amount};
    return in;
}

// The receipt in bare SQL, one statement sent outside a transaction (it is its own: one round
// trip, no BEGIN or COMMIT, whole or nothing): the sale settled (what it has been paid, and
// into the partner ledger, with their paid dates) where it is still the sale the cashier was
// shown (a sale of the customer, not a return) and the cash account is one, then, from what
// that update returned, the money row with its number and the ledger row. A sale not as shown
// returns nothing and writes nothing.
inline void bareReceipt(Connection& db, const BareSale& s, int recnum, const QString& number)
{
    const QString paid = QStringLiteral("CASE WHEN sign(coalesce(DJMoneys, 0)) * (coalesce(DJMoneys, 0) - coalesce(%1, 0) - :a) <= 0"
                                        " THEN CASE WHEN sign(coalesce(DJMoneys, 0)) * (coalesce(DJMoneys, 0) - coalesce(%1, 0)) <= 0"
                                        " THEN coalesce(%2, getdate()) ELSE getdate() END END");
    const Currency amount = benchSaleAmount(s);
    const accounts::SalesReceiptInput in = benchReceipt(s, recnum, number, amount);
    const accounts::MoneyRow& r = in.row;
    const SqlParams p{{QStringLiteral(":r"), recnum}, {QStringLiteral(":a"), amount.toVariant()}, {QStringLiteral(":c"), s.client},
                      {QStringLiteral(":d"), s.depart}, {QStringLiteral(":u"), s.op}, {QStringLiteral(":date"), r.SyDate},
                      {QStringLiteral(":cash"), s.cash}};
    if (db.run(QStringLiteral("WITH s AS (UPDATE StoreGoodsInOut SET SYmoneys = coalesce(SYmoneys, 0) + :a, NextSkDate = NULL, SYDate = %1,"
                              " SKMoneys = coalesce(SKMoneys, 0) + :a, SKDate = %2"
                              " WHERE InOutRecnum = :r AND InOutType IN (16, 17) AND DJMoneys > 0 AND ClientID = :c AND CustomID IS NULL"
                              " AND EXISTS (SELECT 1 FROM CanshuInit WHERE KemuID = :cash AND KemuFlag = 2)"
                              " RETURNING InOutRecnum, InOutNo, ClientID),"
                              " f AS (INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, FixNum, CarCode, CustomCode, CustomID, UserName,"
                              " ClientID, DepartID, SyMan, InputMan, SyDate, Notes, SumMoneys, CashID, CashMoney, BankID, BankMoney,"
                              " BankID2, BankMoney2, BankID3, BankMoney3, HYMoney, DJQCodeList, DJQMoney, OnthName, OnthMoney, ComeNote)"
                              " SELECT dbo.fn_GetDanCode(getdate(), 26), 0, 12, s.InOutRecnum, s.InOutNo, NULL, NULL, NULL, s.ClientID, :d, :u,"
                              " :u, :date, '', :a, :cash, :a, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', NULL, '', NULL, '' FROM s"
                              " RETURNING DanJucode, FixNum, CarCode, ClientID),"
                              " y AS (INSERT INTO ClientYewu (DanCode, ClientID, YwDate, SkMoney, InOutRecnum, InputDate, DataType, ZDMan,"
                              " SFType, SFcode, SellMan) SELECT f.CarCode, f.ClientID, getdate(), :a, f.FixNum, getdate(), '销售收款', :u, 0,"
                              " f.DanJucode, :u FROM f)"
                              " SELECT 1 FROM f")
                   .arg(paid.arg(QStringLiteral("SYmoneys"), QStringLiteral("SYDate")), paid.arg(QStringLiteral("SKMoneys"), QStringLiteral("SKDate"))),
               p)
            .size() != 1)
        throw std::runtime_error("bare receipt: the sale is not as shown, or no such cash account");
}

// One sale through the engine, as the sales form and the receipt dialog run it (the lines
// typed, save, print, approval, receipt) on doc, the clerk's sales engine on env's connection,
// which the sales form keeps for every document it shows; done(step, cost) after each with
// what it cost (bench_cpu.h; the lines: a new document started and every line looked up as
// typed), the server process's time read where serverCpu. Returns the sale's record number
// (0: a step was refused, its message in *why).
template <class Done>
int engineSale(const Workstation& env, sales::SalesDocument& doc, const BareSale& s, Done done, QString* why = nullptr,
               bool serverCpu = true)
{
    const Connection* server = serverCpu ? &env.connection() : nullptr;
    StepMeter typing(server);
    doc.startNew();
    doc.header().StoreID = s.store;
    doc.header().ClientID = s.client;
    doc.header().SellMan = s.man1;
    doc.header().setExtra(sales::salescol::SellMan2, s.man2);
    doc.header().Note = QStringLiteral("bench");
    for (const QString& self : s.selfCodes)
        if (const StepResult r = doc.putLine({self, QStringLiteral("成品"), QStringLiteral("1"), QStringLiteral("12.5"), QString(),
                                              {{sales::salescol::OldSalePrice, QStringLiteral("13")},
                                               {sales::salescol::Discount, QStringLiteral("0.9615")}}});
            !r) {
            if (why) *why = QStringLiteral("line: ") + r.message();
            return 0;
        }
    done(BareStep::Lines, typing.stop());
    auto step = [&](BareStep which, const char* name, const std::function<StepResult()>& run) {
        StepMeter m(server);
        const StepResult r = run();
        done(which, m.stop());
        if (!r && why) *why = QLatin1String(name) + QStringLiteral(": ") + r.message();
        return r.ok();
    };
    if (!step(BareStep::Save, "save", [&] { return doc.save(); })) return 0;
    // as the sales form goes on: the saved sale shown afresh, and the state the print dialog
    // opened on read, before the print
    const std::optional<lifecycle::SeenState> seen = readAsShown(doc, doc.header().InOutRecnum);
    if (!seen) {
        if (why) *why = QStringLiteral("the saved sale could not be read again");
        return 0;
    }
    if (!step(BareStep::Print, "print", [&] { return doc.print(*seen); })) return 0;
    if (!step(BareStep::Approve, "approve", [&] { return doc.approve(); })) return 0;
    const int recnum = doc.header().InOutRecnum;
    if (!step(BareStep::Receipt, "receipt", [&] {
            return StepResult(accounts::SalesReceipt(env).save(benchReceipt(s, recnum, doc.header().InOutNo, benchSaleAmount(s))));
        }))
        return 0;
    return recnum;
}

// The same sale in bare SQL, one commit a step (save and approval in a transaction, print and
// receipt a statement each that is its own); done(step, cost) after each commit with what it
// cost from its first statement (bench_cpu.h), the server process's time read where
// serverCpu; shown(record number), where given, between the save and the print, untimed
// (readAsShown). Returns the sale's record number. Throws DbError, or std::runtime_error where
// a guard of the bare SQL refused.
template <class Done>
int bareSale(Connection& db, const BareSale& s, Done done, bool serverCpu = true, const std::function<void(int)>& shown = {})
{
    const Connection* server = serverCpu ? &db : nullptr;
    const BareKind kind{s.op, QStringLiteral("销售单"), QStringLiteral("销售单号："), QStringLiteral("销售货款"), 16, 7, true};
    const int n = int(s.goods.size());
    int recnum = 0;
    QString number;
    {
        StepMeter m(server);
        Transaction tx(db);
        bareSaveTest(db, s.store, s.goods, true);
        SqlParams p = bareGoods(s.store, s.goods);
        p.add(QStringLiteral(":c"), s.client).add(QStringLiteral(":m1"), s.man1).add(QStringLiteral(":m2"), s.man2)
            .add(QStringLiteral(":money"), benchSaleAmount(s).toVariant());
        std::tie(recnum, number) = bareWrite(
            db, kind,
            QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, ClientID, SellMan, SellMan2, ZDMan,"
                           " UserName, UserTele, UserAddress, Note, YewuFlag, ReceMoneys, DJMoneys) VALUES (dbo.fn_GetDanCode(getdate(), 7),"
                           " 16, 1, localtimestamp, :s, :c, :m1, :m2, :u, '', '', '', 'bench', 0, :money, :money) RETURNING InOutRecnum, InOutNo"),
            QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice, CBPrice, Notes, OldSalePrice,"
                           " Discount, TcMoney, TcMoney2) SELECT :r, v.g, '成品', 1, 12.5, dbo.fn_StoreNumber_CB(:s, v.g, '成品', 1), '', 13, 0.9615,"
                           " t.tc, t.tc FROM (VALUES ")
                + sqlList(n, "(%1, :g%1::integer)")
                + QStringLiteral(") v(n, g) CROSS JOIN LATERAL (SELECT round(round(dbo.fn_GetSellTcMoney(:c, v.g, 12.5, 0), 4) / 2, 4)"
                                 " AS tc OFFSET 0) t ORDER BY v.n"),
            p);
        tx.commit();
        done(BareStep::Save, m.stop());
    }
    if (shown) shown(recnum);
    {
        StepMeter m(server);
        barePrint(db, kind, recnum, number);
        done(BareStep::Print, m.stop());
    }
    {
        StepMeter m(server);
        Transaction tx(db);
        bareApprove(db, kind, s.store, recnum, number);
        tx.commit();
        done(BareStep::Approve, m.stop());
    }
    {
        StepMeter m(server);
        bareReceipt(db, s, recnum, number);
        done(BareStep::Receipt, m.stop());
    }
    return recnum;
}
