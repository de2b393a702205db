// "资产基础信息": the asset card, a modal dialog that adds, changes and browses the assets of
// the register. Besides the description it holds the depreciation set-up and previews, as
// the operator types, the net value, the monthly rate and the monthly amount
// (AssetPreview). A save writes the class the card was opened for; the asset code is typed
// by the operator and unique in the register.
#pragma once

#include "bases/RecordEditorBase.h"

class DataSet;
class DateEdit;
class IdComboBox;
class MoneyEdit;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TFrmFixListEdit : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmFixListEdit(QWidget* parent = nullptr);

    QLineEdit *FixCode, *FixName, *FixModel, *FixUnit, *Canshu, *Biaohao, *Cangjia, *Baocundifang;
    QComboBox *FixCome, *AddType, *ShiyongType, *ZheOldType;
    IdComboBox* DepartID;
    QToolButton* SPDepartID;
    DateEdit *OutDate, *BuyDate, *InputDate, *BaoyangDate, *NextXunjianDate;
    MoneyEdit *SumMoneys, *YiZheMoneys, *SyuMoneys, *SumMonth, *YiMonth, *ZheLv, *WorkValue, *YiWorkValue, *MonthMoneys,
        *WorkMonthValue, *CanzhiMoney, *CanzhiLV;
    QPlainTextEdit* Note;
    QPushButton *btnSave, *btnSave2, *btnSaveNew, *RzBitBtn2;

    void setClass(int classId) { classId_ = classId; }

protected:
    void newRecord() override;
    void recordLoaded() override;
    StepResult validate() override;
    void writeRecord() override;
    StepResult failureAsRefusal(const DbError& error) const override;
    void formShow() override;

private:
    void amountChanged();
    void doneChanged();
    void monthsChanged();
    void net();
    void rate();
    void monthly();

    int classId_ = 0;
    bool loading_ = false;
};

// ClassID: the class the asset is filed under; FixID 0 adds an asset. ListDataSet, when
// given, is the register's list that 上一条 and 下一条 step through. True once anything was
// saved.
bool ShowAssetEditor(int ClassID, int FixID, DataSet* ListDataSet, QWidget* parent = nullptr);
