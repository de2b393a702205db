// "其他入库单": goods taken into a warehouse outside purchasing and production. Built as the
// other stock-out document (TFrmOutStoreInfo): the partner is a supplier, there is no
// business number, the recipient has no picker, the lines come from the stock-in line
// dialog, and nothing is stock-tested or costed (kind OtherStockInKind).
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class IdComboBox;
class QLineEdit;

namespace stock {
class StockDocument;
}

class TFrmInStoreInfo : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmInStoreInfo(QWidget* parent = nullptr);

    stock::StockDocument& doc() const;

    QLineEdit* InOutNo;         // 单 据 号
    DateEdit* ZDdate;           // 单据日期
    IdComboBox* CMBStore;       // 库房名称, SPStore
    IdComboBox* CMBClientID;    // 供 应 商, SPClientID
    IdComboBox* CMBDepartID;    // 部    门, SPDepartID
    IdComboBox* CMBSellMan;     // 责 任 人, SPSellMan
    IdComboBox* ShiyongMan;     // 领 用 人
    QLineEdit* UserName;        // 客户姓名
    QLineEdit* UserTele;        // 客户电话
    QLineEdit* UserAddress;     // 客户地址
    QLineEdit* Note;            // 备注

protected:
    ListQuery documentList() override;
    void addLine() override;
    void changeLine() override;
    bool printOut(int documentId, int mode) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int lineStore();
};

// Shows one other stock-in document modally (EditFlag ≠ 0: put into editing at once).
void ShowOtherInDocument(int InOutRecnum, int EditFlag = -1, int Modal = 1, QWidget* parent = nullptr);
