#include "FrmSellFenPi.h"

#include "Common.h"
#include "CorrectionFormKit.h"
#include "Launchers.h"
#include "LoginState.h"
#include "SalesCorrection.h"
#include "SalesTexts.h"
#include "db/Connection.h"
#include "lists/ComboFillers.h"
#include "lists/FrmDingwei.h"
#include "lists/GridExport.h"
#include "lists/GridLayout.h"
#include "names/Documents.h"
#include "names/Rights.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <algorithm>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The sales-document picker's mode offering printed, unapproved sales.
constexpr int kPrintedUnapproved = 5;
const QString kGridKey = QStringLiteral("DBGrid1_SellFenPiKd");
} // namespace

TFrmSellFenPi::TFrmSellFenPi(QWidget* parent)
    : TSaleLookupForm(QStringLiteral("保存分批"), kPrintedUnapproved, parent), split_(std::make_unique<sales::SalesBatchSplit>(Workstation::program()))
{
    setObjectName(QStringLiteral("FrmSellFenPi"));
    setCaption(QStringLiteral("分批单"));
    QVBoxLayout* root = rootLayout();

    // the sale: shown, never typed into
    auto* header = new QWidget(this);
    auto* g = new QGridLayout(header);
    ZDdate = kit::named(new DateEdit, QStringLiteral("ZDdate"));
    kit::addField(g, 0, 0, QStringLiteral("销售日期"), ZDdate);
    CMBClientID = correction::comboField(g, 0, 3, QStringLiteral("销售门店"), QStringLiteral("CMBClientID"), false);
    CMBDepartID = correction::comboField(g, 0, 6, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), false);
    CMBSellMan = correction::comboField(g, 1, 0, QStringLiteral("销售人员"), QStringLiteral("CMBSellMan"), false);
    CMBSellMan2 = correction::comboField(g, 1, 3, QStringLiteral("销售员二"), QStringLiteral("CMBSellMan2"), false);
    UserName = kit::named(new QLineEdit, QStringLiteral("UserName"));
    kit::addField(g, 1, 6, QStringLiteral("用户姓名"), UserName);
    UserTele = kit::named(new QLineEdit, QStringLiteral("UserTele"));
    kit::addField(g, 2, 0, QStringLiteral("联系电话"), UserTele);
    UserAddress = kit::named(new QLineEdit, QStringLiteral("UserAddress"));
    kit::addField(g, 2, 3, QStringLiteral("用户地址"), UserAddress, 4);
    for (QWidget* w : {static_cast<QWidget*>(ZDdate), static_cast<QWidget*>(CMBClientID), static_cast<QWidget*>(CMBDepartID),
                       static_cast<QWidget*>(CMBSellMan), static_cast<QWidget*>(CMBSellMan2), static_cast<QWidget*>(UserName),
                       static_cast<QWidget*>(UserTele), static_cast<QWidget*>(UserAddress)})
        w->setEnabled(false);

    // this batch (row 3) and the remainder (row 4)
    CMBStore1 = correction::comboField(g, 3, 0, QStringLiteral("本次库房"), QStringLiteral("CMBStore1"), false);
    CBLahuo1 = kit::named(new QCheckBox(QStringLiteral("需送货")), QStringLiteral("CBLahuo1"));
    g->addWidget(CBLahuo1, 3, 2);
    SonghuoDate1 = kit::named(new DateTimeEdit, QStringLiteral("SonghuoDate1"));
    kit::addField(g, 3, 3, QStringLiteral("本次送货"), SonghuoDate1);
    Note1 = kit::named(new QLineEdit, QStringLiteral("Note1"));
    kit::addField(g, 3, 6, QStringLiteral("本次备注"), Note1);
    CMBStore2 = correction::comboField(g, 4, 0, QStringLiteral("剩余库房"), QStringLiteral("CMBStore2"), false);
    CBLahuo2 = kit::named(new QCheckBox(QStringLiteral("需送货")), QStringLiteral("CBLahuo2"));
    g->addWidget(CBLahuo2, 4, 2);
    SonghuoDate2 = kit::named(new DateTimeEdit, QStringLiteral("SonghuoDate2"));
    kit::addField(g, 4, 3, QStringLiteral("剩余送货"), SonghuoDate2);
    Note2 = kit::named(new QLineEdit, QStringLiteral("Note2"));
    kit::addField(g, 4, 6, QStringLiteral("剩余备注"), Note2);
    CBLahuo1->setAccessibleName(QStringLiteral("本次需送货"));
    CBLahuo2->setAccessibleName(QStringLiteral("剩余需送货"));
    root->addWidget(header);

    DBGrid1 = kit::named(new DataGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setLayoutKey(kGridKey);
    DBGrid1->setDataSet(&split_->lines());
    correction::lineColumns(DBGrid1, {QStringLiteral("SelfCode"), QStringLiteral("ChucangCode"), QStringLiteral("GoodsName"),
                                      QStringLiteral("Model"), QStringLiteral("Style"), QStringLiteral("Unit"),
                                      QStringLiteral("GoodsState"), QStringLiteral("Amount"), QStringLiteral("SalePrice"),
                                      QStringLiteral("Moneys"), QStringLiteral("BCAmount"), QStringLiteral("Notes")},
                            {{QStringLiteral("Amount"), QStringLiteral("原数量")},
                             {QStringLiteral("BCAmount"), QStringLiteral("本次分批数量")}});
    correction::paintEditable(DBGrid1, {QStringLiteral("BCAmount"), QStringLiteral("Notes")});
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    root->addWidget(DBGrid1, 1);

    PopupMenu1 = kit::named(new QMenu(this), QStringLiteral("PopupMenu1"));
    auto menuItem = [this](const char* name, const QString& text, auto fn) {
        QAction* a = PopupMenu1->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    menuItem("N6", QStringLiteral("导出明细"), [this] {
        ExportGrid(DBGrid1, caption() + QStringLiteral("明细表(") + split_->source().InOutNo + QLatin1Char(')'), false, this);
    });
    menuItem("N12", QStringLiteral("快速定位"), [this] { ShowQuickLocate(DBGrid1, DBGrid1->currentPosition()); });
    menuItem("N8", QStringLiteral("列设置"), [this] {
        ShowColumnChooser(DBGrid1, kGridKey);
        SaveGridColumns(DBGrid1, kGridKey);
        SaveGridCaptions(DBGrid1, kGridKey + QStringLiteral("_sx"));
    });
    menuItem("N9", QStringLiteral("恢复列"), [] { ResetGridColumns(kGridKey); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    auto* status = kit::named(new QStatusBar(this), QStringLiteral("StatusBar1"));
    SPrercod = correction::statusPane(status, QStringLiteral("SPrercod"), 90);
    SPNum = correction::statusPane(status, QStringLiteral("SPNum"));
    SPMaker = correction::statusPane(status, QStringLiteral("SPMaker"));
    SPState = correction::statusPane(status, QStringLiteral("SPState"), 200);
    root->addWidget(status);

    connect(CBLahuo1, &QCheckBox::toggled, this, &TFrmSellFenPi::followDelivery);
    connect(CBLahuo2, &QCheckBox::toggled, this, &TFrmSellFenPi::followDelivery);

    try {
        FillComboByKind(CMBStore1, ComboKind::Warehouses);
        FillComboByKind(CMBStore2, ComboKind::Warehouses);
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

TFrmSellFenPi::~TFrmSellFenPi() = default;

void TFrmSellFenPi::formShow()
{
    TSaleLookupForm::formShow();
    ZDdate->setDate(GetServerDateTime().date());
}

bool TFrmSellFenPi::findSale(const QString& number)
{
    if (number.trimmed().isEmpty()) return false;
    try {
        int rec = 0;
        if (!showStep(split_->find(number, rec))) return false;
        if (!split_->load(rec)) {
            showHint(salestext::SplitNotFound);
            return false;
        }
    } catch (const DbError& e) {
        WriteErrorLog(e, formClassName(), QStringLiteral("FindSale"), caption());
        return false;
    }
    showSale();
    return true;
}

void TFrmSellFenPi::showSale()
{
    const sales::SplitSource& s = split_->source();
    InOutNoCode->setText(s.InOutNo);
    ZDdate->setDate(s.InOutDate.date());
    CMBClientID->selectId(s.ClientID);
    CMBDepartID->selectId(s.DepartID);
    SelectComboByCode(CMBSellMan, s.SellMan);
    SelectComboByCode(CMBSellMan2, s.SellMan2);
    UserName->setText(s.UserName);
    UserTele->setText(s.UserTele);
    UserAddress->setText(s.UserAddress);
    const bool delivery = (s.YewuFlag & yewuflag::NeedsDelivery) != 0;
    for (IdComboBox* c : {CMBStore1, CMBStore2}) c->selectId(s.StoreID);
    for (QCheckBox* c : {CBLahuo1, CBLahuo2}) c->setChecked(delivery);
    for (DateTimeEdit* d : {SonghuoDate1, SonghuoDate2}) d->setDateTime(delivery ? s.SonghuoDate : QDateTime());
    for (QLineEdit* n : {Note1, Note2}) n->setText(s.Note);
    correction::moneyFormats(split_->lines(), {QStringLiteral("SalePrice"), QStringLiteral("Moneys"), QStringLiteral("Discount"),
                                               QStringLiteral("OldSalePrice"), QStringLiteral("CBPrice")});
    DBGrid1->setDataSet(&split_->lines());
    followDelivery();
    updateStatus();
    BtnSave->setEnabled(split_->isLoaded());
}

void TFrmSellFenPi::followDelivery()
{
    SonghuoDate1->setEnabled(CBLahuo1->isChecked());
    SonghuoDate2->setEnabled(CBLahuo2->isChecked());
}

void TFrmSellFenPi::updateStatus()
{
    const sales::SalesLineTotals t = split_->totals();
    SPrercod->setText(QStringLiteral("合计：") + QString::number(t.count));
    SPNum->setText(QStringLiteral("数量：") + MoneyEdit::format(t.quantity, MoneyEdit::Quantity));
    const sales::SplitSource& s = split_->source();
    SPMaker->setText(QStringLiteral("制单：") + (s.ZDMan.isEmpty() ? QString() : GetOperatorName(s.ZDMan)));
    SPState->setText(QStringLiteral("单据状态：") + (split_->isLoaded() ? sales::SalesStateText(s.PrintDate, s.CheckDate) : QString()));
}

bool TFrmSellFenPi::saveSplit()
{
    if (!split_->isLoaded()) return false;
    if (!HasRight(Right::SalesBatchSplit)) {
        showHint(salestext::SplitNoRight);
        return false;
    }
    DBGrid1->commitEdit();
    auto part = [](IdComboBox* store, QCheckBox* delivery, DateTimeEdit* date, QLineEdit* note) {
        sales::SplitPartInput p;
        p.StoreID = std::max(0, GetComboObjectId(store));
        p.needsDelivery = delivery->isChecked();
        p.SonghuoDate = delivery->isChecked() ? date->dateTime() : QDateTime();
        p.Note = note->text();
        return p;
    };
    try {
        if (!showStep(split_->save(part(CMBStore1, CBLahuo1, SonghuoDate1, Note1), part(CMBStore2, CBLahuo2, SonghuoDate2, Note2))))
            return false;
    } catch (const DbError& e) {
        WriteErrorLog(e, formClassName(), QStringLiteral("BtnSaveClick"), caption());
        showHint(salestext::SplitFailed);
        return false;
    }
    showHint(salestext::SplitOk + split_->newNumbers().value(0) + QLatin1Char(',') + split_->newNumbers().value(1));
    close();
    return true;
}
