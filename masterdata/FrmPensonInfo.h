// "人员信息": the record of one member of staff with the roles, the operator account and the
// operator's data scopes (departments, warehouses, partner categories, goods folders), all
// written in one save.
#pragma once

#include "StaffSteps.h"
#include "bases/RecordEditorBase.h"

class DateEdit;
class IdComboBox;
class MoneyEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TFrmPensonInfo : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmPensonInfo(QWidget* parent = nullptr);

    // The department a new person receives.
    void setDepartment(int departId) { departId_ = departId; }

    QLineEdit* C_code;          // 人员编号
    QLineEdit* C_name;          // 姓    名
    QComboBox* C_sex;           // 性    别
    QComboBox* Minzu;           // 民    族
    QLineEdit* jiguan;          // 籍    贯
    DateEdit* Date_broday;      // 出生日期
    MoneyEdit* nl;              // 年    龄
    QLineEdit* C_sfnumber;      // 身份证号
    QLineEdit* JszCode;         // 驾驶证号
    QLineEdit* C_addtel;        // 手机号码
    QLineEdit* qtdianhua;       // 备用电话
    QLineEdit* C_commail;       // 邮箱地址
    QLineEdit* QQ;              // Q Q 号码
    QLineEdit* weixin;          // 微信帐号
    QLineEdit* C_adder;         // 家庭住址
    QLineEdit* Xueli;           // 学    历
    QLineEdit* beyexuexiao;     // 毕业院校
    IdComboBox* C_duty;         // 职    称 (lookup list 3)
    IdComboBox* C_dutyS;        // 工作岗位 (lookup list 2)
    DateEdit* OnWorkDate;       // 入职日期
    DateEdit* OffWorkDate;      // 离职日期
    MoneyEdit* BasicSalary;     // 基本工资
    MoneyEdit* OntherM;         // 其他补贴
    MoneyEdit* ywtc;            // 业务提成 %
    QPlainTextEdit* C_sremark;  // 备    注
    QCheckBox* CheckBox;        // 在岗(停用录入人员不再显示)
    QCheckBox* CBJIashi;        // 驾驶员
    QCheckBox* CBYewu;          // 业务员
    QCheckBox* CBcaiwu;         // 财务人员
    QCheckBox* CBXinxi;         // 库房员
    QCheckBox* CBonther;        // 其他人员
    QCheckBox* CBBanyun;        // 搬运员
    QCheckBox* CBMadeMan;       // 生产员
    QCheckBox* Checkczy;        // 系统操作员
    QListWidget* DepartmentOper;   // 管辖部门
    QListWidget* StoreOper;        // 管辖库房
    QListWidget* ListBoxKehu;      // 管辖客户范围
    QListWidget* ListBoxGoods;     // 管辖品牌
    QAction* KehuAdd;
    QAction* KehuDelete;
    QAction* GoodsAdd;
    QAction* GoodsDelete;
    QPushButton* btnSaveNew;    // 保存|新增
    QPushButton* btnSave;       // 保存|关闭
    QPushButton* btnSave2;      // 保存
    QPushButton* RzBitBtn2;     // 关闭

    // The scopes the lists hold now.
    StaffScopes shownScopes() const;
    // "增加" on 管辖客户范围 (kind 2) or 管辖品牌 (kind 3): the category picker's choice joins the
    // list; written with the next save.
    void addScopeItem(ScopeKind kind);
    void deleteScopeItem(ScopeKind kind);

protected:
    void newRecord() override;
    void recordLoaded() override;
    StepResult validate() override;
    StepResult beforeWrite() override;
    void writeRecord() override;
    StepResult afterWrite() override;
    void recordSaved(AfterSave after) override;
    bool extraModified() const override;
    void formShow() override;

private:
    void fillScopeLists();
    void showScopes(const StaffScopes& s);
    void updateScopeMenus();
    QListWidget* listOf(ScopeKind kind) const;

    int departId_ = -1;
    QString departName_;   // the department's name when the new record started
    StaffSeen seen_;              // the person as the editor read him (or as its last save left him)
    StaffScopes hidden_;          // his scope rows beyond the clerk's own scope, not listed
    StaffScopes savedScopes_;     // the rows as the running save leaves them
    AccountChange account_;
    bool saved_ = false;          // a new person was saved
};

// Mode 0 new (DepartID: the new person's department), 1 modify, 2 view the person Code;
// ListDataSet (optional): the caller's staff list to step through ("上一条", "下一条").
// True when anything was saved.
bool ShowStaffEditor(int Mode, int DepartID, const QString& Code, DataSet* ListDataSet = nullptr, QWidget* parent = nullptr);
