/*
 * Decides whether a step may change a stock document that a trip carries. One SQL condition,
 * kDispatchedTest, answers whether a trip holds it; it refers to the alias h, so a statement that
 * embeds it must select from StoreGoodsInOut h. The refuse functions return done when the test is
 * false and otherwise word the refusal through dispatchedRefusal. For a save,
 * refuseDispatchedChange compares the values about to be written with those stored, so it has to
 * run before the save writes its rows.
 */
#include "DispatchedDocuments.h"

#include "StockTexts.h"

#include "db/Connection.h"
#include "db/SqlResult.h"
#include "names/Documents.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace stock {

namespace {

// The trips that carry a document's goods: deliveries (class 0) and pick-ups (class 1); an
// other delivery (class 2) names no document.
const char* const kDispatchedTest = "(h.SongHuoPdDate IS NOT NULL OR (coalesce(h.InOutNo, '') <> '' AND EXISTS"
                                    " (SELECT 1 FROM CarDelivery c WHERE c.InOutNo = h.InOutNo AND c.DelClassID IN (0, 1))))";

bool sellsOrTakesBack(int InOutType)
{
    return InOutType == int(StockDocType::SalesOutbound) || InOutType == int(StockDocType::SalesReturn);
}

// A row's goods lines as a trip carries them, one text per line, in one order whatever the
// order of the lines.
QStringList loadOf(const QVector<LineValues>& lines)
{
    QStringList l;
    // State is trimmed and quantity written with four decimals, so equal loads give equal text:
    // goods 17, state 成品, quantity 5 becomes 17/成品/5.0000. Lines are not summed, so one line of 5
    // and two lines of 2 and 3 count as different loads.
    for (const LineValues& v : lines)
        l << QString::number(v.GoodsCode) + QLatin1Char('/') + v.GoodsState.trimmed() + QLatin1Char('/') + v.Amount.toString(4);
    l.sort();
    return l;
}

} // namespace

bool isDispatched(Connection& db, int InOutRecnum)
{
    return db.scalar(QStringLiteral("SELECT ") + QLatin1String(kDispatchedTest)
                         + QStringLiteral(" FROM StoreGoodsInOut h WHERE h.InOutRecnum = :r"),
                     {{QStringLiteral(":r"), InOutRecnum}})
        .toBool();
}

StepResult dispatchedRefusal(DispatchedChange change, int InOutType)
{
    switch (change) {
    case DispatchedChange::Remove: return StepResult::refuse(stocktext::DispatchedNoDelete);
    case DispatchedChange::Split: return StepResult::refuse(stocktext::DispatchedNoSplit);
    case DispatchedChange::DropTransport:
        return StepResult::refuse(sellsOrTakesBack(InOutType) ? stocktext::DispatchedKeepsDelivery : stocktext::DispatchedKeepsPickup,
                                  QStringLiteral("CBLahuo"));
    case DispatchedChange::Lines: return StepResult::refuse(stocktext::DispatchedNoLineChange, QStringLiteral("RzDBGrid1"));
    case DispatchedChange::Warehouse: return StepResult::refuse(stocktext::DispatchedNoStoreChange, QStringLiteral("CMBStore"));
    }
    // Reached only by a value outside the enumeration, as each case above returns.
    return StepResult::refuse(stocktext::DispatchedNoDelete);
}

StepResult refuseWhileDispatched(Connection& db, int InOutRecnum, DispatchedChange change)
{
    SqlResult r = db.run(QStringLiteral("SELECT h.InOutType, ") + QLatin1String(kDispatchedTest)
                             + QStringLiteral(" FROM StoreGoodsInOut h WHERE h.InOutRecnum = :r"),
                         {{QStringLiteral(":r"), InOutRecnum}});
    // A missing row gives done too, so the step itself has to notice that the document is gone.
    if (!r.next() || !r.value(1).toBool()) return StepResult::done();
    return dispatchedRefusal(change, r.value(0).toInt());
}

StepResult refuseDispatchedChange(Connection& db, int outRec, int inRec, const DispatchedLoad& now)
{
    // Without an in row both parameters hold outRec, so the IN lists below match that one row and
    // nothing else.
    const int in = inRec > 0 ? inRec : outRec;
    // the rows as they stand under the save's lock, and whether trips hold them
    SqlResult h = db.run(QStringLiteral("SELECT h.InOutRecnum, h.InOutType, coalesce(h.StoreID, 0), coalesce(h.YewuFlag, 0), ")
                             + QLatin1String(kDispatchedTest)
                             + QStringLiteral(" FROM StoreGoodsInOut h WHERE h.InOutRecnum IN (:a, :b)"),
                         {{QStringLiteral(":a"), outRec}, {QStringLiteral(":b"), in}});
    int type = 0, outStore = 0, inStore = 0, yewu = 0;
    bool dispatched = false;
    while (h.next()) {
        const bool outRow = h.value(0).toInt() == outRec;
        if (outRow) {
            type = h.value(1).toInt();
            outStore = h.value(2).toInt();
            yewu = h.value(3).toInt();
        } else {
            inStore = h.value(2).toInt();
        }
        // One held row is enough: a trip on either half of a pair protects both.
        dispatched = dispatched || h.value(4).toBool();
    }
    if (!dispatched) return StepResult::done();

    // Only a bit going from set to cleared is refused. A nullopt transport skips the test, and so
    // does a stored row whose bit was already off.
    if (now.transport && (yewu & yewuflag::NeedsDelivery) && !*now.transport)
        return dispatchedRefusal(DispatchedChange::DropTransport, type);
    if (now.outStore != outStore || (inRec > 0 && now.inStore != inStore)) return dispatchedRefusal(DispatchedChange::Warehouse, type);

    QHash<int, QVector<LineValues>> stored;
    SqlResult l = db.run(QStringLiteral("SELECT InOutRecnum, GoodsCode, coalesce(GoodsState, ''), Amount FROM StoreGoodsInOutDetail"
                                        " WHERE InOutRecnum IN (:a, :b)"),
                         {{QStringLiteral(":a"), outRec}, {QStringLiteral(":b"), in}});
    while (l.next()) {
        LineValues v;
        v.GoodsCode = l.value(1).toInt();
        v.GoodsState = l.value(2).toString();
        v.Amount = Currency::fromVariant(l.value(3));
        stored[l.value(0).toInt()] << v;
    }
    // value() gives an empty list for a row without stored lines, so adding a first line also
    // counts as a change.
    if (loadOf(now.outLines) != loadOf(stored.value(outRec))
        || (inRec > 0 && loadOf(now.inLines) != loadOf(stored.value(inRec))))
        return dispatchedRefusal(DispatchedChange::Lines, type);
    return StepResult::done();
}

} // namespace stock
