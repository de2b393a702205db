// "完工及成本" (TFrmMadeEndChengben): the completion of an approved order that is not
// completed, and its costing when a cost accountant is named (production/core/
// CompletionSteps.h). After the save the form offers the completion sheet (template
// 生产完工单) and closes.
#pragma once

#include "floor/IntakeOrderCard.h"
#include "print/ReportPrint.h"
#include "ui/BaseForm.h"

class DateTimeEdit;
class IntakeOrderPanel;
class MoneyEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmMadeEndChengben : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmMadeEndChengben(QWidget* parent = nullptr);

    void setOrder(int ScRecNum) { pending_ = ScRecNum; }
    int order() const { return recnum_; }
    void setPrintTarget(int mode, const QString& pdfPath = QString()) { printMode_ = mode; pdfPath_ = pdfPath; }

    bool loadOrder(int ScRecNum);
    bool queryOrder();   // RzToolButton3Click
    bool pickOrder();
    bool saveCompletion();   // BtnSaveClick
    // CLCBChange: the total of the six cost boxes into 总成本额
    void costChanged();

    IntakeOrderPanel* Card;
    DateTimeEdit *SuccEndDate, *CBHSDate;
    QComboBox *SuccEndMan, *CBHSMan;
    QToolButton *SPSellMan, *SPSellMan2;
    // 损坏数量 and the cost boxes take amounts only, none negative and none of more digits than
    // an amount has; what they hold is read again by the step, which names a box at fault
    MoneyEdit *Number, *CBMoneys, *CLCB, *GSCB, *YSCB, *OTCB, *OTCB2, *OTCB3;
    QLineEdit *SuccEndNote, *CBNote;
    QPushButton *BtnSave, *BtnExit;
    QLabel* StatusBar1;

protected:
    void formShow() override;

private:
    void print();

    int pending_ = 0;
    int recnum_ = 0;
    production::OrderCard card_;
    int printMode_ = PrintModePrint;
    QString pdfPath_;
};

// Opens the form modally; ScRecNum above 0 loads that order.
void ShowCompletionCost(int ScRecNum, QWidget* parent = nullptr);
void RegisterCompletionForms();
