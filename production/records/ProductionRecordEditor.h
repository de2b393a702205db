// What the editors of quotations ("生产报价记录") and designs ("设计记录") share: the record's
// number (drawn at the first save, inside the save's transaction), the document date, the
// product by its code (the "…" button or a double click picks one; leaving the box finds it
// and shows its name and model), the person of a role with its picker preset to the chosen
// department, the department with its picker, the remark, and the buttons "保存" (the editor
// stays open: a second save updates the same record and draws no second number) and
// "关闭". An existing record is locked and re-checked inside the save's transaction.
//
// The person: the chosen item's staff code; with none chosen, the record's person as loaded
// while the box still shows that person, else the operator (whose name the box then shows).
#pragma once

#include "records/ProductionRecordSteps.h"
#include "bases/RecordEditorBase.h"
#include "lists/ComboFillers.h"

class CodeLookupEdit;
class DateTimeEdit;
class IdComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TProductionRecordEditor : public TRecordEditorBase {
    Q_OBJECT
public:
    struct Setup {
        production::RecordKind kind;
        QString caption;          // 生产报价记录, 设计记录
        Right add, edit;          // the list's rights to add and to change
        QString personCaption;    // 报价人员, 设计人员
        StaffRole personRole;     // salesmen, production workers
    };

    TProductionRecordEditor(Setup setup, QWidget* parent = nullptr);

    // 0: a new record; otherwise the record's key.
    void setEntry(int id);

    QLineEdit* Number;            // 单据编号 (never typed)
    DateTimeEdit* DanDate;        // 制单日期
    CodeLookupEdit* GoodsCode;    // 商品编号 (the product's SelfCode)
    QLineEdit* GoodsName;         // 商品名称: name and model, shown only
    IdComboBox* SellMan;          // the person
    QToolButton* SPSellMan;
    IdComboBox* DepartID;         // 部    门
    QToolButton* SPDepartID;
    QPlainTextEdit* Notes;        // 备    注
    QPushButton* btnSave;         // 保存
    QPushButton* btnClose;        // 关闭

    // The product the code box names now; 0 when none.
    int productCode() const;
    int recordId() const { return recordKey().toInt(); }

protected:
    // ---- for the two editors: the shared boxes are placed by them
    // The number and date on row 0, the product on row 1; the form's own rows follow.
    void placeHeader();
    // The person and department at row, the remark below them over the whole width.
    void placeFooter(int row);
    // Fills the person and department combos (their pickers are connected already).
    void fillCombos();

    void newRecord() override;
    void recordLoaded() override;
    StepResult beforeWrite() override;
    void writeRecord() override;
    void recordSaved(AfterSave after) override;
    bool extraModified() const override;
    void formShow() override;

    Setup setup_;

private:
    void showProduct(int goodsCode);
    void pickProduct();

    int product_ = 0;             // the product found for the box's text
    QString productText_;         // the code it was found for
    int loadedProduct_ = 0;
    QString loadedPerson_, loadedPersonText_;
};
