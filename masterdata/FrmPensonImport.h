// "人员导入": persons from a workbook (.xls, .xlsx, .ods): the file, the worksheet, the first
// and last row, and which column feeds which field; the columns are kept per workstation
// ("保存设置"). New persons join the department chosen in the staff list.
#pragma once

#include "ui/BaseForm.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace sheet {
class Workbook;
}

class TFrmPensonImport : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmPensonImport(int departId, QWidget* parent = nullptr);
    ~TFrmPensonImport() override;

    QLineEdit* EditFile;
    QToolButton* BtnFile;
    QComboBox* CMBSheet;
    QLineEdit* EditFirstRow;   // 开始行 (2)
    QLineEdit* EditLastRow;    // 结束行
    QComboBox* CMBCode;        // 人员编号 (required)
    QComboBox* CMBName;        // 人员姓名 (required)
    QComboBox* CMBAddress;     // 地址
    QComboBox* CMBPhone;       // 电话手机
    QComboBox* CMBSalary;      // 基本工资
    QComboBox* CMBNote;        // 备注
    QComboBox* CMBIdCard;      // 证件号码
    QComboBox* CMBOnWork;      // 入职日期
    QComboBox* CMBAllowance;   // 其他补贴
    QComboBox* CMBBirthday;    // 出生日期
    QPlainTextEdit* Memo;      // what the import did
    QPushButton* BtnSaveSet;   // 保存设置
    QPushButton* BtnImport;    // 导入
    QPushButton* BtnClose;     // 关闭

    // Opens the workbook of the path (its worksheets into CMBSheet).
    bool openFile(const QString& path);
    bool saveSettings();
    bool import();

protected:
    void formShow() override;

private:
    QList<QComboBox*> columnBoxes() const;
    void sheetChosen();

    int departId_;
    int added_ = 0;
    std::unique_ptr<sheet::Workbook> book_;
};

// True when persons were added.
bool ShowStaffImport(int departId, QWidget* parent = nullptr);
