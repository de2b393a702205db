/*
 * Keeps a table of callables by name, so that one area can open another's dialog without linking
 * to it; registration must come before the call.
 */
#include "Launchers.h"

#include "docs/DocumentCore.h"

#include <QHash>

namespace {
QHash<QString, Launcher>& launchers()
{
    // Built on first use, so registering works at any point of start-up.
    static QHash<QString, Launcher> l;
    return l;
}
} // namespace

// A second registration under the same name replaces the first.
void RegisterLauncher(const QString& name, Launcher launcher) { launchers().insert(name, std::move(launcher)); }
bool HasLauncher(const QString& name) { return launchers().contains(name); }

QVariant CallLauncher(const QString& name, const QVariantList& args)
{
    const auto it = launchers().constFind(name);
    if (it == launchers().constEnd()) return QVariant();
    return (*it)(args);
}

void OpenFollowUps(const QVector<FollowUp>& followUps)
{
    for (const FollowUp& f : followUps)
        if (HasLauncher(f.launcher)) CallLauncher(f.launcher, f.args);
}
