// "设备租借": the lending of the assets, with the return ("归还") of a lent asset (TEquipmentRecordList).
#pragma once

#include "EquipmentRecordList.h"

class TFrmFixedZujie : public TEquipmentRecordList {
    Q_OBJECT
public:
    explicit TFrmFixedZujie(QWidget* parent = nullptr);
    QAction* BtnReturn;           // 归还
    void ReturnClick();
    void updateButtons() override;

protected:
    void openEditor(int id) override;
};
