// "资产信息>>": the asset card's boxes as a group, for the dialogs that show an asset of the
// register beside their own boxes (the disposal and the asset change). load() shows an asset
// as the card shows it: the stored texts, dates as "yyyy-MM-dd" (purchase and registration
// today when empty), the net value as stored, the rate and the monthly amount from the
// months and the residual rate.
#pragma once

#include <QGroupBox>

class DataSet;
class IdComboBox;
class MoneyEdit;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class AssetInfoPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit AssetInfoPanel(QWidget* parent = nullptr);

    QLineEdit *FixCode, *FixName, *FixModel, *FixUnit, *Canshu, *Biaohao, *Cangjia, *Baocundifang;
    QComboBox *FixCome, *AddType, *ShiyongType, *ZheOldType;
    IdComboBox* DepartID;
    QToolButton* SPDepartID;
    QLineEdit *OutDate, *BuyDate, *InputDate, *BaoyangDate, *NextXunjianDate;
    // the figures: none negative, the months whole
    MoneyEdit *SumMoneys, *YiZheMoneys, *SyuMoneys, *SumMonth, *YiMonth, *ZheLv, *WorkValue, *YiWorkValue, *MonthMoneys,
        *WorkMonthValue, *CanzhiMoney, *CanzhiLV;
    QPlainTextEdit* Note;

    // Fills the combos (lookup lists 27, 26, 28; the departments in scope). Throws DbError.
    void fillCombos();
    // Every box read-only, or, for the asset change, the changeable ones open to typing and
    // the card's preview rules running as it types.
    void setChangeable(bool on);
    // Shows the current row of an asset read with "select * from FixedListInfo"; clear()
    // empties every box.
    void load(const DataSet& asset);
    void clear();

    void net();
    void rate();
    void monthly();

private:
    bool changeable_ = false;
    bool loading_ = false;
};

// A stored amount as the boxes show it: without trailing zeros; empty for NULL.
QString assetNumberText(const QVariant& v);
