// The one command dispatcher of the main window: every menu item, top-bar button, tool
// button, home-page button and "[查看]" label runs its command through RunCommand, which
// checks the command's right again (hiding a control is not enough), then opens the target:
// a form class as a tab, a dialog through its launcher, or an action of the main window.
// A command whose target is not built yet is unavailable: its controls are disabled and
// say so in their tool tip.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace nav {

struct CommandDef;

// Actions of the main window by name ("ExitProgram", "ToggleNavigation", …); the window
// registers them while it lives.
void RegisterBuiltin(const QString& name, std::function<void()> action);
void UnregisterBuiltin(const QString& name);
bool HasBuiltin(const QString& name);

// The operator may run the command: he holds its right (the administrator account always
// runs 权限分配).
bool CommandAllowed(const CommandDef& cmd);
// The command's target exists in this program: its form class, launcher or action is
// registered. A menu is always available.
bool CommandAvailable(const CommandDef& cmd);
// The tool tip of a control whose command is not available.
QString UnavailableHint(const CommandDef& cmd);

// The launcher arguments of a command ("-1,11,'',0" → -1, 11, "", 0).
QVariantList CommandArgs(const CommandDef& cmd);

// Runs the command with the given id. Returns true when it was run; false (and nothing
// happens) when the command is unknown, a menu, not allowed or not available.
bool RunCommand(const QString& id);

// "菜单 / 标题 (id): 目标" for every command that is not available, in menu order.
QStringList UnavailableCommands();

} // namespace nav
