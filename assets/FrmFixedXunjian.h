// "设备巡检": the inspections of the assets; a double click on a row shows the record with its results (TEquipmentRecordList).
#pragma once

#include "EquipmentRecordList.h"

class TFrmFixedXunjian : public TEquipmentRecordList {
    Q_OBJECT
public:
    explicit TFrmFixedXunjian(QWidget* parent = nullptr);
protected:
    void rowDoubleClicked(int row) override;
public:

protected:
    void openEditor(int id) override;
};
