/*
 * Looks up a command by id, checks it and starts what it names. RunCommand() asks CommandAllowed()
 * for the right and CommandAvailable() for a registered target, then opens a form, calls a
 * launcher or runs an action from the table behind builtins(). Actions of the main window must be
 * registered before their commands can run.
 */
#include "nav/Commands.h"

#include "core/Utf8.h"

#include "nav/CommandTable.h"

#include "DataModule.h"
#include "DockUtils.h"
#include "Launchers.h"
#include "LoginState.h"
#include "ui/Messages.h"

#include <QHash>

namespace nav {

namespace {

// Created on first use, so registering does not depend on the order in which static objects are
// set up.
QHash<QString, std::function<void()>>& builtins()
{
    static QHash<QString, std::function<void()>> b;
    return b;
}


// 配送审批 asks for the approval list only where deliveries are approved at all.
bool deliveryApprovalOff(const CommandDef& cmd)
{
    return qstrcmp(cmd.id, "N99") == 0 && GetSysbaseValue(SysParam::DeliveryApproval) == 0;
}

} // namespace

// A second registration under the same name replaces the first.
void RegisterBuiltin(const QString& name, std::function<void()> action) { builtins().insert(name, std::move(action)); }
void UnregisterBuiltin(const QString& name) { builtins().remove(name); }
bool HasBuiltin(const QString& name) { return builtins().contains(name); }

bool CommandAllowed(const CommandDef& cmd)
{
    // The administrator keeps 权限分配 even where the rights catalogue lacks its number, so
    // that the rights can always be repaired.
    if (qstrcmp(cmd.id, "N15") == 0 && DM_data && IsAdminAccount(DM_data->OperatorID)) return true;
    return cmd.right == Right{} || HasRight(cmd.right);
}

bool CommandAvailable(const CommandDef& cmd)
{
    const QString target = u(cmd.target);
    switch (cmd.kind) {
    case CmdKind::Menu: return true;
    case CmdKind::Tab: return IsFormClassRegistered(target);
    case CmdKind::Launcher: return HasLauncher(target);
    case CmdKind::Builtin: return HasBuiltin(target);
    }
    return false;
}

QString UnavailableHint(const CommandDef& cmd)
{
    return QStringLiteral("“%1”的窗体尚未完成，暂不能使用").arg(u(cmd.caption));
}

QVariantList CommandArgs(const CommandDef& cmd)
{
    QVariantList out;
    const QString text = u(cmd.args);
    if (text.isEmpty()) return out;
    for (const QString& part : text.split(QLatin1Char(','))) {
        // A quoted part loses its first and last character, so '' becomes an empty text. The split
        // comes first, so a text cannot contain a comma, and an unquoted part that is not a number
        // becomes 0.
        if (part.startsWith(QLatin1Char('\'')))
            out << part.mid(1, part.size() - 2);
        else
            out << part.toInt();
    }
    return out;
}

bool RunCommand(const QString& id)
{
    const CommandDef* cmd = FindCommand(id);
    if (!cmd || cmd->kind == CmdKind::Menu) return false;
    // Both checks come before the switch, so builtins().value() below finds a registered entry;
    // calling the empty default function would throw.
    if (!CommandAllowed(*cmd) || !CommandAvailable(*cmd)) return false;
    const QString target = u(cmd->target);
    switch (cmd->kind) {
    case CmdKind::Tab:
        if (deliveryApprovalOff(*cmd)) {
            // The message counts as having run the command, so the result is true.
            ShowInfoBox(QStringLiteral("系统设置不需要配送审批，可以直接去派工.."));
            return true;
        }
        OpenDockedForm(target);
        return true;
    case CmdKind::Launcher:
        CallLauncher(target, CommandArgs(*cmd));
        return true;
    case CmdKind::Builtin: {
        const std::function<void()> action = builtins().value(target);   // a copy: the action may close the window
        action();
        return true;
    }
    case CmdKind::Menu: break;
    }
    return false;
}

QStringList UnavailableCommands()
{
    QStringList out;
    for (const CommandDef& c : MenuCommands()) {
        if (c.kind == CmdKind::Menu || CommandAvailable(c)) continue;
        const CommandDef* top = TopMenuOf(c);
        out << QStringLiteral("%1 / %2 (%3): %4")
                   .arg(top ? u(top->caption) : QString(), u(c.caption), u(c.id), u(c.target));
    }
    return out;
}

} // namespace nav
