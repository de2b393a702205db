// The four lists of sales settings, one tab form per class, opened from 【销售管理】/销售设置:
// 报价设置 (customer price lists), 促销活动 (promotions), 销售提成 (commission rates) and
// 销售任务 (sales targets). Each is the shared list of its class with the class's editor.
#pragma once

#include "SellTypeSetList.h"

class TFrmSellTypeSet : public TSellTypeSetList {
    Q_OBJECT
public:
    explicit TFrmSellTypeSet(QWidget* parent = nullptr);

protected:
    bool openEditor(const sales::SellTypeOwner& owner, int setId, DataSet* list) override;
};

class TFrmSellTypeSet_CX : public TSellTypeSetList {
    Q_OBJECT
public:
    explicit TFrmSellTypeSet_CX(QWidget* parent = nullptr);

protected:
    bool openEditor(const sales::SellTypeOwner& owner, int setId, DataSet* list) override;
};

class TFrmSellTypeSet_TC : public TSellTypeSetList {
    Q_OBJECT
public:
    explicit TFrmSellTypeSet_TC(QWidget* parent = nullptr);

protected:
    bool openEditor(const sales::SellTypeOwner& owner, int setId, DataSet* list) override;
};

class TFrmSellTypeSet_RW : public TSellTypeSetList {
    Q_OBJECT
public:
    explicit TFrmSellTypeSet_RW(QWidget* parent = nullptr);

protected:
    bool openEditor(const sales::SellTypeOwner& owner, int setId, DataSet* list) override;
};
