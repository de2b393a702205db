// "库房期初": the opening stock of a warehouse. 查询 reads the warehouse's rows (one per
// goods and goods state) and narrows them by the filter boxes without reading again; the
// operator types the opening quantities and average prices into the grid; 保存 writes the
// edited rows and moves the stock by what changed since the last save.
#pragma once

#include "lists/ListFormBase.h"

class IdComboBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmStoreInit : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmStoreInit(QWidget* parent = nullptr);

    IdComboBox* CMBStore;       // 库房名称
    QToolButton* SPStore;       // "..."
    QLineEdit* SelfCode;        // 商品编号
    QLineEdit* GoodsName;       // 商品名称
    QLineEdit* Model;           // 商品型号
    QComboBox* CBGoodsState;    // 状态
    QPushButton* BtnQuery;      // 查询
    QPushButton* BtnSave;       // 保存
    QPushButton* BtnExit;       // 关闭

    void QueryClick();
    // Writes the edits; true when saved (or nothing was to be saved).
    bool SaveClick();

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void afterRefresh() override;

private:
    bool save(bool reread);
    void applyFilter();

    int store_ = 0;   // the warehouse whose rows are shown
};
