// "销售订单查询": the lines of the sales orders with their headers, shipped and open
// quantities, by many filters, within the operator's scopes. From a row it opens an
// unapproved order for change (修改, right 700102) or prints a printed order again (特权打印,
// right 700104). The list stays empty until 查询. It is the order query of the orders area
// over the sales order's setup.
#pragma once

#include "OrderQueryForm.h"

class TFrmSellOrderChaXun : public orders::TOrderQueryForm {
    Q_OBJECT
public:
    explicit TFrmSellOrderChaXun(QWidget* parent = nullptr);
};
