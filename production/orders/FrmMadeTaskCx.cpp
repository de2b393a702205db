/*
 * Queries production and outsourcing orders and serves as the hub from which the work on one order
 * is started. A row change reads the order's material lines and stock records into two tabs and
 * then enables the commands that its state, the operator's rights and the registered launchers
 * allow. Each command handler works that state out again before it acts, so it never relies on
 * buttons set earlier. The same form doubles as a picker: setPickerMode() pins some filters, turns
 * the commands off and lets a row be taken instead of opened.
 */
#include "FrmMadeTaskCx.h"

#include "DataModule.h"
#include "FrmFixChangeEdit.h"
#include "FrmMadeTaskDan.h"
#include "Guarded.h"
#include "Launchers.h"
#include "LoginState.h"
#include "orders/MadeTexts.h"
#include "StockFilterBoxes.h"
#include "admin/FrmFixImageInfo.h"
#include "db/DataSet.h"
#include "lists/FormStyle.h"
#include "lists/GridLayout.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

using namespace production;

namespace {

// Starts from the shared parts and replaces just the two printing texts, so everything else
// follows the other document queries.
TDocumentQueryForm::Parts madeQueryParts()
{
    TDocumentQueryForm::Parts parts = stockui::documentQueryParts();
    parts.noRightPrint = madetext::NoRightPrint;
    parts.printFailed = madetext::PrintFailed;
    return parts;
}

// The list's columns that only an operator with right 201402 sees.
const QStringList& costColumns()
{
    // Built once and shared by later calls. The names must match the fields given to addColumns,
    // since hideCostColumns finds the grid columns by them.
    static const QStringList c{QStringLiteral("CBHSManName"), QStringLiteral("CBHSDate"), QStringLiteral("CBMoneys"),
                               QStringLiteral("CLCB"),        QStringLiteral("GSCB"),     QStringLiteral("YSCB"),
                               QStringLiteral("OTCB"),        QStringLiteral("OTCB2"),    QStringLiteral("OTCB3")};
    return c;
}

// Becomes the tooltip of a hub command whose launcher is not registered.
QString unbuiltHint(const QString& caption) { return QStringLiteral("“%1”的窗体尚未完成，暂不能使用").arg(caption); }

} // namespace

// Builds the commands, then the filter panel, then the list with its tabs. The closing
// rowChanged() needs the tab datasets and the commands to exist, so it stays last.
TFrmMadeTaskCx::TFrmMadeTaskCx(QWidget* parent) : TDocumentQueryForm(madeQueryParts(), parent)
{
    setObjectName(QStringLiteral("FrmMadeTaskCx"));
    setCaption(QStringLiteral("生产查询"));
    setGridKey(QStringLiteral("DBGrid1_MadeTaskCX"));
    setExportTitle(QStringLiteral("生产查询表"));

    // ---- the hub's commands, before the shared ones
    BtnUpdate = addCommand(QStringLiteral("BtnUpdate"), QStringLiteral("修改"), [this] { editRow(); });
    BtnTequan = addCommand(QStringLiteral("BtnTequan"), QStringLiteral("特权打印"), [this] { reprintRow(); });
    BtnPicture = addCommand(QStringLiteral("BtnPicture"), QStringLiteral("图片"), [this] { picturesRow(); });
    BtnGenzong = addCommand(QStringLiteral("BtnGenzong"), QStringLiteral("信息跟踪"), [this] { trackingRow(); });
    BtnMore = addCommand(QStringLiteral("BtnMore"), QStringLiteral("更多操作"), [this] {
        // The menu is tested because this button can exist without it; it opens at the mouse
        // pointer.
        if (PopupMenu1) PopupMenu1->popup(QCursor::pos());
    });
    // Name, caption, launcher and extra argument. applyHub pairs these rows by position with its
    // own array, so a row added or moved here must be added or moved there too. 半成品入库 and 成品入库
    // share one launcher and differ only in the argument.
    const std::tuple<const char*, const char*, const char*, const char*> entries[] = {
        {"N1", "生产备料", "ShowMaterialPrepare", ""},    {"N2", "生产领料", "ShowMaterialIssue", ""},
        {"N3", "生产用料", "ShowMaterialUse", ""},        {"N4", "生产退料", "ShowMaterialReturn", ""},
        {"N5", "工序进度", "ShowProcessProgress", ""},    {"N6", "派工工时", "ShowDispatchHours", ""},
        {"N7", "完工及成本", "ShowCompletionCost", ""},   {"N8", "半成品入库", "ShowProductIntake", "半成品"},
        {"N9", "半成品转成品", "ShowSemiToFinished", ""}, {"N10", "成品入库", "ShowProductIntake", "成品"},
        {"N11", "特权修改", "ShowProductionPrivilegedEdit", ""}};
    for (const auto& [name, caption, launcher, arg] : entries) {
        const QString c = QString::fromUtf8(caption);
        // The caption is captured by value, as c ends with the loop pass. It is also the key
        // runOrderCommand searches by, so the captions must stay distinct.
        QAction* a = addRowCommand(name, caption, [this, c] { runOrderCommand(c); });
        orderCommands_.push_back({c, QString::fromUtf8(launcher), QString::fromUtf8(arg), a});
    }
    addQueryBar();

    // ---- the filter panel
    DocumentFilterPanel& p = panel();
    addGoodsRow(DocumentFilterPanel::GoodsRow::FolderOnly);
    UserAddress = p.addText(0, 8, QStringLiteral("联系地址"), QStringLiteral("UserAddress"));
    // filter() passes the chosen position on as personRole, so new roles belong at the end; the
    // first six stand as in the due list.
    const QStringList roles{QStringLiteral("总负责人"), QStringLiteral("总安全员"), QStringLiteral("总质检员"), QStringLiteral("制单员"),
                            QStringLiteral("打印员"),   QStringLiteral("审核人"),   QStringLiteral("完工人员"), QStringLiteral("成本核算员")};
    const PartyPickers pickers = p.addParties({QStringLiteral("选择门店委托"), roles, ComboKind::SuppliersAndCustomers, QString(), 10, QString()});
    addSearchPickField(1, 0, QStringLiteral("库房名称"), CMBStore, pickers.store);
    addSearchPickField(1, 2, QStringLiteral("门店委托"), CMBClientID, pickers.partner);
    addSearchPickField(1, 4, QStringLiteral("部    门"), CMBDepartID, pickers.depart);
    UserTele = p.addText(1, 6, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserName = p.addText(1, 8, QStringLiteral("用户姓名"), QStringLiteral("UserName"));
    Note = p.addText(2, 0, QStringLiteral("备    注"), QStringLiteral("Note"));
    Notes = p.addText(2, 2, QStringLiteral("辅料说明"), QStringLiteral("Notes"));
    InOutNo = p.addText(2, 4, QStringLiteral("生产单号"), QStringLiteral("InOutNo"));
    MadeBaoCode = p.addText(2, 6, QStringLiteral("报价单号"), QStringLiteral("MadeBaoCode"));
    DesignCode = p.addText(2, 8, QStringLiteral("设计单号"), QStringLiteral("DesignCode"));
    OldInOutNo = p.addText(3, 0, QStringLiteral("计划单号"), QStringLiteral("OldInOutNo"));
    InOutType = p.addItems(3, 2, QStringLiteral("单据类型"), QStringLiteral("InOutType"),
                           {QString(), QStringLiteral("生产单"), QStringLiteral("委外单")});
    cmbPrint = p.addItems(3, 4, QStringLiteral("打印状态"), QStringLiteral("cmbPrint"),
                          {QString(), QStringLiteral("未打印"), QStringLiteral("已打印")});
    // The five positions 0 to 4 are also the picker modes 0 to 4, which setPickerMode hands
    // straight to this box.
    COMcheck = p.addItems(3, 6, QStringLiteral("审核状态"), QStringLiteral("COMcheck"),
                          {QString(), QStringLiteral("未审核"), QStringLiteral("已审核"), QStringLiteral("未完工已审核"),
                           QStringLiteral("已完工")});
    p.grid()->addWidget(CBpenson, 4, 0, Qt::AlignRight);
    p.addBarePicked(4, 1, SellMan, pickers.person, QStringLiteral("人员"));
    // This box has no blank entry: 完工说明 is 0 and 成本说明 is 1, and the position goes out as noteKind
    // beside the text typed next to it.
    CBNoteKind = p.addBare(4, 2, DocumentFilterPanel::itemsBox(QStringLiteral("CBNoteKind"),
                                                               {QStringLiteral("完工说明"), QStringLiteral("成本说明")}),
                           QStringLiteral("说明类别"));
    NoteText = p.addBare(4, 3, DocumentFilterPanel::text(QStringLiteral("NoteText")), QStringLiteral("说明内容"));
    p.addDateRows(5,
                  {QStringLiteral("制单日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期"), QStringLiteral("完工日期"),
                   QStringLiteral("成本核算日期")},
                  QStringLiteral("制单日期"));
    CBDate2->setCurrentIndex(3);
    addQueryButton();
    addCloseButton();
    addResultButton();
    p.placeInStrip(6, 6, 4, {BtnChaxun, BtnResult, BtnCloseForm});

    // ---- the list and the current order's tabs
    addColumns({{"InOutDate", "单据日期"},     {"InOutNo", "生产单号"},      {"SelfCode", "商品编号"},    {"GoodsName", "商品名称"},
                {"Model", "型号"},             {"Style", "规格"},            {"MadeNumber", "生产数量"},  {"SuccNumber", "已完成数"},
                {"BanCengNumber", "半成品数"}, {"MadePrice", "生产单价"},    {"DJMoneys", "单据金额"},    {"SYmoneys", "已收金额"},
                {"StoreName", "库房"},         {"ClientName", "门店|委托单位"}, {"DepartName", "部门"},  {"UserName", "用户姓名"},
                {"UserTele", "用户电话"},      {"UserAddress", "用户地址"},  {"OldInOutNo", "计划单号"},  {"DesignCode", "设计单号"},
                {"MadeBaoCode", "报价单号"},   {"BeginDate", "开工日期"},    {"EndDate", "完成日期"},     {"SellManName", "总负责人"},
                {"SafeManName", "安全员"},     {"MassManName", "质检员"},    {"ZDManName", "制单人"},     {"PrintManName", "打印人"},
                {"PrintDate", "打印日期"},     {"CheckManName", "审核人"},   {"CheckDate", "审核日期"},   {"Notes", "备注"},
                {"SYDate", "全款日期"},        {"NextSkDate", "下次付款日期"}, {"NexCkeckDate", "下次巡检日期"},
                {"SuccEndDate", "完工日期"},   {"SuccEndManName", "完工人员"}, {"SHLV", "损坏数量"},     {"SuccEndNote", "完工说明"},
                {"CBHSManName", "成本核算员"}, {"CBHSDate", "核算日期"},     {"CBMoneys", "总成本额"},    {"CLCB", "材料成本"},
                {"GSCB", "人工成本"},          {"YSCB", "运输成本"},         {"OTCB", "损耗成本"},        {"OTCB2", "其他成本"},
                {"OTCB3", "其他成本"},         {"CBNote", "成本说明"}});
    SPNum->hide();
    SPMoneys->hide();
    setDisplayDecimals(DM_data ? DM_data->MoneyDecimals : 2);

    PageLines = new QTabWidget;
    PageLines->setObjectName(QStringLiteral("PageLines"));
    // The dataset pointer is taken by reference, so one call sets the member and returns its grid.
    // Both objects get the form as parent, and the dataset stays with it.
    auto makeGrid = [this](const char* name, const char* list, DataSet*& ds) {
        ds = new DataSet(this);
        ds->setObjectName(QLatin1String(list));
        auto* g = new DataGrid(this);
        g->setObjectName(QLatin1String(name));
        g->setDataSet(ds);
        return g;
    };
    DBGrid2 = makeGrid("DBGrid2", "ADOQuery2", ADOQuery2);
    // The same key is used to load, choose and reset these columns; if one place differed, a saved
    // layout would not be found again.
    DBGrid2->setLayoutKey(QStringLiteral("DBGrid2_MadeTaskCX"));
    for (const auto& [f, t] :
         {std::pair{"SelfCode", "辅料编号"}, {"GoodsName", "辅料名称"}, {"Model", "型号"}, {"Style", "规格"}, {"Unit", "单位"},
          {"GoodsState", "状态"}, {"Amount", "数量"}, {"SalePrice", "价格"}, {"Moneys", "金额"}, {"ZBAmount", "备件数量"},
          {"LYAmount", "领用数量"}, {"SYAmount", "用料数量"}, {"TJAmount", "退料数量"}, {"YuAmount", "剩余数量"}, {"Notes", "说明"}})
        DBGrid2->addColumn(QString::fromUtf8(f), QString::fromUtf8(t), 80);
    DBGrid3 = makeGrid("DBGrid3", "ADOQuery3", ADOQuery3);
    for (const auto& [f, t] :
         {std::pair{"InOutDate", "日期"}, {"InOutNo", "单号"}, {"TypeName", "单据类型"}, {"StoreName", "库房"}, {"SelfCode", "商品编号"},
          {"GoodsName", "商品名称"}, {"Model", "型号"}, {"GoodsState", "状态"}, {"Amount", "数量"}, {"SalePrice", "价格"},
          {"Moneys", "金额"}, {"CBPrice", "成本价"}, {"CBMoneys", "成本金额"}, {"Notes", "说明"}})
        DBGrid3->addColumn(QString::fromUtf8(f), QString::fromUtf8(t), 80);
    PageLines->addTab(DBGrid2, QStringLiteral("辅料明细"));
    PageLines->addTab(DBGrid3, QStringLiteral("出入库记录"));
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("LinesSplitter"));
    // The splitter becomes the container before the list's grid goes into it. QSplitter takes the
    // widgets added to it as its children, in order, so the list stands above the tabs.
    setGridContainer(split);
    split->addWidget(DBGrid1);
    split->addWidget(PageLines);
    // When the form grows, the list gets the larger share of the added height, by a factor of 3 to
    // 1.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    // the lines' column commands beside the list's own
    QAction* cols = new QAction(QStringLiteral("辅料显示列"), this);
    cols->setObjectName(QStringLiteral("BtnColumns2"));
    connect(cols, &QAction::triggered, this, [this] {
        ShowColumnChooser(DBGrid2, QStringLiteral("DBGrid2_MadeTaskCX"));
    });
    QAction* reset = new QAction(QStringLiteral("恢复辅料默认列"), this);
    reset->setObjectName(QStringLiteral("BtnResetColumns2"));
    connect(reset, &QAction::triggered, this, [this] {
        // The columns are loaded again only when the reset reports success; otherwise the grid
        // stays as it is.
        if (ResetGridColumns(QStringLiteral("DBGrid2_MadeTaskCX"))) LoadGridColumns(DBGrid2, QStringLiteral("DBGrid2_MadeTaskCX"));
    });
    if (QMenu* m = BtnColumnsMenu->menu()) m->addActions({cols, reset});

    // No list is open yet, so this closes both tabs and disables the hub commands until a row is
    // there.
    rowChanged();
    resize(1200, 760);
}

// Finds a hub command's action by its caption; the result is null for an unknown caption, so the
// caller has to test it.
QAction* TFrmMadeTaskCx::orderCommand(const QString& caption) const
{
    for (const OrderCommand& c : orderCommands_)
        if (c.caption == caption) return c.action;
    return nullptr;
}

// Turns the query into a picker before it is shown. Mode -1 pins the print box to 已打印; -2 pins
// that, pins the type to 委外单 and asks for open payments; 0 to 4 pin the approval box at that
// position, so 2 means 已审核. With another value no filter is pinned, but the form is a picker all
// the same.
void TFrmMadeTaskCx::setPickerMode(int mode, QString* picked)
{
    // Set before applyHub runs below, which treats a picker as having no row and so disables the
    // hub commands.
    pickerMode_ = true;
    for (QAction* a : {BtnUpdate, BtnTequan, BtnPicture, BtnGenzong, BtnMore}) a->setVisible(false);
    if (mode == -1) fixFilterBox(cmbPrint, 2);
    else if (mode == -2) {
        fixFilterBox(cmbPrint, 2);
        fixFilterBox(InOutType, 2);
        // This condition has no box on the panel; it reaches the query through the filter's
        // openPayment.
        openPayment_ = true;
    } else if (mode >= 0 && mode <= 4) {
        fixFilterBox(COMcheck, mode);
    }
    becomePicker(picked, madetext::PickNothing);
    applyHub();
}

// The base form reads the shared boxes and the rest are added here. A combo without a selection
// reports -1, which is raised to 0.
MadeOrderFilter TFrmMadeTaskCx::filter() const
{
    MadeOrderFilter f;
    readSharedFilter(f);
    f.userAddress = UserAddress->text();
    f.quotationNo = MadeBaoCode->text();
    f.designNo = DesignCode->text();
    f.planNo = OldInOutNo->text();
    f.noteKind = std::max(0, CBNoteKind->currentIndex());
    f.noteText = NoteText->text();
    f.approval = std::max(0, COMcheck->currentIndex());
    f.print = std::max(0, cmbPrint->currentIndex());
    f.type = std::max(0, InOutType->currentIndex());
    f.openPayment = openPayment_;
    f.personRole = std::max(0, CBpenson->currentIndex());
    return f;
}

ListQuery TFrmMadeTaskCx::listQuery()
{
    // The tabs still hold the lines of an order from the old list. Closing them here keeps those
    // lines from standing beside the new result; readTabs fills them again for the new current
    // row.
    ADOQuery2->close();
    ADOQuery3->close();
    return madeOrderQuery(OperatorScopes(), filter(), shownFields());
}

void TFrmMadeTaskCx::formShow()
{
    TDocumentQueryForm::formShow();
    // The saved columns and captions are loaded before anything is hidden, so a stored layout
    // cannot bring a cost column back.
    LoadGridColumns(DBGrid2, QStringLiteral("DBGrid2_MadeTaskCX"));
    LoadGridCaptions(DBGrid2, QStringLiteral("DBGrid2_MadeTaskCX"));
    hideCostColumns();
    // The stock tab has its own test: its cost price and cost amount follow CanViewCost, not the
    // right used for the list. With no data module they are hidden.
    const bool cost = DM_data && DM_data->CanViewCost;
    if (!cost) hideColumns(DBGrid3, {QStringLiteral("CBPrice"), QStringLiteral("CBMoneys")});
}

void TFrmMadeTaskCx::columnsChosen()
{
    TDocumentQueryForm::columnsChosen();
    // The chooser may just have switched a cost column on, so the hiding is repeated after each
    // choice.
    hideCostColumns();
}

// Only hides: for an operator with the right it leaves the columns as the layout has them.
void TFrmMadeTaskCx::hideCostColumns()
{
    if (!HasRight(Right::ProductionQueryCostColumns)) hideColumns(DBGrid1, costColumns());
}

// Gives 0 when the list is closed or empty; the callers take 0 or less as no order.
int TFrmMadeTaskCx::currentOrder() const
{
    return ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->asInteger(QStringLiteral("ScRecNum")) : 0;
}

// Reads the tabs of the new row first and then sets the commands for it.
void TFrmMadeTaskCx::rowChanged()
{
    readTabs();
    applyHub();
}

void TFrmMadeTaskCx::readTabs()
{
    const int id = currentOrder();
    // Without an order the tabs must not keep showing the previous one's lines.
    if (id <= 0) {
        ADOQuery2->close();
        ADOQuery3->close();
        return;
    }
    // The material lines are found by the order's id, the stock records by its number. System
    // parameter MaterialUsageCountsIssued turns on the other way of counting only when it is
    // exactly 1.
    const ListQuery lines = madeLinesQuery(id, GetSysbaseValue(SysParam::MaterialUsageCountsIssued) == 1);
    const ListQuery stock = madeStockQuery(ADOQuery1->asString(QStringLiteral("InOutNo")));
    // The two reads stand or fall together: the last function closes both tabs, so an error in the
    // second read does not leave the first tab filled on its own.
    guarded(
        this, QStringLiteral("ADOQuery1AfterScroll"),
        [&] {
            const int decimals = DM_data ? DM_data->MoneyDecimals : 2;
            ADOQuery2->open(lines.sql(), lines.params());
            // Formats are set again after each open, using the data module's decimals or 2 without
            // it.
            SetFieldDisplayFormats(*ADOQuery2, decimals);
            ADOQuery3->open(stock.sql(), stock.params());
            SetFieldDisplayFormats(*ADOQuery3, decimals);
        },
        [&] {
            ADOQuery2->close();
            ADOQuery3->close();
        });
}

// Works out which commands the current row allows. A command needs a row outside picker mode, the
// permission from hubCommands, which weighs the row against the operator's rights, and for the
// launcher commands a registered launcher.
void TFrmMadeTaskCx::applyHub()
{
    const bool row = !pickerMode_ && currentOrder() > 0;
    // Without a row this keeps its initial state, and every setEnabled below also tests row.
    HubCommands h;
    if (row) h = hubCommands(hubRow(*ADOQuery1), [](Right r) { return HasRight(r); });
    const bool production = row && ADOQuery1->asInteger(QStringLiteral("InOutType")) == int(MadeType::Production);
    // A production order is edited through a direct call, so the launcher matters only for an
    // outsourcing order.
    BtnUpdate->setEnabled(row && h.edit && (production || HasLauncher(QStringLiteral("ShowOutsourcingOrder"))));
    BtnTequan->setEnabled(row && h.reprint);
    BtnPicture->setEnabled(row && h.pictures);
    BtnGenzong->setEnabled(row && h.tracking);
    BtnMore->setEnabled(row);
    // Must keep the order of the entries table in the constructor: position 0 is 生产备料, 4 is 工序进度,
    // 7 is 半成品入库 and 10 is 特权修改.
    const bool offered[] = {h.material[0], h.material[1], h.material[2], h.material[3], h.progress,      h.dispatch,
                            h.completion,  h.semiIntake,  h.semiToFinished, h.finishedIntake, h.privilegedEdit};
    for (int i = 0; i < orderCommands_.size(); ++i) {
        const OrderCommand& c = orderCommands_[i];
        const bool built = HasLauncher(c.launcher);
        c.action->setEnabled(row && built && offered[i]);
        // The hint explains a missing launcher only; a command disabled by state or right shows
        // its plain caption.
        c.action->setToolTip(built ? c.caption : unbuiltHint(c.caption));
    }
    if (PopupMenu1) PopupMenu1->setToolTipsVisible(true);
}

// Runs the hub command with this caption on the current order and returns true once its launcher
// was called. For order 812, 生产备料 calls its launcher with 812 alone, while 半成品入库 passes 812 and
// 半成品. A picker, an unknown caption or a disabled command gives false.
bool TFrmMadeTaskCx::runOrderCommand(const QString& caption)
{
    if (pickerMode_) return false;
    applyHub();   // the row as it stands, the rights as they are now
    for (const OrderCommand& c : orderCommands_) {
        if (c.caption != caption) continue;
        // The action's enabled state, just renewed by applyHub, carries the whole decision, so no
        // check is repeated here.
        if (!c.action->isEnabled()) return false;
        QVariantList args{currentOrder()};
        if (!c.argument.isEmpty()) args << c.argument;
        CallLauncher(c.launcher, args);
        return true;
    }
    return false;
}

// The button's state, renewed first, decides whether the order may be changed. The -1 goes with
// editing where viewRow passes 0.
bool TFrmMadeTaskCx::editRow()
{
    applyHub();
    if (!BtnUpdate->isEnabled()) return false;
    const int id = currentOrder();
    if (ADOQuery1->asInteger(QStringLiteral("InOutType")) == int(MadeType::Production)) ShowProductionOrder(id, -1, 1, this);
    else CallLauncher(QStringLiteral("ShowOutsourcingOrder"), {id, -1, 1});
    // The edit may have changed the order's figures or state, so the list is read again.
    refresh();
    return true;
}

// Viewing has no button to consult, so the checks are made here: the order must be ready for the
// View step, the operator needs the right for its kind, and an outsourcing order also needs its
// launcher. The list is not read again afterwards.
bool TFrmMadeTaskCx::viewRow()
{
    if (pickerMode_ || currentOrder() <= 0) return false;
    if (!readyFor(hubRow(*ADOQuery1), HubStep::View)) return false;
    const int id = currentOrder();
    if (ADOQuery1->asInteger(QStringLiteral("InOutType")) == int(MadeType::Production)) {
        if (!HasRight(Right::ProductionOrderEdit)) return false;
        ShowProductionOrder(id, 0, 1, this);
        return true;
    }
    if (!HasRight(Right::OutsourcingOrderEdit) || !HasLauncher(QStringLiteral("ShowOutsourcingOrder"))) return false;
    CallLauncher(QStringLiteral("ShowOutsourcingOrder"), {id, 0, 1});
    return true;
}

void TFrmMadeTaskCx::rowDoubleClicked(int row)
{
    Q_UNUSED(row);
    // In a picker a double click takes the row as the answer; otherwise it opens the order.
    if (pickerMode_) takeRow();
    else viewRow();
}

bool TFrmMadeTaskCx::reprintRow()
{
    applyHub();
    if (!BtnTequan->isEnabled()) return false;
    // The document type of the row selects the kind, and the kind supplies the right that the
    // privileged print is checked against. An unknown type yields null and stops here.
    const MadeOrderKind* kind = madeOrderKind(ADOQuery1->asInteger(QStringLiteral("InOutType")));
    if (!kind) return false;
    // a printed order put out once more, counted through its kind like every privileged print
    return reprintDocument(currentOrder(), kind->privilegedPrintRight(), reprintMadeOrder, PrintProductionOrder);
}

bool TFrmMadeTaskCx::picturesRow()
{
    applyHub();
    if (!BtnPicture->isEnabled()) return false;
    // The pictures are asked for by the order's id together with its number.
    ShowPictures(currentOrder(), ADOQuery1->asString(QStringLiteral("InOutNo")), 5, 0);
    return true;
}

bool TFrmMadeTaskCx::trackingRow()
{
    applyHub();
    if (!BtnGenzong->isEnabled()) return false;
    // Flag 1 stands for the notes, the only rows the tracking form lists.
    ShowTrackingNotes(currentOrder(), ADOQuery1->asString(QStringLiteral("InOutNo")), 1, this);
    return true;
}

// Mode has the meanings given in setPickerMode; callers such as the progress header treat an empty
// result as nothing picked.
QString SelectProductionOrder(int Mode, QWidget* parent) { return pickDocument<TFrmMadeTaskCx>(Mode, parent); }
