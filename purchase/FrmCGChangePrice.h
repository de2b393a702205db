// "采购调价": reprices an approved purchase receipt or return once. The operator names the
// source by its number (查询, Enter) or picks it among the documents not yet repriced, types
// the new prices (and, where needed, the quantity to reprice and the line's note) into the
// grid, and saves: the change is written as a price change document of its own, posted to
// the supplier and, as the installation wants, paid at once (see PurchaseCorrection.h).
// The form closes after a successful save.
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class IdComboBox;
class QLabel;
class QToolButton;

namespace purchase {
class PurchasePriceChangeModel;
}

class TFrmCGChangePrice : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmCGChangePrice(QWidget* parent = nullptr);

    QLabel* LabelNumber;          // 采购单号 →
    QLineEdit* InOutNoCode;       // its button InOutNoCodeButton
    QAction* InOutNoCodeButton;
    QToolButton* BtnChaxun;       // 查询 (its action BtnChaxun)
    QAction* BtnEditSave;         // 调价保存

    QLineEdit* InOutNo;           // 单 据 号
    DateEdit* ZDdate;             // 单据日期
    IdComboBox* CMBStore;
    IdComboBox* CMBClientID;
    IdComboBox* CMBDepartID;
    IdComboBox* CMBSellMan;
    QLineEdit* Note;

    QLabel* SPAmount;             // 调价数量：
    QLabel* SPChangeMoneys;       // 调价金额：

    purchase::PurchasePriceChangeModel* change() const;

    // Finds the number of the box among the approved documents not yet repriced and shows
    // it; false after "该单号不存在或已经调过价！".
    bool findDocument();

protected:
    void documentShown() override;
    void editingChanged(bool editing) override;
    bool dateEditable() const override { return false; }
    void updateStatus() override;
    QString lineExportTitle() const override;
};

// Shows the price change modally; InOutRecnum > 0 loads that source when the form shows.
void ShowPurchasePriceChange(int InOutRecnum, int Mode = 0, int Modal = 1, QWidget* parent = nullptr);
