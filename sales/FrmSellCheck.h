// "出库审核": the approval of printed sales and returns one at a time. The operator looks a
// document up by its number (查询, or Enter in the number box; the box's button takes one
// from the sales-document picker when that is registered), sees it with the sales
// document's header and lines, read-only, and approves it; after the approval the form
// closes. Also opened modally for one document (ShowSalesApproval, from the sales query).
#pragma once

#include "FrmSellOut.h"

class QAction;
class QLineEdit;

namespace sales {
class SalesApprovalModel;
}

class TFrmSellCheck : public TFrmSellOut {
    Q_OBJECT
public:
    explicit TFrmSellCheck(QWidget* parent = nullptr);

    sales::SalesApprovalModel& approvalModel() const;

    QLineEdit* InOutNoCode;      // 销售单号 →
    QAction* InOutNoCodeButton;  // the sales-document picker (unapproved documents)
    QAction* BtnQuery;           // 查询

    // Looks up the number in the box and shows the document; false after the refusal.
    bool lookUp();

protected:
    ListQuery documentList() override { return ListQuery(); }
    void addLine() override {}
    void changeLine() override {}
    void documentShown() override;
    void stepDone(DocStep step) override;
};

// Shows one document modally in the approval form.
void ShowSalesApproval(int InOutRecnum, int Flag = 0, int Modal = 1, QWidget* parent = nullptr);
