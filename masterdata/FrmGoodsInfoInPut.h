// "商品信息导入": goods from a spreadsheet workbook into a folder of the catalogue. The
// operator names the file, chooses the worksheet and the rows, and the worksheet column of
// each goods field (the goods number and name are required); the column mapping is kept in
// SYS.INI [GoodsInfoInputQuery]. The result memo lists every row that was not imported.
#pragma once

#include "ui/BaseForm.h"

#include <QMap>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
namespace sheet {
class Workbook;
}

class TFrmGoodsInfoInPut : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmGoodsInfoInPut(int muluId, QWidget* parent = nullptr);
    ~TFrmGoodsInfoInPut() override;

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
    // Returns the number of goods imported; -1 when a check stopped the import.
    int runImport();
    int importedTotal() const { return importedTotal_; }

private:
    QMap<QString, QString> mapping() const;

    int muluId_;
    std::unique_ptr<sheet::Workbook> book_;
    bool sheetChosen_ = false;
    int importedTotal_ = 0;
};

// Shows the import into folder muluId; the number of goods imported.
int ShowGoodsImport(int muluId, QWidget* parent = nullptr);
