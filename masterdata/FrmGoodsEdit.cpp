/*
 * Edits one goods record, either new in a folder or an existing one. The constructor binds the
 * inputs to columns; on a save, validate checks number and name, writeRecord adds what the form
 * does not show and posts, and recordSaved prepares the next new record if one is to follow. Two
 * pieces of state link these steps: muluId_, the folder for new records, and afterSaveNew_, which
 * changes how later new records start. A duplicate number that the check missed is caught again
 * from the database error.
 */
#include "FrmGoodsEdit.h"

#include "Common.h"
#include "GoodsSteps.h"
#include "db/DataSet.h"
#include "db/DbError.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"
#include "ui/MemoEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Prices, fees, volume, commission and points: digits and "." only, up to four decimals.
MoneyEdit* numberBox(const QString& name)
{
    auto* m = kit::named(new MoneyEdit(MoneyEdit::Quantity), name);
    m->setAllowNegative(false);
    return m;
}

// Stock limits: whole numbers, none negative.
MoneyEdit* limitBox(const QString& name)
{
    auto* e = kit::named(new MoneyEdit(MoneyEdit::Count), name);
    e->setAllowNegative(false);
    return e;
}

QLineEdit* textBox(const QString& name) { return kit::named(new QLineEdit, name); }

} // namespace

TFrmGoodsEdit::TFrmGoodsEdit(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmGoodsEdit"));
    setCaption(QStringLiteral("商品基础信息"));
    setLogName(QStringLiteral("商品基础信息"));
    setNewCaption(QStringLiteral("商品基础信息添加"));
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));
    // GoodsCode is the table's key and is not among the inputs; the number the operator types is
    // SelfCode.
    setTable(QStringLiteral("GoodsInfoList"), QStringLiteral("GoodsCode"));
    // a new goods goes into the folder it was opened for: kept by the save, or refused by name
    // when another workstation deleted the folder meanwhile
    keepParent(KeptRow::goodsFolder(), QStringLiteral("商品目录"), [this] { return mode() == EditMode::New ? muluId_ : 0; });

    QGridLayout* g = fieldsLayout();
    SPType = Fields->addCombo(g, 0, 0, QStringLiteral("商品类型"), kit::named(new QComboBox, QStringLiteral("SPType")),
                              QStringLiteral("SPType"), ComboValue::Index);
    // The combo stores its index, so the order of these items is data: 辅料 is 0 and 商品 is 1.
    // Reordering them would change what stored records mean.
    SPType->addItems({QStringLiteral("辅料"), QStringLiteral("商品")});
    SelfCode = Fields->add(g, 0, 2, QStringLiteral("商品编号"), textBox(QStringLiteral("SelfCode")), QStringLiteral("SelfCode"));
    GoodsName = Fields->add(g, 1, 0, QStringLiteral("商品名称"), textBox(QStringLiteral("GoodsName")), QStringLiteral("GoodsName"));
    Model = Fields->add(g, 1, 2, QStringLiteral("商品型号"), textBox(QStringLiteral("Model")), QStringLiteral("Model"));
    Style = Fields->add(g, 2, 0, QStringLiteral("商品规格"), textBox(QStringLiteral("Style")), QStringLiteral("Style"));
    Unit = Fields->add(g, 2, 2, QStringLiteral("单    位"), textBox(QStringLiteral("Unit")), QStringLiteral("Unit"));
    ChucangCode = Fields->add(g, 3, 0, QStringLiteral("出厂编码"), textBox(QStringLiteral("ChucangCode")), QStringLiteral("ChucangCode"));
    ChucangCode2 = Fields->add(g, 3, 2, QStringLiteral("出厂编码2"), textBox(QStringLiteral("ChucangCode2")), QStringLiteral("ChucangCode2"));
    Chandi = Fields->add(g, 4, 0, QStringLiteral("产    地"), textBox(QStringLiteral("Chandi")), QStringLiteral("Chandi"));
    Changjia = Fields->add(g, 4, 2, QStringLiteral("商品品牌"), textBox(QStringLiteral("Changjia")), QStringLiteral("Changjia"));
    GoodsNameMin = Fields->add(g, 5, 0, QStringLiteral("商品系列"), textBox(QStringLiteral("GoodsNameMin")), QStringLiteral("GoodsNameMin"));
    Tiji = Fields->add(g, 5, 2, QStringLiteral("体积大小"), numberBox(QStringLiteral("Tiji")), QStringLiteral("Tiji"));
    TichengFee = Fields->add(g, 6, 0, QStringLiteral("单件提成"), numberBox(QStringLiteral("TichengFee")), QStringLiteral("TichengFee"));
    MaxNumber = Fields->add(g, 6, 2, QStringLiteral("最大库存"), limitBox(QStringLiteral("MaxNumber")), QStringLiteral("MaxNumber"));
    MinNumber = Fields->add(g, 7, 0, QStringLiteral("最小库存"), limitBox(QStringLiteral("MinNumber")), QStringLiteral("MinNumber"));
    BuyPrice = Fields->add(g, 7, 2, QStringLiteral("采购价格"), numberBox(QStringLiteral("BuyPrice")), QStringLiteral("BuyPrice"));
    SalePrice = Fields->add(g, 8, 0, QStringLiteral("销售价格"), numberBox(QStringLiteral("SalePrice")), QStringLiteral("SalePrice"));
    SalePrice2 = Fields->add(g, 8, 2, QStringLiteral("销售价格2"), numberBox(QStringLiteral("SalePrice2")), QStringLiteral("SalePrice2"));
    GoodsJifen = Fields->add(g, 9, 0, QStringLiteral("商品积分"), numberBox(QStringLiteral("GoodsJifen")), QStringLiteral("GoodsJifen"));
    GoodsYunFee = Fields->add(g, 9, 2, QStringLiteral("运 输 费"), numberBox(QStringLiteral("GoodsYunFee")), QStringLiteral("GoodsYunFee"));
    GoodsBanyunFee =
        Fields->add(g, 10, 0, QStringLiteral("搬 运 费"), numberBox(QStringLiteral("GoodsBanyunFee")), QStringLiteral("GoodsBanyunFee"));
    Tiaoma = Fields->add(g, 10, 2, QStringLiteral("条    码"), textBox(QStringLiteral("Tiaoma")), QStringLiteral("Tiaoma"));
    ShihePmxh = Fields->add(g, 11, 0, QStringLiteral("适用范围"), textBox(QStringLiteral("ShihePmxh")), QStringLiteral("ShihePmxh"), 3);

    auto* state = kit::named(new QGroupBox(QStringLiteral("商品状态")), QStringLiteral("GroupState"));
    auto* stateRow = new QHBoxLayout(state);
    // Both check boxes write to the one GoodsFlag column, each through its own bit, so a further
    // state would need a bit that neither of them uses.
    CBStop = Fields->bindBit(kit::named(new QCheckBox(QStringLiteral("停用")), QStringLiteral("CBStop")), QStringLiteral("GoodsFlag"), 1);
    CBNegative = Fields->bindBit(kit::named(new QCheckBox(QStringLiteral("允许负库存")), QStringLiteral("CBNegative")),
                                 QStringLiteral("GoodsFlag"), 2);
    stateRow->addWidget(CBStop);
    stateRow->addWidget(CBNegative);
    stateRow->addStretch();
    g->addWidget(state, 12, 0, 1, 4);

    Memos = Fields->add(g, 13, 0, QStringLiteral("备    注"), kit::named(new MemoEdit, QStringLiteral("Memos")), QStringLiteral("Memos"), 3);
    Memos->setMaximumHeight(80);

    btnSaveNew = addSaveButton(QStringLiteral("btnSaveNew"), QStringLiteral("保存|新增"), AfterSave::New);
    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存|关闭"), AfterSave::Close);
    btnClose = addCloseButton(QStringLiteral("btnClose"), QStringLiteral("关闭"));
}

// Depends on afterSaveNew_, which recordSaved sets and nothing clears, so from the first "保存|新增"
// on, new records in this editor start as 辅料 with the cursor in the number box.
void TFrmGoodsEdit::newRecord()
{
    // a new record opens as "商品"; the one that follows a "保存|新增" as "辅料"
    SPType->setCurrentIndex(afterSaveNew_ ? 0 : 1);
    if (afterSaveNew_) SelfCode->setFocus();
}

StepResult TFrmGoodsEdit::validate()
{
    // A new goods passes 0, an existing one its own key, so the check can tell the record being
    // edited from another one with the same number.
    return GoodsSteps::checkGoods(SelfCode->text(), GoodsName->text(), mode() == EditMode::New ? 0 : recordKey().toInt());
}

void TFrmGoodsEdit::writeRecord()
{
    // Folder and creation time are written once, for a new record; a later change leaves both as
    // they are. The time is the server's, so it does not depend on the workstation's clock.
    if (mode() == EditMode::New) {
        // Without a folder the column is set to null rather than to 0.
        Record->setValue(QStringLiteral("MuluID"), muluId_ > 0 ? QVariant(muluId_) : QVariant());
        Record->setValue(QStringLiteral("InsertDate"), GetServerDateTime());
    }
    // Posting is part of this override and comes after the values above are set, so that they go
    // out in the same write.
    Record->post();
}

void TFrmGoodsEdit::recordSaved(AfterSave after)
{
    // Only "保存|新增" needs preparation. With muluId_ 0 and a saved goods in folder 12, the next
    // record goes to 12; a folder already set stays.
    if (after != AfterSave::New) return;
    afterSaveNew_ = true;
    // opened on a goods without a folder given: the next record goes where this one is
    if (muluId_ <= 0) muluId_ = Record->asInteger(QStringLiteral("MuluID"));
}

StepResult TFrmGoodsEdit::failureAsRefusal(const DbError& error) const
{
    // another workstation saved the same number between the check and the post
    if (error.isUniqueViolation()) return StepResult::refuse(QStringLiteral("商品编号重复!"), QStringLiteral("SelfCode"));
    return StepResult::done();
}

bool ShowGoodsEditor(int MuluID, int GoodsCode, DataSet* ListDataSet, QWidget* parent)
{
    auto* f = new TFrmGoodsEdit;
    // Set for an existing goods too, since "保存|新增" can go on from it to new ones, which then go
    // into this folder.
    f->setFolder(MuluID);
    if (GoodsCode == 0) {
        f->setMode(EditMode::New);
    } else {
        f->setMode(EditMode::Modify);
        f->setRecordKey(GoodsCode);
        // Stepping through a list makes sense just for an existing goods, so a list passed with
        // code 0 is ignored.
        if (ListDataSet) f->setBrowseList(ListDataSet, QStringLiteral("GoodsCode"));
    }
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
