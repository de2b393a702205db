// "采购退货单": goods sent back to a supplier out of one warehouse, with negative quantities.
// The purchase receipt form with the return kind, the return line dialog, and the source
// receipt box of the tool bar ("按采购单号退货→", InOutNoCode, 查询), which loads an approved
// receipt into a new return with every line negated.
#pragma once

#include "FrmCaigouIn.h"

class QLabel;
class QToolButton;

class TFrmCaigouOut : public TFrmCaigouIn {
    Q_OBJECT
public:
    explicit TFrmCaigouOut(QWidget* parent = nullptr);

    QLabel* LabelSource;          // 按采购单号退货→
    QLineEdit* InOutNoCode;       // the source receipt's number, its button InOutNoCodeButton
    QAction* InOutNoCodeButton;
    QToolButton* BtnChaxun;       // 查询 (its action BtnChaxun)

    // The receipt to load into the new return when the form shows (the purchase query's
    // 采购退货).
    void setSourceReceipt(int InOutRecnum) { sourceReceipt_ = InOutRecnum; }
    // Loads the approved receipt whose number the box holds (查询, Enter); false when
    // nothing was loaded.
    bool loadReceiptByNumber();
    // Loads that receipt: into a new return unless a return is being edited.
    bool loadReceipt(int InOutRecnum);

protected:
    void addLine() override;
    void changeLine() override;
    void documentShown() override;
    void formShow() override;

private:
    int sourceReceipt_ = 0;
};

// Shows one purchase return modally; with InOutRecnum ≤ 0 a new return, loaded from the
// receipt SourceReceipt when it is above 0.
void ShowPurchaseReturn(int InOutRecnum, int Mode = -1, int Modal = 1, int SourceReceipt = 0, QWidget* parent = nullptr);
