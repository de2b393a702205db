// The conditions of a list's filter boxes, described once: which member of the list's filter
// gives which condition, in the order the statement appends them. A query module states its
// table of members and columns; apply() writes the conditions of the boxes that hold
// something. The SQL text comes only from the description (columns and conditions written
// in code); every value from the boxes is a bound parameter.
//
//   static const ListFilter<SalesFilter> boxes = ListFilter<SalesFilter>()
//       .dateRanges({&SalesFilter::range1, &SalesFilter::range2}, {"a.InOutDate", "a.PrintDate"})
//       .id("a.StoreID", &SalesFilter::storeId)                     // when > 0
//       .contains("c.GoodsName", &SalesFilter::goodsName)           // ILIKE %text%
//       .equalsText("b.GoodsState", &SalesFilter::goodsState)       // = the trimmed text
//       .goodsFolder(&SalesFilter::folderId)                        // the folder and below it
//       .choice(&SalesFilter::state, {{1, "a.InOutFlags & 4 = 0"}, {2, "a.InOutFlags & 4 = 4"}})
//       .person(&SalesFilter::person, &SalesFilter::personRole,
//               {"(a.SellMan = %1 or a.SellMan2 = %1)", "a.CheckMan"});
//   boxes.apply(q, filter);
#pragma once

#include "lists/ListQuery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

// A date range box: ticked or not, the item of its date-kind box (which column) and the dates.
struct ListDateRange {
    bool on = false;
    int kind = 0;
    QDate from, to;
};

template <typename F>
class ListFilter {
public:
    using Clause = std::function<void(ListQuery&, const F&)>;

    // What a date-kind item outside the columns selects: no condition, the first column, or
    // the nearest column.
    enum class OtherKinds { None, First, Nearest };

    // from <= column < to + 1 day for each ticked range, the column by the range's kind.
    ListFilter& dateRanges(std::initializer_list<ListDateRange F::*> ranges, const QStringList& cols,
                           OtherKinds other = OtherKinds::None)
    {
        for (ListDateRange F::* r : ranges)
            add([r, cols, other](ListQuery& q, const F& f) {
                const ListDateRange& range = f.*r;
                if (!range.on) return;
                if (const QString col = pick(cols, range.kind, other); !col.isEmpty()) q.dateRange(col, range.from, range.to);
            });
        return *this;
    }

    // column = the id when it is above 0.
    ListFilter& id(const char* column, int F::* m)
    {
        const QString col = QLatin1String(column);
        return add([col, m](ListQuery& q, const F& f) { q.equals(col, f.*m, f.*m > 0); });
    }

    // column ILIKE %text% when the trimmed text is not blank.
    ListFilter& contains(const char* column, QString F::* m)
    {
        const QString col = QLatin1String(column);
        return add([col, m](ListQuery& q, const F& f) { q.contains(col, f.*m); });
    }

    // The same, on the column a kind box chooses (an item outside the columns: the first).
    ListFilter& containsIn(int F::* kind, const QStringList& cols, QString F::* m)
    {
        return add([kind, cols, m](ListQuery& q, const F& f) { q.contains(pick(cols, f.*kind, OtherKinds::First), f.*m); });
    }

    // column = the trimmed text when it is not blank.
    ListFilter& equalsText(const char* column, QString F::* m)
    {
        const QString col = QLatin1String(column);
        return add([col, m](ListQuery& q, const F& f) {
            const QString t = (f.*m).trimmed();
            q.equals(col, t, !t.isEmpty());
        });
    }

    // A condition in which every "%1" stands for the trimmed text, when it is not blank.
    ListFilter& textCondition(QString F::* m, const char* condition)
    {
        const QString cond = QLatin1String(condition);
        return add([cond, m](ListQuery& q, const F& f) {
            if (const QString t = (f.*m).trimmed(); !t.isEmpty()) q.whereValue(cond, t);
        });
    }

    // The goods folder and every folder below it, on alias.MuluID (0: any).
    ListFilter& goodsFolder(int F::* m, const char* alias = "c")
    {
        const QString a = QLatin1String(alias);
        return add([a, m](ListQuery& q, const F& f) { q.inGoodsFolder(f.*m, a); });
    }

    // The condition of the item a box holds (conditions written in code, the state bits by
    // name where they test one: names/Documents.h flagsCondition; an item without one gives
    // none).
    ListFilter& choice(int F::* m, std::initializer_list<std::pair<int, QString>> conditions)
    {
        QList<std::pair<int, QString>> items;
        for (const auto& [item, cond] : conditions) items.append({item, cond});
        return add([m, items](ListQuery& q, const F& f) {
            for (const auto& [item, cond] : items)
                if (item == f.*m) q.where(cond);
        });
    }

    // column = the value of the item a box holds: items 1, 2, … take values in turn; any
    // other item gives no condition.
    ListFilter& itemEquals(const char* column, int F::* m, QList<int> values)
    {
        const QString col = QLatin1String(column);
        return add([col, m, values](ListQuery& q, const F& f) {
            const int item = f.*m;
            q.equals(col, values.value(item - 1), item >= 1 && item <= values.size());
        });
    }

    // A condition while a tick is set, or while it is clear.
    ListFilter& whenSet(bool F::* m, const QString& condition) { return when(m, true, condition); }
    ListFilter& whenClear(bool F::* m, const QString& condition) { return when(m, false, condition); }

    // What a role box without a choice (an item below 0) takes: the condition of a role
    // outside the list, or the first role's.
    enum class NoRole { AsOther, AsFirst };

    // A person (trimmed; blank: none) in the role a box chooses: each role a column equal to
    // the person, or a condition in which "%1" stands for the person; a role outside them
    // takes other (empty: no condition).
    ListFilter& person(QString F::* m, int F::* role, std::initializer_list<const char*> roles, const char* other = "",
                       NoRole none = NoRole::AsOther)
    {
        QStringList conds;
        for (const char* r : roles) conds << personCondition(QString::fromUtf8(r));
        const QString otherCond = personCondition(QString::fromUtf8(other));
        return add([m, role, conds, otherCond, none](ListQuery& q, const F& f) {
            const QString who = (f.*m).trimmed();
            if (who.isEmpty()) return;
            const int r = f.*role < 0 && none == NoRole::AsFirst ? 0 : f.*role;
            const QString cond = r >= 0 && r < conds.size() ? conds.at(r) : otherCond;
            if (!cond.isEmpty()) q.whereValue(cond, who);
        });
    }

    // What the table cannot say: a condition of its own, in its place among the others.
    ListFilter& clause(Clause c) { return add(std::move(c)); }

    void apply(ListQuery& q, const F& f) const
    {
        for (const Clause& c : clauses_) c(q, f);
    }

private:
    ListFilter& add(Clause c)
    {
        clauses_.append(std::move(c));
        return *this;
    }

    ListFilter& when(bool F::* m, bool value, const QString& cond)
    {
        return add([m, value, cond](ListQuery& q, const F& f) {
            if (f.*m == value) q.where(cond);
        });
    }

    static QString pick(const QStringList& cols, int kind, OtherKinds other)
    {
        if (kind >= 0 && kind < cols.size()) return cols.at(kind);
        if (cols.isEmpty() || other == OtherKinds::None) return QString();
        if (other == OtherKinds::First) return cols.first();
        return kind < 0 ? cols.first() : cols.last();
    }

    // A column stands for "column = the person".
    static QString personCondition(const QString& c)
    {
        if (c.isEmpty() || c.contains(QStringLiteral("%1"))) return c;
        return c + QStringLiteral(" = %1");
    }

    QList<Clause> clauses_;
};
