/*
 * Spreads delivered quantities over order lines, tests stock before a dispatch, logs production
 * steps, shrinks pictures and names worksheet columns. The order update is a chain of overloads:
 * the data set form builds a line list, the order number form finds the record, and the record
 * form locks, reads and writes, with spread() calculating in memory between the read and the
 * updates. The database routines share no state but the connection and its transaction.
 */
#include "DocRoutines.h"
#include "names/Documents.h"

#include "LoginState.h"
#include "Routines.h"
#include "db/Connection.h"
#include "db/DataSet.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace {

Connection& dbOrMain(Connection* db) { return db ? *db : Connection::main(); }

// One OrderInOutDetail row in memory: id is its MXRecNum and shipped its stored FHAmount. The
// caller writes a row back only where newShipped ends up different from shipped.
struct OrderLine {
    int id = 0;
    Currency amount, shipped, newShipped;
};

// Spreads qty over the order's lines of one goods: forward up to each line's open
// quantity with the rest on the last line, or, for a negative qty, back from the last line
// while a line has something shipped.
void spread(QVector<OrderLine>& lines, Currency qty)
{
    // Set before the early return, so that lines the quantity never reaches compare as unchanged
    // and are not written.
    for (OrderLine& l : lines) l.newShipped = l.shipped;
    if (lines.isEmpty() || qty.isZero()) return;
    if (!qty.isNegative()) {
        Currency rest = qty;
        for (int i = 0; i < lines.size() && !rest.isZero(); ++i) {
            OrderLine& l = lines[i];
            Currency take = rest;
            // The last line is not capped. With lines of 10 (4 shipped) and 5 (0 shipped), a qty
            // of 13 puts 6 on the first and 7 on the last, which then exceeds its amount.
            if (i + 1 < lines.size()) {
                Currency open = l.amount - l.shipped;
                // A line shipped beyond its amount has a negative open quantity; without this,
                // take would be negative, lowering that line and inflating rest.
                if (open.isNegative()) open = Currency();
                take = std::min(open, rest);
            }
            l.newShipped += take;
            rest -= take;
        }
    } else {
        // Lines with 6 and 3 shipped and a qty of -5 give back 3 from the last and 2 from the
        // first, leaving 4 and 0. Whatever exceeds the shipped total is dropped.
        Currency rest = -qty;
        for (int i = int(lines.size()) - 1; i >= 0 && !rest.isZero(); --i) {
            OrderLine& l = lines[i];
            if (!l.shipped.isNegative() && !l.shipped.isZero()) {
                const Currency take = std::min(l.shipped, rest);
                l.newShipped -= take;
                rest -= take;
            }
        }
    }
}

} // namespace

void AddOrderShippedQty(DataSet& Lines, const QString& OrderNo)
{
    QVector<ShippedLine> lines;
    lines.reserve(Lines.recordCount());
    for (int row = 0; row < Lines.recordCount(); ++row)
        lines.push_back({Lines.value(row, QStringLiteral("GoodsCode")).toInt(),
                         Currency::fromVariant(Lines.value(row, QStringLiteral("Amount")))});
    AddOrderShippedQty(lines, OrderNo);
}

void AddOrderShippedQty(const QVector<ShippedLine>& Lines, const QString& OrderNo, Connection* Db)
{
    Connection& db = dbOrMain(Db);
    Transaction t(db);
    // Where several orders carry the number, the lowest OrderRecnum is taken, so the choice does
    // not depend on the order in which the server returns rows.
    const QVariant order = db.scalar(QStringLiteral("SELECT OrderRecnum FROM OrderInOut WHERE InOutNo = :no ORDER BY OrderRecnum LIMIT 1"),
                                     {{QStringLiteral(":no"), OrderNo}});
    // Passing &db keeps the update on the connection that holds t; without it, the update would go
    // to the main connection even when the caller gave another.
    if (order.isValid() && !order.isNull()) AddOrderShippedQty(Lines, order.toInt(), &db);
    t.commit();
}

void AddOrderShippedQty(const QVector<ShippedLine>& Lines, int OrderRecnum, Connection* Db)
{
    Connection& db = dbOrMain(Db);
    // the document's quantity per goods, goods in the order the document lists them
    QVector<int> goods;
    // A QHash has no dependable iteration order, so goods keeps the sequence. Lines (7, 2), (5,
    // 1), (7, 3) give goods 7, 5 with totals 5 and 1.
    QHash<int, Currency> totals;
    for (const ShippedLine& l : Lines) {
        // Must precede the += below, because operator[] inserts the missing key.
        if (!totals.contains(l.GoodsCode)) goods << l.GoodsCode;
        totals[l.GoodsCode] += l.Amount;
    }

    Transaction t(db);
    // Taken before the detail rows are read: a second report waits here and then calculates from
    // the FHAmount values the first one committed.
    const QVariant order = db.scalar(QStringLiteral("SELECT OrderRecnum FROM OrderInOut WHERE OrderRecnum = :r FOR UPDATE"),
                                     {{QStringLiteral(":r"), OrderRecnum}});
    if (order.isValid() && !order.isNull()) {
        for (const int code : std::as_const(goods)) {
            const Currency qty = totals.value(code);
            // Lines that cancel out, such as 3 and -3, leave nothing to spread.
            if (qty.isZero()) continue;
            // The sort fixes which line is filled first and which takes the rest. A goods the
            // order does not list yields no rows, and its quantity is ignored.
            SqlResult q = db.run(QStringLiteral("SELECT MXRecNum, Amount, FHAmount FROM OrderInOutDetail "
                                                "WHERE OrderRecnum = :o AND GoodsCode = :g ORDER BY MXRecNum FOR UPDATE"),
                                 {{QStringLiteral(":o"), order}, {QStringLiteral(":g"), code}});
            QVector<OrderLine> lines;
            while (q.next())
                lines.push_back({q.value(0).toInt(), Currency::fromVariant(q.value(1)), Currency::fromVariant(q.value(2)), {}});
            spread(lines, qty);
            for (const OrderLine& l : std::as_const(lines)) {
                if (l.newShipped == l.shipped) continue;
                db.execute(QStringLiteral("UPDATE OrderInOutDetail SET FHAmount = :v WHERE MXRecNum = :id"),
                           {{QStringLiteral(":v"), l.newShipped.toVariant()}, {QStringLiteral(":id"), l.id}});
            }
        }
    }
    t.commit();
}

QString CheckDispatchStock(const QString& DocNo, Connection* Db)
{
    Connection& db = dbOrMain(Db);
    // The document's outgoing rows: the out side of a transfer, a sale, a purchase return;
    // never a row superseded by a batch split.
    static const QString rows = QStringLiteral(
        " FROM StoreGoodsInOut a JOIN StoreGoodsInOutDetail b ON b.InOutRecnum = a.InOutRecnum"
        " WHERE ((a.InOutType = 2 AND %1) OR a.InOutType IN (16, 12))"
        " AND %2 AND a.InOutNo = :no")
            .arg(flagsSet("a.InOutFlags", stockflag::Outbound), flagsClear("a.InOutFlags", stockflag::SplitHidden));
    const SqlParams no{{QStringLiteral(":no"), DocNo}};
    // These advisory locks last until the transaction ends. Outside one they would be released
    // with the statement itself and protect nothing, so they are skipped. Two keys with the same
    // hash only wait for each other needlessly.
    if (db.InTransaction()) {
        // one lock per warehouse, goods and state, always taken in the same order
        db.run(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('fn_StoreNumber_SH'),"
                              " hashtext(k.StoreID::text || '/' || k.GoodsCode::text || '/' || k.GoodsState))"
                              " FROM (SELECT DISTINCT a.StoreID, b.GoodsCode, b.GoodsState")
                   + rows + QStringLiteral(" ORDER BY 1, 2, 3) k"),
               no);
    }
    // Sums absolute amounts, so the sign a row is stored with does not matter. With 8 available,
    // two lines of 5 make 10 and are refused although each alone would pass; exactly 8 passes.
    // FirstLine lists the goods in document order.
    SqlResult q = db.run(
        QStringLiteral("SELECT c.GoodsName, c.Model, c.Style FROM (SELECT a.StoreID, b.GoodsCode, b.GoodsState,"
                       " sum(abs(b.Amount)) AS Amount, min(b.MXRecNum) AS FirstLine")
            + rows
            + QStringLiteral(" GROUP BY a.StoreID, b.GoodsCode, b.GoodsState) aa"
                             " JOIN GoodsInfoList c ON c.GoodsCode = aa.GoodsCode"
                             " WHERE coalesce(dbo.fn_StoreNumber_SH(aa.StoreID, aa.GoodsCode, aa.GoodsState), 0)"
                             " - aa.Amount < 0 ORDER BY aa.FirstLine"),
        no);
    QString goods;
    while (q.next())
        goods += QLatin1Char(' ') + q.value(0).toString() + q.value(1).toString() + q.value(2).toString();
    goods = goods.trimmed();
    if (goods.isEmpty()) return QString();
    return QStringLiteral("单号：") + DocNo + QStringLiteral("可派剩余库存不足商品（") + goods + QStringLiteral("），不能派单！");
}

bool AddProductionLog(const Workstation& ws, int ScRecNum, const QString& LogNote)
{
    Connection& c = ws.connection();
    // A plain execute would let a failed insert reach the calling step and roll it back; runQuiet
    // turns the failure into the returned false.
    return c.runQuiet([&] {
        c.execute(QStringLiteral("INSERT INTO MadeInfo_Log (ScRecNum, LogNote, InputMan, PcName, SFlag) VALUES (:r, :n, :m, :p, 0)"),
                  {{QStringLiteral(":r"), ScRecNum},
                   {QStringLiteral(":n"), LogNote},
                   {QStringLiteral(":m"), ws.operatorId},
                   {QStringLiteral(":p"), GetLocalComputerName()}});
    });
}

QByteArray CompressImage(const QImage& Image)
{
    if (Image.isNull()) return QByteArray();
    QImage canvas(Image.size(), QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill must come before drawing; it is also the
    // colour seen through transparent parts.
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the canvas is encoded. Drawing into the whole
        // rectangle fills the canvas even if Image has a device pixel ratio other than 1.
        QPainter p(&canvas);
        p.drawImage(canvas.rect(), Image);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(10);
    // Returns a fresh empty array, because a failed write may already have put some bytes into the
    // buffer.
    if (!writer.write(canvas)) return QByteArray();
    return bytes;
}

QString ColumnLetters(int N)
{
    QString letters;
    // Letters have no zero digit, hence n - 1 in both the remainder and the division. 28 gives B
    // (27 % 26 = 1), then n = 1 gives A: "AB". 52 gives Z, then A: "AZ".
    for (int n = N; n > 0; n = (n - 1) / 26) letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}
