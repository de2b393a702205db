/*
 * Builds the queries behind the call list and its statistics, keeps the table of telephone
 * devices, stores the calls they report, and finds recordings on disk. Both queries pass through
 * callConditions, so a filter means the same in each. Devices are held as factories by trimmed
 * name: callDevice makes a new one per request, and the calls it hands over can then go to
 * recordCalls.
 */
#include "CallRecords.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace service {

namespace {

void callConditions(ListQuery& q, const CallFilter& f)
{
    if (f.dateOn) q.dateRange(QStringLiteral("a.TelDate"), f.from, f.to);
    q.contains(QStringLiteral("a.FixCode"), f.docNumber);
    q.contains(QStringLiteral("a.TelCode"), f.phone);
    q.equals(QStringLiteral("a.ZdMan"), f.person, !f.person.trimmed().isEmpty());
}

QHash<QString, CallDeviceFactory>& devices()
{
    // A function-local static is built on first use, so a device may register itself during static
    // initialisation, whatever the order of the source files.
    static QHash<QString, CallDeviceFactory> d;
    return d;
}

} // namespace

ListQuery callListQuery(const CallFilter& f)
{
    ListQuery q(QStringLiteral(
        "select a.*, "
        "(select x.C_name from DepartPeson x where x.C_code = a.ZdMan limit 1) as ZdManName, "
        "(select x.UserName from StoreGoodsInOut x where x.InOutNo = a.FixCode limit 1) as UserName, "
        "(select x.InOutRecnum from StoreGoodsInOut x where x.InOutNo = a.FixCode limit 1) as FixNum "
        "from RepInfo_TelReced a where 1 = 1"));
    callConditions(q, f);
    return q.orderBy(QStringLiteral("a.TelDate desc"));
}

ListQuery callStatisticsQuery(const CallFilter& f, CallGrouping grouping)
{
    ListQuery q(QStringLiteral("select a.* from RepInfo_TelReced a where 1 = 1"));
    // the statistics take no document number
    CallFilter g = f;
    // Only the copy is cleared; an empty text is meant to add no condition on FixCode.
    g.docNumber.clear();
    callConditions(q, g);
    DayCountGrouping by;
    if (grouping == CallGrouping::Person)
        by = {QStringLiteral("a.ZdMan"), QStringLiteral("(select x.C_name from DepartPeson x where x.C_code = a.ZdMan limit 1)")};
    return dayCountQuery(q, QStringLiteral("TelDate"), by);
}

// Registering a name again replaces its factory. Trimming makes " A " and "A" one name, but case
// still counts.
void registerCallDevice(const QString& name, CallDeviceFactory factory) { devices().insert(name.trimmed(), std::move(factory)); }
void unregisterCallDevice(const QString& name) { devices().remove(name.trimmed()); }

std::unique_ptr<CallDevice> callDevice(const QString& name)
{
    const auto it = devices().constFind(name.trimmed());
    // The end test must precede the dereference; an empty std::function counts as no device, since
    // calling it would throw.
    if (name.trimmed().isEmpty() || it == devices().constEnd() || !*it) return nullptr;
    return (*it)();
}

int recordCalls(Connection& db, const QVector<IncomingCall>& calls)
{
    if (calls.isEmpty()) return 0;
    Transaction t(db);
    for (const IncomingCall& c : calls)
        db.execute(QStringLiteral("insert into RepInfo_TelReced (TelDate, TelCode, FixCode, ZdMan) values (:d, :t, :f, :z)"),
                   {{QStringLiteral(":d"), c.at.isValid() ? QVariant(c.at) : QVariant(QMetaType::fromType<QDateTime>())},
                    {QStringLiteral(":t"), c.number.trimmed()},
                    {QStringLiteral(":f"), c.docNumber.trimmed()},
                    {QStringLiteral(":z"), c.answeredBy.trimmed()}});
    // The commit follows the last insert, so an error at the third of five calls leaves before any
    // is committed.
    t.commit();
    return int(calls.size());
}

QStringList recordingFiles(const QString& folder)
{
    if (folder.isEmpty()) return {};
    return QDir(folder).entryList({QStringLiteral("*.wav"), QStringLiteral("*.WAV")}, QDir::Files | QDir::Hidden, QDir::Name);
}

QString recordingPath(const QString& folder, const QString& fileName)
{
    // Separators are refused before the join: "../x.wav" would lead out of the folder, and an
    // absolute name would make QFileInfo ignore the folder altogether.
    if (folder.isEmpty() || fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))
        || fileName == QStringLiteral(".") || fileName == QStringLiteral(".."))
        return {};
    const QFileInfo info(QDir(folder), fileName);
    // A directory named "x.wav" is refused here as well as a missing file.
    if (!info.isFile()) return {};
    return info.absoluteFilePath();
}

} // namespace service
