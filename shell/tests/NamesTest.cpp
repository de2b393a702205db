// The named numbers agree with their lists, with the database's catalogues and with the
// navigation: a right, parameter, print kind or numbering series is never a bare number
// that nobody can check.
#include "ShellFixture.h"

#include "nav/CommandTable.h"
#include "names/NumberingKinds.h"
#include "names/PrintKinds.h"
#include "names/Rights.h"
#include "names/SysParams.h"
#include "print/PrintKindData.h"

#include <QFile>
#include <QSet>

namespace {

struct ListRow {
    int number;
    QString name, text;
};

// Turns a tab-separated list into rows. A file that cannot be opened fails the test here but still
// yields an empty vector, so the caller's size check has to stop it before any row is indexed.
QVector<ListRow> readList(const QString& file)
{
    QFile f(QStringLiteral(BRIXEL_SOURCE_DIR "/shell/core/names/") + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QVector<ListRow> rows;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Starts at 1 because the first non-empty line is not taken as data. Empty lines are already
    // gone, so they never shift the rows.
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList c = lines[i].split(QLatin1Char('\t'));
        // A line with fewer than three fields is dropped and then shows up as a size mismatch in
        // expectSameAsList. Fields past the third are ignored, and a number that does not parse
        // becomes 0.
        if (c.size() >= 3) rows.push_back({c[0].toInt(), c[1], c[2]});
    }
    return rows;
}

// The header made from a list holds exactly the list's rows, in order.
template <class Table>
void expectSameAsList(const Table& table, const QString& file)
{
    const QVector<ListRow> rows = readList(file);
    // The sizes must agree before the loop, which indexes the table by the list's row count. A
    // failed ASSERT leaves only this helper, so the lists after it are still compared.
    ASSERT_EQ(int(table.size()), rows.size()) << file.toStdString() << ": run make_names.py";
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(int(table[size_t(i)].value), rows[i].number) << file.toStdString();
        EXPECT_EQ(QString::fromLatin1(table[size_t(i)].name), rows[i].name) << file.toStdString();
        EXPECT_EQ(QString::fromUtf8(table[size_t(i)].text), rows[i].text) << file.toStdString();
    }
}

// A set forgets order and repeats, so comparing two of them tells only which numbers are present.
template <class Table>
QSet<int> numbersOf(const Table& table)
{
    QSet<int> s;
    for (const auto& n : table) s.insert(int(n.value));
    return s;
}

// Reads just the first column of the result; a NULL there would count as 0.
QSet<int> column(Connection& db, const QString& sql)
{
    DataSet q(db);
    q.open(sql);
    QSet<int> s;
    for (int r = 0; r < q.recordCount(); ++r) s.insert(q.value(r, 0).toInt());
    return s;
}

} // namespace

class NamesTest : public ShellTest {};

TEST_F(NamesTest, HeadersAreMadeFromTheirLists)
{
    expectSameAsList(kRightNames, QStringLiteral("rights.tsv"));
    expectSameAsList(kSysParamNames, QStringLiteral("sysparams.tsv"));
    expectSameAsList(kPrintKindNames, QStringLiteral("printkinds.tsv"));
    expectSameAsList(kNumberingKindNames, QStringLiteral("numbering.tsv"));
}

TEST_F(NamesTest, TheDatabaseCataloguesHoldEveryNamedNumber)
{
    // the rights catalogue is the named rights, plus the two nodes that only group them
    QSet<int> catalogue = column(db(), QStringLiteral("SELECT PowerID FROM PowerQX WHERE PowerFlag = 0"));
    // Equality works both ways: a right missing from either side fails. The parameters and series
    // below are checked one way only, so the database may hold numbers that have no name.
    EXPECT_EQ(catalogue, numbersOf(kRightNames));
    EXPECT_EQ(column(db(), QStringLiteral("SELECT PowerID FROM PowerQX WHERE PowerFlag <> 0")), (QSet<int>{100000, 104000}));
    const QSet<int> params = column(db(), QStringLiteral("SELECT SysID FROM Sysbase"));
    for (const auto& p : kSysParamNames) EXPECT_TRUE(params.contains(int(p.value))) << p.name;
    const QSet<int> series = column(db(), QStringLiteral("SELECT XuNo FROM SetXuhaoNo"));
    for (const auto& n : kNumberingKindNames) EXPECT_TRUE(series.contains(int(n.value))) << n.name;
    // every print kind prints on a template of its own
    for (const auto& k : kPrintKindNames) EXPECT_FALSE(PrintDocumentTemplate(k.value).isEmpty()) << k.name;
}

TEST_F(NamesTest, EveryRightOfTheNavigationIsANamedRight)
{
    const QSet<int> rights = numbersOf(kRightNames);
    // Zero passes as "no right needed"; any other value must be among the named rights.
    auto known = [&](Right r) { return r == Right{} || rights.contains(int(r)); };
    for (const auto& c : nav::MenuCommands()) EXPECT_TRUE(known(c.right)) << c.id << " " << int(c.right);
    // These three lists carry the right in tag, while menu commands, module buttons, tools and
    // reminder views carry it in right.
    for (auto list : {nav::TopBarButtons(), nav::BasicDataButtons(), nav::MaterialPopupItems()})
        for (const auto& c : list) EXPECT_TRUE(known(c.tag)) << c.name << " " << int(c.tag);
    for (const auto& b : nav::HomeButtons()) EXPECT_TRUE(known(b.tag)) << b.name << " " << int(b.tag);
    for (const auto& b : nav::ModuleButtons()) EXPECT_TRUE(known(b.right)) << b.name << " " << int(b.right);
    for (const auto& t : nav::ModuleTools()) EXPECT_TRUE(known(t.right)) << t.caption << " " << int(t.right);
    for (const auto& v : nav::ReminderViews()) EXPECT_TRUE(known(v.right)) << v.number << " " << int(v.right);
}
