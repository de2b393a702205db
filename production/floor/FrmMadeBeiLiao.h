// The material movement forms of one order: "生产备料" (TFrmMadeBeiLiao), "生产领料"
// (TFrmMadeLingLiao), "生产用料" (TFrmMadeJinLiao) and "生产退料" (TFrmMadeTuiLiao) — one
// class with four parameter sets (production/core/floor/MaterialMovement.h). The form shows one
// approved order that is not completed, with its material lines; the operator types the
// quantity of this movement (and may change 说明) in the pale yellow columns and saves. A
// successful movement closes the form; a refused or failed one leaves it with what was typed.
#pragma once

#include "floor/MaterialMovement.h"
#include "ui/BaseForm.h"

class DataGrid;
class DataSet;
class IntakeOrderPanel;
class QLabel;
class QPushButton;

class TFrmMadeBeiLiao : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmMadeBeiLiao(QWidget* parent = nullptr) : TFrmMadeBeiLiao(production::MaterialStage::Prepare, parent) {}
    TFrmMadeBeiLiao(production::MaterialStage stage, QWidget* parent = nullptr);

    production::MaterialStage stage() const { return stage_; }
    // The order to load when the form is shown (the launchers).
    void setOrder(int ScRecNum) { pending_ = ScRecNum; }
    int order() const { return recnum_; }

    // Loads the order when it is approved and not completed; else says why and keeps the
    // form without an order.
    bool loadOrder(int ScRecNum);
    bool queryOrder();    // 查询
    bool pickOrder();     // the number box's button
    bool saveMovement();  // BtnSave
    bool exportLines();   // 导出明细

    IntakeOrderPanel* Card;
    DataGrid* DBGrid1;
    DataSet* ADOQuery1;
    QPushButton *BtnSave, *BtnExit;
    QLabel* StatusBar1;

protected:
    void formShow() override;

private:
    void clearOrder();
    void showSums();

    production::MaterialStage stage_;
    int pending_ = 0;
    int recnum_ = 0;
    production::OrderCard card_;
};

// Opens the form of the stage modally on the order (ScRecNum above 0), frees it when it closes.
void ShowMaterialPrepare(int ScRecNum, QWidget* parent = nullptr);
void ShowMaterialIssue(int ScRecNum, QWidget* parent = nullptr);
void ShowMaterialUse(int ScRecNum, QWidget* parent = nullptr);
void ShowMaterialReturn(int ScRecNum, QWidget* parent = nullptr);
// Registers the four tab forms and launchers with the main window's commands.
void RegisterMaterialMovementForms();
