// Page 0 of the home tab, "信息提示": twenty counts of things that need attention, computed
// by one statement within the operator's rights, data scopes and own-records restriction.
#pragma once

#include "db/Connection.h"

#include <QWidget>
#include <array>

class QLabel;

namespace nav {

class NavLabel;

// The reminder statement for the logged-in operator: one row of twenty columns Tishi01 …
// Tishi20; a reminder whose flag the operator lacks is the text "*".
struct ReminderQuery {
    QString sql;
    SqlParams params;
};
ReminderQuery BuildReminderQuery();

// The reminder panel (PanelShow0): eight boxes of reminder lines, each with its number
// label TishiNN, its "[查看]" label ChakanNN and a "[刷新]" label.
class ReminderPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReminderPanel(QWidget* parent = nullptr);

    QLabel* number(int n) const { return tishi_[size_t(n)]; }
    NavLabel* view(int n) const { return chakan_[size_t(n)]; }

    // Recomputes the twenty counts. Without right 920000 nothing is read and the numbers
    // stay; a failure of the statement shows the error box and keeps the old numbers.
    void RefreshReminders();
    // Each "[查看]" label is enabled by its reminder's flag, and only where its list exists.
    void ApplyViewStates();

Q_SIGNALS:
    // A "[查看]" label was clicked: run the command of its reminder list.
    void viewRequested(const QString& command);

private:
    std::array<QLabel*, 21> tishi_{};
    std::array<NavLabel*, 21> chakan_{};
    std::array<NavLabel*, 21> refresh_{};
};

} // namespace nav
