// What the walks over every form and dialog of the command table share: the commands run as
// the operator who only looks around runs them (questions answered No, file dialogs
// cancelled, every dialog handed to the walk), a guard that names and closes a window a form
// runs outside the seams (it would wait for ever), and the forms the walk has open.
#pragma once

#include "NavFixture.h"

#include "nav/CommandTable.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QStringList>
#include <QTimer>
#include <functional>

class QAction;
class QDialog;

// Where a widget is, for the messages: its form's class (else its window's) and its name.
QString where(const QWidget* w);
// The caption a box is named by: its label's text without blanks and colon.
QString labelOf(const QWidget* box);
// Types text as the operator does: the keys of plain characters, and what an input method in
// full-width mode commits for the others.
void type(QWidget* box, const QString& text);
// Shown and enabled.
bool open(const QWidget* w);

// The seams answered as the walk answers them, while it lives: a question No (Cancel where
// that is the choice), a message Ok, a file dialog cancelled, every modal dialog handed to
// the walk; every text said is heard. The seams as they were come back when it goes.
class WalkSeams {
public:
    WalkSeams(std::function<int(QDialog*)> visitDialog, std::function<void(const QString&)> heard = {});
    ~WalkSeams();
    WalkSeams(const WalkSeams&) = delete;
    WalkSeams& operator=(const WalkSeams&) = delete;

private:
    MessageHandler messages_;
    FileHandler files_;
    ModalHandler modals_;
};

// A window that a form runs outside the seams, named and closed while the guard lives.
class StrayModals {
public:
    StrayModals();
    QStringList names;

private:
    QTimer timer_;
};

class FormWalkTest : public NavTest {
protected:
    // Every command of the menu the operator may run, in the table's order: a launcher runs
    // (its dialogs come to the modal seam); a tab opens, and its form, when it stays open (it
    // may say why and go: 配送审批 without approvals), is handed to visitTab; whatever either
    // opened is closed after it.
    struct Walked {
        int tabs = 0;
        int launchers = 0;
    };
    Walked walkCommands(const std::function<void(const nav::CommandDef&, BaseForm*)>& visitTab);

    // A modal dialog of the walk: shown and made the active window, looked at, sent away.
    static int lookAtDialog(QDialog* d, const std::function<void(QDialog*)>& look);

    // The command of a list that opens its editor or a new document (新增, 添加), when it
    // has one that may run.
    static QAction* addCommand(const BaseForm* form);

    // An enabled action or button of the form whose caption passes the test.
    static QObject* command(QWidget* form, const std::function<bool(const QString&)>& is);
    // The command that saves what a form shows: "保存", else one that saves without printing
    // ("保存|关闭", "完工保存", "保存核算"), else "确认" or "确定".
    static QObject* saveCommand(QWidget* form);
    // Runs an action or clicks a button.
    static void run(QObject* command);

    // The forms open in the tab host besides the home page.
    QList<BaseForm*> openForms() const;

    void closeAll();
};
