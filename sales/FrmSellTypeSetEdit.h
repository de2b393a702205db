// The editors of the four sales settings, one per class, and their launchers. Each launcher
// opens its editor modally for one owner: SetID 0 adds a row (caption + "添加"), another
// SetID changes that row (caption + "修改", or "(无权限修改)" and read-only without right
// 104040); with the caller's list the editor steps through it (上一条, 下一条). True when
// anything was saved.
#pragma once

#include "SellTypeSetEditor.h"

class DataSet;

// "报价设置": a customer's price for a goods.
class TFrmSellTypeSetEdit : public TSellTypeSetEditor {
    Q_OBJECT
public:
    explicit TFrmSellTypeSetEdit(QWidget* parent = nullptr);
};

// "促销活动": a customer's promotion on a goods or a goods folder.
class TFrmSellTypeSetEdit_CX : public TSellTypeSetEditor {
    Q_OBJECT
public:
    explicit TFrmSellTypeSetEdit_CX(QWidget* parent = nullptr);
};

// "销售提成": the commission rate of a customer's sales of a goods or a goods folder.
class TFrmSellTypeSetEdit_TC : public TSellTypeSetEditor {
    Q_OBJECT
public:
    explicit TFrmSellTypeSetEdit_TC(QWidget* parent = nullptr);
};

// "销售任务": a salesman's target over a period.
class TFrmSellTypeSetEdit_RW : public TSellTypeSetEditor {
    Q_OBJECT
public:
    explicit TFrmSellTypeSetEdit_RW(QWidget* parent = nullptr);
};

bool ShowPriceListEdit(int ClientID, int SetID, DataSet* List = nullptr, QWidget* parent = nullptr);
bool ShowPromotionEdit(int ClientID, int SetID, DataSet* List = nullptr, QWidget* parent = nullptr);
bool ShowCommissionRateEdit(int ClientID, int SetID, DataSet* List = nullptr, QWidget* parent = nullptr);
bool ShowSalesTargetEdit(const QString& SellMan, int SetID, DataSet* List = nullptr, QWidget* parent = nullptr);
