// "导入明细" of the document forms: lines from a spreadsheet workbook into the caller's line
// list. The operator names the file, chooses the worksheet and the rows, and the worksheet
// column of each line field (goods number, quantity and price required; state and remark
// optional); the mapping is kept in SYS.INI [GoodMxInputQuery] and comes back the next time
// a worksheet is chosen. Rows that cannot become lines are listed in the result memo.
// Nothing is written to the database: the caller's save does that.
#pragma once

#include "ui/BaseForm.h"

#include <QMap>
#include <memory>

class DataSet;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
namespace sheet {
class Workbook;
}

class TFrmGoodMxDataInPut : public BaseForm {
    Q_OBJECT
public:
    // kind: the import kind 0 … 12 (its caption names the dialog); lines: the caller's list.
    TFrmGoodMxDataInPut(int kind, DataSet* lines, QWidget* parent = nullptr);
    ~TFrmGoodMxDataInPut() override;

    QLineEdit* EDSource;         // 文件路径
    QPushButton* RzButton1;      // ..
    QComboBox* CMBTableName;     // 工作表名
    QLineEdit* EDBegin;          // 导入起始行
    QLineEdit* EDEnd;            // 导入终止行
    QProgressBar* ProgressBar1;
    QPlainTextEdit* NoteSuccess; // 导入结果
    QPushButton* BtnSaveSet;     // 保存设置
    QPushButton* BtnImport;      // 导入
    QPushButton* BtnClose;       // 关闭
    // per field, by its mapping key ("CMBSelfCode"): the check box and the column combo
    QMap<QString, QCheckBox*> Checks;
    QMap<QString, QComboBox*> Columns;

    bool openWorkbook();
    void chooseFile();
    bool chooseSheet(int index);
    bool saveSettings();
    // The number of lines appended; -1 when a check stopped the import.
    int runImport();
    int importedTotal() const { return importedTotal_; }

private:
    QMap<QString, QString> mapping() const;

    int kind_;
    DataSet* lines_;
    std::unique_ptr<sheet::Workbook> book_;
    bool sheetChosen_ = false;
    int importedTotal_ = 0;
};

// Opens the import of kind (0 … 12) over the caller's line list; the number of lines it
// appended. A kind outside 0 … 12 or no list opens nothing.
int ImportLinesFromExcel(DataSet* lines, int kind, QWidget* parent = nullptr);
