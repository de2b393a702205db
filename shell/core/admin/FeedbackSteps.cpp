/*
 * Stores one feedback entry through the main connection and, as a separate call, sets the
 * workstation's flag in its ini file. SendFeedback does not set the flag itself; that is left to
 * the caller.
 */
#include "FeedbackSteps.h"

#include "db/Connection.h"
#include "ini/IniFile.h"

namespace feedback {

StepResult SendFeedback(const Entry& e)
{
    // The second argument names the entry's field that was refused. Blanks alone count as empty,
    // and when both required fields are blank only the company is reported.
    if (e.ClientName.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("公司名称不能为空"), QStringLiteral("ClientName"));
    if (e.TelePhone.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("联系电话不能为空"), QStringLiteral("TelePhone"));
    Connection::main().execute(QStringLiteral("INSERT INTO UserFeedback (ClientName, Lianxiren, TelePhone, QQ, Notes) "
                                              "VALUES (:c, :l, :t, :q, :n)"),
                               {{QStringLiteral(":c"), e.ClientName.trimmed()},
                                {QStringLiteral(":l"), e.Lianxiren.trimmed()},
                                {QStringLiteral(":t"), e.TelePhone.trimmed()},
                                {QStringLiteral(":q"), e.QQ.trimmed()},
                                {QStringLiteral(":n"), e.Notes.trimmed()}});
    return StepResult::done();
}

bool MarkFeedbackSent(IniFile& ini) { return ini.writeString(QStringLiteral("Self_Set"), QStringLiteral("FeedbackFlag"), QStringLiteral("1")); }

} // namespace feedback
