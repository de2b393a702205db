#include "ShellServices.h"

#include "Common.h"
#include "DataModule.h"
#include "SysLog.h"
#include "db/Connection.h"
#include "core/SiteClock.h"
#include "ui/MoneyEdit.h"
#include "lists/FormStyle.h"
#include "print/ReportPrint.h"
#include "admin/AdminForms.h"
#include "admin/SettingsForms.h"

void InstallShellServices()
{
    SetLogFailureReporter(ReportLogWriteFailure);
    // a commit whose answer was lost and that the server then said it had made: the step is
    // done, and the error log keeps a line of the break for whoever looks after the network
    Connection::setLostCommitNote([](const DbError& lost) {
        AppendErrorLog(lost, QStringLiteral("Connection"), QStringLiteral("CommitTrans"),
                       QStringLiteral("提交后与服务器的连接中断，应答丢失；重新连接后服务器确认已经提交，数据已保存。"));
    });
    // the site's day is the server's, as the documents are stamped: every form's today and
    // every date box's; money boxes take the decimals of the login
    site::setClock([] { return GetServerDateTime(); });
    MoneyEdit::setMoneyDecimalsSource([] { return DM_data ? DM_data->MoneyDecimals : 2; });
    InstallFormStyling();
    RegisterPrintLaunchers();
    RegisterAdminForms();
    RegisterSettingsForms();
}
