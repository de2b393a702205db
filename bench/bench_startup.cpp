// Start-up figures: run as a whole process and timed from outside.
//   bench_startup bare    a plain Qt window: start, first paint, exit
//   bench_startup check   the yardstick: a plain window and, beside it, one check of the
//                         administrator's password (BRIXEL_BENCH_HASH, its stored hash)
//   bench_startup login   the program's start up to the painted login dialog
//   bench_startup main    the program's own start (RunProgram) with the real login dialog:
//                         the administrator's name and password filled in as soon as the
//                         dialog shows, timed to the first paint of the main window
// BRIXEL_DB_* name the database (the demo database); BRIXEL_BENCH_PASSWORD the
// administrator's password (default "brixel123"). Prints the process's peak memory, and
// with BRIXEL_BENCH_T0 (the launch time) the time from the launch to the first paint.
#include "DataModule.h"
#include "FrmLogin.h"
#include "FrmMain.h"
#include "ShellServices.h"
#include "Startup.h"
#include "sys/Secrets.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {

// The moment of the first paint, in ms after the launch the caller noted in
// BRIXEL_BENCH_T0 (seconds since the epoch, as bash's EPOCHREALTIME gives them): the start
// as the operator sees it, from the command to the painted window, without the teardown.
double g_paintedAfterLaunch = -1;
void notePaint()
{
    bool ok = false;
    const double t0 = qEnvironmentVariable("BRIXEL_BENCH_T0").replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || g_paintedAfterLaunch >= 0) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    g_paintedAfterLaunch = (double(now.tv_sec) + double(now.tv_nsec) / 1e9 - t0) * 1000.0;
}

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
                notePaint();
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    QWidget* w_;
    bool done_ = false;
};

// Quits the event loop once any widget of the shown main window has been painted.
class MainPaintWatch : public QObject {
public:
    MainPaintWatch() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !done_) {
            auto* widget = qobject_cast<QWidget*>(o);
            // a paint on screen: the window renders itself once off screen before it shows
            if (widget && qobject_cast<TFrmMain*>(widget->window()) && widget->window()->isVisible()) {
                done_ = true;
                notePaint();
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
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
        if (mode == QLatin1String("login")) {
            TDM_data dm;
            dm.DataModuleCreate();
            InstallShellServices();
            if (dm.ConnectStatus != 0) return 2;
            TFrm_login login;
            PaintWatch watch(&login);
            login.show();
            rc = app.exec();
        } else {
            // the real dialog in its real loop, answered as an operator would
            setModalHandler([&t](QDialog* d) {
                if (auto* login = qobject_cast<TFrm_login*>(d)) {
                    QMetaObject::invokeMethod(login, [login, &t] {
                        login->idBox()->setEditText(QStringLiteral("admin|管理员"));
                        login->pwdBox()->setText(qEnvironmentVariable("BRIXEL_BENCH_PASSWORD", QStringLiteral("brixel123")));
                        std::fprintf(stderr, "login dialog ready %lld ms\n", static_cast<long long>(t.elapsed()));
                        login->Image2Click();
                    }, Qt::QueuedConnection);
                    QObject::connect(login, &TFrm_login::attemptFinished, [&t](int r) {
                        std::fprintf(stderr, "login answered (%d) %lld ms\n", r, static_cast<long long>(t.elapsed()));
                    });
                }
                return d->exec();
            });
            MainPaintWatch watch;
            rc = RunProgram(app);
        }
    }
    std::fprintf(stderr, "%s: %lld ms, %s\n", qPrintable(mode), static_cast<long long>(t.elapsed()), qPrintable(peakMemory()));
    if (g_paintedAfterLaunch >= 0) std::printf("painted %.1f ms after launch\n", g_paintedAfterLaunch);
    return rc;
}
