#include "Startup.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmLogin.h"
#include "FrmMain.h"
#include "SysLog.h"
#include "ShellServices.h"
#include "ui/BaseForm.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QLocale>
#include <memory>
#include <vector>

namespace {
std::vector<AreaRegistration>& registrations()
{
    static std::vector<AreaRegistration> r;
    return r;
}
} // namespace

void AddAreaRegistration(AreaRegistration fn) { registrations().push_back(fn); }

void RegisterAllAreas()
{
    for (AreaRegistration fn : registrations()) fn();
}

int RunProgram(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Brixel砖厂综合管理系统软件"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brixel砖厂综合管理系统软件"));
    // The program formats its dates itself ("yyyy-MM-dd", "H:mm:ss"); numbers and
    // collation follow Chinese conventions. The workstation's own locale is left alone.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    TDM_data dm;
    dm.DataModuleCreate();
    if (dm.ConnectStatus == 1 && !dm.ConnectRefusal.isEmpty()) {
        // the server answered, but the database would date documents wrongly: what to run
        ShowMessage(dm.ConnectRefusal, QStringLiteral("连接"), MsgIcon::Warning);
        return 1;
    }
    if (dm.ConnectStatus == 1) {
        ShowMessage(QStringLiteral("连接系统不成功,请检查网络情况.."), QStringLiteral("提示"), MsgIcon::Information);
        ShowMessage(QStringLiteral("连接服务器失败!"), QStringLiteral("连接"), MsgIcon::None);
        return 1;
    }
    BaseForm::setLogWriter([](const QString& menu, const QString& remark) { WriteOperatorLog(menu, remark); });
    InstallShellServices();

    // The areas register their forms and launchers (code only, no database) before any
    // window is made.
    RegisterAllAreas();

    // The main window is built while the login's password test runs on its own thread. What
    // is built then depends on nobody's login: menus, bars, pages and their pictures. The
    // operator's part (rights, the operator pane, the reminders, the timers that read the
    // database) comes when the window is shown, and it is shown only after a login.
    std::unique_ptr<TFrmMain> main;
    {
        TFrm_login login;
        login.setWhileChecking([&main] {
            if (main) return;
            main = std::make_unique<TFrmMain>();
            main->PrepareFirstPaint();
        });
        const int result = execModal(&login);
        if (result != QDialog::Accepted) return 0;   // exit, third wrong password, version mismatch
        if (!dm.LoginOK) return 1;                   // the workstation check failed
    }
    if (!main) main = std::make_unique<TFrmMain>();
    main->ke->setText(QStringLiteral("操作员：") + dm.OperatorID.trimmed() + QLatin1Char(' ') + dm.OperatorName.trimmed());
    main->showMaximized();
    // The keyboard goes to the main window at once: the login dialog that had it is gone,
    // and a desktop that gives a new window no focus of its own (no window manager, or one
    // that keeps the focus where it was) would leave the keys nowhere until a click.
    main->activateWindow();
    const int rc = app.exec();
    main.reset();
    BaseForm::setLogWriter(nullptr);
    return rc;
}
