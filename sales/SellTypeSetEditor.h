// The editor of one sales setting (a price, a promotion, a commission rate or a sales
// target) of one owner: the goods (and for promotions and commission rates the goods
// folder), the value, the number and the period where the class has them, and the
// explanation. Each class is a named editor on this base (FrmSellTypeSetEdit.h), opened by
// its launcher to add a row (SetID 0) or to change one, stepping through the caller's list.
#pragma once

#include "SellTypeSettings.h"
#include "bases/RecordEditorBase.h"

#include <QDateTime>

class CodeLookupEdit;
class MoneyEdit;
class QComboBox;
class DateEdit;
class QLineEdit;
class QPushButton;

class TSellTypeSetEditor : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TSellTypeSetEditor(sales::SellTypeClass cls, QWidget* parent = nullptr);

    // Set by the launcher before the editor shows.
    void setOwner(const sales::SellTypeOwner& owner) { owner_ = owner; }
    const sales::SellTypeOwner& owner() const { return owner_; }
    sales::SellTypeClass settingClass() const { return cls_; }

    CodeLookupEdit* EDSelfCode = nullptr;    // 商品编号 (classes 0 to 2)
    QComboBox* CBMGoodsType = nullptr;       // 商品类型 (classes 1 and 2)
    MoneyEdit* EDSetValue;                   // 单价, 打折比例(%), 提成比例(%), 销售金额
    MoneyEdit* EDSetNumber = nullptr;        // 总数量, 销售数量 (classes 1 and 3)
    DateEdit* DTPBegin = nullptr;       // 开始日期 (classes 0, 1 and 3)
    DateEdit* DTPEnd = nullptr;         // 结束日期
    QLineEdit* EDNotes;                      // 说明
    QPushButton* BtnSave;                    // 保存
    QPushButton* BtnClose;                   // 关闭

    // The goods stored with the goods box while it shows them (0: none).
    int goodsCode() const;

protected:
    void newRecord() override;
    void recordLoaded() override;
    StepResult validate() override;
    StepResult beforeWrite() override;
    void writeRecord() override;
    void recordSaved(AfterSave after) override;
    bool extraModified() const override;
    StepResult failureAsRefusal(const DbError& error) const override;

private:
    void goodsFound();
    void goodsNotFound();
    sales::SellTypeEntry entry() const;
    void markLoaded();

    sales::SellTypeClass cls_;
    sales::SellTypeSettings settings_;
    sales::SellTypeOwner owner_;
    int goods_ = 0;
    // what the goods, folder and period showed when the row was loaded
    int loadedGoods_ = 0, loadedFolder_ = 0;
    QDateTime loadedBegin_, loadedEnd_;
};
