// "设备事故记录": the accidents of the assets, with their pictures ("图片") (TEquipmentRecordList).
#pragma once

#include "EquipmentRecordList.h"

class TFrmFixedShigu : public TEquipmentRecordList {
    Q_OBJECT
public:
    explicit TFrmFixedShigu(QWidget* parent = nullptr);
    QAction* BtnPicture;          // 图片
    void PictureClick();

protected:
    void openEditor(int id) override;
};
