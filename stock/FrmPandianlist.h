// "盘点记录": the stocktakes taken, of one warehouse or of all, newest first, with their state
// ("已盘盈盘亏" or "只盘点"). Opened modally from the stocktake form; changes nothing.
#pragma once

#include "lists/ListFormBase.h"

class IdComboBox;
class QPushButton;
class QToolButton;

class TFrmPandianlist : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmPandianlist(QWidget* parent = nullptr);

    IdComboBox* CMBStore;    // 库房名称 (blank: every warehouse)
    QToolButton* SPStore;    // "..."
    QPushButton* BtnQuery;   // 查询

protected:
    ListQuery listQuery() override;
    void formShow() override;
};
