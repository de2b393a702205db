/*
 * Edits one asset card: the constructor binds the boxes to columns of FixedListInfo, and the base
 * class loads, checks and saves through the overrides here. While the user types, the figures flow
 * one way: cost and depreciation give the net value, the months give the rate, and cost, rate and
 * residual rate give the monthly amount. loading_ holds these previews back while a record is put
 * into the boxes. The net value that is finally stored comes from writeRecord(), not from its box.
 * ShowAssetEditor() sets class, mode and key before the form shows.
 */
#include "FrmFixListEdit.h"

#include "AssetFormKit.h"
#include "AssetPreview.h"
#include "AssetSteps.h"
#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "lists/ComboFillers.h"
#include "lists/ListFormBase.h"
#include "lists/DocumentFilterPanel.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/DbError.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

QLineEdit* cardText(const QString& name) { return kit::named(new QLineEdit, name); }

// the card's figures: amounts and whole numbers, none negative
MoneyEdit* cardFigure(const QString& name, MoneyEdit::Kind kind)
{
    auto* e = kit::named(new MoneyEdit(kind), name);
    e->setAllowNegative(false);
    return e;
}
MoneyEdit* cardAmount(const QString& name) { return cardFigure(name, MoneyEdit::Quantity); }
MoneyEdit* cardWhole(const QString& name) { return cardFigure(name, MoneyEdit::Count); }

QComboBox* cardCombo(const QString& name)
{
    auto* c = kit::named(new QComboBox, name);
    // Editable, so a stored text that is not in the lookup list can still be shown and a new one
    // typed.
    c->setEditable(true);
    return c;
}

} // namespace

TFrmFixListEdit::TFrmFixListEdit(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmFixListEdit"));
    setCaption(QStringLiteral("资产基础信息"));
    setLogName(QStringLiteral("资产基础信息"));
    setHintCaption(QStringLiteral("提示"));   // the checks speak through the shared information box
    setNewCaption(QStringLiteral("资产基础信息添加"));
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));
    setTable(QStringLiteral("FixedListInfo"), QStringLiteral("FixID"));

    QGridLayout* g = fieldsLayout();
    // The grid takes two fields a row, at columns 0 and 2. r moves on with the right-hand field,
    // and with the note, which has a row to itself.
    int r = 0;
    FixCode = Fields->add(g, r, 0, QStringLiteral("资产编号 *"), cardText(QStringLiteral("FixCode")), QStringLiteral("FixCode"));
    FixName = Fields->add(g, r++, 2, QStringLiteral("资产名称 *"), cardText(QStringLiteral("FixName")), QStringLiteral("FixName"));
    FixModel = Fields->add(g, r, 0, QStringLiteral("资产型号"), cardText(QStringLiteral("FixModel")), QStringLiteral("FixModel"));
    FixUnit = Fields->add(g, r++, 2, QStringLiteral("单    位"), cardText(QStringLiteral("FixUnit")), QStringLiteral("FixUnit"));
    Canshu = Fields->add(g, r, 0, QStringLiteral("详细参数"), cardText(QStringLiteral("Canshu")), QStringLiteral("Canshu"));
    FixCome = Fields->addCombo(g, r++, 2, QStringLiteral("资产来源"), cardCombo(QStringLiteral("FixCome")), QStringLiteral("FixCome"),
                               ComboValue::Text);
    // Placed by hand instead of through Fields->addCombo() because the box shares its cell with
    // the picker button.
    DepartID = kit::named(new IdComboBox, QStringLiteral("DepartID"));
    SPDepartID = TListFormBase::searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("部门选择"));
    kit::addField(g, r, 0, QStringLiteral("所属部门 *"), assetkit::withPicker(DepartID, SPDepartID))->setBuddy(DepartID);
    // Stores the department's id, whereas the other combos of the card store their text.
    Fields->bindCombo(DepartID, QStringLiteral("DepartID"), ComboValue::Id);
    Fields->lockAlso(SPDepartID);
    keepChosen(DepartID, KeptRow::department(), QStringLiteral("部门"));
    // the class the card was opened for, which every save writes: kept, or refused by name
    // when another workstation deleted it meanwhile
    keepParent(KeptRow::assetClass(), QStringLiteral("资产类别"), [this] { return classId_; });
    Biaohao = Fields->add(g, r++, 2, QStringLiteral("国标编号"), cardText(QStringLiteral("Biaohao")), QStringLiteral("Biaohao"));
    Cangjia = Fields->add(g, r, 0, QStringLiteral("生产厂家"), cardText(QStringLiteral("Cangjia")), QStringLiteral("Cangjia"));
    Baocundifang =
        Fields->add(g, r++, 2, QStringLiteral("存放位置"), cardText(QStringLiteral("Baocundifang")), QStringLiteral("Baocundifang"));
    AddType = Fields->addCombo(g, r, 0, QStringLiteral("增加方式"), cardCombo(QStringLiteral("AddType")), QStringLiteral("AddType"),
                               ComboValue::Text);
    OutDate = Fields->add(g, r++, 2, QStringLiteral("出厂日期"), kit::named(new DateEdit, QStringLiteral("OutDate")), QStringLiteral("OutDate"));
    BuyDate = Fields->add(g, r, 0, QStringLiteral("购买日期"), kit::named(new DateEdit, QStringLiteral("BuyDate")), QStringLiteral("BuyDate"));
    InputDate =
        Fields->add(g, r++, 2, QStringLiteral("登记日期"), kit::named(new DateEdit, QStringLiteral("InputDate")), QStringLiteral("InputDate"));
    BaoyangDate = Fields->add(g, r, 0, QStringLiteral("下次保养"), kit::named(new DateEdit, QStringLiteral("BaoyangDate")),
                              QStringLiteral("BaoyangDate"));
    NextXunjianDate = Fields->add(g, r++, 2, QStringLiteral("下次巡检"), kit::named(new DateEdit, QStringLiteral("NextXunjianDate")),
                                  QStringLiteral("NextXunjianDate"));
    ShiyongType = Fields->addCombo(g, r, 0, QStringLiteral("使用情况"), cardCombo(QStringLiteral("ShiyongType")),
                                   QStringLiteral("ShiyongType"), ComboValue::Text);
    // Not editable, unlike the other text combos: only the empty entry or one of the methods
    // AssetSteps lists can be chosen.
    ZheOldType = Fields->addCombo(g, r++, 2, QStringLiteral("折旧方式"), kit::named(new QComboBox, QStringLiteral("ZheOldType")),
                                  QStringLiteral("ZheOldType"), ComboValue::Text);
    ZheOldType->addItem(QString());
    ZheOldType->addItems(AssetSteps::depreciationMethods());
    SumMoneys = Fields->add(g, r, 0, QStringLiteral("资产金额"), cardAmount(QStringLiteral("SumMoneys")), QStringLiteral("SumMoneys"));
    YiZheMoneys =
        Fields->add(g, r++, 2, QStringLiteral("已折金额"), cardAmount(QStringLiteral("YiZheMoneys")), QStringLiteral("YiZheMoneys"));
    SyuMoneys = Fields->add(g, r, 0, QStringLiteral("净    值"), cardAmount(QStringLiteral("SyuMoneys")), QStringLiteral("SyuMoneys"));
    // the cost less the depreciation, as the save writes it: never typed
    showOnly(SyuMoneys);
    SumMonth = Fields->add(g, r++, 2, QStringLiteral("总折月份"), cardWhole(QStringLiteral("SumMonth")), QStringLiteral("SumMonth"));
    YiMonth = Fields->add(g, r, 0, QStringLiteral("已折月份"), cardWhole(QStringLiteral("YiMonth")), QStringLiteral("YiMonth"));
    ZheLv = Fields->add(g, r++, 2, QStringLiteral("折旧率(%)"), cardAmount(QStringLiteral("ZheLv")), QStringLiteral("ZheLv"));
    WorkValue = Fields->add(g, r, 0, QStringLiteral("总工作量"), cardAmount(QStringLiteral("WorkValue")), QStringLiteral("WorkValue"));
    YiWorkValue =
        Fields->add(g, r++, 2, QStringLiteral("已工作量"), cardAmount(QStringLiteral("YiWorkValue")), QStringLiteral("YiWorkValue"));
    // The box is called MonthMoneys, but its column is MonthDepMoneys.
    MonthMoneys =
        Fields->add(g, r, 0, QStringLiteral("月折旧额"), cardAmount(QStringLiteral("MonthMoneys")), QStringLiteral("MonthDepMoneys"));
    // worked out from the cost, the rate and the residual, as 净值 is: never typed
    showOnly(MonthMoneys);
    WorkMonthValue = Fields->add(g, r++, 2, QStringLiteral("工作量值"), cardAmount(QStringLiteral("WorkMonthValue")),
                                 QStringLiteral("WorkMonthValue"));
    CanzhiMoney =
        Fields->add(g, r, 0, QStringLiteral("预计残值"), cardAmount(QStringLiteral("CanzhiMoney")), QStringLiteral("CanzhiMoney"));
    CanzhiLV = Fields->add(g, r++, 2, QStringLiteral("残值率(%)"), cardAmount(QStringLiteral("CanzhiLV")), QStringLiteral("CanzhiLV"));
    Note = Fields->add(g, r++, 0, QStringLiteral("备    注"), kit::named(new MemoEdit, QStringLiteral("Note")), QStringLiteral("Note"), 3);
    Note->setMaximumHeight(70);

    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存|关闭"), AfterSave::Close);
    btnSave2 = addSaveButton(QStringLiteral("btnSave2"), QStringLiteral("保存"), AfterSave::Stay);
    btnSaveNew = addSaveButton(QStringLiteral("btnSaveNew"), QStringLiteral("保存|新增"), AfterSave::New);
    RzBitBtn2 = addCloseButton(QStringLiteral("RzBitBtn2"), QStringLiteral("关闭"));

    connect(SPDepartID, &QToolButton::clicked, this, [this] { masterpick::department(DepartID); });
    // textChanged also fires when code sets a text, which is why the slots test loading_. The
    // depreciation done enters only the net value and so has a slot of its own; the months and the
    // residual figures leave the net value alone.
    connect(SumMoneys, &QLineEdit::textChanged, this, &TFrmFixListEdit::amountChanged);
    connect(YiZheMoneys, &QLineEdit::textChanged, this, &TFrmFixListEdit::doneChanged);
    for (QLineEdit* e : {SumMonth, CanzhiMoney, CanzhiLV}) connect(e, &QLineEdit::textChanged, this, &TFrmFixListEdit::monthsChanged);
}

void TFrmFixListEdit::formShow()
{
    // The combos are filled before the base class shows the record, so that the stored department
    // id and texts can find their entries. The result of guarded() is not tested: the form goes on
    // to show after a failed fill.
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboFromDictionary(FixCome, 27, DictionaryMode::Values);
        FillComboFromDictionary(AddType, 26, DictionaryMode::Values);
        FillComboFromDictionary(ShiyongType, 28, DictionaryMode::Values);
        FillComboByKind(DepartID, ComboKind::Departments);
    });
    // Raised while the base class fills the boxes; otherwise the first amount set would work out a
    // net value from a half-filled card. newRecord() and recordLoaded() lower it when they finish,
    // and the line after the call makes sure it is down in any case.
    loading_ = true;
    TRecordEditorBase::formShow();
    loading_ = false;
}

void TFrmFixListEdit::amountChanged()
{
    if (loading_) return;
    net();
    rate();
    monthly();
}

void TFrmFixListEdit::doneChanged()
{
    if (!loading_) net();
}

void TFrmFixListEdit::monthsChanged()
{
    if (loading_) return;
    rate();
    monthly();
}

// A preview only: writeRecord() lets the database work out the value that stays in the row.
void TFrmFixListEdit::net() { SyuMoneys->setText(AssetPreview::netValue(SumMoneys->text(), YiZheMoneys->text())); }
void TFrmFixListEdit::rate() { ZheLv->setText(AssetPreview::monthRate(SumMonth->text())); }
void TFrmFixListEdit::monthly()
{
    // Reads the rate from its box, so each caller runs rate() first; in the other order the amount
    // would follow the rate of the former months.
    MonthMoneys->setText(AssetPreview::monthAmount(SumMoneys->text(), ZheLv->text(), CanzhiLV->text()));
}

void TFrmFixListEdit::newRecord()
{
    // Read once, so that both dates agree even around midnight.
    const QDate today = DateEdit::now().date();
    BuyDate->setDate(today);
    InputDate->setDate(today);
    CanzhiLV->setText(QStringLiteral("0"));
    loading_ = false;
}

void TFrmFixListEdit::recordLoaded()
{
    // the boxes took the asset as typing would: the net value stays as stored, the rate and
    // the monthly amount follow the months and the residual rate
    const QDate today = DateEdit::now().date();
    // Only a missing date is replaced by today; a stored one stays.
    if (!BuyDate->date().isValid()) BuyDate->setDate(today);
    if (!InputDate->date().isValid()) InputDate->setDate(today);
    rate();
    monthly();
    loading_ = false;
}

StepResult TFrmFixListEdit::validate()
{
    AssetSteps::CardInput in;
    in.code = FixCode->text();
    in.name = FixName->text();
    // Without a chosen entry (index -1) the department is passed as empty, whatever text the box
    // shows, because only an entry has an id to store.
    in.department = DepartID->currentIndex() >= 0 ? DepartID->currentText() : QString();
    in.sumMoneys = SumMoneys->text();
    in.yiZheMoneys = YiZheMoneys->text();
    in.sumMonth = SumMonth->text();
    in.yiMonth = YiMonth->text();
    in.canzhiLv = CanzhiLV->text();
    // A new card has no key yet and passes 0; a changed card passes its own FixID, which lets the
    // check tell it from another row with the same code.
    return AssetSteps::checkCard(in, mode() == EditMode::New ? 0 : recordKey().toInt());
}

void TFrmFixListEdit::writeRecord()
{
    // With no class set (0 or less) the column keeps what it holds.
    if (classId_ > 0) Record->setValue(QStringLiteral("FixClassID"), classId_);
    // The operator is recorded only when the card is made; a later change leaves InputMan as it
    // is. Without DM_data an empty string is written.
    if (mode() == EditMode::New) Record->setValue(QStringLiteral("InputMan"), DM_data ? DM_data->OperatorID : QString());
    // Has to come before the UPDATE, which works from the row in the table: until the post a new
    // card has no row and a changed one still has its old amounts. With a cost of 12000 and 3000
    // written off the row gets 9000; with a NULL depreciation it gets 12000. IS DISTINCT FROM
    // treats two NULLs as equal, so a row that already holds the right value is not written again.
    Record->post();
    // the net value follows the cost and the depreciation the row holds under the save's lock
    // (the version the card read was compared before): an asset is never worth more than its
    // cost less its depreciation
    Connection::main().execute(QStringLiteral("UPDATE FixedListInfo SET SyuMoneys = SumMoneys - coalesce(YiZheMoneys, 0)"
                                              " WHERE FixID = :id AND SyuMoneys IS DISTINCT FROM SumMoneys - coalesce(YiZheMoneys, 0)"),
                               {{QStringLiteral(":id"), Record->value(QStringLiteral("FixID"))}});
}

StepResult TFrmFixListEdit::failureAsRefusal(const DbError& error) const
{
    // another workstation saved the same code between the check and the post
    if (error.isUniqueViolation()) return StepResult::refuse(QStringLiteral("资产编号重复!"), QStringLiteral("FixCode"));
    // Here done() means that the error is not turned into a refusal, not that the save succeeded.
    return StepResult::done();
}

// FixID 0 opens an empty card in the class ClassID; any other value opens that row, with
// ListDataSet, which may be null, as the list to browse. The result is true only when the dialog
// ends as accepted.
bool ShowAssetEditor(int ClassID, int FixID, DataSet* ListDataSet, QWidget* parent)
{
    auto* f = new TFrmFixListEdit;
    f->setClass(ClassID);
    if (FixID == 0) {
        f->setMode(EditMode::New);
    } else {
        f->setMode(EditMode::Modify);
        f->setRecordKey(FixID);
        // Without the right the caption stays the one the constructor set; nothing but the caption
        // is decided here.
        if (HasRight(Right::ModifyBaseData)) f->setCaption(QStringLiteral("资产基础信息修改"));
        if (ListDataSet) f->setBrowseList(ListDataSet, QStringLiteral("FixID"));
    }
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
