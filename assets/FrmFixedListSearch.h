// "资产查询": the read-only search over the whole register, disposed and changed assets
// included, with conditions on almost every column and a date range on one of six date
// columns; within the operator's departments and, under "own records only", the assets he
// entered. The list is read at 查询.
#pragma once

#include "AssetQueries.h"
#include "lists/ListFormBase.h"

class DateEdit;
class IdComboBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TreeComboBox;

class TFrmFixedListSearch : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmFixedListSearch(QWidget* parent = nullptr);

    QLineEdit *SelfCode, *GoodsName, *Model, *Note;
    IdComboBox *DepartID, *ChuliDepartID, *ChuliFlag;
    QComboBox *FixFlag, *CBChange, *ShiyongType, *AddType, *FixCome, *ZheOldType;
    TreeComboBox* CBFixClassID;   // 资产类型 (its Tag the class)
    QCheckBox* CBZhidan;          // 制单日期 (the range switch)
    QComboBox* CBDate;            // which date
    DateEdit *InOutDate1, *InOutDate2;
    QPushButton* BtnQuery;        // 查询
    QPushButton* BtnCloseForm;    // 关闭

    AssetQueries::SearchFilter filter() const;
    bool query();

protected:
    ListQuery listQuery() override;
    void formShow() override;
};
