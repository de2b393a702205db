// The statistics over one kind of vehicle record: per vehicle on the first tab and, for
// four kinds, per department and driver or per partner and type on the second. The panel's
// date range ("制单日期" ticked, today to today at start), department, plate, the kind's
// partner, staff and type boxes, remarks, state and person select the records; "查询" runs
// both statements and writes the sums of the per-vehicle rows below. Nothing is listed
// before. Each form states its kind, its captions and its columns.
#pragma once

#include "VehicleStatsQuery.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"

#include <QVector>

class DataSet;
class QLineEdit;
class QPushButton;
class QTabWidget;

struct VehicleStatsColumn {
    const char* field;
    const char* title;
};
// A pane below the grid: the caption and the per-vehicle column it sums (YearSum as a count).
struct VehicleStatsPane {
    const char* caption;
    const char* field;
};

struct VehicleStatsSetup {
    vehicles::RecordType kind;
    const char* objectName;
    const char* caption;
    const char* gridKey1;
    const char* gridKey2;            // null: no second tab
    const char* exportTitle1;
    const char* exportTitle2;
    const char* secondTab;           // the second tab's title
    QVector<VehicleStatsColumn> columns1, columns2;
    const char* departCaption;       // "用车部门" or "部门"
    const char* partnerCaption;      // null: none
    int partnerKind;                 // ClientInfo.LeixingFlag
    const char* insurerCaption;      // accidents: the insurer (DanjuName6)
    const char* staffCaption;        // "用车人员", "责 任 人" or null
    const char* typeCaption;         // "保险类型", "保养类型", "燃油类型" or null
    int typeList;
    bool numberAndContent;           // 单据编号, 维保内容
    QVector<VehicleStatsPane> panes;
};

class TVehicleRecordStats : public TListFormBase {
    Q_OBJECT
public:
    const VehicleStatsSetup& setup() const { return setup_; }

    DateRangeBoxes Dates;            // CBZhidan, CBDate, InOutDate1, InOutDate2
    IdComboBox* CMBDepart;
    QToolButton* SPDepart;
    QComboBox* CMBCarCPH;            // 车 牌 号
    IdComboBox* CMBPartner = nullptr;
    IdComboBox* CMBInsurer = nullptr;
    QComboBox* CMBStaff = nullptr;
    QToolButton* SPStaff = nullptr;
    IdComboBox* CMBType = nullptr;
    QLineEdit* EditNumber = nullptr;    // 单据编号
    QLineEdit* EditContent = nullptr;   // 维保内容
    QLineEdit* EditNotes;            // 备注
    QComboBox* CMBState = nullptr;   // 单据状态
    QComboBox* CMBCheck = nullptr;   // 审核状态
    QComboBox* CMBPrint = nullptr;   // 打印状态
    QComboBox* CMBRole;              // 经办人, 制单员, 打印员, 审核员
    QComboBox* CMBPerson;
    QToolButton* SPPerson;
    QPushButton* BtnChaxun;
    QPushButton* BtnGuanbi;
    QTabWidget* PageControl1 = nullptr;
    DataGrid* DBGrid2 = nullptr;
    DataSet* ADOQuery2 = nullptr;
    QVector<QLabel*> Panes;

    vehicles::RecordStatsFilter filter() const;
    void QueryClick();
    DataGrid* shownGrid() const;

protected:
    TVehicleRecordStats(VehicleStatsSetup setup, QWidget* parent);
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

private:
    VehicleStatsSetup setup_;
    QString countText_;
};
