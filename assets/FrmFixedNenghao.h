// "设备能耗记录": the energy use of the assets (TEquipmentRecordList).
#pragma once

#include "EquipmentRecordList.h"

class TFrmFixedNenghao : public TEquipmentRecordList {
    Q_OBJECT
public:
    explicit TFrmFixedNenghao(QWidget* parent = nullptr);

protected:
    void openEditor(int id) override;
};
