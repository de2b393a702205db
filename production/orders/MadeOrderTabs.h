// The tabs below a production or outsourcing order (生产单, 委托加工单) with what is recorded
// for it: for every order "工序明细" (the process steps of the product's folder with this
// order's progress; none for an outsourcing order) and "生产日志" (the automatic log); for an
// approved order, shown read-only, also "辅料明细" with the material counters and the
// remaining quantity, "派工工时", "备料明细", "领料明细", "用料明细", "退料明细" (each read
// when its tab is chosen), "质量检验", "安全情况" and "出入库记录" (cost columns only for an
// operator who may see costs). "导出数据" exports one tab's grid with its title.
//
// The first tab ("辅料明细") holds the form's own line grid while the order is editable; the
// form hands it over with setLineGrid.
#pragma once

#include <QString>
#include <QTabWidget>

class DataGrid;
class DataSet;
class QMenu;
class QStackedWidget;

class MadeOrderTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit MadeOrderTabs(bool hasProcess, QWidget* parent = nullptr);

    // The form's editable line grid, shown in "辅料明细" while the order is not approved.
    void setLineGrid(DataGrid* grid);
    // Shows the order: the step and log tabs always, the others only when approved.
    void showOrder(int ScRecNum, const QString& number, int product, bool approved);
    void clearOrder();

    // The tab names, in order ("辅料明细", "工序明细", …, "生产日志").
    static QStringList tabNames();
    // The drop-down of "导出数据": one entry per visible tab.
    QMenu* exportMenu() const { return exportMenu_; }
    // Exports the named tab's grid (choosing the tab first) as tab name + "表(单号:" + number + ")".
    bool exportTab(const QString& name);
    DataGrid* grid(const QString& name) const;
    DataSet* list(const QString& name) const;

private:
    void readTab(int index);
    void readList(const QString& name);
    DataGrid* addGridTab(const QString& name, const QString& objectName,
                         std::initializer_list<std::pair<const char*, const char*>> columns);

    QStackedWidget* stuff_ = nullptr;
    DataGrid* stuffGrid_ = nullptr;
    QMenu* exportMenu_ = nullptr;
    bool hasProcess_ = true;
    bool approved_ = false;
    int recnum_ = 0, product_ = 0;
    QString number_;
    QStringList loaded_;
};
