// "导入销售单": sales outbound documents from a spreadsheet workbook. The operator names the
// file, chooses the worksheet, the rows and the warehouse, and ticks the worksheet column of
// each header and line field (sales date, customer, goods number, quantity and price are
// required); the column mapping is kept in SYS.INI [SetSellInfoQuery]. Each sale is saved
// through the sales document's own steps; the result memo lists the sales saved and every
// row left out with its reason.
#pragma once

#include "ui/BaseForm.h"

#include <QMap>
#include <memory>

class IdComboBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
namespace sheet {
class Workbook;
}

class TFrmSellDataInPut : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmSellDataInPut(QWidget* parent = nullptr);
    ~TFrmSellDataInPut() override;

    QLineEdit* EDSource;         // 文件路径
    QPushButton* RzButton1;      // ...
    QComboBox* CMBTableName;     // 工作表名
    QLineEdit* EDBegin;          // 导入起始行
    QLineEdit* EDEnd;            // 导入终止行
    IdComboBox* CMBStore;        // 库房名称
    QProgressBar* ProgressBar1;
    QPlainTextEdit* NoteSuccess; // 导入结果
    QPushButton* BtnSaveSet;     // 保存设置
    QPushButton* BtnImport;      // 导入
    QPushButton* BtnClose;       // 关闭
    // per field, by its mapping key ("CMBInOutNo"): the check box and the column combo
    QMap<QString, QCheckBox*> Checks;
    QMap<QString, QComboBox*> Columns;

    bool openWorkbook();
    void chooseFile();
    bool chooseSheet(int index);
    bool saveSettings();
    // The number of sales saved; -1 when a check stopped the import.
    int runImport();

protected:
    void formShow() override;

private:
    QMap<QString, QString> mapping() const;

    std::unique_ptr<sheet::Workbook> book_;
    bool sheetChosen_ = false;
};

// Shows the dialog modally (right 701700 "导入销售单").
void ShowSalesImport(QWidget* parent = nullptr);
