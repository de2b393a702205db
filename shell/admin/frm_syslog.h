// "系统日志": the operation log, newest first, filtered through "查询条件设置"; selected rows
// can be deleted and the whole log cleared. The viewer writes no visit entries of its own.
#pragma once

#include "admin/SysLogSteps.h"
#include "lists/ListFormBase.h"

class Tfrm_syslog : public TListFormBase {
    Q_OBJECT
public:
    explicit Tfrm_syslog(QWidget* parent = nullptr);

    QAction* BtnClear;     // 清除 (Alt+A)
    QAction* BtnDelete;    // 删除 (Alt+O)
    QAction* BtnQuery;     // 查询 (Alt+Q)
    QAction* BtnRefresh;   // 刷新 (Alt+R)

    const SysLogSteps::Filter& filter() const { return filter_; }

    // The size check of the show: more than 10000 rows offers to clear the log.
    void CheckSize();
    void RefreshClick();
    void QueryClick();
    // Runs the query with these conditions (after the dialog's OK).
    void ApplyFilter(const SysLogSteps::Filter& filter);
    void DeleteClick();
    void ClearClick();

protected:
    ListQuery listQuery() override;
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setButtons();

    SysLogSteps::Filter filter_;
};
