// "资产减少信息": records the disposal of an asset. The asset is chosen by its code (the
// drop-down of assets in service, or typed and looked up when the box is left or with
// 查询), or given by the disposed-assets list (查看); its register data is shown, never
// written. 保存 marks it disposed with the disposal data; 保存|打印 prints it afterwards.
#pragma once

#include "ui/BaseForm.h"

class AssetCodeLookup;
class AssetInfoPanel;
class DateEdit;
class IdComboBox;
class MoneyEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TFrmFixedClearEdit : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmFixedClearEdit(QWidget* parent = nullptr);

    QLineEdit* CarCPH;          // 资产编号 (the code box)
    QToolButton* BtnPickAsset;  // its drop-down
    QPushButton* BtnFind;       // 查询
    AssetInfoPanel* Info;       // 资产信息>>
    IdComboBox* ChuliFlag;      // 减少方式
    IdComboBox* ChuliDepartID;  // 处理部门
    QToolButton* SPChuliDepartID;
    IdComboBox* ChuliMan;       // 处理人员
    QToolButton* SPChuliMan;
    DateEdit* ChuliDate;        // 减少日期
    QLineEdit* ChuliName;       // 单位个人
    MoneyEdit* ChuliMoneys;     // 处理金额
    QPlainTextEdit* ChuliNote;  // 减少说明
    QPushButton* BtnSave;       // 保存
    QPushButton* BtnSavePrint;  // 保存|打印
    QPushButton* BtnClose;      // 关闭

    void setAsset(int fixId) { fixId_ = fixId; }
    int loadedAsset() const { return fixId_; }
    // 查询 and leaving the code box: the asset in service with the typed code.
    bool findAsset();
    // Shows the asset (any state).
    bool loadAsset(int fixId);
    bool save(bool print);

protected:
    void formShow() override;

private:
    int fixId_ = 0;
    bool disposed_ = false;   // the loaded asset was disposed (查看): the save rewrites its disposal
    AssetCodeLookup* lookup_ = nullptr;
};

// FixID 0: no asset yet. True when the disposal was saved.
bool ShowAssetDisposalEditor(int FixID, QWidget* parent = nullptr);
