#include "Busy.h"

#include "Modal.h"
#include "db/Connection.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <utility>

namespace {

bool guiRunning() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

int& showAfterMs()
{
    static int ms = 400;
    return ms;
}

WorkProgress::Watcher& watcher()
{
    static WorkProgress::Watcher w;
    return w;
}

// A transaction holds row and numbering locks that other workstations wait for: no one may
// sit over a dialog while it is open, nor may the event loop run other work inside it.
bool transactionOpen() { return Connection::hasMain() && Connection::main().InTransaction(); }

// The progress dialog: without a cancel button, neither Escape nor the frame's close button
// takes it away while the work goes on; with one, both cancel as the button does.
class ProgressBox : public QProgressDialog {
public:
    ProgressBox(QWidget* parent, bool cancellable) : QProgressDialog(parent), cancellable_(cancellable) {}

protected:
    void reject() override
    {
        if (cancellable_) cancel();
    }
    void closeEvent(QCloseEvent* e) override
    {
        if (cancellable_) QProgressDialog::closeEvent(e);
        else e->ignore();
    }

private:
    bool cancellable_;
};

} // namespace

BusyCursor::BusyCursor()
{
    if (guiRunning()) QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    // a failure box on the way may have taken the cursors away already (RestoreCursor)
    if (guiRunning() && QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

IdleCursor::IdleCursor()
{
    if (!guiRunning()) return;
    while (const QCursor* c = QApplication::overrideCursor()) {
        taken_.append(*c);
        QApplication::restoreOverrideCursor();
    }
}

IdleCursor::~IdleCursor()
{
    if (!guiRunning()) return;
    for (auto it = taken_.crbegin(); it != taken_.crend(); ++it) QApplication::setOverrideCursor(*it);
}

WorkProgress::WorkProgress(QWidget* parent, const QString& work, Cancel cancel)
    : parent_(parent ? parent : QApplication::activeWindow()),
      work_(work),
      inTransaction_(transactionOpen()),
      cancellable_(cancel == Cancel::Allowed && !inTransaction_)
{
    clock_.start();
}

WorkProgress::~WorkProgress() { close(); }

int WorkProgress::setShowAfter(int ms) { return std::exchange(showAfterMs(), ms); }

WorkProgress::Watcher WorkProgress::setWatcher(Watcher w) { return std::exchange(watcher(), std::move(w)); }

QProgressDialog* WorkProgress::dialog() const { return dialog_; }

void WorkProgress::setPart(const QString& text, const QString& unit)
{
    part_ = text;
    unit_ = unit;
    if (dialog_) {
        dialog_->setLabelText(part_);
        if (auto* bar = dialog_->findChild<QProgressBar*>())
            bar->setFormat(unit_.isEmpty() ? QStringLiteral("%p%") : QStringLiteral("%v / %m ") + unit_);
    }
}

void WorkProgress::show(int total)
{
    auto* d = new ProgressBox(parent_, cancellable_);
    d->setObjectName(QStringLiteral("WorkProgress"));
    d->setWindowTitle(work_);
    d->setWindowModality(Qt::ApplicationModal);
    // shown and closed here, not by the dialog's own timer and estimates
    d->setMinimumDuration(0);
    d->setAutoClose(false);
    d->setAutoReset(false);
    if (cancellable_) d->setCancelButtonText(QStringLiteral("取消"));
    else d->setCancelButton(nullptr);
    d->setRange(0, total);
    d->setMinimumWidth(360);
    dialog_ = d;
    setPart(part_.isEmpty() ? work_ : part_, unit_);
    keyboard_ = std::make_unique<KeyboardReturn>(d);   // the modal dialog takes the keyboard while it shows
    d->show();
}

bool WorkProgress::step(int done, int total)
{
    const bool finished = total > 0 && done >= total;
    const qint64 now = clock_.elapsed();
    // short work shows no dialog; a dialog is brought up to date a few times a second
    const bool update = dialog_ ? now - lastShown_ >= 50 || finished
                                : now >= showAfterMs() && !finished && !inTransaction_;
    if (update) {
        if (!dialog_) show(total);
        lastShown_ = now;
        if (dialog_->maximum() != total) dialog_->setRange(0, total);
        dialog_->setValue(total > 0 ? std::min(done, total) : 0);
        // paints the dialog; with a cancel button the operator's click arrives here too
        QCoreApplication::processEvents(cancellable_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    if (watcher()) watcher()(*this, done, total);
    if (cancellable_ && dialog_ && dialog_->wasCanceled()) cancelled_ = true;
    return !cancelled_;
}

void WorkProgress::close()
{
    delete dialog_.data();
    dialog_ = nullptr;
    keyboard_.reset();
}
