// "生产成品入库" / "生产半成品入库" (TFrmMadeChengpinIn) and its twin "半成品转成品"
// (TFrmMadeChangeIn): the output of an approved order taken into stock as a production
// intake document (production/core/floor/IntakeSteps.h). The form keeps the order loaded after a
// save, so several intakes may follow one another; each is offered for print on the
// template 生产入库单 (the conversion: 半成品转成品单) once it has been committed.
#pragma once

#include "floor/IntakeSteps.h"
#include "print/ReportPrint.h"
#include "ui/BaseForm.h"

class DateTimeEdit;
class IntakeOrderPanel;
class QComboBox;
class QLabel;
class MoneyEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmMadeChengpinIn : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmMadeChengpinIn(QWidget* parent = nullptr) : TFrmMadeChengpinIn(production::IntakeKind::Finished, parent) {}
    TFrmMadeChengpinIn(production::IntakeKind kind, QWidget* parent = nullptr);

    production::IntakeKind kind() const { return kind_; }
    void setOrder(int ScRecNum) { pending_ = ScRecNum; }
    int order() const { return recnum_; }
    // Where the sheet goes after the operator's Yes (tests: a PDF file).
    void setPrintTarget(int mode, const QString& pdfPath = QString()) { printMode_ = mode; pdfPath_ = pdfPath; }

    bool loadOrder(int ScRecNum);
    bool queryOrder();    // 查询 (RzToolButton3Click)
    bool pickOrder();     // InOutNoCodeButtonClick
    bool saveIntake();    // BtnSaveClick

    IntakeOrderPanel* Card;
    QLineEdit *SuccNumber, *BanCengNumber, *NoSuccNumber, *Note;
    MoneyEdit *MadePrice, *Number;
    DateTimeEdit* PaiDanDate;
    QComboBox* CMBSellMan2;
    QToolButton* SPSellMan;
    QPushButton *BtnSave, *BtnExit;
    QLabel* StatusBar1;

protected:
    void formShow() override;

private:
    void print(const production::OrderCard& before, const production::IntakeDone& done);

    production::IntakeKind kind_;
    int pending_ = 0;
    int recnum_ = 0;
    production::OrderCard card_;
    int printMode_ = PrintModePrint;
    QString pdfPath_;
};

// Opens the intake form of kind "成品" or "半成品" modally; ScRecNum above 0 loads that order.
void ShowProductIntake(int ScRecNum, const QString& Kind, QWidget* parent = nullptr);
// Registers ShowProductIntake and ShowSemiToFinished with the main window's commands.
void RegisterIntakeForms();
