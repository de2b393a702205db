// The two due lists of the assets in service (设备需保养, 设备需巡检): those whose next
// maintenance or inspection falls within the reminder window of system parameter 13, overdue
// ones included, within the operator's departments and, under "own records only", those he
// entered. Read when the form shows and at 刷新. The home page's reminders 20 and 14 open
// them.
#pragma once

#include "AssetQueries.h"
#include "lists/ListFormBase.h"

class AssetDueList : public TListFormBase {
    Q_OBJECT
public:
    QAction* BtnRefresh;   // 刷新

protected:
    AssetDueList(AssetQueries::DueKind kind, const QString& caption, const QString& exportTitle, QWidget* parent);
    ListQuery listQuery() override;
    void formShow() override;

private:
    AssetQueries::DueKind kind_;
};
