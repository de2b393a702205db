// The editor of one equipment record (an asset's accident, repair, energy use, inspection or
// lending), on the auxiliary record editor (records/AuxRecordEditor.h): what the five kinds
// add to it is the asset the record names — 设备编号 with its "…" drop-down (and a double
// click into the box), and 设备名称, the asset's name and model, shown only.
//
// Leaving the code box with a code looks it up among the assets in use; a code that names
// none gives "请重新输入，你输入的信息不存在.." and the asset chosen before stays. The save
// is refused with "请选择设备信息!" unless the box holds the code of the record's asset (the
// one loaded, or the last one found). A record keeps an asset disposed since it was made.
//
// The caption is the kind's editor caption followed by the mode word: "添加" for a new record,
// "修改", or the word a kind gives for its second mode ("查看", "归还").
#pragma once

#include "EquipmentAssets.h"
#include "EquipmentRecordKinds.h"
#include "records/AuxRecordEditor.h"

#include <optional>

class TEquipmentRecordEditor : public TAuxRecordEditor {
    Q_OBJECT
public:
    static const QString AssetPicker;   // "ShowAssetDropDown"

    explicit TEquipmentRecordEditor(equipment::RecordKind kind, QWidget* parent = nullptr);

    // RecordID 0: a new record; otherwise the record, to change, to look at (EditMode::View)
    // or for the purpose verb names ("归还"). AssetCode, when given, fills the code box before
    // the editor shows (and is looked up as typing it would be).
    void setRecord(int RecordID, const QString& AssetCode = QString(), EditMode mode = EditMode::Modify,
                   const QString& verb = QString());
    equipment::RecordKind equipmentKind() const { return ekind_; }

    QLineEdit* FixCode;           // 设备编号
    QToolButton* SPFixCode;       // its drop-down
    QLineEdit* FixName;           // 设备名称 (name and model), shown only

    // The record's asset (none before one is found).
    const std::optional<equipment::AssetRef>& asset() const { return asset_; }
    // Leaving the code box: the code looked up among the assets in use.
    void lookupAsset();

protected:
    // The asset's row: 设备编号 and 设备名称.
    void placeAsset(int row);
    // "请选择设备信息!" unless the box holds the record's asset's code.
    StepResult checkAsset();
    // The record's asset changed (found by code, or loaded).
    virtual void assetChanged() {}

    void newRecord() override;
    void recordLoaded() override;
    void writeRecord() override;
    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickAsset();
    void showAsset();

    equipment::RecordKind ekind_;
    std::optional<equipment::AssetRef> asset_;
    QString initialCode_;
};
