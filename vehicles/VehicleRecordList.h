// The lists of the seven vehicle records, each a tab opened by its command under
// 【企业管理】/车辆管理: 内部用车, 车辆年检, 车辆保险, 维修保养, 加油记录, 违章登记 and 事故记录.
// They share the record list of the shell (records/AuxRecordList.h) and the plate box (车牌号:
// the plates of the vehicles in service, or a typed part of a plate); each states its boxes,
// columns and sums. Approving an annual check, an insurance or a maintenance record writes
// its date onto the vehicle (never an earlier one over a later one). The accident list adds
// "图片".
#pragma once

#include "records/AuxRecordList.h"
#include "VehicleRecordKinds.h"

class TVehicleRecordList : public TAuxRecordList {
    Q_OBJECT
public:
    explicit TVehicleRecordList(vehicles::RecordType type, QWidget* parent = nullptr);

    QComboBox* CarCPH = nullptr;   // 车牌号

protected:
    // The plate box at the next cell.
    void addPlateFilter();
    void openEditor(int id) override;
    void fillFilters() override;

private:
    vehicles::RecordType type_;
};

class TFrmSelfCarInfo : public TVehicleRecordList {
    Q_OBJECT
public:
    explicit TFrmSelfCarInfo(QWidget* parent = nullptr);
};

class TFrmCarYearCheck : public TVehicleRecordList {
    Q_OBJECT
public:
    explicit TFrmCarYearCheck(QWidget* parent = nullptr);
};

class TFrmCarBaoxian : public TVehicleRecordList {
    Q_OBJECT
public:
    explicit TFrmCarBaoxian(QWidget* parent = nullptr);
};

class TFrmCarBaoYang : public TVehicleRecordList {
    Q_OBJECT
public:
    explicit TFrmCarBaoYang(QWidget* parent = nullptr);
};

class TFrmAddYou : public TVehicleRecordList {
    Q_OBJECT
public:
    explicit TFrmAddYou(QWidget* parent = nullptr);
};

class TFrmCarWeizhang : public TVehicleRecordList {
    Q_OBJECT
public:
    explicit TFrmCarWeizhang(QWidget* parent = nullptr);
};

class TFrmCarShigu : public TVehicleRecordList {
    Q_OBJECT
public:
    explicit TFrmCarShigu(QWidget* parent = nullptr);
    QAction* BtnPictures;   // 图片
    void PicturesClick();
    void updateButtons() override;
};
