// "分批单": a printed, unapproved sale delivered in two batches. The sale is found by its
// number (销售单号 →: 查询, Enter, or the sales-document picker offering printed, unapproved
// sales); the operator types this batch's quantity per line (本次分批数量), chooses warehouse,
// delivery and note of this batch (本次) and of the remainder (剩余), and "保存分批" writes the
// two new sales documents and supersedes the sale, in one transaction, then closes.
#pragma once

#include "CorrectionFormKit.h"

#include <memory>

class DataGrid;
class DateEdit;
class DateTimeEdit;
class IdComboBox;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace sales {
class SalesBatchSplit;
}

class TFrmSellFenPi : public TSaleLookupForm {
    Q_OBJECT
public:
    explicit TFrmSellFenPi(QWidget* parent = nullptr);
    ~TFrmSellFenPi() override;

    sales::SalesBatchSplit& split() const { return *split_; }

    // the tool bar (TSaleLookupForm): the picker offers printed, unapproved sales; BtnSave 保存分批
    // the sale, shown only
    DateEdit* ZDdate;                // 销售日期
    IdComboBox* CMBClientID;         // 销售门店
    IdComboBox* CMBDepartID;         // 部    门
    IdComboBox* CMBSellMan;          // 销售人员
    IdComboBox* CMBSellMan2;         // 销售员二
    QLineEdit* UserName;             // 用户姓名
    QLineEdit* UserTele;             // 联系电话
    QLineEdit* UserAddress;          // 用户地址
    // this batch and the remainder
    IdComboBox* CMBStore1;           // 本次库房
    IdComboBox* CMBStore2;           // 剩余库房
    QCheckBox* CBLahuo1;             // 需送货 (本次)
    QCheckBox* CBLahuo2;             // 需送货 (剩余)
    DateTimeEdit* SonghuoDate1;      // 本次送货
    DateTimeEdit* SonghuoDate2;      // 剩余送货
    QLineEdit* Note1;                // 本次备注
    QLineEdit* Note2;                // 剩余备注
    DataGrid* DBGrid1;
    QMenu* PopupMenu1;               // 导出明细, 快速定位, 列设置, 恢复列
    QLabel* SPrercod;                // 合计：
    QLabel* SPNum;                   // 数量：
    QLabel* SPMaker;                 // 制单：
    QLabel* SPState;                 // 单据状态：

    // 查询: finds and loads the sale of that number; false after "该单号不存在或已经分批！".
    bool findSale(const QString& number);
    // 保存分批: true when both parts were written (the form then closes).
    bool saveSplit();

protected:
    bool lookUp(const QString& number) override { return findSale(number); }
    bool saveLoaded() override { return saveSplit(); }
    void formShow() override;

private:
    void showSale();
    void updateStatus();
    void followDelivery();

    std::unique_ptr<sales::SalesBatchSplit> split_;
};
