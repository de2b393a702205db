// "序号管理": the numbering series with their prefix, counter and bounds; a series' prefix,
// counter and upper bound can be changed here (NumberingSettings).
#pragma once

#include "ui/BaseForm.h"

class DataGrid;
class DataSet;
class MoneyEdit;
class QLineEdit;
class QPushButton;

class TfrmXuhaoNo : public BaseForm {
    Q_OBJECT
public:
    explicit TfrmXuhaoNo(QWidget* parent = nullptr);

    DataSet* ADOQuery1;
    DataGrid* DBGrid1;
    QLineEdit* EditQianzui;
    MoneyEdit *EditCurrNo, *EditMaxNo;
    QPushButton* BtnSave;

    bool refresh();
    // Writes the boxes into the current series; true when it was changed.
    bool SaveClick();

protected:
    void formShow() override;

private:
    void showCurrent();
};

void ShowNumberingSettings(QWidget* parent = nullptr);
