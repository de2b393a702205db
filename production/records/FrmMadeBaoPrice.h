// "生产报价": the production quotations, found by their dates, department, customer, product,
// texts, person and print and approval state. 新增 and 修改 open the editor, 删除 removes a
// quotation not approved, 打印 prints it, 审核 approves a printed one.
#pragma once

#include "ProductionRecordList.h"
#include "records/ProductionRecordQueries.h"

class QLineEdit;

class TFrmMadeBaoPrice : public TProductionRecordList {
    Q_OBJECT
public:
    explicit TFrmMadeBaoPrice(QWidget* parent = nullptr);

    QAction* BtnPrint;          // 打印
    QAction* BtnCheck;          // 审核
    PickedCombo CMBClientID;    // 门    店
    QLineEdit* Notes;           // 备    注
    QLineEdit* MadeBaoCode;     // 报价单号
    QLineEdit* UserName;        // 用户姓名
    QLineEdit* UserTele;        // 联系电话
    QLineEdit* UserAddress;     // 用户地址
    QComboBox* CBState;         // 审核打印

    production::QuotationFilter filter() const;
    void updateButtons() override;
    void PrintClick();
    void CheckClick();

protected:
    ListQuery listQuery() override;
    bool openEditor(int id) override;
    Result<QString> removeRecord(int id) override;
    QString logMenu() const override { return QStringLiteral("生产报价"); }
    void formShow() override;
};
