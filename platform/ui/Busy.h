// What the operator sees while the program works and he waits: the busy cursor for anything
// that may take a moment, and a progress dialog for long work that counts its steps (pages
// painted, rows written).
//
//   BusyCursor busy;                                   // the wait cursor until the scope ends,
//                                                      // also when it ends with an exception
//   WorkProgress progress(form, "导出", WorkProgress::Cancel::Allowed);
//   progress.setPart("正在写入文件", "行");
//   for (int r = 0; r < n; ++r) { …; if (!progress.step(r + 1, n)) break; }
//
// A person is never asked under a busy cursor: the message boxes, file dialogs, modal dialogs
// and the print dialog hold an IdleCursor while they wait for him, which takes the busy
// cursors away and puts them back when he has answered.
//
// The progress dialog appears only once the work has run for a while (short work shows the
// cursor alone). It is application-modal, over the form: while it shows, the event loop runs
// for its painting and its cancel button, and no other command of the program can start
// halfway through this one. It offers a cancel button only where the caller says cancelling
// is safe. Work that runs while the program's connection holds a transaction open shows the
// cursor alone: no dialog, and no event loop that could run anything else inside the
// transaction while other workstations wait for its locks.
#pragma once

#include <QCursor>
#include <QElapsedTimer>
#include <QList>
#include <QProgressDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The normal cursor while a person is asked; the busy cursors of the work around come back
// when it goes.
class IdleCursor {
public:
    IdleCursor();
    ~IdleCursor();
    IdleCursor(const IdleCursor&) = delete;
    IdleCursor& operator=(const IdleCursor&) = delete;

private:
    QList<QCursor> taken_;   // the cursors taken away, innermost first
};

class KeyboardReturn;

class WorkProgress {
public:
    enum class Cancel { No, Allowed };

    // work: the dialog's title ("打印 销售出库单"). parent: the form the work runs for (the
    // active window when none).
    WorkProgress(QWidget* parent, const QString& work, Cancel cancel = Cancel::No);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // The part of the work under way, as the dialog's text says it, and what its steps count
    // ("页", "行"; none for work told without a count).
    void setPart(const QString& text, const QString& unit = QString());
    // done of total steps of the part (total 0: under way, not counted). True to go on;
    // false once the operator has cancelled.
    bool step(int done, int total);
    bool cancelled() const { return cancelled_; }
    // Takes the dialog away now (before the work asks the operator something).
    void close();

    const QString& work() const { return work_; }
    const QString& part() const { return part_; }
    // Whether the dialog offers cancelling: asked for, and no transaction open when the work
    // began (then there is no dialog at all).
    bool cancellable() const { return cancellable_; }
    // The dialog, once the work has run long enough to show it; else null.
    QProgressDialog* dialog() const;

    // How long work runs before its dialog shows (400 ms); returns the previous. For tests.
    static int setShowAfter(int ms);
    // Called at every step, before the dialog is updated; returns the previous. For tests,
    // which look at the cursor, the dialog and the counts from inside the work.
    using Watcher = std::function<void(WorkProgress& progress, int done, int total)>;
    static Watcher setWatcher(Watcher watcher);

private:
    void show(int total);

    QPointer<QWidget> parent_;
    QString work_;
    QString part_;
    QString unit_;
    bool inTransaction_;
    bool cancellable_;
    bool cancelled_ = false;
    QElapsedTimer clock_;
    qint64 lastShown_ = -1;
    QPointer<QProgressDialog> dialog_;
    std::unique_ptr<KeyboardReturn> keyboard_;   // while the dialog is up
};
