/*
 * Starts the program: process setup, the application object, the four form areas handed over, then
 * the run, whose result is the exit code.
 */
#include "MasterdataForms.h"
#include "Startup.h"
#include "PartnerForms.h"
#include "Common.h"
#include "GoodsForms.h"
#include "StockQueryForms.h"
#include "core/ProcessSetup.h"

#include <QApplication>
#include <exception>

namespace {
// An error that escapes an event handler is logged and shown; the program goes on.
class BrixelApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            WriteErrorLog(e, QStringLiteral("Application"), QStringLiteral("notify"), QStringLiteral("未处理的错误"));
        } catch (...) {
            WriteErrorLog(std::runtime_error("unknown error"), QStringLiteral("Application"), QStringLiteral("notify"),
                          QStringLiteral("未处理的错误"));
        }
        // Reached only after a catch; the sender is told the event was not handled.
        return false;
    }
};
} // namespace

int main(int argc, char** argv)
{
    // No application object exists yet, so this step cannot use widgets.
    setUpProcess();
    BrixelApplication app(argc, argv);
    AddAreaRegistration(RegisterMasterdataForms);
    AddAreaRegistration(RegisterPartnerForms);
    AddAreaRegistration(RegisterGoodsForms);
    AddAreaRegistration(RegisterStockQueryForms);
    return RunProgram(app);
}
