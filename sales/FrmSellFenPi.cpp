/*
 * Splits one sale into a batch for now and a remainder. The constructor builds a read-only header,
 * two parallel rows of batch fields and the line grid, all over a SalesBatchSplitModel.
 * findDocument() asks the model's split for the typed number, and showing the document refreshes
 * the number box and the delivery dates. Whether a date can be entered depends on its delivery
 * tick, which followDelivery() applies after a tick, a newly shown document or a change of editing
 * state.
 */
#include "FrmSellFenPi.h"

#include "Launchers.h"
#include "Common.h"
#include "Guarded.h"
#include "SalesCorrectionModels.h"
#include "SalesTexts.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

namespace {
// The mode handed to the sales document picker, so that it offers only sales fit for splitting.
constexpr int kPrintedUnapproved = 5;
} // namespace

TFrmSellFenPi::TFrmSellFenPi(QWidget* parent) : TDocumentFormBase(parent)
{
    setObjectName(QStringLiteral("FrmSellFenPi"));
    setCaption(salestext::SplitMenu);
    // split() casts the model back to this type without a check, so the two must change together.
    setModel(new sales::SalesBatchSplitModel(Workstation::program()));
    setCloseAfterSave(true);
    setCommands({Command::Save, Command::Exit});
    BtnSave = command(Command::Save);
    BtnSave->setText(QStringLiteral("保存分批"));
    RzToolButton4 = command(Command::Exit);
    setLineCommands({LineCommand::Export, LineCommand::Locate, LineCommand::Columns, LineCommand::ResetColumns});
    setGridKey(QStringLiteral("DBGrid1_SellFenPiKd"));
    // Only the batch quantity and the line note can be typed; the names must match the field names
    // in the column table below.
    setEditableColumns({QStringLiteral("BCAmount"), QStringLiteral("Notes")});

    const LookupBar bar = addLookupBar(BtnSave, QStringLiteral("销售单号 → "), QStringLiteral("选择销售单"), launchername::SelectSalesDocument,
                                       kPrintedUnapproved, [this] { findDocument(); }, QStringLiteral("RzToolButton3"));
    InOutNoCode = bar.box;
    InOutNoCode->setMaximumWidth(180);
    InOutNoCodeButton = bar.picker;
    RzToolButton3 = bar.query;
    RzToolbar1->insertSeparator(BtnSave);

    // the sale: shown, never typed into
    auto combo = [this](int row, int col, const QString& caption, const QString& name, const QString& field, ComboValue how) {
        // The boxes accept typing, but NoInsert keeps typed text from becoming a new list entry.
        auto* c = kit::named(new IdComboBox, name);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        return Fields->addCombo(headerLayout(), row, col, caption, c, field, how);
    };
    ZDdate = addField(0, 0, QStringLiteral("销售日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    CMBClientID = combo(0, 3, QStringLiteral("销售门店"), QStringLiteral("CMBClientID"), QStringLiteral("ClientID"), ComboValue::Id);
    CMBDepartID = combo(0, 6, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"), ComboValue::Id);
    // Sales staff are bound by code, whereas customer, department and warehouses are bound by id.
    CMBSellMan = combo(1, 0, QStringLiteral("销售人员"), QStringLiteral("CMBSellMan"), QStringLiteral("SellMan"), ComboValue::Code);
    CMBSellMan2 = combo(1, 3, QStringLiteral("销售员二"), QStringLiteral("CMBSellMan2"), QStringLiteral("SellMan2"), ComboValue::Code);
    UserName = addField(1, 6, QStringLiteral("用户姓名"), kit::named(new QLineEdit, QStringLiteral("UserName")), QStringLiteral("UserName"));
    UserTele = addField(2, 0, QStringLiteral("联系电话"), kit::named(new QLineEdit, QStringLiteral("UserTele")), QStringLiteral("UserTele"));
    UserAddress = addField(2, 3, QStringLiteral("用户地址"), kit::named(new QLineEdit, QStringLiteral("UserAddress")),
                           QStringLiteral("UserAddress"), 4);
    for (QWidget* w : {static_cast<QWidget*>(ZDdate), static_cast<QWidget*>(CMBClientID), static_cast<QWidget*>(CMBDepartID),
                       static_cast<QWidget*>(CMBSellMan), static_cast<QWidget*>(CMBSellMan2), static_cast<QWidget*>(UserName),
                       static_cast<QWidget*>(UserTele), static_cast<QWidget*>(UserAddress)})
        showOnly(w);

    // this batch (row 3) and the remainder (row 4)
    auto part = [&](int row, const QString& which, const QString& suffix, IdComboBox*& store, QCheckBox*& delivery,
                    DateTimeEdit*& date, QLineEdit*& note) {
        // The suffix ties a row's widgets to its fields: "1" with 本次 gives CMBStore1, bound to
        // StoreID1 and captioned 本次库房, while "2" with 剩余 gives CMBStore2 on StoreID2. The
        // reference parameters set the form's members.
        store = combo(row, 0, which + QStringLiteral("库房"), QStringLiteral("CMBStore") + suffix, QStringLiteral("StoreID") + suffix,
                      ComboValue::Id);
        // The tick has no field of its own; it is bound as a bit of YewuFlag1 or YewuFlag2.
        delivery = Fields->bindBit(kit::named(new QCheckBox(QStringLiteral("需送货")), QStringLiteral("CBLahuo") + suffix),
                                   QStringLiteral("YewuFlag") + suffix, 1);
        // Both boxes carry the same visible text, so the accessible name adds which part of the
        // split is meant.
        delivery->setAccessibleName(which + QStringLiteral("需送货"));
        headerLayout()->addWidget(delivery, row, 2);
        date = addField(row, 3, which + QStringLiteral("送货"), kit::named(new DateTimeEdit, QStringLiteral("SonghuoDate") + suffix),
                        QStringLiteral("SonghuoDate") + suffix);
        note = addField(row, 6, which + QStringLiteral("备注"), kit::named(new QLineEdit, QStringLiteral("Note") + suffix),
                        QStringLiteral("Note") + suffix);
        // toggled also fires when code changes the tick, so the date box follows loaded values as
        // well as clicks.
        connect(delivery, &QCheckBox::toggled, this, &TFrmSellFenPi::followDelivery);
    };
    // followDelivery() reads the widgets of both rows, so neither tick may change until both calls
    // have run.
    part(3, QStringLiteral("本次"), QStringLiteral("1"), CMBStore1, CBLahuo1, SonghuoDate1, Note1);
    part(4, QStringLiteral("剩余"), QStringLiteral("2"), CMBStore2, CBLahuo2, SonghuoDate2, Note2);
    setDateBox(ZDdate);

    DBGrid1 = RzDBGrid1;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    struct Column {
        const char* field;
        const char* title;
        int width;
        bool money;
    };
    static const Column columns[] = {
        {"SelfCode", "商品编号", 80, false}, {"ChucangCode", "出厂编码", 80, false},   {"GoodsName", "商品名称", 140, false},
        {"Model", "型号", 80, false},        {"Style", "规格", 80, false},             {"Unit", "单位", 80, false},
        {"GoodsState", "状态", 80, false},   {"Amount", "原数量", 80, false},          {"SalePrice", "价格", 80, true},
        {"Moneys", "金额", 80, true},        {"BCAmount", "本次分批数量", 80, false},   {"Notes", "说明", 140, false},
    };
    // Titles need fromUtf8 because they hold Chinese text; the field names are plain ASCII.
    for (const Column& c : columns) addLineColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width, c.money);
    // Comes after the loop because the columns to be painted must exist first.
    paintEditableColumns();
    // the lines follow the header in the tab order
    setTabOrder(Note2, DBGrid1);

    // no money pane: the split moves quantities
    SPMoneys->hide();
    SPrercod->setMinimumWidth(90);
    for (QLabel* pane : {SPNum, SPMaker}) pane->setMinimumWidth(120);
    SPState->setMinimumWidth(200);

    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(CMBStore1, ComboKind::Warehouses);
        FillComboByKind(CMBStore2, ComboKind::Warehouses);
        // The condition is appended to the filler's own query, hence the leading " and "; it
        // narrows the partners to those with LeixingFlag 1.
        FillComboByKind(CMBClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 1"));
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, StaffRole::Salesman);
        FillStaffCombo(CMBSellMan2, StaffRole::Salesman);
    });
    resize(1040, 640);
}

sales::SalesBatchSplit& TFrmSellFenPi::split() const { return static_cast<sales::SalesBatchSplitModel*>(model())->split(); }

void TFrmSellFenPi::documentShown()
{
    // With no document shown, the number the operator typed stays in the box.
    if (model()->documentId() > 0) InOutNoCode->setText(model()->documentNumber());
    // A tick that keeps its old value emits no toggled signal, so the date boxes are brought into
    // line here explicitly.
    followDelivery();
}

// Applies the delivery rule again, so that a date box enabled together with the other fields is
// disabled where its delivery is not ticked.
void TFrmSellFenPi::editingChanged(bool) { followDelivery(); }

void TFrmSellFenPi::followDelivery()
{
    // Each date depends on its own tick: with only 本次 ticked, SonghuoDate1 opens and SonghuoDate2
    // stays disabled. Only the enabled state changes, so a date already entered is not cleared.
    SonghuoDate1->setEnabled(CBLahuo1->isChecked());
    SonghuoDate2->setEnabled(CBLahuo2->isChecked());
}

QString TFrmSellFenPi::lineExportTitle() const
{
    // The document number keeps exports of different sales apart: for number 123 the title ends in
    // 明细表(123).
    return caption() + QStringLiteral("明细表(") + model()->documentNumber() + QLatin1Char(')');
}

bool TFrmSellFenPi::findDocument()
{
    // The base supplies the box handling and the move into editing; the lambda contributes only
    // the search in the split.
    return lookUpForEditing(InOutNoCode, [this](const QString& number) { return split().find(number); });
}
