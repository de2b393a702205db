/*
 * Maps names to callables in one process-wide table, so code can run a launcher knowing its name
 * alone.
 */
#include "Launchers.h"

#include <QHash>

namespace {
QHash<QString, Launcher>& launchers()
{
    // Built on first use, so a registration during static initialization already finds the table
    // ready.
    static QHash<QString, Launcher> l;
    return l;
}
} // namespace

void RegisterLauncher(const QString& name, Launcher launcher) { launchers().insert(name, std::move(launcher)); }
bool HasLauncher(const QString& name) { return launchers().contains(name); }

QVariant CallLauncher(const QString& name, const QVariantList& args)
{
    const auto it = launchers().constFind(name);
    // An unknown name and a launcher that returns nothing look alike here; HasLauncher tells them
    // apart.
    if (it == launchers().constEnd()) return QVariant();
    return (*it)(args);
}
