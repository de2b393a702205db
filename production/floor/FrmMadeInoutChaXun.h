// "生产出入库查询": the lines of the stock documents production writes (material receipts
// and issues, production intakes and conversions), one row per line with its header, by
// dates, warehouse, department, goods, customer texts, order and document numbers,
// direction, kind and person, within the operator's scopes, with the quantity and amount
// totals. From a row it shows the document (单据详情, 202303) or prints a printed document
// again (特权打印, 202302). The list stays empty until 查询.
#pragma once

#include "lists/DocumentQueryForm.h"

#include "floor/ProductionStockQuery.h"

class TFrmMadeInoutChaXun : public TDocumentQueryForm {
    Q_OBJECT
public:
    explicit TFrmMadeInoutChaXun(QWidget* parent = nullptr);

    QAction* BtnDanju;       // 单据详情
    QAction* BtnTequan;      // 特权打印
    QLineEdit* UserAddress;
    QLineEdit* YewuCode;     // 生产单号
    QComboBox* InoutFlag;    // 出入方向
    QComboBox* InOutType;    // 单据类型

    production::ProductionStockFilter filter() const;
    void showDetail();
    bool reprintRow();

protected:
    ListQuery listQuery() override;
    void rowChanged() override;
};
