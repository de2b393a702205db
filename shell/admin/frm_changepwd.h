// "修改密码": an operator changes his own login password (the old one first); the
// administrator chooses any operator and sets a new password for him.
#pragma once

#include "ui/BaseForm.h"

class DataGrid;
class DataSet;
class QLineEdit;
class QPushButton;

class Tfrm_changepwd : public BaseForm {
    Q_OBJECT
public:
    explicit Tfrm_changepwd(QWidget* parent = nullptr);
    ~Tfrm_changepwd() override;

    DataGrid* DBGrid1;           // 编号, 姓名, 所在部门
    DataSet* ADOQuery1;
    QLineEdit* EdtOperator;      // 操作员：
    QLineEdit* EdtOldPwd;        // 原密码：
    QLineEdit* EdtNewPwd;        // 新密码：
    QLineEdit* EdtConfirmPwd;    // 确认密码：
    QPushButton* BtnOK;          // 确定
    QPushButton* BtnClose;       // 关闭

    const QString& chosenCode() const { return chosen_; }
    // A click on a list row.
    void ChooseRow(int row);
    // A click on a column title: ascending first, "↑" and "↓" after the title.
    void TitleClick(int position);
    void OKClick();

private:
    QString chosen_;
};

// Opens "修改密码" modally.
void ShowChangePassword();
