// The vehicle analysis "车辆分析" and the vehicle statistics "车辆统计": every vehicle's
// records of all seven kinds in a date range side by side (the statistics with the
// vehicle's delivery trips first), on "车辆汇总" per vehicle and on "年月汇总" per calendar
// month, each tab ending with the row "合计". Nothing is listed before "查询".
#pragma once

#include "VehicleStatsQuery.h"
#include "lists/ListFormBase.h"

class DataSet;
class DateEdit;
class IdComboBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

class TVehicleAnalysis : public TListFormBase {
    Q_OBJECT
public:
    bool withTrips() const { return withTrips_; }

    QComboBox* CMBCarCPH;       // 车 牌 号
    QLineEdit* EditName;        // 车辆名称
    IdComboBox* CMBType;        // 车辆类型
    QComboBox* CMBYanse;        // 车辆颜色
    IdComboBox* CMBDepart;      // 部    门
    QToolButton* SPDepart;
    IdComboBox* CMBRanyou;      // 燃油类型
    DateEdit* DateBegin;        // 日期范围
    DateEdit* DateEnd;
    QPushButton* BtnChaxun;     // 查询
    QPushButton* BtnGuanbi;     // 关闭
    QTabWidget* PageControl1;
    DataGrid* DBGrid2;
    DataSet* ADOQuery2;

    vehicles::AnalysisFilter filter() const;
    void QueryClick();
    DataGrid* shownGrid() const;

protected:
    TVehicleAnalysis(bool withTrips, const QString& gridKey2, const QString& exportTitle2, QWidget* parent);
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

private:
    bool withTrips_;
    QString exportTitle2_;
    QString countText_;
};
