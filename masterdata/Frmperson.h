// "人员管理": the staff list beside the department tree. A department's staff (or its whole
// subtree with "查看全部"), or a search over the whole staff; persons are added, changed,
// deleted, moved to another department, changed in a batch, imported from a workbook and
// sent text messages from here. No data scope applies in this window.
#pragma once

#include "lists/DepartTreeList.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TFrmperson : public TDepartTreeListBase {
    Q_OBJECT
public:
    explicit TFrmperson(QWidget* parent = nullptr);

    // the tree's menu: 查看全部, 部门更换, 导入人员, 批量修改, 退出
    QAction* NViewAll;
    QAction* NTreeBatch;
    QAction* BtnImport;         // 导入
    QAction* BtnBatch;          // 批量修改
    QAction* BtnAdd;            // 新增
    QAction* BtnEdit;           // 修改
    QAction* BtnDel;            // 删除
    QAction* BtnQuery;          // 查询 (shows the search panel)
    QAction* BtnSms;            // 短信
    QLineEdit* EditCode;        // 人员编号
    QLineEdit* EditName;        // 姓名
    QComboBox* CMBBirthday;     // 近期生日
    QCheckBox* CBJIashi;
    QCheckBox* CBYewu;
    QCheckBox* CBcaiwu;
    QCheckBox* CBXinxi;
    QCheckBox* CBonther;
    QCheckBox* CBBanyun;
    QCheckBox* CBMadeMan;
    QCheckBox* CBStopped;       // 含停用
    QPushButton* BtnSearchQuery;   // 查询 in the search panel

    // The lists by command.
    void showSubtree();                  // 查看全部
    void runSearch();                    // 查询 of the search panel
    bool refreshTree();

    void AddClick() override;
    void EditClick() override;
    void DeleteClick() override;
    void BatchClick();
    void ImportClick() override;
    void SmsClick();

    const QStringList& personsToMove() const { return movingKeys(); }

protected:
    ListQuery listQuery() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;
    void departmentChosen(int departId) override;
    // moving changes existing staff records
    bool mayMove() override;
    StepResult moveRows(const QStringList& keys, int target, const QString& targetName) override;

private:
    enum class Shown { Nothing, Department, Subtree, Search };
    // The codes of the selected rows (the current row when none is selected).
    QStringList selectedCodes(QStringList* names = nullptr) const;
    void reread();

    Shown shown_ = Shown::Nothing;
    int depart_ = 0;
};
