// "商品目录": the dialog that adds a goods folder under a parent (or at the top) and renames
// or shows one. A new folder gets its ParentID and Paths in the transaction of its insert.
// Renaming a folder needs no right beyond the catalogue's own.
#pragma once

#include "bases/RecordEditorBase.h"

class QLineEdit;
class QPushButton;

class TFrmGoodsListMuluEdit : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmGoodsListMuluEdit(QWidget* parent = nullptr);

    QLineEdit* BMname;       // 目录名称
    QPushButton* btnSave;    // 确认
    QPushButton* btnCancel;  // 取消

protected:
    StepResult validate() override;
};

// Mode 0 new (Id = the parent's MuluID, -1 for a top folder), 1 rename (Id = the folder),
// 2 view. True when a folder was saved.
bool ShowGoodsFolderEditor(int Mode, int Id, QWidget* parent = nullptr);
