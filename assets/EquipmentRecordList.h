// The list of one kind of equipment records, on the auxiliary record list
// (records/AuxRecordList.h): what the five kinds add to it is the asset filter — 设备编号 with
// its "…" drop-down (and a double click into the box); leaving the box with a code looks it
// up among the assets in use ("请重新输入，你输入的信息不存在.." keeps the asset found
// before), and "查询" then lists that asset's records while the box holds a code — and the
// kind's boxes, columns and sums as its constants (EquipmentKinds.h) give them.
#pragma once

#include "EquipmentRecordKinds.h"
#include "records/AuxRecordList.h"

class QToolButton;

class TEquipmentRecordList : public TAuxRecordList {
    Q_OBJECT
public:
    static const QString AssetPicker;   // "ShowAssetDropDown"

    explicit TEquipmentRecordList(equipment::RecordKind kind, QWidget* parent = nullptr);

    equipment::RecordKind equipmentKind() const { return ekind_; }
    QLineEdit* FixCode;           // 设备编号
    QToolButton* SPFixCode;
    // The asset found for the code box; 0 until one is found.
    int assetId() const { return fixId_; }
    void lookupAsset();

protected:
    // The kind's filter boxes after the asset, its state boxes, the panel's buttons and sums.
    void addKindFilters();
    bool readFilter(records::RecordFilter& f) const override;
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickAsset();
    equipment::RecordKind ekind_;
    int fixId_ = 0;
};
