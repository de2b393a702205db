// "调拨单": goods moved from one warehouse (出库库房) to another (入库库房). A paired document
// of the stock engine (kind TransferKind): the out row at the source and the in row at the
// target under one number, each line written under both with its out and in state and
// price. A tab of the main window over the open transfers, or modal for one transfer
// (ShowTransferDocument, the in/out query's 修改). "需拉货" hands it to haulage with the
// pick-up date and time (拉货日期).
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class DateTimeEdit;
class IdComboBox;
class QCheckBox;
class QLineEdit;

namespace stock {
class StockDocument;
}

class TFrmDiaoboStoreInfo : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmDiaoboStoreInfo(QWidget* parent = nullptr);

    stock::StockDocument& doc() const;

    QLineEdit* InOutNo;           // 单 据 号
    DateEdit* ZDdate;             // 单据日期
    IdComboBox* CMBStore;         // 出库库房, SPStore2
    IdComboBox* CMBInStore;       // 入库库房, SPStore
    IdComboBox* CMBDepartID;      // 部    门, SPDepartID
    IdComboBox* CMBSellMan;       // 责 任 人, SPSellMan
    QCheckBox* CBLahuo;           // 需拉货 (YewuFlag bit 1)
    DateTimeEdit* SonghuoDate;    // 拉货日期
    QLineEdit* Note;              // 备注
    QLabel* SPMoneys2;            // 出库金额 (SPMoneys: 入库金额)

protected:
    ListQuery documentList() override;
    void addLine() override;
    void changeLine() override;
    bool printOut(int documentId, int mode) override;
    StepResult headerStored() override;
    void editingChanged(bool editing) override;
    void updateStatus() override;
    void formShow() override;
    void formClose() override;

private:
    // Both warehouses chosen: true; else the message and the box focused.
    bool lineStores();
    void followPickup();
};

// Shows the open transfer numbered InOutNo modally (EditFlag ≠ 0: put into editing at once).
void ShowTransferDocument(const QString& InOutNo, int EditFlag = -1, int Modal = 1, QWidget* parent = nullptr);
