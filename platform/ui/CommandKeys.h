// The keys of the commands the forms share: one set for the whole program, so that a key
// learnt on one form works on every other, and each shown in its command's tool tip
// ("保存 (Ctrl+S)").
//
//   Ctrl+N         新增; in a dialog the save that starts a new record (保存|新增, 保存|新添)
//   Ctrl+E         修改
//   Ctrl+Del       删除
//   Ctrl+S         保存 (the form stays)
//   Ctrl+Enter     the save that closes a dialog (保存|关闭, 确认)
//   Ctrl+Shift+S   保存打印
//   Ctrl+P         打印          Ctrl+Shift+P  预览          Ctrl+Shift+D  设计
//   F9             审核
//   Esc            取消 while a document is being edited; otherwise it closes a dialog
//   Ctrl+Q         退出 (closes the form; every form in a tab closes with it)
//   Ctrl+PgUp      上一条        Ctrl+PgDown   下一条
//   Ctrl+F         搜索 (quick locate), or the look-up box of a document's tool bar
//   F5             查询, 刷新
//   Ctrl+Shift+E   导出
//   Ctrl+Shift+L   列设置 (opens its menu)     F11  全屏 (the search panel folded away and back)
//   Alt+1 … Alt+9, Alt+0   a form's other commands, in the order its tool bars show them
//
// F4 in a box opens its picker (the button inside the box or the "…" beside it), as a double
// click into the box does; a combo's F4 opens its own list. Space on a row of a list with a
// tick column ticks it.
//
// In a grid: Enter opens the row as a double click does, the menu key or Shift+F10 opens
// the grid's menu at the current row. In a document's line grid while editing: Insert
// 新增商品, Enter or F2 修改商品 (F2 in a column typed into edits the cell), Delete 删除商品
// after the question.
//
// A command's key runs it even while the focus is in a text box that knows the same key for
// editing (Ctrl+E, the end of the line, in a text box on X11): the box keeps its key only while
// the command is disabled or hidden.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

class QAbstractButton;
class QAction;
class QWidget;

namespace keys {

enum class Command {
    New, Edit, Delete, Save, SaveAndClose, SaveAndNew, SavePrint, Print, Preview, Design, Approve,
    Close, Prior, Next, Search, Query, Export, Columns, Panel,
};

QList<QKeySequence> of(Command c);
// The keys of a list form's own command known by its caption (新增, 修改, 删除, 保存, 打印,
// 预览, 审核, 查询, 刷新); none for any other caption.
QList<QKeySequence> forCaption(const QString& caption);

// The keys run the action while the focus is inside scope (a form: the same keys on two
// open tabs never meet), and its tool tip shows them, following later changes of its text
// or keys. A key that another action of scope already has stays with that one.
void bind(QAction* action, const QList<QKeySequence>& keys, QWidget* scope);
// The same for a button: the keys click it while it is enabled and shown.
QAction* bind(QAbstractButton* button, const QList<QKeySequence>& keys, QWidget* scope);
// Gives every command of scope's tool bars that has no key one: the program's key for its
// caption, else the first of Alt+1 … Alt+9, Alt+0 that scope has free, in the order the bars
// show the commands (hidden ones included, so that a command keeps its key when it shows). A
// drop-down command's key opens its menu. A command with keys, or with a key the form handles
// itself, keeps what it has. A save button of the form's own outside the tool bars (named
// BtnSave, without keys) takes the key of 保存 while it is free. Run once the form stands
// built, before it first shows.
void reachCommands(QWidget* scope);
// Ctrl+Q closes scope (a form in a tab): unless one of scope's actions holds the key already,
// the form's command captioned 退出 (else 关闭), a tool-bar command or a button, takes it; a
// form with neither gets the key on its own, running close.
void bindClose(QWidget* scope, const std::function<void()>& close);
// A key that the form handles itself (Esc, Enter): shown in the tool tip only.
void showKey(QAction* action, const QString& key);
void showKey(QAbstractButton* button, const QString& key);

// A key as the tool tips write it ("Ctrl+S", "Ctrl+Enter"), whatever the interface language.
QString text(const QKeySequence& key);

} // namespace keys
