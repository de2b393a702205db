/*
 * Runs the vehicle register window, with the department tree on one side and a hidden query panel
 * above the same grid. A department click or the panel's query button sets byTree_ and queried_,
 * and listQuery turns these and the panel's boxes into the filter for the grid. Adding and editing
 * go through ShowVehicleEditor, while deleting, importing and moving go through the steps in the
 * vehicles namespace. The commands then refresh the grid, so what is shown comes from the database
 * and not from the dialogs.
 */
#include "FrmCarList.h"

#include "core/Utf8.h"

#include "Common.h"
#include "DataModule.h"
#include "Routines.h"
#include "FrmCarListEdit.h"
#include "Guarded.h"
#include "LoginState.h"
#include "TreeStore.h"
#include "VehicleRegisterSteps.h"
#include "bases/PathTree.h"
#include "bases/RowsImportDialog.h"
#include "db/DataSet.h"
#include "db/DbError.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

TFrmCarList::TFrmCarList(QWidget* parent) : TDepartTreeListBase(parent)
{
    setObjectName(QStringLiteral("FrmCarList"));
    setCaption(u("车辆档案"));
    setGridKey(QStringLiteral("DBGrid1_CarList"));
    setExportTitle(u("车辆信息表"));
    setCountSuffix(QString());

    BtnAdd = addCommand(QStringLiteral("BtnAdd"), u("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), u("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), u("删除"));
    BtnImport = addCommand(QStringLiteral("BtnImport"), u("导入"));
    BtnQuery = addCommand(QStringLiteral("BtnQuery"), u("查询"));

    // the query panel, hidden until 查询
    QGridLayout* s = searchLayout();
    EditCPH = kit::named(new QLineEdit, QStringLiteral("EditCPH"));
    kit::addField(s, 0, 0, u("车 牌 号"), EditCPH);
    EditName = kit::named(new QLineEdit, QStringLiteral("EditName"));
    kit::addField(s, 0, 2, u("车辆名称"), EditName);
    CMBYanse = DocumentFilterPanel::typedBox(QStringLiteral("CMBYanse"));
    kit::addField(s, 0, 4, u("车辆颜色"), CMBYanse);
    EditNotes = kit::named(new QLineEdit, QStringLiteral("EditNotes"));
    kit::addField(s, 0, 6, u("备    注"), EditNotes);
    CMBType = DocumentFilterPanel::editableCombo(QStringLiteral("CMBType"));
    kit::addField(s, 1, 0, u("车辆类型"), CMBType);
    CMBDepart = DocumentFilterPanel::editableCombo(QStringLiteral("CMBDepart"));
    SPDepart = searchPickerButton(QStringLiteral("SPDepart"), u("部门选择"));
    addSearchPickField(1, 2, u("部    门"), CMBDepart, SPDepart);
    CMBRanyou = DocumentFilterPanel::editableCombo(QStringLiteral("CMBRanyou"));
    kit::addField(s, 1, 4, u("燃油类型"), CMBRanyou);
    CMBFlag = kit::named(new QComboBox, QStringLiteral("CMBFlag"));
    CMBFlag->addItems({u("全部"), u("正常"), u("已清理")});
    // Index 1 is 正常, so disposed vehicles stay out of the list until the operator chooses another
    // status. formShow clears the other combos but leaves this one alone.
    CMBFlag->setCurrentIndex(1);
    kit::addField(s, 1, 6, u("车辆状态"), CMBFlag);
    BtnChaxun = kit::button(QStringLiteral("BtnChaxun"), u("查询"), this);
    BtnGuanbi = kit::button(QStringLiteral("BtnGuanbi"), u("关闭"), this);
    s->addWidget(BtnChaxun, 0, 8);
    s->addWidget(BtnGuanbi, 1, 8);
    RzPanelShow->hide();

    placeDepartTree(20);
    DBGrid1->setMultiSelect(true);
    const std::pair<const char*, const char*> cols[] = {
        {"DepartName", "部门"},      {"CarTypeName", "车辆类型"},    {"CarCPH", "车牌号"},     {"CarName", "车辆名称"},
        {"CarYanse", "颜色"},        {"CarPailiang", "排量"},        {"ZuoweiNumber", "座位"}, {"RanyouTypeName", "燃油类型"},
        {"FadongCode", "发动机号"},  {"ChejiaCode", "车架号"},       {"XingshiCode", "行驶证号"}, {"YunyingCode", "运营编号"},
        {"BaoxianCode", "保险单号"}, {"Lichen", "里程"},             {"CarPmtype", "厂家"},    {"BuyDate", "购买日期"},
        {"InPutDate", "登记日期"},   {"CarFlagName", "车辆状态"},    {"JsyManName", "驾驶员"}, {"CarNotes", "备注"}};
    // Each pair is a field name of the list query and its heading. A column renamed in the query
    // must be renamed here too.
    for (const auto& [f, t] : cols) DBGrid1->addColumn(QString::fromLatin1(f), u(t), 90);
    // disposed vehicles in red
    DBGrid1->setCellStyler([](const DataGrid& grid, int row, int, bool selected, CellStyle& style) {
        if (selected || !grid.dataSet()) return;
        // Only the lowest bit of CarFlag is tested: 1 and 3 are drawn red, 0 and 2 are not. An
        // empty value reads as 0 and keeps the normal colour.
        if (grid.dataSet()->value(row, QStringLiteral("CarFlag")).toInt() & 1) style.foreground = Qt::red;
    });
    placeDepartMenus(u("导入信息"));
    setMoveSetup({u("车辆"), QStringLiteral("CarCPH"), QStringLiteral("CarName"), false, false, true, QStringLiteral("Recnum")});

    connect(BtnAdd, &QAction::triggered, this, &TFrmCarList::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TFrmCarList::EditClick);
    connect(BtnDel, &QAction::triggered, this, &TFrmCarList::DeleteClick);
    connect(BtnImport, &QAction::triggered, this, &TFrmCarList::ImportClick);
    connect(BtnQuery, &QAction::triggered, this, [this] { RzPanelShow->setVisible(!RzPanelShow->isVisible()); });
    connect(BtnChaxun, &QPushButton::clicked, this, &TFrmCarList::runQuery);
    // This closes the whole form and not just the query panel; the panel is hidden again with the
    // 查询 command.
    connect(BtnGuanbi, &QPushButton::clicked, this, &QWidget::close);
    connect(SPDepart, &QToolButton::clicked, this, [this] { masterpick::department(CMBDepart); });
}

void TFrmCarList::formShow()
{
    NExportData->setEnabled(BtnExport->isEnabled());
    // Type and fuel are filled with values that carry ids, because listQuery filters them by id.
    // Colour is filled as plain text and is filtered by its text.
    FillComboFromDictionary(CMBType, 4, DictionaryMode::Values);
    FillComboFromDictionary(CMBYanse, 5, DictionaryMode::PlainTexts);
    FillComboFromDictionary(CMBRanyou, 6, DictionaryMode::Values);
    guarded(this, QStringLiteral("formShow"), [&] {
        FillComboByKind(CMBDepart, ComboKind::Departments);
        TreeView1->load(TreeStore(TreeTable::departments()));
    });
    // A combo filled from empty selects its first item. Without this reset the first search would
    // be narrowed to the first type, colour, fuel and department.
    for (QComboBox* c : {static_cast<QComboBox*>(CMBType), CMBYanse, static_cast<QComboBox*>(CMBRanyou),
                         static_cast<QComboBox*>(CMBDepart)})
        c->setCurrentIndex(-1);
}

// Switches the filter to the tree. Text left in the query panel stays there but is ignored until
// the next runQuery.
void TFrmCarList::departmentChosen(int)
{
    byTree_ = true;
    queried_ = true;
}

void TFrmCarList::runQuery()
{
    byTree_ = false;
    queried_ = true;
    refresh();
}

// Builds the filter from one source at a time: the department in tree mode, or the panel's boxes
// in query mode. The status box counts in both.
ListQuery TFrmCarList::listQuery()
{
    vehicles::VehicleFilter f;
    // The combo index is cast straight to VehicleStatus, so the order of the three items must
    // match the enum. No selection (-1) is raised to 0, the 全部 item.
    f.status = vehicles::VehicleStatus(std::max(0, CMBFlag->currentIndex()));
    if (byTree_) {
        f.treeDepartId = shownDepartment();
    } else {
        f.plate = EditCPH->text();
        f.name = EditName->text();
        f.colour = CMBYanse->currentText();
        f.notes = EditNotes->text();
        f.typeId = GetComboObjectId(CMBType);
        f.departId = GetComboObjectId(CMBDepart);
        f.fuelId = GetComboObjectId(CMBRanyou);
    }
    ListQuery q = vehicles::vehicleList(OperatorScopes(), f);
    // Until a department is clicked or a query is run, this condition matches no row, so opening
    // the window does not read the whole register.
    if (!queried_) q.where(QStringLiteral("false"));
    return q;
}

// Refreshes only a list that is already open.
void TFrmCarList::reread()
{
    if (ADOQuery1->isActive()) refresh();
}

void TFrmCarList::rowDoubleClicked(int) { EditClick(); }

void TFrmCarList::AddClick()
{
    // A new vehicle is entered under the selected department, so with none selected nothing opens.
    const int depart = TreeView1->currentId();
    if (depart <= 0) return;
    ShowVehicleEditor(depart, 0, nullptr, this);
    reread();
}

void TFrmCarList::EditClick()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    const int recnum = ADOQuery1->asInteger(QStringLiteral("Recnum"));
    if (ShowVehicleEditor(ADOQuery1->asInteger(QStringLiteral("DepartID")), recnum, ADOQuery1, this)) {
        // The editor was given ADOQuery1 as its browse list, so the current row may no longer be
        // the one it was opened on. The id is read before refresh and the row is found again
        // afterwards.
        const int shown = ADOQuery1->asInteger(QStringLiteral("Recnum"));
        refresh();
        ADOQuery1->locate(QStringLiteral("Recnum"), shown);
    }
}

void TFrmCarList::DeleteClick()
{
    if (!HasRight(Right::DeleteBaseData)) {
        showHint(u("没有删除基础资料权限！"));
        return;
    }
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    // Only the current row is deleted, even when several are selected. Its id is taken before the
    // question is asked, so the answer applies to that vehicle.
    const int recnum = ADOQuery1->asInteger(QStringLiteral("Recnum"));
    if (!askQuestion(u("数据删除后不能恢复,是否确定删除?"))) return;
    // A step that was refused and a guard that returned no value both end as false here, so the
    // success hint and the refresh are skipped.
    if (!guardedStep(this, QStringLiteral("DeleteClick"), u("数据删除失败!"),
                     [&] { return showStep(vehicles::deleteVehicle(Workstation::program(), recnum)); })
             .value_or(false))
        return;
    showHint(u("删除成功!"));
    refresh();
}

void TFrmCarList::ImportClick()
{
    ItemsImportSetup setup;
    setup.objectName = QStringLiteral("FrmCarListImport");
    setup.caption = u("车辆档案导入");
    setup.settingsSection = QStringLiteral("CarListImport");
    setup.unit = u("辆");
    for (const vehicles::ImportField& f : vehicles::importFields())
        setup.fields << ItemsImportSetup::Field{QStringLiteral("CMB") + f.key, f.caption, f.required};
    // The department is copied into the import function when the dialog is set up; rows are
    // imported under that one.
    const int depart = TreeView1->currentId();
    setup.import = [depart](const QVector<SheetItemRow>& rows) {
        QVector<vehicles::ImportRow> in;
        for (const SheetItemRow& r : rows) {
            vehicles::ImportRow row;
            row.sheetRow = r.sheetRow;
            // Drops the three letters "CMB" that were put before the field key above: a key "abc"
            // went out as "CMBabc" and comes back as "abc".
            for (auto it = r.values.cbegin(); it != r.values.cend(); ++it) row.values.insert(it.key().mid(3), it.value());
            in << row;
        }
        const Result<vehicles::ImportOutcome> out = vehicles::importVehicles(Workstation::program(), in, depart);
        // A failed import is reported as 0 added, with its message as the single entry in the
        // skipped list.
        return out ? std::make_pair(out->added, out->skipped) : std::pair<int, QStringList>{0, {out.message()}};
    };
    if (ShowRowsImport(setup, this)) reread();
}

bool TFrmCarList::mayMove()
{
    // a move changes the register as the editor does, under the editor's right
    if (HasRight(Right::ModifyBaseData)) return true;
    showHint(vehicles::NoRightModifyBase);
    return false;
}

StepResult TFrmCarList::moveRows(const QStringList& keys, int target, const QString& targetName)
{
    // the vehicles chosen, by id: a plate renamed since names its own vehicle still
    return vehicles::moveVehicles(Workstation::program(), movingIds(), keys, target, targetName);
}
