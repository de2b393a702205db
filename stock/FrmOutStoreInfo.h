// "其他出库单": goods taken out of a warehouse outside sales, for a recipient. A tab of the main
// window over the open documents, or modal for one document (ShowOtherOutDocument, the in/out
// query's 修改). The document is the stock engine's (kind OtherStockOutKind); the lines are
// entered in the stock-out line dialog.
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class IdComboBox;
class QLineEdit;

namespace stock {
class StockDocument;
}

class TFrmOutStoreInfo : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmOutStoreInfo(QWidget* parent = nullptr);

    stock::StockDocument& doc() const;

    QLineEdit* InOutNo;         // 单 据 号
    DateEdit* ZDdate;           // 单据日期
    IdComboBox* CMBStore;       // 库房名称, SPStore
    IdComboBox* CMBClientID;    // 往来单位, SPClientID
    IdComboBox* CMBDepartID;    // 部    门, SPDepartID
    IdComboBox* CMBSellMan;     // 责 任 人, SPSellMan
    IdComboBox* ShiyongMan;     // 领 用 人, SPSellMan2
    QLineEdit* YewuCode;        // 业务单号
    QLineEdit* UserName;        // 客户姓名
    QLineEdit* UserTele;        // 客户电话
    QLineEdit* UserAddress;     // 客户地址
    QLineEdit* Note;            // 备注

protected:
    ListQuery documentList() override;
    void addLine() override;
    void changeLine() override;
    bool printOut(int documentId, int mode) override;
    void formShow() override;
    void formClose() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The chosen warehouse, or 0 after "请选择库房!".
    int lineStore();
};

// Shows one other stock-out document modally (EditFlag ≠ 0: put into editing at once).
void ShowOtherOutDocument(int InOutRecnum, int EditFlag = -1, int Modal = 1, QWidget* parent = nullptr);
