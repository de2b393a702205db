// "商品基础信息": the goods editor. A new record goes into the folder it was opened for; an
// existing one may be changed with right 104040 and is shown read-only otherwise. Given the
// caller's list it steps through it ("上一条", "下一条").
#pragma once

#include "bases/RecordEditorBase.h"

class MoneyEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFrmGoodsEdit : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmGoodsEdit(QWidget* parent = nullptr);

    // The folder a new record goes into.
    void setFolder(int muluId) { muluId_ = muluId; }
    int folder() const { return muluId_; }

    QComboBox* SPType;           // 商品类型: 0 辅料, 1 商品
    QLineEdit* SelfCode;         // 商品编号
    QLineEdit* GoodsName;        // 商品名称
    QLineEdit* Model;            // 商品型号
    QLineEdit* Style;            // 商品规格
    QLineEdit* Unit;             // 单位
    QLineEdit* ChucangCode;      // 出厂编码
    QLineEdit* ChucangCode2;     // 出厂编码2
    QLineEdit* Chandi;           // 产地
    QLineEdit* Changjia;         // 商品品牌
    QLineEdit* GoodsNameMin;     // 商品系列
    MoneyEdit* Tiji;             // 体积大小
    MoneyEdit* TichengFee;       // 单件提成
    MoneyEdit* MaxNumber;        // 最大库存
    MoneyEdit* MinNumber;        // 最小库存
    MoneyEdit* BuyPrice;         // 采购价格
    MoneyEdit* SalePrice;        // 销售价格
    MoneyEdit* SalePrice2;       // 销售价格2
    MoneyEdit* GoodsJifen;       // 商品积分
    MoneyEdit* GoodsYunFee;      // 运输费
    MoneyEdit* GoodsBanyunFee;   // 搬运费
    QLineEdit* Tiaoma;           // 条码
    QLineEdit* ShihePmxh;        // 适用范围
    QPlainTextEdit* Memos;       // 备注
    QCheckBox* CBStop;           // 停用 (GoodsFlag bit 1)
    QCheckBox* CBNegative;       // 允许负库存 (GoodsFlag bit 2)
    QPushButton* btnSaveNew;     // 保存|新增
    QPushButton* btnSave;        // 保存|关闭
    QPushButton* btnClose;       // 关闭

protected:
    void newRecord() override;
    StepResult validate() override;
    void writeRecord() override;
    void recordSaved(AfterSave after) override;
    StepResult failureAsRefusal(const DbError& error) const override;

private:
    int muluId_ = 0;
    bool afterSaveNew_ = false;
};

class DataSet;

// GoodsCode 0 adds a goods to folder MuluID; any other code opens that goods. ListDataSet,
// when given (with a GoodsCode column, standing on the goods), lets the editor step through
// it. True when anything was saved.
bool ShowGoodsEditor(int MuluID, int GoodsCode, DataSet* ListDataSet = nullptr, QWidget* parent = nullptr);
