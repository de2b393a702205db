// "库房盘点": the stocktake of a warehouse and day. 查询 finds the day's stocktake and lists
// its lines; 盘点 takes it when the day has none; the operator types the counted quantities
// and prices; 保存数据 writes them; 盘盈盘亏 posts the gains and losses and closes the
// stocktake. 盘点记录 shows the history.
#pragma once

#include "lists/ListFormBase.h"

class DateEdit;
class IdComboBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class StepResult;
class TreeComboBox;

class TFrmStorePandian : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmStorePandian(QWidget* parent = nullptr);

    IdComboBox* CMBStore;       // 库房名称
    QToolButton* SPStore;       // "..."
    DateEdit* PDdate;           // 盘点日期
    QLineEdit* SelfCode;        // 商品编号
    QLineEdit* GoodsName;       // 商品名称
    QLineEdit* Model;           // 商品型号
    QComboBox* CBGoodsState;    // 状态
    TreeComboBox* CBMGoodsType; // 商品类别
    QCheckBox* CBUpdate;        // 只显示变动数据
    QPushButton* BtnQuery;      // 查询
    QPushButton* BtnPandian;    // 盘点
    QPushButton* BtnPanEdit;    // 盘盈盘亏
    QPushButton* BtnSave;       // 保存数据
    QAction* BtnHistory;        // 盘点记录

    void QueryClick();
    void PandianClick();
    void PanEditClick();
    bool SaveClick();
    void HistoryClick();

    // The stocktake listed (0: none).
    int stocktakeId() const { return pdid_; }

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void afterRefresh() override;

private:
    bool save(bool reread);
    void closedElsewhere(const StepResult& refusal);
    void linesChanged(const QModelIndex& from, const QModelIndex& to);

    int pdid_ = 0;
    bool posted_ = false;
};
