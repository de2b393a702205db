#include "FrmSellUpdate.h"

#include "Common.h"
#include "CorrectionFormKit.h"
#include "Launchers.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "SalesCorrection.h"
#include "SalesTexts.h"
#include "db/Connection.h"
#include "lists/ComboFillers.h"
#include "names/Rights.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <algorithm>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The sales-document picker's mode offering documents in every state.
constexpr int kEveryState = -1;
} // namespace

TFrmSellUpdate::TFrmSellUpdate(QWidget* parent)
    : TSaleLookupForm(QStringLiteral("修改保存"), kEveryState, parent), edit_(std::make_unique<sales::SalesPrivilegedEdit>(Workstation::program()))
{
    setObjectName(QStringLiteral("FrmSellUpdate"));
    setCaption(QStringLiteral("销售特权修改"));
    QVBoxLayout* root = rootLayout();

    auto* header = new QWidget(this);
    auto* g = new QGridLayout(header);
    InOutNo = kit::named(new QLineEdit, QStringLiteral("InOutNo"));
    InOutNo->setEnabled(false);
    kit::addField(g, 0, 0, QStringLiteral("单 据 号"), InOutNo);
    ZDdate = kit::named(new DateEdit, QStringLiteral("ZDdate"));
    ZDdate->setEnabled(false);
    kit::addField(g, 0, 3, QStringLiteral("销售日期"), ZDdate);
    CMBSellMan = correction::comboField(g, 0, 6, QStringLiteral("销售人员"), QStringLiteral("CMBSellMan"), true,
                                        QStringLiteral("SPSellMan"), [this] { SelectStaff(CMBSellMan, 1, GetComboObjectId(CMBDepartID)); });
    CMBClientID = correction::comboField(g, 1, 0, QStringLiteral("销售门店"), QStringLiteral("CMBClientID"), false,
                                         QStringLiteral("SPClientID"), [this] { SelectClient(CMBClientID, 1); });
    CMBDepartID = correction::comboField(g, 1, 3, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), false,
                                         QStringLiteral("SPDepartID"), [this] { SelectDepartment(CMBDepartID); });
    CMBSellMan2 = correction::comboField(g, 1, 6, QStringLiteral("销售员二"), QStringLiteral("CMBSellMan2"), true,
                                         QStringLiteral("SPSellMan2"), [this] { SelectStaff(CMBSellMan2, 1, GetComboObjectId(CMBDepartID)); });
    UserName = kit::named(new QLineEdit, QStringLiteral("UserName"));
    kit::addField(g, 2, 0, QStringLiteral("用户姓名"), UserName);
    UserTele = kit::named(new QLineEdit, QStringLiteral("UserTele"));
    kit::addField(g, 2, 3, QStringLiteral("联系电话"), UserTele);
    UserAddress = kit::named(new QLineEdit, QStringLiteral("UserAddress"));
    kit::addField(g, 2, 6, QStringLiteral("用户地址"), UserAddress, 2);
    CBLahuo = kit::named(new QCheckBox(QStringLiteral("需送货")), QStringLiteral("CBLahuo"));
    g->addWidget(CBLahuo, 3, 1);
    SonghuoDate = kit::named(new DateTimeEdit, QStringLiteral("SonghuoDate"));
    kit::addField(g, 3, 3, QStringLiteral("送货日期"), SonghuoDate);
    Invoice = kit::named(new QLineEdit, QStringLiteral("Invoice"));
    kit::addField(g, 3, 6, QStringLiteral("发 票 号"), Invoice);
    ReceMoneys = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("ReceMoneys"));
    kit::addField(g, 4, 0, QStringLiteral("实收金额"), ReceMoneys);
    root->addWidget(header);

    DBGrid1 = kit::named(new DataGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setLayoutKey(QStringLiteral("DBGrid1_SellUpdateKd"));
    DBGrid1->setDataSet(&edit_->lines());
    correction::lineColumns(DBGrid1, {QStringLiteral("SelfCode"), QStringLiteral("ChucangCode"), QStringLiteral("GoodsName"),
                                      QStringLiteral("Model"), QStringLiteral("Style"), QStringLiteral("Unit"),
                                      QStringLiteral("GoodsState"), QStringLiteral("Amount"), QStringLiteral("OldSalePrice"),
                                      QStringLiteral("Discount"), QStringLiteral("SalePrice"), QStringLiteral("Moneys"),
                                      QStringLiteral("Notes")},
                            {{QStringLiteral("Notes"), QStringLiteral("说明（此列可修改）")}});
    correction::paintEditable(DBGrid1, {QStringLiteral("Notes")});
    root->addWidget(DBGrid1, 1);

    auto* bottom = new QWidget(this);
    auto* b = new QGridLayout(bottom);
    Introducer = kit::named(new QLineEdit, QStringLiteral("Introducer"));
    kit::addField(b, 0, 0, QStringLiteral("介绍人"), Introducer);
    Note = kit::named(new QLineEdit, QStringLiteral("Note"));
    kit::addField(b, 0, 2, QStringLiteral("备注"), Note);
    b->setColumnStretch(3, 1);
    root->addWidget(bottom);

    auto* status = kit::named(new QStatusBar(this), QStringLiteral("StatusBar1"));
    SPrercod = correction::statusPane(status, QStringLiteral("SPrercod"), 90);
    SPNum = correction::statusPane(status, QStringLiteral("SPNum"));
    SPMoneys = correction::statusPane(status, QStringLiteral("SPMoneys"));
    SPMaker = correction::statusPane(status, QStringLiteral("SPMaker"));
    SPState = correction::statusPane(status, QStringLiteral("SPState"), 200);
    root->addWidget(status);

    connect(CBLahuo, &QCheckBox::toggled, this, &TFrmSellUpdate::followDelivery);
    connect(&edit_->lines(), &QAbstractItemModel::dataChanged, this, &TFrmSellUpdate::updateStatus);

    try {
        FillComboByKind(CMBClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 1"));
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, StaffRole::Salesman);
        FillStaffCombo(CMBSellMan2, StaffRole::Salesman);
    } catch (const DbError& e) {
        WriteErrorLog(e, formClassName(), QStringLiteral("FormCreate"), caption());
    }
    followDelivery();
    updateStatus();
    resize(1040, 640);
}

TFrmSellUpdate::~TFrmSellUpdate() = default;

void TFrmSellUpdate::formShow()
{
    TSaleLookupForm::formShow();
    ZDdate->setDate(GetServerDateTime().date());
    if (recordNo_ > 0) loadDocument(recordNo_);
}

bool TFrmSellUpdate::findDocument(const QString& number)
{
    if (number.trimmed().isEmpty()) return false;
    try {
        int rec = 0;
        if (!showStep(edit_->find(number, rec))) return false;
        return loadDocument(rec);
    } catch (const DbError& e) {
        WriteErrorLog(e, formClassName(), QStringLiteral("FindDocument"), caption());
        return false;
    }
}

bool TFrmSellUpdate::loadDocument(int InOutRecnum)
{
    try {
        if (!edit_->load(InOutRecnum)) {
            showHint(salestext::PrivilegedEditNoDocument);
            return false;
        }
    } catch (const DbError& e) {
        WriteErrorLog(e, formClassName(), QStringLiteral("LoadDocument"), caption());
        return false;
    }
    showDocument();
    return true;
}

void TFrmSellUpdate::showDocument()
{
    const sales::PrivilegedEditHeader& h = edit_->header();
    InOutNo->setText(h.InOutNo);
    InOutNoCode->setText(h.InOutNo);
    ZDdate->setDate(h.InOutDate.date());
    CMBClientID->selectId(h.ClientID);
    CMBDepartID->selectId(h.DepartID);
    SelectComboByCode(CMBSellMan, h.SellMan);
    SelectComboByCode(CMBSellMan2, h.SellMan2);
    UserName->setText(h.UserName);
    UserTele->setText(h.UserTele);
    UserAddress->setText(h.UserAddress);
    CBLahuo->setChecked(h.needsDelivery);
    SonghuoDate->setDateTime(h.SonghuoDate);
    Invoice->setText(h.Invoice);
    ReceMoneys->setValue(h.ReceMoneys);
    Introducer->setText(h.Introducer);
    Note->setText(h.Note);
    correction::moneyFormats(edit_->lines(), {QStringLiteral("OldSalePrice"), QStringLiteral("SalePrice"), QStringLiteral("Moneys")});
    DBGrid1->setDataSet(&edit_->lines());
    followDelivery();
    updateStatus();
    BtnSave->setEnabled(edit_->isLoaded());
}

void TFrmSellUpdate::followDelivery()
{
    // a delivery date belongs only to a document that needs delivery
    SonghuoDate->setEnabled(CBLahuo->isChecked());
}

void TFrmSellUpdate::updateStatus()
{
    const sales::SalesLineTotals t = edit_->totals();
    SPrercod->setText(QStringLiteral("合计：") + QString::number(t.count));
    SPNum->setText(QStringLiteral("数量：") + MoneyEdit::format(t.quantity, MoneyEdit::Quantity));
    SPMoneys->setText(QStringLiteral("金额：") + t.money.toString(2));
    const sales::PrivilegedEditHeader& h = edit_->header();
    SPMaker->setText(QStringLiteral("制单：") + (h.ZDMan.isEmpty() ? QString() : GetOperatorName(h.ZDMan)));
    SPState->setText(QStringLiteral("单据状态：") + (edit_->isLoaded() ? sales::SalesStateText(h.PrintDate, h.CheckDate) : QString()));
}

bool TFrmSellUpdate::saveDocument()
{
    if (!edit_->isLoaded()) return false;
    if (!HasRight(Right::SalesPrivilegedEdit)) {
        showHint(ordertext::NoRightEdit);
        return false;
    }
    DBGrid1->commitEdit();
    if (!CheckStaffCombo(CMBSellMan) || !CheckStaffCombo(CMBSellMan2)) return false;
    sales::PrivilegedEditHeader& h = edit_->header();
    h.SellMan = GetComboCode(CMBSellMan);
    h.SellMan2 = GetComboCode(CMBSellMan2);
    h.ClientID = std::max(0, GetComboObjectId(CMBClientID));
    h.DepartID = std::max(0, GetComboObjectId(CMBDepartID));
    h.UserName = UserName->text();
    h.UserTele = UserTele->text();
    h.UserAddress = UserAddress->text();
    h.needsDelivery = CBLahuo->isChecked();
    h.SonghuoDate = CBLahuo->isChecked() ? SonghuoDate->dateTime() : QDateTime();
    h.Invoice = Invoice->text();
    h.ReceMoneys = ReceMoneys->value();
    h.Introducer = Introducer->text();
    h.Note = Note->text();
    try {
        if (!showStep(edit_->save())) return false;
    } catch (const DbError& e) {
        WriteErrorLog(e, formClassName(), QStringLiteral("BtnSaveClick"), caption());
        showHint(salestext::PrivilegedEditFailed);
        return false;
    }
    showHint(salestext::PrivilegedEditOk);
    close();
    return true;
}

void ShowSalesPrivilegedEdit(int RecordNo, int Modal, QWidget* parent)
{
    auto* f = new TFrmSellUpdate;
    f->setRecord(RecordNo, Modal);
    ShowFormModal(f, parent);
}
