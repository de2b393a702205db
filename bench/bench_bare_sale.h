// The bare SQL of a 6-line sale, shared by the benchmarks that set the sales engine beside it
// (bench_sales: each step timed; bench_clerks: many clerks at once).
#pragma once

#include "bench_bare_steps.h"

#include <QList>
#include <QString>

struct BareSale {
    int store = 0, client = 0;
    QString man1, man2;
    QList<int> goods;  // six goods codes
};

enum class BareStep { Save, Print, Approve };

// One 6-line sale in bare SQL, the work the sales engine does for it: save, print, approval,
// one commit each; done(step, ms) after each commit with the time from its first statement.
template <class Done>
void bareSale(Connection& db, const BareSale& s, Done done)
{
    const QString keys = bareKeys();
    const BareKind kind{QStringLiteral("1001"), QStringLiteral("销售单"), QStringLiteral("销售货款")};
    SqlParams gp{{QStringLiteral(":s"), s.store}};
    for (int i = 0; i < 6; ++i) gp.add(QStringLiteral(":g%1").arg(i), s.goods[i]);
    int recnum = 0;
    QString number;
    {
        Timer t;
        Transaction tx(db);
        bareLockKeys(db, gp);
        DataSet facts(db);
        facts.open(QStringLiteral("SELECT v.g, dbo.fn_StoreNumber_DQ(:s, v.g, v.st), dbo.fn_StoreNumber_KD(:s, v.g, v.st, 0), g.GoodsFlag"
                                  " FROM (VALUES ") + keys + QStringLiteral(") v(g, st) LEFT JOIN GoodsInfoList g ON g.GoodsCode = v.g"),
                   gp);
        number = db.scalar(QStringLiteral("SELECT dbo.fn_GetDanCode(getdate(), 7)")).toString();
        recnum = db.scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, ClientID,"
                                          " SellMan, SellMan2, ZDMan, Note, YewuFlag, ReceMoneys, DJMoneys)"
                                          " VALUES (:no, 16, 1, localtimestamp, :s, :c, :m1, :m2, '1001', 'bench', 0, 75, 75)"
                                          " RETURNING InOutRecnum"),
                           {{QStringLiteral(":no"), number}, {QStringLiteral(":s"), s.store}, {QStringLiteral(":c"), s.client},
                            {QStringLiteral(":m1"), s.man1}, {QStringLiteral(":m2"), s.man2}})
                     .toInt();
        SqlParams lp = gp;
        lp.add(QStringLiteral(":r"), recnum).add(QStringLiteral(":c"), s.client);
        db.execute(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice, CBPrice,"
                                  " Notes, OldSalePrice, Discount, TcMoney, TcMoney2) SELECT :r, v.g, '成品', 1, 12.5,"
                                  " dbo.fn_StoreNumber_CB(:s, v.g, '成品', 1), '', 13, 0.9615, t.tc, t.tc FROM (VALUES ")
                       + sqlList(6, "(%1, :g%1::integer)")
                       + QStringLiteral(") v(n, g) CROSS JOIN LATERAL (SELECT round(dbo.fn_GetSellTcMoney(:c, v.g, 12.5, 0) / 2, 4) AS tc) t"
                                        " ORDER BY v.n"),
                   lp);
        bareLog(db, kind, QStringLiteral("销售单号：") + number);
        tx.commit();
        done(BareStep::Save, t.ms());
    }
    {
        Timer t;
        Transaction tx(db);
        barePrint(db, kind, recnum, number);
        tx.commit();
        done(BareStep::Print, t.ms());
    }
    {
        Timer t;
        Transaction tx(db);
        bareApprove(db, kind, gp, s.store, recnum, number, true);
        tx.commit();
        done(BareStep::Approve, t.ms());
    }
}
