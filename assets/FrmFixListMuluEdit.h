// "资产目录": the small dialog that adds an asset class under a parent (or at the top) and
// renames one. A new class gets its ParentID and Paths in the transaction of its insert,
// from the id the server gave it.
#pragma once

#include "ui/BaseForm.h"

class QLineEdit;
class QPushButton;

class TFrmFixListMuluEdit : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmFixListMuluEdit(QWidget* parent = nullptr);

    QLineEdit* BMname;        // 目录名称:
    QPushButton* btnSave;     // 确认
    QPushButton* RzBitBtn2;   // 取消

    // Mode 0: a new class under classId (-1: at the top); 1: renames classId.
    void setup(int mode, int classId);
    // 确认: true when saved (the dialog then closes).
    bool save();

protected:
    void formShow() override;

private:
    int mode_ = 0;
    int classId_ = -1;
};

// Shows the dialog modally; true when a class was added or renamed.
bool ShowAssetClassEditor(int Mode, int ClassID, QWidget* parent = nullptr);
