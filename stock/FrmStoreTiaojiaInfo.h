// "调价单": goods of one warehouse revalued from their average price to a new one. An entry
// form for one document at a time: every opening starts a new price adjustment, and 保存 or
// 保存打印 saves it already printed and approved (the stock engine's PriceAdjustmentKind,
// which also posts the difference against a named supplier) and closes the form. It never
// lists, changes, prints or approves a saved one.
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class IdComboBox;
class QLineEdit;

namespace stock {
class StockDocument;
}

class TFrmStoreTiaojiaInfo : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmStoreTiaojiaInfo(QWidget* parent = nullptr);

    stock::StockDocument& doc() const;

    QLineEdit* InOutNo;           // 单 据 号
    DateEdit* ZDdate;             // 单据日期 (never typed)
    IdComboBox* CMBStore;         // 调整库房, SPStore
    IdComboBox* CMBClientID;      // 往来单位, SPClientID (suppliers)
    IdComboBox* CMBDepartID;      // 部    门, SPDepartID
    IdComboBox* CMBSellMan;       // 责 任 人, SPSellMan
    QLineEdit* Note;              // 备注
    QLabel* SPMoneys2;            // 金额差异(新价-原价)

    // 保存: saves and, when it was saved, closes the form (a refused or failed save keeps
    // the form with its lines).
    bool saveDocument() override;
    // 保存打印: the same, printing the saved document before the form closes.
    bool savePrintDocument() override;

protected:
    void addLine() override;
    void changeLine() override;
    bool printOut(int documentId, int mode) override;
    bool dateEditable() const override { return false; }
    void updateStatus() override;
    void formShow() override;
    void formClose() override;

private:
    int lineStore();
    bool saveOnly();
};
