/*
 * Builds the dialog for changing prices on an existing purchase document: the operator looks one
 * up by number, then types new prices, quantities and notes on its lines. The constructor installs
 * the model and lays out the lookup bar, header fields, grid columns and status labels on the base
 * form. A lookup runs through findDocument into the model's find, and the display overrides then
 * read the model back through change(). The model's sourceId tells them whether a source document
 * is loaded, with values above zero meaning yes.
 */
#include "FrmCGChangePrice.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "Launchers.h"
#include "PurchaseCorrectionModels.h"
#include "PurchaseTexts.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>

using namespace purchase;

namespace {
// The columns the operator types in, painted apart.
const QStringList kTyped{QStringLiteral("SalePrice"), QStringLiteral("Amount"), QStringLiteral("Notes")};
} // namespace

TFrmCGChangePrice::TFrmCGChangePrice(QWidget* parent) : TDocumentFormBase(parent)
{
    setObjectName(QStringLiteral("FrmCGChangePrice"));
    setCaption(purchasetext::PriceChange);
    // change() casts the base's model to this type without a check, so a different model class
    // here would break the overrides that use it.
    setModel(new PurchasePriceChangeModel(Workstation::program()));
    setCloseAfterSave(true);
    setCommands({Command::Save, Command::Exit});
    BtnEditSave = command(Command::Save);
    BtnEditSave->setObjectName(QStringLiteral("BtnEditSave"));
    BtnEditSave->setText(QStringLiteral("调价保存"));
    setLineCommands({LineCommand::Export, LineCommand::Locate, LineCommand::Columns, LineCommand::ResetColumns});
    setGridKey(QStringLiteral("DBGrid1_CGChangePrice"));
    setEditableColumns(kTyped);

    // The callback drops the bool that findDocument returns.
    const LookupBar bar = addLookupBar(BtnEditSave, QStringLiteral("采购单号 → "), QStringLiteral("选择采购单"), launchername::SelectPurchaseDocument, 5,
                                       [this] { findDocument(); });
    LabelNumber = bar.label;
    InOutNoCode = bar.box;
    InOutNoCodeButton = bar.picker;
    BtnChaxun = bar.queryButton;

    // the header shows the source; the save takes the source's values, not the boxes'
    InOutNo = addField(0, 0, QStringLiteral("单 据 号"), kit::named(new QLineEdit, QStringLiteral("InOutNo")), QStringLiteral("InOutNo"));
    // Widget name and field key differ here: the box is ZDdate, but its value is bound under
    // InOutDate.
    ZDdate = addField(0, 3, QStringLiteral("单据日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    CMBStore = addComboField(0, 6, QStringLiteral("库房名称"), QStringLiteral("CMBStore"), QStringLiteral("StoreID"));
    CMBClientID = addComboField(1, 0, QStringLiteral("供 应 商"), QStringLiteral("CMBClientID"), QStringLiteral("ClientID"));
    CMBDepartID = addComboField(1, 3, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"));
    // Goes to Fields->addCombo directly because this combo has to pass ComboValue::Code, which the
    // addComboField calls above don't do.
    CMBSellMan = Fields->addCombo(headerLayout(), 1, 6, QStringLiteral("责 任 人"), kit::named(new IdComboBox, QStringLiteral("CMBSellMan")),
                                  QStringLiteral("SellMan"), ComboValue::Code);
    // only the note of the header is typed
    for (QWidget* w : {static_cast<QWidget*>(CMBStore), static_cast<QWidget*>(CMBClientID), static_cast<QWidget*>(CMBDepartID),
                       static_cast<QWidget*>(CMBSellMan)})
        showOnly(w);
    Note = addBottomField(QStringLiteral("备注"), QStringLiteral("Note"), QStringLiteral("Note"));
    setNumberBox(InOutNo);
    setDateBox(ZDdate);

    struct Column {
        const char* field;
        const char* title;
        int width;
        bool money;
    };
    // Rows are added in this order. The money flag is also set for the quantities OldAmount and
    // Amount, so it isn't limited to currency. Names listed in kTyped must match the field strings
    // here.
    static const Column columns[] = {
        {"SelfCode", "商品编号", 90, false},  {"ChucangCode", "出厂编码", 90, false}, {"GoodsName", "商品名称", 130, false},
        {"Model", "型号", 90, false},         {"Style", "规格", 70, false},           {"Unit", "单位", 45, false},
        {"GoodsState", "状态", 60, false},    {"OldAmount", "原数量", 70, true},      {"OldSalePrice", "原单价", 70, true},
        {"OldMoneys", "原金额", 80, true},    {"Amount", "调价数量", 70, true},       {"SalePrice", "新价格", 70, true},
        {"Moneys", "新金额", 80, true},       {"Notes", "说明", 160, false},
    };
    for (const Column& c : columns) addLineColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width, c.money);
    paintEditableColumns();

    SPAmount = kit::named(new QLabel(this), QStringLiteral("SPAmount"));
    SPChangeMoneys = kit::named(new QLabel(this), QStringLiteral("SPChangeMoneys"));
    StatusBar1->insertWidget(3, SPAmount);
    StatusBar1->insertWidget(4, SPChangeMoneys);
    SPState->hide();

    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(CMBStore, ComboKind::Warehouses);
        // The last argument is a condition fragment that starts with "and", so it only makes sense
        // appended to an existing condition.
        FillComboByKind(CMBClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"));
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, StaffRole::Storekeeper, true);
    });
    // The column widths above add up to 1175, more than the 1100 opened here, so the last column,
    // Notes, is the first to run out of room.
    resize(1100, 640);
}

PurchasePriceChangeModel* TFrmCGChangePrice::change() const { return static_cast<PurchasePriceChangeModel*>(model()); }

void TFrmCGChangePrice::documentShown()
{
    // Without a loaded source the box is left alone, which keeps whatever number the operator has
    // typed.
    if (change()->sourceId() > 0) InOutNoCode->setText(change()->documentNumber());
}

// The bool argument is ignored in favour of isEditing(). The note opens only when editing is on
// and a source is loaded: editing with sourceId 0 still leaves it read-only.
void TFrmCGChangePrice::editingChanged(bool) { Note->setReadOnly(!isEditing() || change()->sourceId() <= 0); }

void TFrmCGChangePrice::updateStatus()
{
    // The old and new totals come from the model's change object, so nothing is summed here.
    // Quantities use the MoneyEdit quantity format, while amounts are written with two decimals.
    const PurchasePriceChange::Totals& t = change()->change().totals();
    SPrercod->setText(QStringLiteral("合计：") + QString::number(t.count));
    SPNum->setText(QStringLiteral("原数量：") + MoneyEdit::format(t.oldQuantity, MoneyEdit::Quantity));
    SPMoneys->setText(QStringLiteral("原金额：") + t.oldMoney.toString(2));
    SPAmount->setText(QStringLiteral("调价数量：") + MoneyEdit::format(t.quantity, MoneyEdit::Quantity));
    SPChangeMoneys->setText(QStringLiteral("调价金额：") + t.money.toString(2));
    SPMaker->setText(QStringLiteral("制单：") + change()->makerName());
}

QString TFrmCGChangePrice::lineExportTitle() const
{
    // For document number 15 the title is the caption followed by 明细表(15).
    return caption() + QStringLiteral("明细表(") + change()->documentNumber() + QLatin1Char(')');
}

bool TFrmCGChangePrice::findDocument()
{
    // The base handles the lookup and calls the lambda with the number to search for; its result
    // is passed on unchanged.
    return lookUpForEditing(InOutNoCode, [this](const QString& number) { return change()->change().find(number); });
}

// A record number of zero or less opens the form with no document, ready for a lookup. Otherwise
// the document is opened before the dialog is shown.
void ShowPurchasePriceChange(int InOutRecnum, int Mode, int Modal, QWidget* parent)
{
    Q_UNUSED(Mode);
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmCGChangePrice;
    if (InOutRecnum > 0) f->openDocument(InOutRecnum, 0);
    ShowFormModal(f, parent);
}
