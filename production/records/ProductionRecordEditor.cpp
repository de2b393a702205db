#include "ProductionRecordEditor.h"

#include "KeptRows.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "SelectGoods.h"
#include "db/DataSet.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/PickerField.h"
#include "ui/MemoEdit.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// A box with its picker beside it in one field cell, labelled by caption.
void placePicked(QGridLayout* g, int row, int col, const QString& caption, QComboBox* box, QToolButton* picker)
{
    kit::addField(g, row, col, caption, kit::withPicker(box, picker))->setBuddy(box);
    box->setAccessibleName(caption.simplified().remove(QLatin1Char(' ')));
}

} // namespace

TProductionRecordEditor::TProductionRecordEditor(Setup setup, QWidget* parent) : TRecordEditorBase(parent), setup_(std::move(setup))
{
    const production::RecordKindInfo& k = production::recordKind(setup_.kind);
    setCaption(setup_.caption);
    setHintCaption(QStringLiteral("提示"));
    setTable(k.table, k.keyColumn);
    // beforeWrite hands the version read to production::lockForChange, which compares it in the kind's words
    setVersionCheck(VersionCheck::ByStep);
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));

    Number = kit::named(new QLineEdit, QStringLiteral("Number"));
    showOnly(Number);   // given by the first save, never typed
    Number->setFocusPolicy(Qt::NoFocus);
    DanDate = kit::named(new DateTimeEdit, QStringLiteral("DanDate"));
    GoodsCode = kit::named(new CodeLookupEdit, QStringLiteral("GoodsCode"));
    GoodsCode->setLookup(production::productLookupSql());
    GoodsCode->pickAction()->setObjectName(QStringLiteral("BtnSelectGoods"));
    GoodsCode->pickAction()->setToolTip(QStringLiteral("商品选择"));
    GoodsName = kit::named(new QLineEdit, QStringLiteral("GoodsName"));
    showOnly(GoodsName);   // the name of the product the number finds
    GoodsName->setFocusPolicy(Qt::NoFocus);
    SellMan = kit::typedCombo(QStringLiteral("SellMan"));
    SPSellMan = kit::pickerButton(QStringLiteral("SPSellMan"), QStringLiteral("选择") + setup_.personCaption);
    DepartID = kit::typedCombo(QStringLiteral("DepartID"));
    SPDepartID = kit::pickerButton(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    Notes = kit::named(new MemoEdit, QStringLiteral("Notes"));
    Notes->setFixedHeight(60);

    connect(GoodsCode, &CodeLookupEdit::pickRequested, this, &TProductionRecordEditor::pickProduct);
    kit::onDoubleClick(GoodsCode, this, [this] {
        if (!GoodsCode->isReadOnly()) pickProduct();
    });
    connect(GoodsCode, &CodeLookupEdit::found, this, [this] {
        // the product's code as it is kept, whatever the case it was typed in
        product_ = GoodsCode->row().asInteger(QStringLiteral("GoodsCode"));
        productText_ = GoodsCode->row().asString(QStringLiteral("SelfCode"));
        GoodsCode->showFound(productText_);
        GoodsName->setText(GoodsCode->row().asString(QStringLiteral("GoodsName")) + GoodsCode->row().asString(QStringLiteral("Model")));
    });
    connect(GoodsCode, &CodeLookupEdit::notFound, this, [this] {
        GoodsName->clear();   // the box names no product: the save will ask for one
        showHint(QStringLiteral("请重新输入，你输入的信息不存在.."));
    });
    connect(SPSellMan, &QToolButton::clicked, this, [this] { SelectStaff(SellMan, int(setup_.personRole), DepartID->currentId()); });
    connect(SPDepartID, &QToolButton::clicked, this, [this] { SelectDepartment(DepartID); });
}

void TProductionRecordEditor::placeHeader()
{
    const production::RecordKindInfo& k = production::recordKind(setup_.kind);
    QGridLayout* g = fieldsLayout();
    Fields->add(g, 0, 0, QStringLiteral("单据编号"), Number, k.numberColumn);
    Fields->add(g, 0, 2, QStringLiteral("制单日期"), DanDate, QStringLiteral("DanDate"));
    Fields->add(g, 1, 0, QStringLiteral("商品编号"), GoodsCode, QString());
    Fields->add(g, 1, 2, QStringLiteral("商品名称"), GoodsName, QString());
}

void TProductionRecordEditor::placeFooter(int row)
{
    QGridLayout* g = fieldsLayout();
    placePicked(g, row, 0, setup_.personCaption, SellMan, SPSellMan);
    Fields->lockAlso(SellMan);
    placePicked(g, row, 2, QStringLiteral("部    门"), DepartID, SPDepartID);
    Fields->bindCombo(DepartID, QStringLiteral("DepartID"), ComboValue::Id);
    Fields->add(g, row + 1, 0, QStringLiteral("备    注"), Notes, QStringLiteral("Notes"), 3);
    Fields->lockAlso(SPSellMan);
    Fields->lockAlso(SPDepartID);

    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存"), AfterSave::Stay);
}

void TProductionRecordEditor::fillCombos()
{
    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        FillStaffCombo(SellMan, setup_.personRole);
    });
    DepartID->setCurrentIndex(-1);
    SellMan->setCurrentIndex(-1);
}

void TProductionRecordEditor::setEntry(int id)
{
    // an operator who may add a record goes on changing the one he has just saved
    if (id <= 0) {
        setMode(EditMode::New);
        setModifyRight(setup_.add);
        setCaption(setup_.caption + QStringLiteral("添加"));
        return;
    }
    setMode(EditMode::Modify);
    setModifyRight(setup_.edit);
    setRecordKey(id);
    setCaption(setup_.caption + QStringLiteral("修改"));
}

void TProductionRecordEditor::formShow()
{
    fillCombos();
    TRecordEditorBase::formShow();
}

int TProductionRecordEditor::productCode() const
{
    return !GoodsCode->text().trimmed().isEmpty() && GoodsCode->text().trimmed() == productText_ ? product_ : 0;
}

void TProductionRecordEditor::pickProduct()
{
    const QString code = SelectGoods(this);
    if (code.isEmpty()) return;
    GoodsCode->setText(code);
    GoodsCode->lookUp();
}

void TProductionRecordEditor::showProduct(int goodsCode)
{
    product_ = loadedProduct_ = goodsCode;
    productText_.clear();
    GoodsCode->clear();
    GoodsName->clear();
    if (goodsCode <= 0) return;
    guarded(this, QStringLiteral("FormShow"), [&] {
        DataSet g(Connection::main());
        g.open(QStringLiteral("select SelfCode, GoodsName, Model from GoodsInfoList where GoodsCode = :g"), {{QStringLiteral(":g"), goodsCode}});
        if (g.isEmpty()) return;
        productText_ = g.asString(QStringLiteral("SelfCode"));
        GoodsCode->showFound(productText_);
        GoodsName->setText(g.asString(QStringLiteral("GoodsName")) + g.asString(QStringLiteral("Model")));
    });
}

void TProductionRecordEditor::newRecord()
{
    const QDateTime now = GetServerDateTime();
    DanDate->setDateTime(now);
    showProduct(0);
    loadedPerson_.clear();
    loadedPersonText_.clear();
    SellMan->setCurrentIndex(-1);
    DepartID->selectId(DM_data ? DM_data->OperatorDepartID : -1);
}

void TProductionRecordEditor::recordLoaded()
{
    showProduct(Record->asInteger(QStringLiteral("GoodsCode")));
    if (Record->asInteger(QStringLiteral("DepartID")) == 0) DepartID->setCurrentIndex(-1);
    loadedPerson_ = Record->asString(QStringLiteral("SellMan"));
    // a person the combo does not list (another role, or the operator who saved without
    // choosing) is shown by name, and kept while the box shows him
    ShowStoredStaff(SellMan, loadedPerson_);
    loadedPersonText_ = SellMan->currentText();
}

bool TProductionRecordEditor::extraModified() const
{
    return productCode() != loadedProduct_ || SellMan->currentText() != loadedPersonText_;
}

StepResult TProductionRecordEditor::beforeWrite()
{
    // the right is checked again here, whoever opened the editor
    if (StepResult r = production::lockForChange(setup_.kind, mode() == EditMode::New ? 0 : recordId(), Workstation::program(), shownState(),
                                                  HeaderValues::ofRecord(*Record));
        !r)
        return r;
    // the product stays while the record names it: a record of goods deleted meanwhile would
    // drop out of its list, which joins the goods
    if (StepResult r = keepRow(Connection::main(), KeptRow::goods(), productCode(), QStringLiteral("商品"), productText_,
                               QStringLiteral("GoodsCode"));
        !r)
        return r;
    // and so does the person chosen
    return keepRowByCode(Connection::main(), KeptRow::staff(), GetComboCode(SellMan), setup_.personCaption.simplified().remove(QLatin1Char(' ')),
                         SellMan->currentText().trimmed(), QStringLiteral("SellMan"));
}

void TProductionRecordEditor::writeRecord()
{
    const QString operatorId = DM_data ? DM_data->OperatorID : QString();
    Record->setValue(QStringLiteral("GoodsCode"), productCode());
    QString person = GetComboCode(SellMan);   // the chosen person, or the stored one the box still shows
    if (person.isEmpty()) person = operatorId;
    Record->setValue(QStringLiteral("SellMan"), person);
    Record->setValue(QStringLiteral("InputMan"), operatorId);
    TRecordEditorBase::writeRecord();
    const production::RecordKindInfo& k = production::recordKind(setup_.kind);
    if (Record->asString(k.numberColumn).isEmpty()) {
        const QString number = production::assignNumber(setup_.kind, Record->asInteger(k.keyColumn));
        Record->setValue(Record->currentRow(), k.numberColumn, number);
        Number->setText(number);
    }
}

void TProductionRecordEditor::recordSaved(AfterSave)
{
    // saved under the operator: the box shows whose record it is now
    loadedPerson_ = Record->asString(QStringLiteral("SellMan"));
    if (SellMan->currentIndex() < 0) ShowStoredStaff(SellMan, loadedPerson_);
    loadedPersonText_ = SellMan->currentText();
    loadedProduct_ = productCode();
}
