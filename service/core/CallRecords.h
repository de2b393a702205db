// Incoming calls (RepInfo_TelReced) and their recordings. A telephone device outside the
// program answers the calls and records them; what it reports reaches the table through
// the CallDevice interface below, and its "*.wav" recordings lie in the recordings folder
// (RecordDir). The lists read the table; the recordings list reads the folder.
#pragma once

#include "DayCounts.h"
#include "Workstation.h"
#include "db/Connection.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

namespace service {

// ---------------------------------------------------------------------------- the call list
struct CallFilter {
    bool dateOn = true;   // 来电日期
    QDate from, to;
    QString docNumber;    // 业务单号, anywhere in FixCode
    QString phone;        // 电话号码, anywhere in TelCode
    QString person;       // 接听人员: the staff code, empty for anyone
};

// The calls with the answering person's name (ZdManName), the customer name (UserName) and
// record number (FixNum) of the stock document the call concerned, newest first. No data
// scope applies.
ListQuery callListQuery(const CallFilter& f);

// 统计方式: by month of the call or by the person who answered.
enum class CallGrouping { Month = 0, Person = 1 };
// The calls counted per group and per day of the month, the total row last.
ListQuery callStatisticsQuery(const CallFilter& f, CallGrouping grouping);

// ---------------------------------------------------------------------------- the device
// One call as the telephone device reports it.
struct IncomingCall {
    QDateTime at;        // TelDate
    QString number;      // TelCode
    QString docNumber;   // FixCode (empty when the call concerned no document)
    QString answeredBy;  // ZdMan (staff code)
};

// The telephone device: hands over the calls it took since it was last asked.
class CallDevice {
public:
    virtual ~CallDevice() = default;
    virtual QVector<IncomingCall> takeCalls() = 0;
};
using CallDeviceFactory = std::function<std::unique_ptr<CallDevice>()>;

// The devices this program knows, by the name SYS.INI [ModemSet] Device gives.
void registerCallDevice(const QString& name, CallDeviceFactory factory);
void unregisterCallDevice(const QString& name);
// The device of that name; null when the name is blank or no device has it.
std::unique_ptr<CallDevice> callDevice(const QString& name);

inline const QString NoCallDeviceText = QStringLiteral("未配置来电设备：来电记录由电话录音设备写入，本机只查看。");

// Writes the reported calls in one transaction; their number. Throws DbError.
int recordCalls(Connection& db, const QVector<IncomingCall>& calls);

// ---------------------------------------------------------------------------- recordings
// The "*.wav" files of the folder, by name.
QStringList recordingFiles(const QString& folder);
// The full path of a listed recording: the folder joined with a plain file name of that
// folder; empty for a name that is not one (a path, "..", a file that is not there).
QString recordingPath(const QString& folder, const QString& fileName);

} // namespace service
