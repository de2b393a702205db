// "出入查询": the lines of the stock documents of every kind, one row per line with its
// header, by dates, warehouse, partner, department, goods, texts, direction, print and
// approval state, delivery flag, kind and person, within the operator's scopes. From a row it
// shows the document (单据详情), opens an unapproved other stock-in, other stock-out,
// transfer or assembly document for change (修改), or prints a printed document again
// (特权打印). The list stays empty until 查询.
#pragma once

#include "lists/DocumentQueryForm.h"

#include "StockMovementQuery.h"

class TFrmGoodsCodeInoutChaXun : public TDocumentQueryForm {
    Q_OBJECT
public:
    explicit TFrmGoodsCodeInoutChaXun(QWidget* parent = nullptr);

    QAction* BtnDanju;       // 单据详情 (800503)
    QAction* BtnUpdate;      // 修改 (by the row's kind)
    QAction* BtnTequan;      // 特权打印 (800502)

    // the shared filter boxes come with TDocumentQueryForm
    QLineEdit* UserAddress;
    QLineEdit* YewuCode;
    QComboBox* InOutType;
    QComboBox* YewuFlag;
    QComboBox* InoutFlag;

    // The filter boxes as the query takes them.
    stock::MovementFilter filter() const;

    // ---- what the commands run
    void showDetail();        // 单据详情
    bool editRow();           // 修改
    bool reprintRow();        // 特权打印

protected:
    ListQuery listQuery() override;
    void rowChanged() override;

private:
    bool rowEditable() const;
    QString editLauncher(int type) const;
};
