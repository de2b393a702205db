// "资产分析": over a date range, per asset (资产汇总) and per year and month (年月汇总), the
// equipment records by kind (accidents and their losses, repairs and maintenance with their
// cost, energy use with its quantity and cost, inspections, lendings) and the depreciation
// booked; each page ends in a total row. Within the operator's departments and, under "own
// records only", the assets he entered. Read at 查询.
#pragma once

#include "AssetQueries.h"
#include "lists/ListFormBase.h"

class DataGrid;
class DataSet;
class DateEdit;
class IdComboBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TFrmFixedSum : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmFixedSum(QWidget* parent = nullptr);

    QTabWidget* PageControl1;   // 资产汇总, 年月汇总
    DataGrid* RzDBGrid1;        // 资产汇总 (the list's grid)
    DataGrid* RzDBGrid2;        // 年月汇总
    DataSet* ADOQuery2;
    DateEdit *InOutDate1, *InOutDate2;
    QLineEdit *SelfCode, *GoodsName, *Model, *Note;
    IdComboBox* DepartID;
    QComboBox *FixFlag, *ShiyongType, *AddType, *ZheOldType, *FixCome;
    QPushButton* BtnQuery;       // 查询
    QPushButton* BtnCloseForm;   // 关闭

    AssetQueries::AnalysisFilter filter() const;
    bool query();
    // The grid of the page shown.
    DataGrid* shownGrid() const;

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void afterRefresh() override;

private:
    void exportShown();
};
