/*
 * Builds and runs the form that records one material movement for an order; the stage given to the
 * constructor selects captions, query, right and messages, so the code is shared by four stages.
 * An order arrives through setOrder before the form is shown, or through the panel's query and
 * pick signals, and both ways end in loadOrder, which fills ADOQuery1, card_ and recnum_. recnum_
 * at 0 means no order, which saving, the sums and the export all test. saveMovement turns the
 * typed cells into moves, passes them to moveMaterials with the order as shown, and closes the
 * form only on success. The end of the file offers the four forms as functions and registered
 * launchers.
 */
#include "FrmMadeBeiLiao.h"

#include "DockUtils.h"
#include "FrmMadeJinLiao.h"
#include "FrmMadeLingLiao.h"
#include "orders/FrmMadeTaskCx.h"
#include "FrmMadeTuiLiao.h"
#include "Guarded.h"
#include "IntakeOrderPanel.h"
#include "Launchers.h"
#include "LoginState.h"
#include "orders/MadeOrderQuery.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/FormStyle.h"
#include "lists/FrmDingwei.h"
#include "lists/GridExport.h"
#include "lists/GridLayout.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace production;

namespace {

// the entry columns' ground ($00E6FFFF: blue E6, green FF, red FF)
const QColor kEntryGround(0xFF, 0xFF, 0xE6);

// Decides both which cells get the entry colour and which fields loadOrder leaves writable, so a
// name added here changes both together. Case is ignored in the field names.
bool isEntryField(const QString& name)
{
    return name.compare(QLatin1String("BCAmount"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("Notes"), Qt::CaseInsensitive) == 0;
}

// Adds up in Currency rather than double, so decimal fractions do not drift over many lines. No
// rows gives the default Currency, the same value showSums uses when no order is loaded.
Currency columnSum(const DataSet& ds, const char* field)
{
    Currency s;
    for (int r = 0; r < ds.recordCount(); ++r) s += Currency::fromVariant(ds.value(r, QString::fromLatin1(field)));
    return s;
}

} // namespace

TFrmMadeBeiLiao::TFrmMadeBeiLiao(MaterialStage stage, QWidget* parent) : BaseForm(parent), stage_(stage)
{
    const MaterialStageTexts& st = materialStage(stage);
    // mid(4) cuts off "TFrm" and the prefix puts "Frm" back: TFrmMadeBeiLiao becomes
    // FrmMadeBeiLiao.
    setObjectName(QStringLiteral("Frm") + QString::fromLatin1(metaObject()->className()).mid(4));
    setCaption(st.caption);
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    Card = new IntakeOrderPanel(this, grid, ComboKind::Customers, QStringLiteral("门    店"));
    root->addLayout(grid);

    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    ADOQuery1->setEditable(true);
    DBGrid1 = kit::named(new DataGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(ADOQuery1);
    DBGrid1->setLayoutKey(st.gridKey);
    QVector<std::pair<QString, QString>> cols{
        {QStringLiteral("SelfCode"), QStringLiteral("辅料编号")}, {QStringLiteral("GoodsName"), QStringLiteral("辅料名称")},
        {QStringLiteral("Model"), QStringLiteral("型号")},         {QStringLiteral("Style"), QStringLiteral("规格")},
        {QStringLiteral("Unit"), QStringLiteral("单位")},          {QStringLiteral("GoodsState"), QStringLiteral("状态")},
        {QStringLiteral("Amount"), QStringLiteral("需要数量")},    {QStringLiteral("ZBAmount"), QStringLiteral("已备数量")},
        {QStringLiteral("LYAmount"), QStringLiteral("已领数量")},  {QStringLiteral("SYAmount"), QStringLiteral("已用数量")},
        {QStringLiteral("TJAmount"), QStringLiteral("已退数量")}};
    // Appended between the two lists because the order of cols is the order of the grid's columns:
    // the remaining quantity stands just before the open and the entered one.
    if (st.showsRemaining) cols.push_back({QStringLiteral("YuAmount"), QStringLiteral("剩余数量")});
    cols += {{QStringLiteral("CYAmount"), st.openCaption},          {QStringLiteral("BCAmount"), st.thisCaption},
             {QStringLiteral("Notes"), QStringLiteral("说明")},     {QStringLiteral("SalePrice"), QStringLiteral("价格")},
             {QStringLiteral("Moneys"), QStringLiteral("金额")}};
    for (const auto& [f, t] : cols) DBGrid1->addColumn(f, t, f == QLatin1String("GoodsName") ? 120 : 80);
    // The common cell style is applied first, so the entry colour set afterwards wins. Selected
    // cells are left out to keep their highlight, and the range test stops field() from being
    // asked for a column the data set does not have.
    DBGrid1->setCellStyler([](const DataGrid& g, int row, int column, bool selected, CellStyle& style) {
        DrawGridCell(g, row, column, selected, style);
        const DataSet* ds = g.dataSet();
        if (!selected && ds && column >= 0 && column < ds->fieldCount() && isEntryField(ds->field(column).name))
            style.background = kEntryGround;
    });
    connect(DBGrid1, &DataGrid::titleClicked, this, [this](int position) { ToggleColumnSort(DBGrid1, position); });
    root->addWidget(DBGrid1, 1);

    AddDetailGridMenu(DBGrid1, [this] { exportLines(); });

    auto* bar = new QHBoxLayout;
    StatusBar1 = kit::named(new QLabel(this), QStringLiteral("StatusBar1"));
    BtnSave = kit::button(QStringLiteral("BtnSave"), st.saveCaption, this);
    BtnExit = kit::button(QStringLiteral("BtnExit"), QStringLiteral("退出"), this);
    bar->addWidget(StatusBar1, 1);
    bar->addWidget(BtnSave);
    bar->addWidget(BtnExit);
    root->addLayout(bar);

    connect(Card, &IntakeOrderPanel::queryRequested, this, &TFrmMadeBeiLiao::queryOrder);
    connect(Card, &IntakeOrderPanel::pickRequested, this, &TFrmMadeBeiLiao::pickOrder);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmMadeBeiLiao::saveMovement);
    connect(BtnExit, &QPushButton::clicked, this, [this] { close(); });
    StyleForm(this);
    guarded(this, QStringLiteral("FormCreate"), [&] { Card->fillCombos(); });
    // Has to follow the creation of BtnSave and StatusBar1, as it disables the one and writes to
    // the other.
    clearOrder();
    resize(1000, 620);
}

void TFrmMadeBeiLiao::formShow()
{
    // pending_ was set by setOrder before the form was shown. Without an order the cursor goes to
    // the number box, ready for a query.
    if (pending_ > 0) loadOrder(pending_);
    else Card->InOutNoCode->setFocus();
}

void TFrmMadeBeiLiao::clearOrder()
{
    // Reset before showSums, which reads recnum_ to decide between real sums and zeros.
    recnum_ = 0;
    BtnSave->setEnabled(false);
    showSums();
}

bool TFrmMadeBeiLiao::loadOrder(int ScRecNum)
{
    const Workstation ws = Workstation::program();
    // Two kinds of failure are kept apart: an empty ready means the call itself did not complete,
    // while a ready that is not ok carries a refusal to show to the operator.
    const auto ready = guarded(this, QStringLiteral("LoadOrder"), [&] { return orderReadyFor(ws.connection(), ScRecNum, HubStep::Material); });
    if (!ready) return false;
    if (!ready->ok()) return showStep(*ready);
    const auto loaded = guarded(this, QStringLiteral("LoadOrder"), [&] {
        std::optional<OrderCard> c = readOrderCard(ws.connection(), ScRecNum);
        if (c) {
            // The query depends on the stage and on a system parameter; a parameter value other
            // than 1 counts as off.
            ADOQuery1->open(materialListSql(stage_, ws.parameter(SysParam::MaterialUsageCountsIssued) == 1),
                            {{QStringLiteral(":r"), ScRecNum}});
            // Done after each open, because the flags belong to the fields of the result just
            // opened. All but the entry fields become read-only, which leaves BCAmount and Notes
            // for typing.
            for (int i = 0; i < ADOQuery1->fieldCount(); ++i) ADOQuery1->field(i).readOnly = !isEntryField(ADOQuery1->field(i).name);
            SetFieldDisplayFormats(*ADOQuery1, 4);
        }
        return c;
    });
    // The outer test covers a failed read, the inner one an order for which readOrderCard found no
    // card. The members below change only after both the card and the lines were read.
    if (!loaded || !*loaded) return false;
    card_ = **loaded;
    recnum_ = ScRecNum;
    Card->show(card_);
    BtnSave->setEnabled(true);
    showSums();
    return true;
}

bool TFrmMadeBeiLiao::queryOrder()
{
    const std::optional<int> order = Card->findOrder(this, HubStep::Material);
    // When findOrder yields nothing, loadOrder is not called and the form keeps what it shows.
    return order && loadOrder(*order);
}

bool TFrmMadeBeiLiao::pickOrder() { return Card->pickNumber(2, this) && queryOrder(); }

void TFrmMadeBeiLiao::showSums()
{
    const MaterialStageTexts& st = materialStage(stage_);
    // Guards every use of the data set and card_ below, so the status line can be written before
    // an order was loaded.
    const bool any = recnum_ > 0 && ADOQuery1->isActive();
    // Picks the column with the quantity already moved at this stage; the last branch serves the
    // return stage. doneCaption in the status line labels this sum.
    const char* done = stage_ == MaterialStage::Prepare ? "ZBAmount"
                       : stage_ == MaterialStage::Issue ? "LYAmount"
                       : stage_ == MaterialStage::Use   ? "SYAmount"
                                                        : "TJAmount";
    const QString maker = any && !card_.InputMan.isEmpty() ? GetOperatorName(card_.InputMan) : QString();
    // The count fills %1 on its own; the last call then fills %2 to %7 in one pass. Its arguments
    // must all be strings for that overload, and a percent sign inside a caption or a maker's name
    // is not taken for a placeholder.
    StatusBar1->setText(QStringLiteral("记录数：%1   需要数量：%2   %3：%4   %5：%6   制单：%7")
                            .arg(any ? ADOQuery1->recordCount() : 0)
                            .arg(shortQuantity(any ? columnSum(*ADOQuery1, "Amount") : Currency()), st.doneCaption,
                                 shortQuantity(any ? columnSum(*ADOQuery1, done) : Currency()), st.openCaption,
                                 shortQuantity(any ? columnSum(*ADOQuery1, "CYAmount") : Currency()), maker));
}

bool TFrmMadeBeiLiao::saveMovement()
{
    if (recnum_ <= 0 || !BtnSave->isEnabled()) return false;
    const MaterialStageTexts& st = materialStage(stage_);
    // The right is tested when saving, not when opening: without it the operator can still load
    // and view an order.
    if (!HasRight(st.right)) {
        showHint(QStringLiteral("你没有") + st.caption + QStringLiteral("的权限！"));
        return false;
    }
    if (!entriesTaken()) return false;   // a cell holding what it cannot take is named
    // Writes the cell still being edited into ADOQuery1; materialMoves reads the data set and
    // would otherwise miss the last number typed.
    DBGrid1->commitEdit();
    const Result<QVector<MaterialMove>> moves = materialMoves(stage_, *ADOQuery1);
    if (!moves) return showStep(moves.refusal());
    // Describes the order as the operator saw it. Store, department and person come from the
    // panel's combos as they stand now, the other values from card_, including the version read in
    // loadOrder rather than a fresh one.
    MaterialOrderShown shown;
    shown.ScRecNum = recnum_;
    shown.InOutNo = card_.InOutNo;
    // Turns a negative id into 0, so -1 from a combo without a choice is passed on as 0.
    shown.StoreID = std::max(0, GetComboObjectId(Card->CMBStore));
    shown.DepartID = std::max(0, GetComboObjectId(Card->CMBDepartID));
    shown.SellMan = GetComboCode(Card->CMBSellMan);
    shown.Notes = card_.Notes;
    shown.UserName = card_.UserName;
    shown.UserTele = card_.UserTele;
    shown.UserAddress = card_.UserAddress;
    shown.version = card_.version;
    const auto r = guardedStep(this, QStringLiteral("BtnSaveClick"), st.failText,
                               [&] { return moveMaterials(Workstation::program(), stage_, shown, *moves); });
    // An empty r is a call that failed, a value that is not ok a refusal. Both return before
    // close(), so the typed quantities stay in the grid.
    if (!r) return false;
    if (!r->ok()) {
        showStep(*r);
        return false;
    }
    showHint(st.doneText);
    close();
    return true;
}

bool TFrmMadeBeiLiao::exportLines()
{
    const QString no = recnum_ > 0 ? card_.InOutNo : QString();
    // The title carries the order number in brackets; without an order the brackets stay empty.
    return ExportGrid(DBGrid1, caption() + QStringLiteral("明细表(") + no + QLatin1Char(')'), false, this);
}

namespace {

// setOrder must come before the form is shown, because formShow reads the pending order. With
// ScRecNum at 0 or below the form opens empty and waits for a query.
template <class F>
void showMaterialForm(int ScRecNum, QWidget* parent)
{
    auto* f = new F;
    if (ScRecNum > 0) f->setOrder(ScRecNum);
    ShowFormModal(f, parent);
}

} // namespace

void ShowMaterialPrepare(int ScRecNum, QWidget* parent) { showMaterialForm<TFrmMadeBeiLiao>(ScRecNum, parent); }
void ShowMaterialIssue(int ScRecNum, QWidget* parent) { showMaterialForm<TFrmMadeLingLiao>(ScRecNum, parent); }
void ShowMaterialUse(int ScRecNum, QWidget* parent) { showMaterialForm<TFrmMadeJinLiao>(ScRecNum, parent); }
void ShowMaterialReturn(int ScRecNum, QWidget* parent) { showMaterialForm<TFrmMadeTuiLiao>(ScRecNum, parent); }

// Registers each form under its class name with a factory that creates a fresh instance, and each
// Show function under its own name with an adapter for variant arguments.
void RegisterMaterialMovementForms()
{
    RegisterFormClass(QStringLiteral("TFrmMadeBeiLiao"), [] { return new TFrmMadeBeiLiao; });
    RegisterFormClass(QStringLiteral("TFrmMadeLingLiao"), [] { return new TFrmMadeLingLiao; });
    RegisterFormClass(QStringLiteral("TFrmMadeJinLiao"), [] { return new TFrmMadeJinLiao; });
    RegisterFormClass(QStringLiteral("TFrmMadeTuiLiao"), [] { return new TFrmMadeTuiLiao; });
    const std::pair<const char*, void (*)(int, QWidget*)> launchers[] = {{"ShowMaterialPrepare", &ShowMaterialPrepare},
                                                                          {"ShowMaterialIssue", &ShowMaterialIssue},
                                                                          {"ShowMaterialUse", &ShowMaterialUse},
                                                                          {"ShowMaterialReturn", &ShowMaterialReturn}};
    // The init capture copies the function pointer into the lambda: a structured binding cannot be
    // captured by plain name in C++17, and a reference would outlive the local array.
    for (const auto& [name, fn] : launchers)
        RegisterLauncher(QString::fromLatin1(name), [fn = fn](const QVariantList& a) {
            // value(0) on an empty list gives an invalid QVariant and toInt() then gives 0, so a
            // launcher called without arguments opens the form without an order.
            fn(a.value(0).toInt(), nullptr);
            return QVariant(true);
        });
}
