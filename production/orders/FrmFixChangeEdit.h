// "信息跟踪": the tracking notes of one production or outsourcing order — each a type (from
// lookup list 27, or typed) and a text, with who wrote it, on which workstation and when.
// Browsing the list, or editing one note (新增, 修改 under right 200709) until 保存 or 取消;
// 删除 (right 200710) after the question. The automatic log entries of the order are not
// shown.
#pragma once

#include "ui/BaseForm.h"

class DataGrid;
class DataSet;
class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolBar;

class TFrmFixChangeEdit : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmFixChangeEdit(QWidget* parent = nullptr);

    // The order and its number; SFlag is always 1 (the notes).
    void setOrder(int ScRecNum, const QString& DocNo, int SFlag = 1);

    QToolBar* ToolBar1;
    QAction *BtnAdd, *BtnEdit, *BtnDel, *BtnCancel, *BtnSave, *BtnExit;
    QLabel* LabelNo;              // "单号：" + number
    DataGrid* DBGrid1;
    DataSet* ADOQuery1;
    QComboBox* GenTite;           // 跟踪类型 (editable, 30 characters)
    QPlainTextEdit* LogNote;      // 具体内容

    bool addNote();
    bool editNote();
    bool cancelNote();
    bool saveNote();
    bool deleteNote();
    bool isEditing() const { return editing_; }

protected:
    void formShow() override;

private:
    void reload(int recnum = 0);
    void setEditing(bool on);
    void showCurrent();

    int recnum_ = 0;
    QString number_;
    int editingId_ = -1;   // -1 browsing, 0 a new note, else the note being changed
    QString editingVersion_;   // the version the list showed the note being changed at
    bool editing_ = false;
};

// Shows the tracking notes of the order modally.
void ShowTrackingNotes(int ScRecNum, const QString& DocNo, int SFlag = 1, QWidget* parent = nullptr);
