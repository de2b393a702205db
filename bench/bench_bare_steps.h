// The statements the bare SQL of the document benchmarks (bench_stock, bench_purchase and the
// sale of bench_bare_sale.h) share: the stock keys' lock, a log line, print with the ledger
// row, and the approval's own statements, inside the caller's transaction.
#pragma once

#include "bench_timing.h"
#include "DataModule.h"

#include <QString>

// Whose and what the document is: the operator, the menu its log lines name, and the type of
// the ledger row its print writes.
struct BareKind {
    QString op, menu, ledger;
};

// The six goods' keys as the lines' VALUES (:g0 … :g5, in state 成品).
inline QString bareKeys() { return sqlList(6, "(:g%1::integer, '成品'::varchar)"); }

// Locks the warehouse's (:s) stock keys of the six goods, in key order.
inline void bareLockKeys(Connection& db, const SqlParams& gp)
{
    db.scalar(QStringLiteral("SELECT count(dbo.p_StockLock(:s, k.g, k.st)) FROM (SELECT g, st FROM (VALUES ") + bareKeys()
                  + QStringLiteral(") v(g, st) ORDER BY g, st) k"),
              gp);
}

inline void bareLog(Connection& db, const BareKind& k, const QString& text)
{
    db.execute(QStringLiteral("INSERT INTO z_sys_log (c_userid, c_menu, c_remarks) VALUES (:u, :m, :r)"),
               {{QStringLiteral(":u"), k.op}, {QStringLiteral(":m"), k.menu}, {QStringLiteral(":r"), text}});
}

// Print: the row locked, the print marks, the ledger row (unless there is one), two log lines.
inline void barePrint(Connection& db, const BareKind& k, int recnum, const QString& number)
{
    const SqlParams r{{QStringLiteral(":r"), recnum}, {QStringLiteral(":u"), k.op}};
    db.scalar(QStringLiteral("SELECT InOutFlags FROM StoreGoodsInOut WHERE InOutRecnum = :r FOR UPDATE"), {{QStringLiteral(":r"), recnum}});
    db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 2, PrintMan = :u,"
                              " PrintNum = PrintNum + 1, PrintDate = getdate() WHERE InOutRecnum = :r"),
               r);
    db.scalar(QStringLiteral("SELECT 1 FROM ClientYewu WHERE DanCode = :no AND DataType = :t"),
              {{QStringLiteral(":no"), number}, {QStringLiteral(":t"), k.ledger}});
    db.execute(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, InOutRecnum, InputDate, DataType, ZDMan)"
                              " SELECT InOutNo, ClientID, getdate(), DJMoneys, InOutRecnum, getdate(), :t, :u"
                              " FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
               {{QStringLiteral(":r"), recnum}, {QStringLiteral(":u"), k.op}, {QStringLiteral(":t"), k.ledger}});
    bareLog(db, k, QStringLiteral("挂账") + k.menu + QStringLiteral("号：") + number);
    bareLog(db, k, QStringLiteral("打印") + k.menu + QStringLiteral("号：") + number);
}

// Approval: the row locked, the stock keys locked, with testStock the lines' stock read, the
// approval marks, a log line.
inline void bareApprove(Connection& db, const BareKind& k, const SqlParams& gp, int store, int recnum, const QString& number,
                        bool testStock)
{
    db.scalar(QStringLiteral("SELECT InOutFlags FROM StoreGoodsInOut WHERE InOutRecnum = :r FOR UPDATE"), {{QStringLiteral(":r"), recnum}});
    bareLockKeys(db, gp);
    if (testStock) {
        DataSet test(db);
        test.open(QStringLiteral("SELECT d.Amount, dbo.fn_StoreNumber_DQ(:s, d.GoodsCode, d.GoodsState) FROM StoreGoodsInOutDetail d"
                                 " WHERE d.InOutRecnum = :r ORDER BY d.MXRecNum"),
                  {{QStringLiteral(":s"), store}, {QStringLiteral(":r"), recnum}});
    }
    db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 4, CheckMan = :u, CheckDate = getdate()"
                              " WHERE InOutRecnum = :r"),
               {{QStringLiteral(":r"), recnum}, {QStringLiteral(":u"), k.op}});
    bareLog(db, k, QStringLiteral("审核") + k.menu + QStringLiteral("号：") + number);
}
