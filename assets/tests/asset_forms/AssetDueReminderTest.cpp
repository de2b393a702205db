// The asset due lists and the home page's reminders behind them (20 maintenance, 14
// inspection) count with one day boundary: an asset due on the last day of the window is in
// the list and in the count, as one overdue is, and one due a day later in neither.
#include "AssetFixture.h"

#include "AssetQueries.h"
#include "DataModule.h"
#include "db/DataSet.h"
#include "nav/Reminders.h"

namespace {

class AssetDueReminderTest : public AssetTest {};

TEST_F(AssetDueReminderTest, TheDueListsListWhatTheirRemindersCount)
{
    setParam(SysParam::InspectionReminderDays, 7);
    const QDate today = scalar(QStringLiteral("SELECT CAST(getdate() AS date)")).toDate();
    auto due = [&](int days) { return QVariant(QDateTime(today.addDays(days), QTime(10, 0))); };
    for (int days : {-30, 6, 7, 8})
        asset({.code = QStringLiteral("E%1").arg(days), .depart = 1, .maintenance = due(days), .inspection = due(days)});
    loginAdmin();

    const nav::ReminderQuery counts = nav::BuildReminderQuery();
    DataSet row(db());
    row.open(counts.sql, counts.params);
    const struct {
        int reminder;
        AssetQueries::DueKind kind;
    } cases[] = {{20, AssetQueries::DueKind::Maintenance}, {14, AssetQueries::DueKind::Inspection}};
    for (const auto& c : cases) {
        const ListQuery q = AssetQueries::dueAssets(OperatorScopes(), c.kind, 7);
        DataSet listed(db());
        listed.open(q.sql(), q.params());
        QStringList codes;
        for (int r = 0; r < listed.recordCount(); ++r) codes << listed.value(r, QStringLiteral("FixCode")).toString();
        EXPECT_EQ(codes, (QStringList{QStringLiteral("E-30"), QStringLiteral("E6"), QStringLiteral("E7")})) << c.reminder;
        EXPECT_EQ(row.value(0, QStringLiteral("Tishi%1").arg(c.reminder)).toInt(), listed.recordCount()) << c.reminder;
    }
}

} // namespace
