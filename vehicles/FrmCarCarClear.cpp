/*
 * Searches disposed vehicles and starts the work on the current row. The query button calls
 * refresh(); listQuery() turns the search boxes into a filter, and afterRefresh() puts the total
 * of the loaded rows into the status pane. Adding and viewing open the disposal editor and then
 * reread the list, while restoring runs a register step directly and refreshes only when it
 * succeeded. ADOQuery1 is the shared state: its current row decides what is viewed, restored or
 * printed.
 */
#include "FrmCarCarClear.h"

#include "core/Utf8.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmCarCarClearEdit.h"
#include "Guarded.h"
#include "LoginState.h"
#include "VehicleRegisterSteps.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "names/PrintKinds.h"
#include "print/DocumentPrint.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TFrmCarCarClear::TFrmCarCarClear(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmCarCarClear"));
    setCaption(u("车辆清理"));
    setLogName(u("车辆档案"));
    setGridKey(QStringLiteral("DBGrid1_CarListClear"));
    setExportTitle(u("车辆信息表"));
    setCountSuffix(QString());

    BtnAdd = addCommand(QStringLiteral("BtnAdd"), u("新增"));
    BtnView = addCommand(QStringLiteral("BtnView"), u("查看"));
    BtnRestore = addCommand(QStringLiteral("BtnRestore"), u("恢复"));
    BtnPrint = addCommand(QStringLiteral("BtnPrint"), u("打印"));

    QGridLayout* s = searchLayout();
    EditCPH = kit::named(new QLineEdit, QStringLiteral("EditCPH"));
    kit::addField(s, 0, 0, u("车 牌 号"), EditCPH);
    EditName = kit::named(new QLineEdit, QStringLiteral("EditName"));
    kit::addField(s, 0, 2, u("车辆名称"), EditName);
    CMBYanse = DocumentFilterPanel::typedBox(QStringLiteral("CMBYanse"));
    kit::addField(s, 0, 4, u("车辆颜色"), CMBYanse);
    EditNotes = kit::named(new QLineEdit, QStringLiteral("EditNotes"));
    kit::addField(s, 0, 6, u("清理说明"), EditNotes);
    CMBType = DocumentFilterPanel::editableCombo(QStringLiteral("CMBType"));
    kit::addField(s, 1, 0, u("车辆类型"), CMBType);
    CMBDepart = DocumentFilterPanel::editableCombo(QStringLiteral("CMBDepart"));
    SPDepart = searchPickerButton(QStringLiteral("SPDepart"), u("部门选择"));
    addSearchPickField(1, 2, u("部    门"), CMBDepart, SPDepart);
    CMBRanyou = DocumentFilterPanel::editableCombo(QStringLiteral("CMBRanyou"));
    kit::addField(s, 1, 4, u("燃油类型"), CMBRanyou);
    CMBChuli = DocumentFilterPanel::editableCombo(QStringLiteral("CMBChuli"));
    kit::addField(s, 1, 6, u("清理方式"), CMBChuli);
    BtnChaxun = kit::button(QStringLiteral("BtnChaxun"), u("查询"), this);
    BtnGuanbi = kit::button(QStringLiteral("BtnGuanbi"), u("关闭"), this);
    s->addWidget(BtnChaxun, 0, 8);
    s->addWidget(BtnGuanbi, 1, 8);

    const std::pair<const char*, const char*> cols[] = {
        {"DepartName", "部门"},        {"CarTypeName", "车辆类型"},       {"CarCPH", "车牌号"},        {"CarName", "车辆名称"},
        {"CarYanse", "颜色"},          {"CarPailiang", "排量"},           {"RanyouTypeName", "燃油类型"}, {"Lichen", "里程"},
        {"CarPmtype", "厂家"},         {"BuyDate", "购买日期"},           {"ChuliDate", "处理日期"},   {"ChuliName", "单位个人"},
        {"ChuliDepartIDName", "处理部门"}, {"ChuliManName", "处理人"},    {"ChuliMoneys", "处理金额"}, {"ChuliFlagName", "清理方式"},
        {"ChuliNote", "清理说明"}};
    for (const auto& [f, t] : cols) DBGrid1->addColumn(QString::fromLatin1(f), u(t), 90);
    StatusMoney = addStatusPane(QStringLiteral("StatusMoney"));

    connect(BtnAdd, &QAction::triggered, this, &TFrmCarCarClear::AddClick);
    connect(BtnView, &QAction::triggered, this, &TFrmCarCarClear::ViewClick);
    connect(BtnRestore, &QAction::triggered, this, &TFrmCarCarClear::RestoreClick);
    connect(BtnPrint, &QAction::triggered, this, &TFrmCarCarClear::PrintClick);
    connect(BtnChaxun, &QPushButton::clicked, this, &TFrmCarCarClear::QueryClick);
    connect(BtnGuanbi, &QPushButton::clicked, this, &QWidget::close);
    connect(SPDepart, &QToolButton::clicked, this, [this] { masterpick::department(CMBDepart); });
}

void TFrmCarCarClear::formShow()
{
    // Printing is switched off here for an operator without the right; adding, viewing and
    // restoring test theirs on the click and say why they refuse.
    BtnPrint->setEnabled(HasRight(Right::VehicleDisposalPrint));
    FillComboFromDictionary(CMBType, 4, DictionaryMode::Values);
    FillComboFromDictionary(CMBYanse, 5, DictionaryMode::PlainTexts);
    FillComboFromDictionary(CMBRanyou, 6, DictionaryMode::Values);
    FillComboFromDictionary(CMBChuli, 19, DictionaryMode::Values);
    guarded(this, QStringLiteral("formShow"), [&] { FillComboByKind(CMBDepart, ComboKind::Departments); });
    // Index -1 also clears the text of an editable combo, so the form opens with no filter set by
    // the fills. The casts give the braced list one element type, without which the loop does not
    // compile.
    for (QComboBox* c : {static_cast<QComboBox*>(CMBType), CMBYanse, static_cast<QComboBox*>(CMBRanyou),
                         static_cast<QComboBox*>(CMBChuli), static_cast<QComboBox*>(CMBDepart)})
        c->setCurrentIndex(-1);
}

ListQuery TFrmCarCarClear::listQuery()
{
    // The colour is matched by its text because its box is filled with plain texts; type,
    // department, fuel and method go in as the ids behind the chosen entries.
    vehicles::DisposalFilter f;
    f.plate = EditCPH->text();
    f.name = EditName->text();
    f.colour = CMBYanse->currentText();
    f.notes = EditNotes->text();
    f.typeId = GetComboObjectId(CMBType);
    f.departId = GetComboObjectId(CMBDepart);
    f.fuelId = GetComboObjectId(CMBRanyou);
    f.methodId = GetComboObjectId(CMBChuli);
    // The operator's scopes are passed beside the filter, so empty search boxes do not stand for
    // the whole register.
    return vehicles::disposalList(OperatorScopes(), f);
}

void TFrmCarCarClear::QueryClick() { refresh(); }

void TFrmCarCarClear::afterRefresh()
{
    // Summed over the rows already loaded, so the total belongs to exactly this list: amounts of
    // 100.50 and 200 give 300.50.
    StatusMoney->setText(u("清理金额：") + columnSum(*ADOQuery1, QStringLiteral("ChuliMoneys")).toString(2));
}

void TFrmCarCarClear::reread()
{
    // Before the first query the dataset is inactive, and coming back from the editor must not
    // load a list nobody asked for. The editor's result is not looked at, so an active list is
    // reread after a cancel too.
    if (ADOQuery1->isActive()) refresh();
}

// Goes through ViewClick() so that a double click meets the same right and empty-list tests as the
// button.
void TFrmCarCarClear::rowDoubleClicked(int) { ViewClick(); }

void TFrmCarCarClear::AddClick()
{
    if (!HasRight(Right::VehicleDisposalAdd)) {
        showHint(u("你没有权限添加！"));
        return;
    }
    // 0 opens the editor without a vehicle; the operator finds one there by its plate.
    ShowVehicleDisposalEditor(0, this);
    reread();
}

void TFrmCarCarClear::ViewClick()
{
    if (!HasRight(Right::VehicleDisposalView)) {
        showHint(u("你没有权限查看及修改！"));
        return;
    }
    // Without a query or without rows there is no current record to read a Recnum from.
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    ShowVehicleDisposalEditor(ADOQuery1->asInteger(QStringLiteral("Recnum")), this);
    reread();
}

void TFrmCarCarClear::RestoreClick()
{
    if (!HasRight(Right::VehicleDisposalRestore)) {
        showHint(u("你没有权限恢复！"));
        return;
    }
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    // Read before the question is asked, so the vehicle restored is the one that was current when
    // the button was pressed.
    const int recnum = ADOQuery1->asInteger(QStringLiteral("Recnum"));
    if (ShowMessage(u("您是否确定要恢复车辆信息？"), u("询问"), MsgIcon::Question, MsgButtons::YesNo, this) != MsgResult::Yes) return;
    // The step yields no value when it failed and false when it was refused; value_or(false) joins
    // the two, and both leave the list as it was.
    if (!guardedStep(this, QStringLiteral("RestoreClick"), u("恢复失败!"),
                     [&] { return showStep(vehicles::restoreVehicle(Workstation::program(), recnum)); })
             .value_or(false))
        return;
    showHint(u("恢复成功!"));
    // The restored vehicle is in service again and has to leave this list. No reread() is needed,
    // since the dataset was found active above.
    refresh();
}

void TFrmCarCarClear::PrintClick()
{
    // The slot is public and can be called without the button, so the right is tested here as
    // well.
    if (!HasRight(Right::VehicleDisposalPrint)) return;
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    const QString plate = ADOQuery1->asString(QStringLiteral("CarCPH"));
    try {
        // The document is identified by the plate, not by the Recnum the editor uses. A printing
        // error is reported here and leaves the list open.
        PrintDocument(plate, PrintKind::VehicleDisposal, 0, QString(), this);
    } catch (const std::exception& e) {
        ReportStepFailure(e, formClassName(), QStringLiteral("PrintClick"), u("打印出错！"), hintCaption());
    }
}
