// "分批单": a printed, unapproved sale delivered in two batches. The sale is found by its
// number (销售单号 →: 查询, Enter, or the sales-document picker offering printed, unapproved
// sales); the operator types this batch's quantity per line (本次分批数量), chooses warehouse,
// delivery and note of this batch (本次) and of the remainder (剩余), and "保存分批" writes the
// two new sales documents and supersedes the sale, in one transaction, then closes. The
// document-form base over the engine's model (SalesCorrectionModels.h).
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class DateTimeEdit;
class IdComboBox;
class QCheckBox;

namespace sales {
class SalesBatchSplit;
}

class TFrmSellFenPi : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmSellFenPi(QWidget* parent = nullptr);

    sales::SalesBatchSplit& split() const;

    // the tool bar: 销售单号 → (the picker offers printed, unapproved sales), 查询, 保存分批, 退出
    QLineEdit* InOutNoCode;
    QAction* InOutNoCodeButton;
    QAction* RzToolButton3;          // 查询
    QAction* BtnSave;                // 保存分批
    QAction* RzToolButton4;          // 退出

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
    DataGrid* DBGrid1;               // the lines; 本次分批数量 and 说明 are typed
    // PopupMenu1: 导出明细, 快速定位, 列设置, 恢复列

    // 查询: finds the sale of the box's number and starts splitting it; false after
    // "该单号不存在或已经分批！".
    bool findDocument();

protected:
    void documentShown() override;
    void editingChanged(bool editing) override;
    bool dateEditable() const override { return false; }
    QString lineExportTitle() const override;

private:
    void followDelivery();
};
