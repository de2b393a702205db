// Start-up figures: run as a whole process and timed from outside.
//   bench_startup bare    a plain Qt window: start, first paint, exit
//   bench_startup check   the yardstick: a plain window and, beside it, one check of the
//                         administrator's password (BRIXEL_BENCH_HASH, its stored hash)
//   bench_startup login   the program's start up to the painted login dialog
//   bench_startup main    start, log in as the administrator, main window painted, exit
// BRIXEL_DB_* name the database (the demo database); BRIXEL_BENCH_PASSWORD the
// administrator's password (default "brixel123"). Prints the process's peak memory.
#include "DataModule.h"
#include "FrmLogin.h"
#include "FrmMain.h"
#include "ShellServices.h"
#include "Startup.h"
#include "sys/Secrets.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTimer>
#include <cstdio>

namespace {

// Quits the event loop once the watched window (or any widget in it) has been painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* w) : w_(w) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !done_) {
            auto* widget = qobject_cast<QWidget*>(o);
            if (widget && (widget == w_ || w_->isAncestorOf(widget))) {
                done_ = true;
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    QWidget* w_;
    bool done_ = false;
};

QString peakMemory()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM") || line.startsWith("VmRSS")) out << QString::fromLatin1(line.simplified());
    return out.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // a box during the start would wait for an answer: report it and go on
    setMessageHandler([](const MessageRequest& r) {
        std::fprintf(stderr, "message: %s / %s\n", qPrintable(r.caption), qPrintable(r.text));
        return r.buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
    });
    const QString mode = app.arguments().value(1, QStringLiteral("bare"));
    QElapsedTimer t;
    t.start();
    int rc = 0;
    if (mode == QLatin1String("bare") || mode == QLatin1String("check")) {
        if (mode == QLatin1String("check")
            && !secrets::verifyPassword(qEnvironmentVariable("BRIXEL_BENCH_PASSWORD", QStringLiteral("brixel123")),
                                        qEnvironmentVariable("BRIXEL_BENCH_HASH"))) {
            std::fprintf(stderr, "BRIXEL_BENCH_HASH is not the hash of the password\n");
            return 5;
        }
        QWidget w;
        w.resize(800, 600);
        PaintWatch watch(&w);
        w.show();
        rc = app.exec();
    } else {
        TDM_data dm;
        dm.DataModuleCreate();
        InstallShellServices();
        if (dm.ConnectStatus != 0) return 2;
        TFrm_login login;
        if (mode == QLatin1String("login")) {
            PaintWatch watch(&login);
            login.show();
            rc = app.exec();
        } else {
            if (!login.Prepare()) return 3;
            login.idBox()->setEditText(QStringLiteral("admin|管理员"));
            login.pwdBox()->setText(qEnvironmentVariable("BRIXEL_BENCH_PASSWORD", QStringLiteral("brixel123")));
            const qint64 beforeLogin = t.elapsed();
            login.Image2Click();
            if (!dm.LoginOK) return 4;
            const qint64 loggedIn = t.elapsed();
            RegisterAllAreas();
            TFrmMain main;
            std::fprintf(stderr, "login %lld ms, main window built %lld ms\n",
                         static_cast<long long>(loggedIn - beforeLogin), static_cast<long long>(t.elapsed() - loggedIn));
            PaintWatch watch(&main);
            main.resize(1280, 800);
            main.show();
            rc = app.exec();
        }
    }
    std::fprintf(stderr, "%s: %lld ms, %s\n", qPrintable(mode), static_cast<long long>(t.elapsed()), qPrintable(peakMemory()));
    return rc;
}
