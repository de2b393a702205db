// The navigation vocabulary of the main window: every menu item with its caption, the right
// that governs it (its Tag) and what it opens, and the other controls that run the same
// commands (top bar, tool bars, home-page image buttons, the "[查看]" labels).
#pragma once

#include "names/Rights.h"

#include <QString>
#include <span>

namespace nav {

enum class CmdKind : unsigned char {
    Menu,      // a menu or submenu: opens nothing itself
    Tab,       // a business form opened as a tab (target: its class)
    Launcher,  // a dialog or list opened through the named launcher (target: its name)
    Builtin,   // an action of the main window itself (target: the action's name)
};

// One item of MainMenu1, in menu order.
struct CommandDef {
    const char* id;       // component name ("N28"), also the object name of its menu item
    const char* caption;
    const char* parent;   // the menu it sits in ("mnCaigou"); empty for a top-level menu
    Right right;          // Tag: the right that governs it; Right{}: not governed
    CmdKind kind;
    const char* target;   // form class, launcher or built-in action
    const char* args;     // launcher arguments, comma separated: integers, or texts in '…'
};

// A control outside the menu that runs a menu command; tag is the right that governs it.
struct ControlDef {
    const char* name;     // object name
    const char* caption;
    const char* command;  // the menu item whose command it runs
    Right tag;
};

struct HomeButtonDef {
    int page;             // page of PageMain
    const char* name;     // BtnImageNN
    const char* caption;  // the label under it
    const char* command;  // empty for the material pop-up
    Right tag;
};

struct ModuleButtonDef {
    const char* name;     // BtnImageCaigou …
    const char* caption;  // the module page's caption
    int page;
    Right right;          // the module right that shows it; Right{} for always shown
    char mnemonic;        // the letter that with Alt presses it, from the module's name
};

struct ModuleToolDef {
    int page;
    int index;            // TBPr1 … TBPr8
    const char* caption;
    const char* command;
    Right right;
};

struct ReminderViewDef {
    int number;           // Chakan01 … Chakan20
    const char* command;
    Right right;          // the reminder's flag right
};

std::span<const CommandDef> MenuCommands();
std::span<const ControlDef> TopBarButtons();        // BtnTop1 … BtnTop11 (no BtnTop9)
std::span<const ControlDef> BasicDataButtons();     // RzToolButton1 … RzToolButton6
std::span<const ControlDef> MaterialPopupItems();   // the four items of PopupCailiao
std::span<const HomeButtonDef> HomeButtons();
std::span<const ModuleButtonDef> ModuleButtons();
std::span<const ModuleToolDef> ModuleTools();
std::span<const ReminderViewDef> ReminderViews();
// The captions of the twelve pages of PageMain.
QString HomePageCaption(int page);

const CommandDef* FindCommand(const QString& id);
// The top-level menu (mnXxx) a command sits under.
const CommandDef* TopMenuOf(const CommandDef& cmd);

} // namespace nav
