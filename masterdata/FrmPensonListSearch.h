// "人员选择": the staff of the operator's departments (and staff without a department),
// narrowed by department, a search text over code, name and phone, the stopped staff
// ("含停用") and role boxes; a caller's role holds while system parameter 3 is 0.
#pragma once

#include "bases/PickerBase.h"

class IdComboBox;
class QCheckBox;
class QLabel;
class QToolButton;

class TFrmPensonListSearch : public TPickerBase {
    Q_OBJECT
public:
    explicit TFrmPensonListSearch(QWidget* parent = nullptr);

    // RoleKind 0 to 6 (bit 2^RoleKind of UserClass) or -1; DepartID the caller's department
    // or -1; ExtraCondition SQL written by the calling code. Call before the picker shows.
    void setCaller(int RoleKind, int DepartID, const QString& ExtraCondition);

    IdComboBox* CMBDepartID;   // 部    门
    QToolButton* SPDepartID;
    QLineEdit* NoteValue;      // 搜索条件
    QCheckBox* CBStopped;      // 含停用
    QPushButton* BtnQuery;     // 查询
    QWidget* RolePanel;        // 人员属性
    QCheckBox* CBJIashi;       // 驾驶员
    QCheckBox* CBYewu;         // 业务员
    QCheckBox* CBcaiwu;        // 财务员
    QCheckBox* CBXinxi;        // 库管员
    QCheckBox* CBBanyun;       // 搬运员
    QCheckBox* CBMadeMan;      // 生产员
    QCheckBox* CBonther;       // 其他人员
    QLabel* StatusHint;

protected:
    ListQuery listQuery() override;
    void formShow() override;

private:
    int role_ = -1;
    int depart_ = -1;
    QString extra_;
};
