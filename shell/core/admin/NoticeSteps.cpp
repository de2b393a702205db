/*
 * Reads and saves the notice text and the feedback flag over the workstation's connection. A save
 * checks the right and the length first, then writes the row and the log entry before it commits.
 */
#include "NoticeSteps.h"

#include "Workstation.h"
#include "db/Connection.h"

namespace notice {

Notice ReadNotice(const Workstation& ws)
{
    Notice n;
    // SaveNotice updates without a WHERE, so whichever row comes first here holds what was saved
    // last.
    SqlResult q = ws.connection().run(QStringLiteral("SELECT TonggaoInfo, Yjtsflag FROM SysSetInfo ORDER BY Infocode LIMIT 1"));
    if (q.next()) {
        n.text = q.value(0).toString().trimmed();
        n.askFeedback = q.value(1).toInt() == 1;
    }
    return n;
}

// An emoji outside the basic plane is two units in a QString but counts as one here.
int NoticeLength(const QString& text) { return int(text.toUcs4().size()); }

StepResult SaveNotice(const Workstation& ws, const Notice& n)
{
    if (!ws.right(Right::NoticeSettings)) return StepResult::refuse(kNoRight);
    const QString text = n.text.trimmed();
    if (NoticeLength(text) > kMaxNoticeLength)
        return StepResult::refuse(QStringLiteral("通告内容不能超过%1个字").arg(kMaxNoticeLength), QStringLiteral("Memo1"));
    Transaction t(ws.connection());
    const int rows = ws.connection().execute(QStringLiteral("UPDATE SysSetInfo SET TonggaoInfo = :t, Yjtsflag = :y"),
                                             {{QStringLiteral(":t"), text}, {QStringLiteral(":y"), n.askFeedback ? 1 : 0}});
    if (rows == 0) return StepResult::refuse(QStringLiteral("系统设置记录不存在，无法保存通告"));
    // Logged before the commit: if this throws, the notice stays uncommitted as well.
    ws.writeLog(QStringLiteral("通告设置"), n.askFeedback ? QStringLiteral("修改通告，征求意见") : QStringLiteral("修改通告"));
    t.commit();
    return StepResult::done();
}

} // namespace notice
