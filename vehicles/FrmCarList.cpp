#include "FrmCarList.h"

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

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
} // namespace

TFrmCarList::TFrmCarList(QWidget* parent) : TListFormBase(parent)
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
    CMBFlag->setCurrentIndex(1);
    kit::addField(s, 1, 6, u("车辆状态"), CMBFlag);
    BtnChaxun = kit::button(QStringLiteral("BtnChaxun"), u("查询"), this);
    BtnGuanbi = kit::button(QStringLiteral("BtnGuanbi"), u("关闭"), this);
    s->addWidget(BtnChaxun, 0, 8);
    s->addWidget(BtnGuanbi, 1, 8);
    RzPanelShow->hide();

    TreeView1 = kit::named(new TPathTree(this), QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(u("部门"));
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    setLeftPanel(TreeView1, 20);
    DBGrid1->setMultiSelect(true);
    const std::pair<const char*, const char*> cols[] = {
        {"DepartName", "部门"},      {"CarTypeName", "车辆类型"},    {"CarCPH", "车牌号"},     {"CarName", "车辆名称"},
        {"CarYanse", "颜色"},        {"CarPailiang", "排量"},        {"ZuoweiNumber", "座位"}, {"RanyouTypeName", "燃油类型"},
        {"FadongCode", "发动机号"},  {"ChejiaCode", "车架号"},       {"XingshiCode", "行驶证号"}, {"YunyingCode", "运营编号"},
        {"BaoxianCode", "保险单号"}, {"Lichen", "里程"},             {"CarPmtype", "厂家"},    {"BuyDate", "购买日期"},
        {"InPutDate", "登记日期"},   {"CarFlagName", "车辆状态"},    {"JsyManName", "驾驶员"}, {"CarNotes", "备注"}};
    for (const auto& [f, t] : cols) DBGrid1->addColumn(QString::fromLatin1(f), u(t), 90);
    // disposed vehicles in red
    DBGrid1->setCellStyler([](const DataGrid& grid, int row, int, bool selected, CellStyle& style) {
        if (selected || !grid.dataSet()) return;
        if (grid.dataSet()->value(row, QStringLiteral("CarFlag")).toInt() & 1) style.foreground = Qt::red;
    });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    StatusDepart = addStatusPane(QStringLiteral("StatusDepart"));
    StatusDepart->setText(u("当前部门："));

    const auto item = [](QMenu* m, const char* name, const char* caption) {
        QAction* a = m->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    TreePopup = kit::named(new QMenu(this), QStringLiteral("TreePopup"));
    NMoveHere = item(TreePopup, "NMoveHere", "部门更换");
    NTreeImport = item(TreePopup, "NTreeImport", "导入信息");
    NTreeClose = item(TreePopup, "NTreeClose", "退出");
    GridPopup = kit::named(new QMenu(this), QStringLiteral("GridPopup"));
    NAdd = item(GridPopup, "NAdd", "新增");
    NEdit = item(GridPopup, "NEdit", "修改");
    NDelete = item(GridPopup, "NDelete", "删除");
    NChooseMove = item(GridPopup, "NChooseMove", "更换部门");
    NExportData = item(GridPopup, "NExportData", "导出数据");
    NGridClose = item(GridPopup, "NGridClose", "退出");

    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { TreePopup->popup(TreeView1->viewport()->mapToGlobal(p)); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { GridPopup->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { showDepartment(TPathTree::idOf(i)); });
    connect(TreeView1, &TPathTree::nodeChosen, this, &TFrmCarList::showDepartment);
    connect(NMoveHere, &QAction::triggered, this, &TFrmCarList::MoveHereClick);
    connect(NTreeImport, &QAction::triggered, this, &TFrmCarList::ImportClick);
    connect(NTreeClose, &QAction::triggered, this, &QWidget::close);
    connect(NAdd, &QAction::triggered, this, &TFrmCarList::AddClick);
    connect(NEdit, &QAction::triggered, this, &TFrmCarList::EditClick);
    connect(NDelete, &QAction::triggered, this, &TFrmCarList::DeleteClick);
    connect(NChooseMove, &QAction::triggered, this, &TFrmCarList::ChooseMoveClick);
    connect(NExportData, &QAction::triggered, this, &TListFormBase::ExportClick);
    connect(NGridClose, &QAction::triggered, this, &QWidget::close);
    connect(BtnAdd, &QAction::triggered, this, &TFrmCarList::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TFrmCarList::EditClick);
    connect(BtnDel, &QAction::triggered, this, &TFrmCarList::DeleteClick);
    connect(BtnImport, &QAction::triggered, this, &TFrmCarList::ImportClick);
    connect(BtnQuery, &QAction::triggered, this, [this] { RzPanelShow->setVisible(!RzPanelShow->isVisible()); });
    connect(BtnChaxun, &QPushButton::clicked, this, &TFrmCarList::runQuery);
    connect(BtnGuanbi, &QPushButton::clicked, this, &QWidget::close);
    connect(SPDepart, &QToolButton::clicked, this, [this] { masterpick::department(CMBDepart); });
}

void TFrmCarList::formShow()
{
    NExportData->setEnabled(BtnExport->isEnabled());
    FillComboFromDictionary(CMBType, 4, DictionaryMode::Values);
    FillComboFromDictionary(CMBYanse, 5, DictionaryMode::PlainTexts);
    FillComboFromDictionary(CMBRanyou, 6, DictionaryMode::Values);
    guarded(this, QStringLiteral("formShow"), [&] {
        FillComboByKind(CMBDepart, ComboKind::Departments);
        TreeView1->load(TreeStore(TreeTable::departments()));
    });
    for (QComboBox* c : {static_cast<QComboBox*>(CMBType), CMBYanse, static_cast<QComboBox*>(CMBRanyou),
                         static_cast<QComboBox*>(CMBDepart)})
        c->setCurrentIndex(-1);
}

void TFrmCarList::showDepartment(int departId)
{
    if (departId <= 0) return;
    byTree_ = true;
    queried_ = true;
    depart_ = departId;
    TreeView1->selectId(departId);
    if (QTreeWidgetItem* i = TreeView1->itemOf(departId)) StatusDepart->setText(u("当前部门：") + i->text(0));
    refresh();
}

void TFrmCarList::runQuery()
{
    byTree_ = false;
    queried_ = true;
    refresh();
}

ListQuery TFrmCarList::listQuery()
{
    vehicles::VehicleFilter f;
    f.status = vehicles::VehicleStatus(std::max(0, CMBFlag->currentIndex()));
    if (byTree_) {
        f.treeDepartId = depart_;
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
    if (!queried_) q.where(QStringLiteral("false"));
    return q;
}

void TFrmCarList::reread()
{
    if (ADOQuery1->isActive()) refresh();
}

void TFrmCarList::rowDoubleClicked(int) { EditClick(); }

void TFrmCarList::AddClick()
{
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
    const int recnum = ADOQuery1->asInteger(QStringLiteral("Recnum"));
    if (!askQuestion(u("数据删除后不能恢复,是否确定删除?"))) return;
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
    const int depart = TreeView1->currentId();
    setup.import = [depart](const QVector<SheetItemRow>& rows) {
        QVector<vehicles::ImportRow> in;
        for (const SheetItemRow& r : rows) {
            vehicles::ImportRow row;
            row.sheetRow = r.sheetRow;
            for (auto it = r.values.cbegin(); it != r.values.cend(); ++it) row.values.insert(it.key().mid(3), it.value());
            in << row;
        }
        const vehicles::ImportOutcome out = vehicles::importVehicles(Workstation::program(), in, depart);
        return std::make_pair(out.added, out.skipped);
    };
    if (ShowRowsImport(setup, this)) reread();
}

void TFrmCarList::ChooseMoveClick()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) {
        ShowMessage(u("请先选择需要更换部门的车辆！"), u("提示"), MsgIcon::Information, MsgButtons::Ok, this);
        return;
    }
    // several rows chosen make a batch; otherwise the current row moves alone
    QList<int> rows = DBGrid1->selectedRows();
    moveBatch_ = rows.size() > 1;
    if (!moveBatch_) rows.clear();
    if (rows.isEmpty()) rows << ADOQuery1->currentRow();
    movePlates_.clear();
    moveNames_.clear();
    for (int r : rows) {
        movePlates_ << ADOQuery1->value(r, QStringLiteral("CarCPH")).toString().trimmed();
        moveNames_ << ADOQuery1->value(r, QStringLiteral("CarName")).toString().trimmed();
    }
    QString text;
    if (moveBatch_) {
        QString plates, names;
        for (const QString& p : movePlates_) plates += p + QLatin1Char(',');
        for (const QString& n : moveNames_) names += n + QLatin1Char(',');
        text = u("你选中车辆为: ") + plates + names + u(" 请选择对应部门");
    } else {
        text = u("你选中车辆为: ") + movePlates_.value(0) + moveNames_.value(0) + u(" 请选择对应部门.");
    }
    ShowMessage(text, u("提示"), MsgIcon::Information, MsgButtons::Ok, this);
}

void TFrmCarList::MoveHereClick()
{
    const int target = TreeView1->currentId();
    if (movePlates_.isEmpty() || target <= 0) return;
    // a batch names each vehicle followed by ","; a single move its plate and name as they are
    QString plates, names;
    if (moveBatch_) {
        for (const QString& p : movePlates_) plates += p + QLatin1Char(',');
        for (const QString& n : moveNames_) names += n + QLatin1Char(',');
    } else {
        plates = movePlates_.value(0);
        names = moveNames_.value(0);
    }
    const QString departName = TreeView1->currentItem() ? TreeView1->currentItem()->text(0) : QString();
    if (ShowMessage(u("您确认将: ") + plates + names + u(" 等车辆移到") + departName + u("吗?"), u("提示"), MsgIcon::Question,
                    MsgButtons::YesNo, this)
        != MsgResult::Yes)
        return;
    try {
        vehicles::moveVehicles(Workstation::program(), movePlates_, target);
    } catch (const DbError& e) {
        AppendErrorLog(e, formClassName(), QStringLiteral("MoveHereClick"), caption());
        RestoreCursor();
        ShowMessage(u("部门更换失败!"), u("错误"), MsgIcon::Error, MsgButtons::Ok, this);
        return;
    }
    showDepartment(target);
    if (moveBatch_) {
        movePlates_.clear();
        moveNames_.clear();
    }
    ShowMessage(u("部门更换成功"), u("提示"), MsgIcon::Information, MsgButtons::Ok, this);
}
