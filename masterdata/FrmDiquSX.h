// "地址信息": adds, changes or shows one region of the address tree (EditRegion).
#pragma once

#include "bases/RecordEditorBase.h"

class QLineEdit;

class TFrmDiquSX : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmDiquSX(QWidget* parent = nullptr);

    QLineEdit *EditCode, *EditName;
    QPushButton *BtnOK, *BtnCancel;

protected:
    StepResult validate() override;
};

// Mode 0 adds a region under AddID while that region exists, else a top region (the tree
// passes -1 for a new top region); mode 1 changes region AddID; mode 2 shows it read-only.
// True when the region was saved.
bool EditRegion(int Mode, int AddID, QWidget* parent = nullptr);
