// "工作量录入": the workload of a month for every asset in service depreciated by workload
// (工作量法), within the operator's departments. Opening the month (查询, also when the form
// shows and when another year or month is picked) gives every such asset an empty row for
// it; only 当期工作量 is typed into, and 保存 writes the month's values in one transaction.
#pragma once

#include "lists/ListFormBase.h"

class QComboBox;

class TFrmFixedWorkValue : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmFixedWorkValue(QWidget* parent = nullptr);

    QComboBox* Lyear;
    QComboBox* LMonth;
    QAction* BtnQuery;   // 查询
    QAction* BtnSave;    // 保存

    int year() const;
    int month() const;
    bool query();
    bool save();
    // Empties the workload of a row (Delete or Backspace on its cell).
    void clearWorkload(int row);

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void afterRefresh() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool shown_ = false;
};
