// "设备维修保养": the repair and maintenance records of the assets (TEquipmentRecordList).
#pragma once

#include "EquipmentRecordList.h"

class TFrmFixedWeixiu : public TEquipmentRecordList {
    Q_OBJECT
public:
    explicit TFrmFixedWeixiu(QWidget* parent = nullptr);

protected:
    void openEditor(int id) override;
};
