/*
 * Builds the statements for the quotation list and the design list, and the look-ups that turn a
 * typed number into a record's key. Each list query starts from a fixed select ending in "where 1
 * = 1", adds the scopes, then the filters, then the sort order. The scope columns are defined once
 * per kind and used by both the list and its look-up, so a number can be found only within the
 * departments, and for quotations the customers, that limit the list. Filter indexes choose
 * columns from arrays that run parallel to the caption functions.
 */
#include "ProductionRecordQueries.h"

namespace production {

namespace {

// A person's name by staff code: a join on the unique code, not a look-up per row.
QString personName(const QString& column, const QString& alias)
{
    // Both placeholders are filled in one call, so the column text is not scanned again for %2. A
    // null column or an unknown code gives a null name, not a missing row.
    return QStringLiteral("(case when %1 in ('admin', 'ADMIN') then '管理员' else %2.C_name end)").arg(column, alias);
}

// The alias must be unique within the statement, as DepartPeson is joined once for each person
// column; personName refers to it by the same alias.
QString personJoin(const QString& column, const QString& alias)
{
    return QStringLiteral(" left join DepartPeson %1 on %1.C_code = %2").arg(alias, column);
}

// Same order as quotationDateColumns(): the filter's default 1 is 报价日期, BaoPriceDate.
const char* const kQuotationDates[] = {"a.DanDate", "a.BaoPriceDate", "a.PrintDate", "a.CheckDate"};
// Same order as quotationPersonRoles(): role 0, 报价员, is stored in SellMan.
const char* const kQuotationPersons[] = {"a.SellMan", "a.InputMan", "a.PrintMan", "a.CheckMan"};
// Same order as designDateColumns(); the design table's arrays have two entries, so designQuery
// checks against 2, not 4.
const char* const kDesignDates[] = {"a.DanDate", "a.BeginDate"};
const char* const kDesignPersons[] = {"a.SellMan", "a.InputMan"};

} // namespace

QStringList quotationDateColumns()
{
    return {QStringLiteral("制单日期"), QStringLiteral("报价日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期")};
}

QStringList quotationPersonRoles()
{
    return {QStringLiteral("报价员"), QStringLiteral("制单员"), QStringLiteral("打印员"), QStringLiteral("审核员")};
}

// The position is the value of QuotationFilter::state, read by the switch in quotationQuery. The
// blank first entry stands for no restriction, so entries must not be reordered without the cases.
QStringList quotationStates()
{
    return {QString(), QStringLiteral("未审核"), QStringLiteral("已审核"), QStringLiteral("未打印"), QStringLiteral("已打印")};
}

ListQuery quotationQuery(const QuotationFilter& f, const DataScopes& scopes)
{
    // xmin is PostgreSQL's id of the transaction that wrote the row's current version, so
    // RowVersion differs once another transaction has updated the row. It must be named apart from
    // a.*, which leaves system columns out. The inner join drops a quotation whose GoodsCode has
    // no goods row.
    ListQuery q(QStringLiteral("select a.*, a.xmin::text as RowVersion, b.SelfCode, b.GoodsName, b.Model, ")
                + personName(QStringLiteral("a.InputMan"), QStringLiteral("pi")) + QStringLiteral(" as InputManName, ")
                + personName(QStringLiteral("a.SellMan"), QStringLiteral("ps")) + QStringLiteral(" as SellManName, ")
                + personName(QStringLiteral("a.CheckMan"), QStringLiteral("pc")) + QStringLiteral(" as CheckManName, ")
                + personName(QStringLiteral("a.PrintMan"), QStringLiteral("pp")) + QStringLiteral(" as PrintManName, ")
                + QStringLiteral("d.DepartName, c.ClientName from MadeBaoPrice a join GoodsInfoList b on a.GoodsCode = b.GoodsCode")
                + personJoin(QStringLiteral("a.InputMan"), QStringLiteral("pi"))
                + personJoin(QStringLiteral("a.SellMan"), QStringLiteral("ps"))
                + personJoin(QStringLiteral("a.CheckMan"), QStringLiteral("pc"))
                + personJoin(QStringLiteral("a.PrintMan"), QStringLiteral("pp"))
                + QStringLiteral(" left join Department d on d.DepartID = a.DepartID"
                                 " left join ClientInfo c on c.ClientID = a.ClientID where 1 = 1"));
    // Added before the filters and without a condition, so no choice in the filter can widen what
    // the operator sees.
    q.scopes(scopes, quotationScopes(), QStringLiteral("a"));
    // The index is checked before it reaches the array; an unknown one means no date filter.
    if (f.dateOn && f.dateColumn >= 0 && f.dateColumn < 4) q.dateRange(QString::fromLatin1(kQuotationDates[f.dateColumn]), f.from, f.to);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.equals(QStringLiteral("a.GoodsCode"), f.goodsCode, f.goodsCode > 0);
    q.contains(QStringLiteral("a.Notes"), f.notes);
    q.contains(QStringLiteral("a.MadeBaoCode"), f.number);
    q.contains(QStringLiteral("a.UserName"), f.userName);
    q.contains(QStringLiteral("a.UserTele"), f.userTele);
    q.contains(QStringLiteral("a.UserAddress"), f.userAddress);
    // The staff code is compared whole after trimming; blanks alone mean anyone, and the role is
    // then ignored.
    if (!f.person.trimmed().isEmpty() && f.personRole >= 0 && f.personRole < 4)
        q.equals(QString::fromLatin1(kQuotationPersons[f.personRole]), f.person.trimmed());
    // The state is taken from the dates, not from the flag bits. State 3 lists the unprinted,
    // whether or not they are approved; 0 and unknown values add nothing.
    switch (f.state) {
    case 1: q.where(QStringLiteral("a.CheckDate is null")); break;
    case 2: q.where(QStringLiteral("a.CheckDate is not null")); break;
    case 3: q.where(QStringLiteral("a.PrintDate is null")); break;
    case 4: q.where(QStringLiteral("a.PrintDate is not null")); break;
    default: break;
    }
    // The key breaks ties between quotations of the same date, the later key first.
    return q.orderBy(QStringLiteral("a.DanDate desc, a.PriceID desc"));
}

QStringList designDateColumns() { return {QStringLiteral("制单日期"), QStringLiteral("设计日期")}; }

QStringList designPersonRoles() { return {QStringLiteral("设计员"), QStringLiteral("制单员")}; }

// Works as quotationQuery does, with fewer parts: only the designer and the maker are joined, and
// there is no state or customer to filter by.
ListQuery designQuery(const DesignFilter& f, const DataScopes& scopes)
{
    ListQuery q(QStringLiteral("select a.*, a.xmin::text as RowVersion, b.SelfCode, b.GoodsName, b.Model, ")
                + personName(QStringLiteral("a.InputMan"), QStringLiteral("pi")) + QStringLiteral(" as InputManName, ")
                + personName(QStringLiteral("a.SellMan"), QStringLiteral("ps")) + QStringLiteral(" as SellManName, ")
                + QStringLiteral("d.DepartName from MadeDesignInfo a join GoodsInfoList b on a.GoodsCode = b.GoodsCode")
                + personJoin(QStringLiteral("a.InputMan"), QStringLiteral("pi"))
                + personJoin(QStringLiteral("a.SellMan"), QStringLiteral("ps"))
                + QStringLiteral(" left join Department d on d.DepartID = a.DepartID where 1 = 1"));
    q.scopes(scopes, designScopes(), QStringLiteral("a"));
    if (f.dateOn && f.dateColumn >= 0 && f.dateColumn < 2) q.dateRange(QString::fromLatin1(kDesignDates[f.dateColumn]), f.from, f.to);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    q.equals(QStringLiteral("a.GoodsCode"), f.goodsCode, f.goodsCode > 0);
    q.contains(QStringLiteral("a.Notes"), f.notes);
    q.contains(QStringLiteral("a.DesignCode"), f.number);
    q.contains(QStringLiteral("a.TuZiCode"), f.drawingNumber);
    q.contains(QStringLiteral("a.DesignNote"), f.description);
    if (!f.person.trimmed().isEmpty() && f.personRole >= 0 && f.personRole < 2)
        q.equals(QString::fromLatin1(kDesignPersons[f.personRole]), f.person.trimmed());
    return q.orderBy(QStringLiteral("a.DanDate desc, a.DesignID desc"));
}

// Names the department and customer columns without an alias; the caller supplies that, as
// quotationQuery does with "a". The static lives to the end of the program, so the reference stays
// valid.
const ScopeColumns& quotationScopes()
{
    static const ScopeColumns c{QStringLiteral("DepartID"), QString(), QStringLiteral("ClientID"), PartnerKind::Customer, QString(), QString()};
    return c;
}

const ScopeColumns& designScopes()
{
    static const ScopeColumns c{QStringLiteral("DepartID"), QString(), QString(), PartnerKind::Any, QString(), QString()};
    return c;
}

// The number must match whole, unlike the list's number filter, which goes through contains. The
// alias "a" has to agree with the one in the select, since the scopes are put on it.
TypedLookup quotationLookup()
{
    return {QStringLiteral("select a.PriceID from MadeBaoPrice a where 1 = 1"), QStringLiteral("a.MadeBaoCode = :typed"), quotationScopes(),
            QStringLiteral("a"), QStringLiteral("a.PriceID")};
}

TypedLookup designLookup()
{
    return {QStringLiteral("select a.DesignID from MadeDesignInfo a where 1 = 1"), QStringLiteral("a.DesignCode = :typed"), designScopes(),
            QStringLiteral("a"), QStringLiteral("a.DesignID")};
}

// Returns the PriceID as a QVariant, so a caller must test it for validity before using it as a
// key.
QVariant findQuotation(const Workstation& ws, const QString& number) { return findTyped(ws, quotationLookup(), number); }

QVariant findDesign(const Workstation& ws, const QString& number) { return findTyped(ws, designLookup(), number); }

} // namespace production
