// "可用终端": the computers allowed to run the program, each with the one operator allowed
// on it (UserSysOk). The dialog works in four modes: a new row, editing the shown row,
// browsing the list, and showing one row.
#pragma once

#include "ui/BaseForm.h"

class DataGrid;
class DataSet;
class QLineEdit;
class QPushButton;

class TFrmZhongduanQx : public BaseForm {
    Q_OBJECT
public:
    enum class Mode { New = 0, Edit = 1, Browse = 2, ShowRow = 3 };

    explicit TFrmZhongduanQx(QWidget* parent = nullptr);
    ~TFrmZhongduanQx() override;

    QLineEdit* EdZhongduan;   // 终端名称
    QLineEdit* EdIP;          // IP: digits and dots
    QLineEdit* EdUserList;    // 指定操作员号
    QLineEdit* EdNotes;       // 说明
    DataGrid* DBGrid1;
    DataSet* ADOQuery1;
    QPushButton* BtnNew;      // 新增
    QPushButton* BtnEdit;     // 修改
    QPushButton* BtnDelete;   // 删除
    QPushButton* BtnSave;     // 保存
    QPushButton* BtnCancel;   // 取消
    QPushButton* BtnClose;    // 关闭

    Mode mode() const { return mode_; }
    void setMode(Mode m);
    // Reads the list again; false (after the error box) when it could not be read.
    bool LoadList();
    void SaveClick();
    void DeleteClick();

private:
    Mode mode_ = Mode::Browse;
    int editing_ = 0;   // SyRecnum of the row being edited
};

// Opens "可用终端" modally (right 101060).
void ShowAllowedWorkstations();
