/*
 * Builds the form that corrects the header and the line notes of a sales document found by number
 * or opened by record. The constructor attaches the engine's model, lays out the bound header
 * fields, adds the line columns and fills the combos; loading, saving and closing are left to
 * TDocumentFormBase. A search goes from the number box through findDocument to the engine's find.
 * The hooks documentShown and editingChanged and the delivery check box meet in followDelivery,
 * which keeps the delivery date enabled only while delivery is ticked.
 */
#include "FrmSellUpdate.h"

#include "Common.h"
#include "Guarded.h"
#include "Launchers.h"
#include "MasterPickers.h"
#include "SalesCorrectionModels.h"
#include "SalesTexts.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>

namespace {
// Sets no particular state for the sales-document picker; -1 is also what the SelectSalesDocument
// launcher assumes when it is called without an argument.
constexpr int kEveryState = -1;
} // namespace

TFrmSellUpdate::TFrmSellUpdate(QWidget* parent) : TDocumentFormBase(parent)
{
    setObjectName(QStringLiteral("FrmSellUpdate"));
    setCaption(salestext::PrivilegedEditMenu);
    setModel(new sales::SalesPrivilegedEditModel(Workstation::program()));
    setCloseAfterSave(true);
    setCommands({Command::Save, Command::Exit});
    BtnSave = command(Command::Save);
    // Still the base's Save action under another text, so a click runs the base's save.
    BtnSave->setText(QStringLiteral("修改保存"));
    RzToolButton4 = command(Command::Exit);
    // No commands for adding, changing or removing lines: a correction must not alter goods or
    // quantities, so the grid only takes typing in Notes.
    setLineCommands({});
    setGridKey(QStringLiteral("DBGrid1_SellUpdateKd"));
    setEditableColumns({QStringLiteral("Notes")});

    const LookupBar bar = addLookupBar(BtnSave, QStringLiteral("销售单号 → "), QStringLiteral("选择销售单"), launchername::SelectSalesDocument, kEveryState,
                                       [this] { findDocument(); }, QStringLiteral("RzToolButton3"));
    InOutNoCode = bar.box;
    InOutNoCode->setMaximumWidth(180);
    InOutNoCodeButton = bar.picker;
    RzToolButton3 = bar.query;
    // insertSeparator puts the separator in front of BtnSave, which sets the save button apart
    // from the lookup controls.
    RzToolbar1->insertSeparator(BtnSave);

    InOutNo = addField(0, 0, QStringLiteral("单 据 号"), kit::named(new QLineEdit, QStringLiteral("InOutNo")), QStringLiteral("InOutNo"));
    ZDdate = addField(0, 3, QStringLiteral("销售日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    // The lambda reads CMBDepartID when the picker is opened, not now. That combo is created only
    // further down, so fetching its id at this point would use an unset pointer; read late, it
    // also gives the department chosen at that moment.
    CMBSellMan = addStaffField(0, 6, QStringLiteral("销售人员"), QStringLiteral("CMBSellMan"), QStringLiteral("SellMan"),
                               QStringLiteral("SPSellMan"), [this] { SelectStaff(CMBSellMan, 1, GetComboObjectId(CMBDepartID)); });
    CMBClientID = addComboField(1, 0, QStringLiteral("销售门店"), QStringLiteral("CMBClientID"), QStringLiteral("ClientID"),
                                QStringLiteral("SPClientID"), [this] { SelectClient(CMBClientID, 1); });
    CMBDepartID = addComboField(1, 3, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"),
                                QStringLiteral("SPDepartID"), [this] { SelectDepartment(CMBDepartID); });
    CMBSellMan2 = addStaffField(1, 6, QStringLiteral("销售员二"), QStringLiteral("CMBSellMan2"), QStringLiteral("SellMan2"),
                                QStringLiteral("SPSellMan2"), [this] { SelectStaff(CMBSellMan2, 1, GetComboObjectId(CMBDepartID)); });
    UserName = addField(2, 0, QStringLiteral("用户姓名"), kit::named(new QLineEdit, QStringLiteral("UserName")), QStringLiteral("UserName"));
    UserTele = addField(2, 3, QStringLiteral("联系电话"), kit::named(new QLineEdit, QStringLiteral("UserTele")), QStringLiteral("UserTele"));
    UserAddress = addField(2, 6, QStringLiteral("用户地址"), kit::named(new QLineEdit, QStringLiteral("UserAddress")),
                           QStringLiteral("UserAddress"), 2);
    // Bound to a single bit of YewuFlag rather than to the field's whole value, unlike the plain
    // fields around it.
    CBLahuo = Fields->bindBit(kit::named(new QCheckBox(QStringLiteral("需送货")), QStringLiteral("CBLahuo")), QStringLiteral("YewuFlag"), 1);
    headerLayout()->addWidget(CBLahuo, 3, 1);
    SonghuoDate = addField(3, 3, QStringLiteral("送货日期"), kit::named(new DateTimeEdit, QStringLiteral("SonghuoDate")),
                           QStringLiteral("SonghuoDate"));
    Invoice = addField(3, 6, QStringLiteral("发 票 号"), kit::named(new QLineEdit, QStringLiteral("Invoice")), QStringLiteral("Invoice"));
    ReceMoneys = addField(4, 0, QStringLiteral("实收金额"), kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("ReceMoneys")),
                          QStringLiteral("ReceMoneys"));
    Introducer = Fields->add(bottomLayout(), 0, 0, QStringLiteral("介绍人"), kit::named(new QLineEdit, QStringLiteral("Introducer")),
                             QStringLiteral("Introducer"));
    Note = Fields->add(bottomLayout(), 0, 2, QStringLiteral("备注"), kit::named(new QLineEdit, QStringLiteral("Note")), QStringLiteral("Note"));
    bottomLayout()->setColumnStretch(3, 1);
    setNumberBox(InOutNo);
    setDateBox(ZDdate);
    // number and date are the document's, shown greyed
    showOnly(InOutNo);
    showOnly(ZDdate);

    // The base's line grid under a second name, not a second grid; its object name changes with
    // it.
    DBGrid1 = RzDBGrid1;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    struct Column {
        const char* field;
        const char* title;
        int width;
        bool money;
    };
    static const Column columns[] = {
        {"SelfCode", "商品编号", 80, false},  {"ChucangCode", "出厂编码", 80, false}, {"GoodsName", "商品名称", 140, false},
        {"Model", "型号", 80, false},         {"Style", "规格", 80, false},           {"Unit", "单位", 80, false},
        {"GoodsState", "状态", 80, false},    {"Amount", "数量", 80, false},          {"OldSalePrice", "原价", 80, true},
        {"Discount", "折扣", 80, false},      {"SalePrice", "价格", 80, true},        {"Moneys", "金额", 80, true},
        {"Notes", "说明（此列可修改）", 140, false},
    };
    // The field names are plain ASCII and can go through QLatin1String; the titles are Chinese
    // text in UTF-8 and would come out garbled that way.
    for (const Column& c : columns) addLineColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width, c.money);
    // Follows the loop because the columns must exist first; Notes was named as the editable one
    // further up.
    paintEditableColumns();
    // the lines follow the header in the tab order, the bottom fields follow the lines
    setTabOrder(ReceMoneys, DBGrid1);
    setTabOrder(DBGrid1, Introducer);

    SPrercod->setMinimumWidth(90);
    for (QLabel* pane : {SPNum, SPMoneys, SPMaker}) pane->setMinimumWidth(120);
    SPState->setMinimumWidth(200);

    connect(CBLahuo, &QCheckBox::toggled, this, &TFrmSellUpdate::followDelivery);

    guarded(this, QStringLiteral("FormCreate"), [&] {
        // The text starts with " and" because it continues a condition the filler already has;
        // without that word the two would not join.
        FillComboByKind(CMBClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 1"));
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, StaffRole::Salesman);
        FillStaffCombo(CMBSellMan2, StaffRole::Salesman);
    });
    resize(1040, 640);
}

// The unchecked cast holds only because the constructor installs a SalesPrivilegedEditModel; with
// another kind of model set on this form it would be undefined behaviour.
sales::SalesPrivilegedEdit& TFrmSellUpdate::edit() const { return static_cast<sales::SalesPrivilegedEditModel*>(model())->edit(); }

void TFrmSellUpdate::formShow()
{
    // The base goes first, so that the test below sees the model as it stands after the base has
    // shown the form. With record 57 asked for and documentId still 0, the hint appears; a form
    // opened without a record stays quiet.
    TDocumentFormBase::formShow();
    // a record the sales query named that is not (or no longer) a document to correct
    if (openedDocument() > 0 && model()->documentId() <= 0) showHint(salestext::PrivilegedEditNoDocument);
}

void TFrmSellUpdate::documentShown()
{
    // Copies the number into the lookup box only when a document is loaded, so a number that found
    // nothing stays there for the operator to correct.
    if (model()->documentId() > 0) InOutNoCode->setText(model()->documentNumber());
    // Called directly because toggled fires only on a change: going from one document with
    // delivery to another leaves the box ticked and sends no signal.
    followDelivery();
}

// The new state itself is not needed; the date box is simply set again from the check box after
// the switch.
void TFrmSellUpdate::editingChanged(bool) { followDelivery(); }

void TFrmSellUpdate::followDelivery()
{
    // a delivery date belongs only to a document that needs delivery
    SonghuoDate->setEnabled(CBLahuo->isChecked());
}

bool TFrmSellUpdate::findDocument()
{
    // The base's lookup supplies the number and the engine's find does the search; the result
    // tells the caller whether a document was taken up for correction.
    return lookUpForEditing(InOutNoCode, [this](const QString& number) { return edit().find(number); });
}

void ShowSalesPrivilegedEdit(int RecordNo, int Modal, QWidget* parent)
{
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmSellUpdate;
    // Without a record the form opens empty and waits for a number in the lookup box.
    if (RecordNo > 0) f->openDocument(RecordNo, 0);
    ShowFormModal(f, parent);
}
