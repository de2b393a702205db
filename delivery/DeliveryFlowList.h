// The list forms of the delivery road (approval, dispatch, settlement, confirmation,
// cancellation, correction): a document or trip list with the shared filter panel, which
// each form configures, and the shared buttons "查询" and "单据详情".
//
// The filter panel: two date ranges (a check box, the date column, from and to; the first
// is ticked, both default to today), warehouse, partner and department combos with their
// pickers, contact, telephone, address, document number and remark boxes, the print state,
// the document type, a person with a role, and the extra filters of the trip lists (plate,
// trip number, trip remark, failure reason). Every typed value is a bound parameter; the
// operator's department, warehouse and partner scopes follow the filters.
//
//   TFrmDeliveryQueRen() : TDeliveryFlowList(config) { … addTickColumn(); … }
//   ListQuery baseQuery() override { return ListQuery(deliverysql::DocumentListBase() + …); }
#pragma once

#include "lists/ListFormBase.h"
#include "lists/ComboQueries.h"
#include "Scopes.h"

#include <QVector>

class DateEdit;
class IdComboBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace delivery {

struct FlowFilterItem {
    QString caption;
    QString sql;   // a column (date columns, role columns) or a condition (types, directions)
};

struct FlowListConfig {
    QVector<FlowFilterItem> dateColumns;    // captions and columns of both date choosers
    int date1 = 0, date2 = 1;               // their first choices
    bool date2Checked = false;
    enum class Partner { Customers, Suppliers, CustomersAndSuppliers } partner = Partner::CustomersAndSuppliers;
    QVector<FlowFilterItem> types;          // document types (conditions); empty: no type filter
    bool direction = false;                 // "出入方向" (approval)
    QVector<FlowFilterItem> roles;          // role choices; the first is the salesman or person in charge
    int role = 0;                           // the first choice
    bool plate = false;                     // trip lists: 车牌号
    bool delCode = false;                   // trip lists: 配送单号
    bool tripNotes = false;                 // trip lists: 配送备注
    bool failureFilters = false;            // correction: 未拉送回原因 and 含未拉/送回数据
};

class TDeliveryFlowList : public TListFormBase {
    Q_OBJECT
public:
    explicit TDeliveryFlowList(const FlowListConfig& config, QWidget* parent = nullptr);

    QAction* BtnChaxun;          // 查询
    QAction* BtnDanju;           // 单据详情

    QCheckBox* CBZhidan;         // date range 1
    QComboBox* CBDate;
    DateEdit* DateFrom1;
    DateEdit* DateTo1;
    QCheckBox* CBZhidan2;        // date range 2
    QComboBox* CBDate2;
    DateEdit* DateFrom2;
    DateEdit* DateTo2;
    IdComboBox* StoreID;         // 库房名称
    IdComboBox* ClientID;        // 往来单位
    IdComboBox* DepartID;        // 部门
    QLineEdit* UserName;         // 联系人
    QLineEdit* UserTele;         // 联系电话
    QLineEdit* UserAddress;      // 拉送地址
    QLineEdit* InOutNo;          // 单据号
    QLineEdit* Note;             // 备注
    QComboBox* CBPrint;          // 打印审核
    QComboBox* CBType = nullptr; // 单据类型
    QComboBox* CBDirection = nullptr;   // 出入方向
    IdComboBox* SellMan;         // person
    QComboBox* CBpenson;         // role
    QComboBox* CarCPH2 = nullptr;        // 车牌号 (trip lists)
    QLineEdit* DelCode = nullptr;        // 配送单号
    QLineEdit* FilterNotes = nullptr;        // 配送备注
    QLineEdit* FilterNoSuceeNote = nullptr;  // 未拉送回原因
    QCheckBox* CBNoSuccess = nullptr;    // 含未拉/送回数据

    // The record number of the document of a row (the listed row).
    int documentOf(int row) const;

protected:
    // The design statement of the list, ending in its where clause.
    virtual ListQuery baseQuery() = 0;
    // Conditions of the form that come before the filters (parameters 35, 36, states).
    virtual void baseConditions(ListQuery& q) { Q_UNUSED(q); }
    // The action buttons enabled while the list has rows.
    void addRowAction(QAction* a);

    ListQuery listQuery() override;
    void formShow() override;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;
    void showDocument();

private:
    void buildPanel();
    QToolButton* pickerButton(const QString& name, QWidget* besides);

    FlowListConfig config_;
    QVector<QAction*> rowActions_;
};

// The partner scope of a configuration.
const DataScope& PartnerScopeOf(FlowListConfig::Partner p);

} // namespace delivery
