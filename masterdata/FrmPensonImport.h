// "人员导入": persons from a workbook (.xls, .xlsx, .ods): the file, the worksheet, the first
// and last row, and which column feeds which field; the columns are kept per workstation
// ("保存设置"). New persons join the department chosen in the staff list.
#pragma once

#include "bases/ImportDialogBase.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class TFrmPensonImport : public TImportDialogBase {
    Q_OBJECT
public:
    explicit TFrmPensonImport(int departId, QWidget* parent = nullptr);

    // the base's path, file button, worksheets and rows under this form's own names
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

    // Opens the workbook of the path (its worksheets into CMBSheet).
    bool openFile(const QString& path) { return openWorkbook(path); }
    bool saveSettings() override;

protected:
    void formShow() override;
    std::optional<ImportRows> checkImport() override;
    // The number of persons added.
    ImportOutcome importRows(const ImportRows& rows, const Progress& progress) override;

private:
    bool columnsChosen();

    int departId_;
};

// True when persons were added.
bool ShowStaffImport(int departId, QWidget* parent = nullptr);
