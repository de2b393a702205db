// "销售退货单": the sales return, the twin of the sales outbound document on the return kind
// (type 17, negative quantities, no stock test). As a rule it is taken from an approved sale
// (按销售单号退货→: 查询, Enter, or the sales-document picker in its mode of approved sales):
// the sale's header and its lines with negated quantities come in, the sale's number is kept
// as the sale returned; the return is numbered in its own series and gives back no more
// than the sale sold less its earlier returns. A tab of the main window over the open
// returns, or modal (ShowSalesReturn, from the sales query).
#pragma once

#include "FrmSellOut.h"

class QAction;
class QLineEdit;

class TFrmSellTuiDan : public TFrmSellOut {
    Q_OBJECT
public:
    explicit TFrmSellTuiDan(QWidget* parent = nullptr);

    QLineEdit* InOutNoCode;          // 按销售单号退货→
    QAction* InOutNoCodeButton;      // the sales-document picker (approved sales)
    QAction* RzToolButton3;          // 查询

    // A sale to take over once the form shows (the sales query's 退货).
    void setSourceSale(int InOutRecnum) { sourceSale_ = InOutRecnum; }
    // Takes the sale of that number over (while editing; asks first whether to empty a list
    // that holds lines). False after a refusal or when nothing was taken.
    bool takeSale(const QString& number);

protected:
    void addLine() override;
    void changeLine() override;
    void formShow() override;
    void documentShown() override;
    void editingChanged(bool editing) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int sourceSale_ = 0;
};

// Shows a return modally: RecordNo > 0 that return (Editable ≠ 0: editing at once); else a
// new return, taking over the sale SourceSale when one is given (Editable 0: the form stays
// editing until the return is first saved, 取消 included).
void ShowSalesReturn(int RecordNo, int Editable = -1, int Modal = 1, int SourceSale = 0, QWidget* parent = nullptr);
