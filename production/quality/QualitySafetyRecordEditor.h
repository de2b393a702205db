// The editor of one check record, quality ("质量检查记录") or safety ("安全巡检记录"), opened
// to add ("添加"), change ("修改") or look at one ("查看"): the production order it belongs
// to, the goods, dates, inspector, person in charge, result, handler and department, and the
// grid of check items where each item is marked passed or failed (a click in "选择通过" or
// "选择未通过"; a second click clears it) with its opinion (and, for quality, the value
// measured).
//
// The quality items are those of the folder that applies to the goods, read again whenever
// the goods changes (through the order or the code box): the results marked so far go with
// the old list. The safety items are all items, read once.
//
// The order: "…" beside 生产单号 (or a double click into it) picks an approved order through
// the launcher "SelectProductionOrder" (disabled while no area has registered it); leaving
// the box with another number finds that order. The record links only to an order it has
// found; for quality the order's product becomes the goods.
//
// "保存" saves the header, its number (at the first save) and the marked results in one
// transaction and closes; "保存打印" (its right) prints the record after a save that
// succeeded, then closes. A failed save keeps the editor open with everything typed.
#pragma once

#include "quality/QualityRecordSteps.h"
#include "bases/RecordEditorBase.h"

class BaseForm;
class CodeLookupEdit;
class DataGrid;
class DateEdit;
class DateTimeEdit;
class IdComboBox;
class MoneyEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TQualitySafetyRecordEditor : public TRecordEditorBase {
    Q_OBJECT
public:
    static const QString OrderPicker;   // "SelectProductionOrder"

    TQualitySafetyRecordEditor(production::CheckKind kind, QWidget* parent = nullptr);

    // FuRecNum 0: a new record; otherwise mode 1 views it and any other mode changes it.
    void setEntry(int fuRecNum, int mode);

    QLineEdit* Danhao;            // 单据编号 (never typed)
    DateTimeEdit* DanDate;        // 制单日期
    CodeLookupEdit* GoodsCode;    // 商品编号 (SelfCode)
    QLineEdit* GoodsName;         // 商品名称: name, model and style, shown only
    DateTimeEdit* BeginDate;      // 检查日期 / 巡检日期
    DateEdit* EndDate;            // 结束日期
    QLineEdit* DanLianxiName;     // 检查人员 / 巡检人员
    QLineEdit* ChuliMan;          // 负责人
    QLineEdit* InfoCode;          // 生产单号
    QToolButton* SPInfoCode;      // its picker
    MoneyEdit* CheckNumber = nullptr;   // 抽检数量 (quality)
    MoneyEdit* HegeNumber = nullptr;    // 合格数量 (quality)
    IdComboBox* RanyouType = nullptr;   // 巡检类型 (safety)
    DateEdit* NextDate = nullptr;       // 下次巡检 (safety)
    QLineEdit* ChuliResult;       // 检查结果 / 巡检结果
    QPlainTextEdit* Notes;        // 备注
    QLineEdit* FuNotes;           // 检查说明 / 巡检说明
    IdComboBox* DepartID;         // 部门
    QToolButton* SPDepartID;
    IdComboBox* JsMan;            // 经办人
    QToolButton* SPJsMan;
    DataSet* Items;               // the check items with this record's results
    DataGrid* DBGridItems;
    QPushButton* btnSave;         // 保存
    QPushButton* btnSavePrint;    // 保存打印
    QPushButton* btnClose;        // 关闭

    int recordId() const { return recordKey().toInt(); }
    int goodsCode() const { return goods_; }
    // The order the box holds (0: none).
    int orderId() const { return orderNumber_ == InfoCode->text().trimmed() ? order_ : 0; }
    // The folder whose items are listed (quality).
    int folderId() const { return folder_; }

    // 选择通过 / 选择未通过 on an item row: pass (1) or fail (2), or back to none.
    void toggleResult(int row, int flag);
    // The order picker's number taken as the operator's choice.
    void takeOrderNumber(const QString& number);
    // 保存打印: the save, then (only when it succeeded) the print and its mark. True when
    // printed.
    bool savePrint();

protected:
    void newRecord() override;
    void recordLoaded() override;
    StepResult validate() override;
    StepResult beforeWrite() override;
    void writeRecord() override;
    void recordSaved(AfterSave after) override;
    // the items as the operator judged them in the list
    QVector<production::CheckResult> judged() const;
    bool extraModified() const override { return itemsTouched_; }
    void formShow() override;

private:
    void setGoods(int goodsCode, bool reloadItems);
    void loadItems();
    void pickGoods();
    void pickOrder();
    void findOrder();

    production::CheckKind kind_;
    int goods_ = 0;
    int folder_ = 0;
    int order_ = 0;
    QString orderNumber_;
    QString loadedHandler_, loadedHandlerText_;
    bool itemsTouched_ = false;
};

// Prints a check record by its number through its print kind (27 quality, 26 safety), then
// marks it printed; a failure is told and logged by the form. True when it was put out.
bool PrintCheckRecord(production::CheckKind kind, const QString& number, BaseForm* form);
