// Page 0 of the home tab, "信息提示": twenty counts of things that need attention, computed
// by one statement within the operator's rights, data scopes and own-records restriction.
#pragma once

#include "db/Connection.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <mutex>

class QLabel;
class QThread;

namespace nav {

class NavLabel;

// The reminder statement for the logged-in operator: one row of twenty columns Tishi01 …
// Tishi20; a reminder whose flag the operator lacks is the text "*".
struct ReminderQuery {
    QString sql;
    SqlParams params;
};
ReminderQuery BuildReminderQuery();

// Runs the reminder statement away from the interface: in a thread of its own, on a
// connection of its own opened with the workstation's settings. So the window stays usable
// however long the twenty counts take, and the statement never runs inside a transaction
// that a form holds open on the main connection. Lives in its thread; its answers reach the
// interface by queued signals.
class ReminderWorker : public QObject {
    Q_OBJECT
public:
    explicit ReminderWorker(ConnectionSettings settings);
    ~ReminderWorker() override;

    // Cancels the statement the worker's connection runs (a count still running when the
    // window closes); may be called from any thread.
    void cancelRunning();
    // The worker's own connection once it is open (tests).
    Connection* connection() const { return conn_.get(); }

    // Runs the statement; answers with counted or failed. Call in the worker's thread.
    void count(const ReminderQuery& query);

Q_SIGNALS:
    // One value per column, as text ("*" for a reminder the operator lacks).
    void counted(const QStringList& values);
    void failed(int kind, const QString& message, const QString& sqlState, const QString& sql);

private:
    void openConnection();

    ConnectionSettings settings_;
    std::unique_ptr<Connection> conn_;
    std::mutex cancelMutex_;
    std::shared_ptr<StatementCanceller> canceller_;
};

// The reminder panel (PanelShow0): eight boxes of reminder lines, each with its number
// label TishiNN, its "[查看]" label ChakanNN and a "[刷新]" label.
class ReminderPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReminderPanel(QWidget* parent = nullptr);
    ~ReminderPanel() override;

    QLabel* number(int n) const { return tishi_[size_t(n)]; }
    NavLabel* view(int n) const { return chakan_[size_t(n)]; }

    // Recomputes the twenty counts in the reminder worker and returns at once; the numbers
    // change when the counts arrive (refreshed follows). Without right 920000 nothing is
    // read and the numbers stay; a failure of the statement shows the error box and keeps
    // the old numbers. A refresh asked for while one runs follows it once.
    void RefreshReminders();
    bool refreshing() const { return running_; }
    // Each "[查看]" label is enabled by its reminder's flag, and only where its list exists.
    void ApplyViewStates();

Q_SIGNALS:
    // A "[查看]" label was clicked: run the command of its reminder list.
    void viewRequested(const QString& command);
    // A refresh has ended: the numbers are shown (ok) or the failure was reported.
    void refreshed(bool ok);

private:
    void startWorker();
    void showCounts(const QStringList& values);
    void showFailure(int kind, const QString& message, const QString& sqlState, const QString& sql);
    void finishRun(bool ok);

    std::array<QLabel*, 21> tishi_{};
    std::array<NavLabel*, 21> chakan_{};
    std::array<NavLabel*, 21> refresh_{};
    QThread* thread_ = nullptr;
    ReminderWorker* worker_ = nullptr;
    bool running_ = false;
    bool again_ = false;
};

} // namespace nav
