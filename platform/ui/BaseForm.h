// The base of every business form. A form is hosted as a tab of the main window or shown
// modally by its launcher; either way it logs "进入" + its log name when first shown and
// "退出" + its log name when it closes, and Enter in an edit, combo or check box moves to
// the next control (an editable combo's first Enter included; Space ticks a check box). Tab and Enter stay inside a form
// hosted as a tab: after its last control they come round to its first, not to the main
// window behind it. A form opened as a tab or a dialog takes the keyboard: where its
// formShow() put the focus, else on its first field that Tab stops at (a button only when it
// has no field). Every command of its tool bars has a key (ui/CommandKeys.h), and Ctrl+Q
// closes every form in a tab. Every way of closing (the form's own button, Escape or the frame's
// button of a modal form, the tab's close) goes through close(), so canClose() is asked
// and the close pattern runs once.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class StepResult;

class BaseForm : public QWidget {
    Q_OBJECT
public:
    enum class Hosting { Free, Tab, Modal };

    explicit BaseForm(QWidget* parent = nullptr);
    ~BaseForm() override;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    // The name the operation log keeps the form under ("人员基础信息" for the editor captioned
    // "人员信息"); the caption when none is set.
    QString logName() const { return logName_.isEmpty() ? caption() : logName_; }
    void setLogName(const QString& name) { logName_ = name; }
    // Whether showing and closing write "进入"/"退出" entries (on by default); small helper
    // dialogs and forms that keep the log themselves turn it off.
    void setLogVisits(bool on) { logVisits_ = on; }
    bool logVisits() const { return logVisits_; }
    // The class name the tab host keys forms by ("TFrmSellOut").
    QString formClassName() const;

    Hosting hosting() const { return hosting_; }
    void setHosting(Hosting h) { hosting_ = h; }
    bool isClosed() const { return closed_; }

    // Result handed back by ShowFormModal (QDialog::Accepted / Rejected or a form's own).
    int modalResult() const { return modalResult_; }
    void setModalResult(int r) { modalResult_ = r; }
    // Sets the result and closes the form (canClose may still refuse).
    void closeWithResult(int r);
    // Runs the close pattern without asking canClose: for a host that is going away with
    // the form (a modal dialog whose parent closes). Nothing happens when already closed.
    void closeNow();

    // ---- messages of the form
    // The caption of the form's boxes: "系统提示" unless the form says otherwise ("提示").
    void setHintCaption(const QString& caption) { hintCaption_ = caption; }
    const QString& hintCaption() const { return hintCaption_; }
    void showHint(const QString& text);
    // Yes/No with the form's caption; true for Yes.
    bool askQuestion(const QString& text);
    // Shows a step's refusal and focuses the control it names (its text selected); true
    // when the step was done, false when it refused.
    bool showStep(const StepResult& result);
    // Before a step takes what the boxes hold: true when every box the operator can type
    // into holds what it takes (CheckTypedFigures: the number and date boxes, and the number
    // and date cells of its grids); else the refusal that names the first box that does not
    // is shown and that box focused, and nothing may be stored. Every save of a form asks it
    // first: a box's text never reaches a step as "no amount" or "no date". A refused grid
    // cell is focused by its place once the message has gone (opened again with what was
    // typed, should its grid have closed it meanwhile), never through an editor that may be gone.
    bool figuresTaken();
    // Before a step that an empty picker widens to every row (a clearing, a list's or a
    // report's query, a batch): true when every picker the operator can type into names one
    // of its items or is empty (CheckTypedPicks); else the refusal that names the first that
    // names none ("部门“二店X”不存在！") is shown, that picker focused, and the step must not
    // run: typed text that names nothing is never read as "every".
    bool picksTaken();
    // Before a save: the boxes hold what they take (figuresTaken) and the pickers name what
    // they show (picksTaken), the first refusal shown. A picker's text that names nothing is
    // never saved as "none", nor as the item chosen before it was typed over; one showing the
    // stored value it was loaded with names that value.
    bool entriesTaken() { return figuresTaken() && picksTaken(); }

    // The operation-log writer the shell installs: (menu, remark).
    using LogWriter = std::function<void(const QString& menu, const QString& remark)>;
    static void setLogWriter(LogWriter writer);
    static void writeLog(const QString& menu, const QString& remark);

    // Runs once per form before it is first shown: the shell styles the form and loads
    // its grid layouts here. Hooks are kept by name (installing a name again replaces
    // it) and run in the order they were first installed.
    using PrepareHook = std::function<void(BaseForm* form)>;
    static void setPrepareHook(const QString& name, PrepareHook hook);
    static void prepare(BaseForm* form);

Q_SIGNALS:
    // The close pattern has run; the host removes the form's tab or ends its dialog.
    void formClosed(BaseForm* form);

protected:
    // Runs once, when the form is first shown, after the "进入" entry.
    virtual void formShow() {}
    // Runs once before formShow(), when the form stands in its final window: a base puts
    // its parts into the order that Tab and Enter walk. By default every control of the form
    // in the order it stands (tabStopsAsLaidOut), whatever order the form made them in.
    virtual void arrangeFocus();
    // Asked before closing; false keeps the form open.
    virtual bool canClose() { return true; }
    // Runs after the "退出" entry, before the host frees the form.
    virtual void formClose() {}

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;

    // The controls inside part that Tab stops at, in the order of the focus chain.
    QList<QWidget*> tabStopsIn(QWidget* part) const;
    // The controls inside part that Tab may stop at, in the order they stand: as the layouts
    // place them (a grid row by row and left to right, a box along its direction, a layout
    // inside another where it stands), and what no layout places (the pages of tabs, the
    // panes of a splitter) from the top left.
    static QList<QWidget*> tabStopsAsLaidOut(QWidget* part);
    // Puts the controls one after another into the focus chain, in this order; the first of
    // the first order chained is where the form's Tab order starts (where it takes the focus).
    void chainFocus(const QList<QWidget*>& order);
    // The control of this form that Tab (or Shift+Tab) goes to from `from`, coming round
    // after the last one; null when there is none.
    QWidget* nextTabStop(QWidget* from, bool forward = true) const;

private:
    void runClosePattern();
    void enterLeavesCombos();
    void takeFocus();

    Hosting hosting_ = Hosting::Free;
    QString logName_;
    QString hintCaption_ = QStringLiteral("系统提示");
    bool shown_ = false;
    bool closed_ = false;
    bool logVisits_ = true;
    int modalResult_ = 0;
    QPointer<QWidget> chainStart_;
};
