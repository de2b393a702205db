// "资产变更": changes the department, the location, the use and the depreciation set-up of an
// asset in service in place, stamps who changed it and when, and marks it changed (FixFlag
// bit 2). The asset is chosen by its code (the drop-down, or typed and looked up) or given
// by the launcher; the card's previews run as the figures are typed.
#pragma once

#include "ui/BaseForm.h"

class AssetCodeLookup;
class AssetInfoPanel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmFixedChange : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmFixedChange(QWidget* parent = nullptr);

    QLineEdit* CarCPH;          // 资产编号 (the code box)
    QToolButton* BtnPickAsset;  // its drop-down
    QPushButton* BtnFind;       // 查询
    AssetInfoPanel* Info;       // 资产信息>>
    QPushButton* BtnSave;       // 保存变更
    QPushButton* BtnClose;      // 关闭

    void setAsset(int fixId) { fixId_ = fixId; }
    int loadedAsset() const { return fixId_; }
    bool findAsset();
    bool loadAsset(int fixId);
    bool save();

protected:
    void formShow() override;

private:
    int fixId_ = 0;
    QString version_;   // the loaded asset's version
    AssetCodeLookup* lookup_ = nullptr;
};

// FixID 0: the operator chooses the asset in the dialog. True when a change was saved.
bool ShowAssetChange(int FixID, QWidget* parent = nullptr);
