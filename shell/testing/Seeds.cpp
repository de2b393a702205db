/*
 * Writes test rows straight into the tables. The public functions pair column names with values
 * and hand them to insert(), which leaves out the values that are not set, builds the statement
 * and returns the new key where one is asked for. text() and amount() turn an empty string into
 * such an unset value. stockMove() goes further: it chains two inserts and an approving update.
 */
#include "Seeds.h"

#include "core/Currency.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace seed {

namespace {

using Columns = std::vector<std::pair<QString, QVariant>>;

// An optional text column: an empty text is not written.
QVariant text(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
// An optional money or quantity column, from its text ("0.3").
QVariant amount(const QString& s)
{
    // An invalid QVariant, unlike a zero, makes insert() leave the column out: "" keeps the
    // schema's default, "0" is written as 0.
    if (s.isEmpty()) return QVariant();
    const std::optional<Currency> c = Currency::parse(s);
    // A mistyped figure stops the test here instead of passing for a column left out.
    if (!c) throw DbError(DbError::Statement, QStringLiteral("seed: not an amount: ") + s);
    return c->toVariant();
}

// INSERT of the columns that hold a value; the returning column's value. A row whose id is
// given replaces a row under that id (a fixture's own row over one a helper made first).
QVariant insert(Connection& db, const QString& table, const Columns& columns, const QString& returning = QString())
{
    QStringList names, marks;
    SqlParams params;
    for (const auto& [column, value] : columns) {
        // The test is isValid(), not isNull(): a plain QString such as a code is valid even when
        // empty and is therefore written, as is an int of 0. Optional texts have to pass through
        // text() to be skipped.
        if (!value.isValid()) continue;
        // Numbered by the columns kept so far, so skipped ones leave no gaps: with the second of
        // three columns unset, the marks are :v0 and :v1.
        const QString mark = QStringLiteral(":v%1").arg(names.size());
        names << column;
        marks << mark;
        params.add(mark, value);
    }
    QString statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // Applies when the caller gave the key itself. A warehouse with StoreID 5 that already exists
    // gets SET TypeCode = EXCLUDED.TypeCode and so on for the columns written now; columns left
    // out keep the old row's values. Without a key the database assigns one and no conflict clause
    // is added.
    if (!returning.isEmpty() && names.contains(returning)) {
        QStringList sets;
        for (const QString& n : std::as_const(names))
            if (n != returning) sets << n + QStringLiteral(" = EXCLUDED.") + n;
        statement += QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET %2").arg(returning, sets.join(QStringLiteral(", ")));
    }
    if (returning.isEmpty()) {
        db.execute(statement, params);
        return QVariant();
    }
    // RETURNING yields the key for an updated row as well as for an inserted one.
    return db.scalar(statement + QStringLiteral(" RETURNING ") + returning, params);
}

} // namespace

// GoodsCode is not among the columns, so a call adds a new record and does not replace one, even
// for a SelfCode used before.
int goods(Connection& db, const Goods& g)
{
    return insert(db, QStringLiteral("GoodsInfoList"),
                  {{QStringLiteral("SelfCode"), g.code}, {QStringLiteral("GoodsName"), g.name}, {QStringLiteral("GoodsFlag"), g.flags},
                   {QStringLiteral("MuluID"), g.folder}, {QStringLiteral("BuyPrice"), amount(g.buyPrice)},
                   {QStringLiteral("SalePrice"), amount(g.salePrice)}, {QStringLiteral("SPType"), g.type},
                   {QStringLiteral("Model"), text(g.model)}, {QStringLiteral("Style"), text(g.style)},
                   {QStringLiteral("Unit"), text(g.unit)}, {QStringLiteral("Memos"), text(g.memo)}},
                  QStringLiteral("GoodsCode"))
        .toInt();
}

// The order matters: the line needs the head's InOutRecnum, and the approval comes last because
// that update moves the stock, so the line must already be there. OR-ing 6 sets two bits and keeps
// the direction in the lowest one: 0 becomes 6, 1 becomes 7.
int stockMove(Connection& db, const StockMove& m)
{
    const int r = insert(db, QStringLiteral("StoreGoodsInOut"),
                         {{QStringLiteral("InOutNo"), text(m.number)}, {QStringLiteral("InOutType"), m.type},
                          {QStringLiteral("InOutFlags"), m.direction}, {QStringLiteral("StoreID"), m.store},
                          {QStringLiteral("SellMan"), text(m.sellMan)}},
                         QStringLiteral("InOutRecnum"))
                      .toInt();
    insert(db, QStringLiteral("StoreGoodsInOutDetail"),
           {{QStringLiteral("InOutRecnum"), r}, {QStringLiteral("GoodsCode"), m.goods}, {QStringLiteral("GoodsState"), m.state},
            {QStringLiteral("Amount"), amount(m.qty)}, {QStringLiteral("SalePrice"), amount(m.price)}});
    // printed and approved in one update: the database moves the stock
    db.execute(m.stamped ? QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 6, PrintDate = localtimestamp,"
                                          " CheckDate = localtimestamp WHERE InOutRecnum = :r")
                         : QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 6 WHERE InOutRecnum = :r"),
               {{QStringLiteral(":r"), r}});
    return r;
}

int partner(Connection& db, const Partner& p)
{
    return insert(db, QStringLiteral("ClientInfo"),
                  {{QStringLiteral("ClientID"), p.id}, {QStringLiteral("ClientCode"), p.code}, {QStringLiteral("ClientName"), p.name},
                   {QStringLiteral("LeixingFlag"), p.kind}, {QStringLiteral("TypeID"), p.category},
                   {QStringLiteral("Connector"), text(p.connector)}, {QStringLiteral("TelePhone"), text(p.phone)},
                   {QStringLiteral("Address"), text(p.address)}},
                  QStringLiteral("ClientID"))
        .toInt();
}

// No returning column is named, so there is no conflict clause either: a code the table already
// holds is not replaced as a given partner or warehouse id is.
void staff(Connection& db, const Staff& s)
{
    insert(db, QStringLiteral("DepartPeson"),
           {{QStringLiteral("C_code"), s.code}, {QStringLiteral("C_name"), s.name}, {QStringLiteral("DepartID"), s.depart},
            {QStringLiteral("UserClass"), s.roles}, {QStringLiteral("I_signed"), s.onDuty},
            {QStringLiteral("ywtc"), amount(s.commission)}, {QStringLiteral("C_addtel"), text(s.phone)}});
}

int warehouse(Connection& db, const Warehouse& w)
{
    return insert(db, QStringLiteral("YansecimaKf"),
                  {{QStringLiteral("StoreID"), w.id}, {QStringLiteral("TypeCode"), w.code}, {QStringLiteral("TypeName"), w.name},
                   {QStringLiteral("ZTFlags"), w.status}, {QStringLiteral("TypeFlags"), w.kind}},
                  QStringLiteral("StoreID"))
        .toInt();
}

} // namespace seed
