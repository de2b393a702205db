// Every list and form takes a row's state and commands from its kind (lifecycle::rowState,
// lifecycle::commands, the kind's own readiness rules): a list that tests a state bit or a
// print, approval or completion date by hand offers what the steps may refuse, and refuses
// what they would take. The program's list and form sources hold no such test; the
// toolkit-free cores, whose steps test the row they locked, and the tests are not read.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// A state bit tested with "&" (flags & madeflag::Approved), or a state date tested for
// NULL by name (isNull("CheckDate"), value("PrintDate").isNull()).
const QRegularExpression& handMadeDecision()
{
    static const QRegularExpression re(QStringLiteral(
        R"re((?:[^&]|^)&\s*!?\s*(?:\w+::)*\w+flag::(?:Printed|Approved|Reversed|Rejected|Completed|Superseded)\b)re"
        R"re(|isNull\(\s*QStringLiteral\("(?:PrintDate|CheckDate|RejectDate|SjWanchengDate|ResultDate|SuccEndDate|SuccEndNote)"\)\s*\))re"
        R"re(|QStringLiteral\("(?:PrintDate|CheckDate|RejectDate|SjWanchengDate|ResultDate|SuccEndDate|SuccEndNote)"\)\s*\)\s*\.isNull\(\))re"));
    return re;
}

bool listOrFormSource(const QString& path)
{
    static const QStringList skipped{QStringLiteral("/core/"), QStringLiteral("/tests/"), QStringLiteral("/testing/")};
    if (path.startsWith(QLatin1String("build")) || path.startsWith(QLatin1Char('.')) || path.startsWith(QLatin1String("bench/"))
        || path.startsWith(QLatin1String("schema/")))
        return false;
    for (const QString& s : skipped)
        if (path.contains(s)) return false;
    return true;
}

} // namespace

TEST(ListsAskTheKind, TheCheckKnowsAHandMadeDecisionFromAStatementOfTheKindsTerms)
{
    struct Case {
        const char* line;
        bool handMade;
    };
    const Case cases[] = {
        {R"re(if (!(ADOQuery1->asInteger(QStringLiteral("InOutFlags")) & madeflag::Approved)) return false;)re", true},
        {R"re(return row > 0 && (flags & production::madeflag::Printed);)re", true},
        {R"re(const bool approved = row && !ADOQuery1->isNull(QStringLiteral("CheckDate"));)re", true},
        {R"re(const bool printed = rows && !ADOQuery1->value(QStringLiteral("PrintDate")).isNull();)re", true},
        {R"re(return currentTrip() > 0 && !ADOQuery1->isNull(QStringLiteral("ResultDate"));)re", true},
        // conditions of a list's statement, columns shown, the kind's own reading
        {R"re(q.where(flagsSet("a.InOutFlags", madeflag::Approved));)re", false},
        {R"re(flagsCondition("a.InOutFlags", stockflag::Outbound | stockflag::Printed | stockflag::Approved,)re", false},
        {R"re(DBGrid1->addColumn(QStringLiteral("PrintDate"), QStringLiteral("打印日期"), 110);)re", false},
        {R"re(const bool approved = lifecycle::rowState(kind().life(), *flags).approved;)re", false},
        {R"re(if (a && stockflag::Approved) return;)re", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(handMadeDecision().match(QString::fromUtf8(c.line)).hasMatch(), c.handMade) << c.line;
}

TEST(ListsAskTheKind, NoListOrFormDecidesARowsStateByHand)
{
    const QDir root(QStringLiteral(BRIXEL_SOURCE_DIR));
    QStringList found;
    int files = 0;
    QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = root.relativeFilePath(it.next());
        if (!listOrFormSource(path)) continue;
        QFile f(root.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i)
            if (handMadeDecision().match(lines[i]).hasMatch()) found << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines[i].trimmed());
    }
    EXPECT_GT(files, 300);   // the program's list and form sources were read
    EXPECT_TRUE(found.isEmpty()) << "lists and forms that decide a row's state by hand instead of asking its kind:\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}
