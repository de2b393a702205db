/*
 * Fills the test database with a small fixed set of goods, partners, warehouses, departments,
 * staff, stock documents and production orders for report tests to read. Master rows go in first,
 * because their generated ids are kept in the shared ids member and bound into the documents that
 * follow. A local helper writes each stock document as a header plus its lines. Dates and amounts
 * are literals, so expected totals can be worked out by hand, and changing one row shifts every
 * total that includes it.
 */
#include "ReportFixture.h"

#include "Seeds.h"

namespace {

// Numbers stay as text and are cast to numeric in the SQL, so 0.3 arrives as an exact decimal and
// never passes through a double.
struct Line {
    int goods;
    const char* qty;
    const char* price;
    const char* cost;   // nullptr: none
};

} // namespace

void ReportTest::seedReports()
{
    Connection& c = db();
    // Runs a statement and turns its single value into an int. The INSERTs passed here need their
    // RETURNING clause, since that is where the id comes from; an empty result would turn into 0.
    auto id = [&](const QString& text, const SqlParams& p = {}) { return scalar(text, p).toInt(); };

    ids.f1 = id(QStringLiteral("INSERT INTO GoodsMulu (MuluName, ParentID, Paths) VALUES ('砖', 0, NULL) RETURNING MuluID"));
    // The path contains the row's own id, which exists only after the INSERT, hence a second
    // statement. Commas on both sides keep ids apart in a text search: ",1," does not match inside
    // ",11,".
    sql(QStringLiteral("UPDATE GoodsMulu SET Paths = ',' || MuluID || ',' WHERE MuluID = :f"), {{QStringLiteral(":f"), ids.f1}});
    ids.f2 = id(QStringLiteral("INSERT INTO GoodsMulu (MuluName, ParentID, Paths) VALUES ('多孔', :p, NULL) RETURNING MuluID"),
                {{QStringLiteral(":p"), ids.f1}});
    // A child's path is its parent's id followed by its own. With ids 1 and 2 the parent holds
    // ",1," and the child ",1,2,", so searching for ",1," finds both.
    sql(QStringLiteral("UPDATE GoodsMulu SET Paths = ',' || :p || ',' || MuluID || ',' WHERE MuluID = :f"),
        {{QStringLiteral(":f"), ids.f2}, {QStringLiteral(":p"), ids.f1}});
    ids.g1 = seed::goods(c, {.code = QStringLiteral("G1"), .name = QStringLiteral("标准砖"), .folder = ids.f1,
                             .unit = QStringLiteral("块")});
    ids.g2 = seed::goods(c, {.code = QStringLiteral("G2"), .name = QStringLiteral("多孔砖"), .folder = ids.f2,
                             .unit = QStringLiteral("块")});
    // No folder is given, unlike the other two goods.
    ids.g3 = seed::goods(c, {.code = QStringLiteral("G3"), .name = QStringLiteral("砌块"), .unit = QStringLiteral("块")});

    ids.k1 = id(QStringLiteral("INSERT INTO TYClient (TypeName, ParentID, Paths) VALUES ('工地一', 0, NULL) RETURNING TypeID"));
    ids.k2 = id(QStringLiteral("INSERT INTO TYClient (TypeName, ParentID, Paths) VALUES ('工地二', 0, NULL) RETURNING TypeID"));
    // There is no WHERE, so every TYClient row is rewritten as a top-level path; a nested category
    // added above would lose its parent here.
    sql(QStringLiteral("UPDATE TYClient SET Paths = ',' || TypeID || ','"));
    ids.c1 = seed::partner(c, {.code = QStringLiteral("C1"), .name = QStringLiteral("城东工地"), .kind = 1, .category = ids.k1});
    ids.c2 = seed::partner(c, {.code = QStringLiteral("C2"), .name = QStringLiteral("城西工地"), .kind = 1, .category = ids.k2});
    // Shares category k1 with C1 but has a different kind, so filtering by category alone returns
    // both partners.
    ids.s1 = seed::partner(c, {.code = QStringLiteral("S1"), .name = QStringLiteral("砂石厂"), .kind = 0, .category = ids.k1});

    ids.w1 = seed::warehouse(c, {.code = QStringLiteral("W1"), .name = QStringLiteral("一号库"), .kind = 2});
    ids.w2 = seed::warehouse(c, {.code = QStringLiteral("W2"), .name = QStringLiteral("二号库"), .kind = 2});
    ids.d1 = id(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('D1', '销售一部') RETURNING DepartID"));
    ids.d2 = id(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('D2', '销售二部') RETURNING DepartID"));
    seed::staff(c, {.code = QStringLiteral("S01"), .name = QStringLiteral("小李"), .roles = staffrole::Salesman, .depart = ids.d1});
    seed::staff(c, {.code = QStringLiteral("S02"), .name = QStringLiteral("小王"), .roles = staffrole::Salesman, .depart = ids.d2});
    seed::staff(c, {.code = QStringLiteral("P01"), .name = QStringLiteral("老张"), .roles = staffrole::Other, .depart = ids.d1});

    // a stock document and its lines, written as the documents' own steps leave them (the
    // header first, so the stock trigger finds no lines to move)
    auto doc = [&](const char* number, int type, const char* when, QVariant client, int store, int depart, QVariant sellMan,
                   QVariant sellMan2, int flags, const QList<Line>& lines) {
        // The document date also serves as CheckDate and PrintDate, each only when its flag is
        // set. XS001 gets both, XS003 only CheckDate, XS006 neither.
        const int rec = id(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, "
                                          "ClientID, DepartID, SellMan, SellMan2, ZDMan, CheckDate, PrintDate) VALUES (:n, :t, :f, "
                                          ":d, :s, :c, :dep, :m1, :m2, 'admin', :cd, :pd) RETURNING InOutRecnum"),
                           {{QStringLiteral(":n"), QString::fromUtf8(number)},
                            {QStringLiteral(":t"), type},
                            {QStringLiteral(":f"), flags},
                            {QStringLiteral(":d"), QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate)},
                            {QStringLiteral(":s"), store},
                            {QStringLiteral(":c"), client},
                            {QStringLiteral(":dep"), depart},
                            {QStringLiteral(":m1"), sellMan},
                            {QStringLiteral(":m2"), sellMan2},
                            {QStringLiteral(":cd"), (flags & stockflag::Approved)
                                                        ? QVariant(QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate))
                                                        : QVariant()},
                            {QStringLiteral(":pd"), (flags & stockflag::Printed)
                                                        ? QVariant(QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate))
                                                        : QVariant()}});
        // GoodsCode receives the numeric id held in ids, not the text code such as "G1". A null
        // cost is bound as an empty QVariant, which keeps "no cost" distinct from a cost of 0.
        for (const Line& l : lines)
            sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice, CBPrice) "
                               "VALUES (:r, :g, '成品', :q::numeric, :p::numeric, :c::numeric)"),
                {{QStringLiteral(":r"), rec},
                 {QStringLiteral(":g"), l.goods},
                 {QStringLiteral(":q"), QString::fromLatin1(l.qty)},
                 {QStringLiteral(":p"), QString::fromLatin1(l.price)},
                 {QStringLiteral(":c"), l.cost ? QVariant(QString::fromLatin1(l.cost)) : QVariant()}});
    };
    const QVariant none;
    const QString s01 = QStringLiteral("S01"), s02 = QStringLiteral("S02");
    using namespace stockflag;
    doc("XS001", 16, "2026-03-27T10:00:00", ids.c1, ids.w1, ids.d1, s01, none, Printed | Approved,
        {{ids.g1, "100", "0.5", "0.3"}, {ids.g3, "10", "2", "1.5"}});
    // The two identical lines are deliberate data: together they make 80, and a query that drops
    // duplicate rows would show 40.
    doc("XS002", 16, "2026-03-29T09:00:00", ids.c2, ids.w1, ids.d1, s01, s02, Printed | Approved,
        {{ids.g2, "40", "1", "0.6"}, {ids.g2, "40", "1", "0.6"}});
    // Both salesman fields hold S02. The document is worth 200 × 0.5 = 100, and adding it once per
    // field would credit S02 with 200.
    doc("XS003", 16, "2026-03-30T11:00:00", ids.c1, ids.w2, ids.d2, s02, s02, Approved | FollowedUp,
        {{ids.g1, "200", "0.5", "0.3"}});
    // This row and the two parts below describe the same 60 pieces. The parts give 15 + 15 = 30,
    // equal to this row's 60 × 0.5; summing all three would give 60.
    doc("XS004", 16, "2026-03-31T08:00:00", ids.c2, ids.w1, ids.d1, s01, none, Approved | SplitSuperseded | SplitHidden,
        {{ids.g1, "60", "0.5", "0.3"}});
    doc("XS004-1", 16, "2026-03-31T08:00:00", ids.c2, ids.w1, ids.d1, s01, none, Approved | SplitPart,
        {{ids.g1, "30", "0.5", "0.3"}});
    doc("XS004-2", 16, "2026-03-31T08:00:00", ids.c2, ids.w1, ids.d1, s01, none, Approved | SplitPart,
        {{ids.g1, "30", "0.5", "0.3"}});
    // The quantity is negative, so a plain sum nets it off: G1 for C1 in W1 comes to 100 - 20 = 80
    // pieces.
    doc("XT001", 17, "2026-04-01T15:00:00", ids.c1, ids.w1, ids.d1, s01, none, Approved, {{ids.g1, "-20", "0.5", "0.3"}});
    // A part that is itself superseded and hidden, and not approved, so its CheckDate stays null.
    doc("XS005-1", 16, "2026-04-01T10:00:00", ids.c2, ids.w2, ids.d2, s02, none, SplitPart | SplitSuperseded | SplitHidden,
        {{ids.g2, "10", "1", "0.6"}});
    // Has no client, salesman or cost, so inner joins on those columns lose it. At 18:30, it also
    // falls outside a range that ends at midnight as 6 April begins.
    doc("XS006", 16, "2026-04-06T18:30:00", none, ids.w2, ids.d2, none, none, 0, {{ids.g3, "5", "2", nullptr}});

    const QString p01 = QStringLiteral("P01");
    doc("CG001", 11, "2026-03-27T09:00:00", ids.s1, ids.w1, ids.d1, p01, none, Approved,
        {{ids.g1, "1000", "0.25", nullptr}, {ids.g3, "50", "1.2", nullptr}});
    // Worth -100 × 0.25 = -25 and, like CJ001 below, not approved; CG001 is, at 250 + 60 = 310.
    doc("CT001", 12, "2026-04-02T09:00:00", ids.s1, ids.w1, ids.d1, p01, none, 0, {{ids.g1, "-100", "0.25", nullptr}});
    doc("CJ001", 13, "2026-04-02T10:00:00", ids.s1, ids.w1, ids.d1, p01, none, 0, {{ids.g3, "50", "0.1", nullptr}});

    // Per piece, the money matches the sales lines: SC001 has 2500 / 5000 = 0.5 and 1500 / 5000 =
    // 0.3 as for G1, SC002 600 / 300 = 2 and 450 / 300 = 1.5 as for G3. SC002 leaves its rate,
    // design code, dates and note NULL, while SC001's note is an empty string, so both forms of a
    // blank note occur.
    sql(QStringLiteral("INSERT INTO MadeInfoMaster (InOutNo, InOutType, InOutFlags, InOutDate, ClientID, StoreID, DepartID, "
                       "SellMan, InputMan, MadeGoodscode, MadeNumber, SuccNumber, BanCengNumber, SHLV, DJMoneys, CBMoneys, "
                       "DesignCode, CheckDate, SuccEndDate, SuccEndNote) VALUES "
                       "('SC001', 0, 4, '2026-03-30 08:00', :c1, :w1, :d1, 'P01', 'admin', :g1, 5000, 4000, 500, 100, 2500, "
                       "1500, 'SJ01', '2026-03-30 09:00', '2026-04-03 16:00', ''), "
                       "('SC002', 1, 0, '2026-04-06 17:00', :s1, :w2, :d2, 'P01', 'admin', :g3, 300, 0, 0, NULL, 600, 450, "
                       "NULL, NULL, NULL, NULL)"),
        {{QStringLiteral(":c1"), ids.c1}, {QStringLiteral(":s1"), ids.s1}, {QStringLiteral(":w1"), ids.w1},
         {QStringLiteral(":w2"), ids.w2}, {QStringLiteral(":d1"), ids.d1}, {QStringLiteral(":d2"), ids.d2},
         {QStringLiteral(":g1"), ids.g1}, {QStringLiteral(":g3"), ids.g3}});
}
