/*
 * Builds the entry form for production and outsourcing orders on top of the generic document form,
 * with the order kind deciding labels, partner list and rights. The constructor lays out header
 * boxes, line grid and tabs; documentShown then fills what the bound fields don't cover, and
 * headerStored checks and writes it back. The chosen product travels between lookup, display and
 * storing in product_ and productCode_, which must change together. A plan can be imported into an
 * order being edited, overwriting header values and optionally clearing the lines. Two free
 * functions at the end open an order in a window and print one by its record number.
 */
#include "FrmMadeTaskDan.h"

#include "DataModule.h"
#include "FrmDiqu.h"
#include "FrmFixChangeEdit.h"
#include "plans/FrmMadePlaneCx.h"
#include "FrmMadeTaskDetail.h"
#include "Guarded.h"
#include "LoginState.h"
#include "orders/MadeOrderModel.h"
#include "orders/MadeOrderPrintData.h"
#include "MadeOrderTabs.h"
#include "orders/MadeTexts.h"
#include "MasterPickers.h"
#include "OrderProduct.h"
#include "SelectGoods.h"
#include "admin/FrmFixImageInfo.h"
#include "lists/ComboFillers.h"
#include "print/FrmFixPrint.h"
#include "print/Report.h"
#include "print/PrintData.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using production::MadeOrderDocument;

namespace {
// The commands the read-only view of an approved order hides.
const TDocumentFormBase::Command kEntryCommands[] = {
    TDocumentFormBase::Command::Prior, TDocumentFormBase::Command::Next,   TDocumentFormBase::Command::Add,
    TDocumentFormBase::Command::Edit,  TDocumentFormBase::Command::Delete, TDocumentFormBase::Command::Cancel,
    TDocumentFormBase::Command::Save,  TDocumentFormBase::Command::Print,  TDocumentFormBase::Command::Approve};
} // namespace

// Without a kind the form handles production orders; an outsourcing order has to pass its kind to
// the other constructor.
TFrmMadeTaskDan::TFrmMadeTaskDan(QWidget* parent) : TFrmMadeTaskDan(production::ProductionOrderKind::instance(), parent) {}

TFrmMadeTaskDan::TFrmMadeTaskDan(const production::MadeOrderKind& kind, QWidget* parent) : TDocumentFormBase(parent), kind_(kind)
{
    const bool outsourcing = kind_.type() == production::MadeType::Outsourcing;
    setObjectName(QStringLiteral("FrmMadeTaskDan"));
    setCaption(kind_.caption());
    // doc() casts the model back to MadeOrderModel without a check, so no other model type may be
    // set on this form.
    setModel(new production::MadeOrderModel(kind_, Workstation::program()));
    setCommands({Command::Prior, Command::Next, Command::Add, Command::Edit, Command::Delete, Command::Cancel, Command::Save,
                 Command::Print, Command::Approve, Command::Exit});
    setGridKey(QStringLiteral("DBGrid1_MadeTaskDanKd"));
    setImportKind(12);   // 生产辅料明细导入

    // 图片, 信息跟踪 and 导出数据 before 退出
    QAction* exit = command(Command::Exit);
    BtnPicture = new QAction(QStringLiteral("图片"), this);
    BtnPicture->setObjectName(QStringLiteral("BtnPicture"));
    BtnGenzong = new QAction(QStringLiteral("信息跟踪"), this);
    BtnGenzong->setObjectName(QStringLiteral("BtnGenzong"));
    BtnExportData = new QAction(QStringLiteral("导出数据"), this);
    BtnExportData->setObjectName(QStringLiteral("BtnExportData"));
    for (QAction* a : {BtnPicture, BtnGenzong, BtnExportData}) RzToolbar1->insertAction(exit, a);
    connect(BtnPicture, &QAction::triggered, this, &TFrmMadeTaskDan::showPictures);
    connect(BtnGenzong, &QAction::triggered, this, &TFrmMadeTaskDan::showTracking);

    InOutNo = addField(0, 0, QStringLiteral("单 据 号"), kit::named(new QLineEdit, QStringLiteral("InOutNo")), QStringLiteral("InOutNo"));
    ZDdate = addField(0, 3, QStringLiteral("单据日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    CMBStore = addComboField(0, 6, QStringLiteral("库房名称"), QStringLiteral("CMBStore"), QStringLiteral("StoreID"),
                             QStringLiteral("SPStore"), [this] { SelectStore(CMBStore); });
    // customers of a production order; the contractors (suppliers) of an outsourcing order
    CMBClientID = addComboField(1, 0, outsourcing ? QStringLiteral("委托单位") : QStringLiteral("门    店"), QStringLiteral("CMBClientID"),
                                QStringLiteral("ClientID"), QStringLiteral("SPClientID"),
                                [this, outsourcing] { SelectClient(CMBClientID, outsourcing ? 0 : 1); });
    CMBDepartID = addComboField(1, 3, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"),
                                QStringLiteral("SPDepartID"), [this] { SelectDepartment(CMBDepartID); });
    // Takes the address of the member, not its value: the lambda is built before addStaffField
    // returns, when the box pointer is not yet assigned. Dereferencing at click time finds the
    // finished box.
    auto staffPick = [this](IdComboBox** box) {
        return [this, box] {
            // The department is read at each click, so a change of it counts at once. A chosen
            // department 7 is passed as 7; with none chosen, 0 becomes -1.
            const int depart = GetComboObjectId(CMBDepartID);
            SelectStaff(*box, int(StaffRole::ProductionWorker), depart > 0 ? depart : -1);
        };
    };
    CMBSellMan = addStaffField(1, 6, QStringLiteral("总负责人"), QStringLiteral("CMBSellMan"), QStringLiteral("SellMan"),
                               QStringLiteral("SPSellMan"), staffPick(&CMBSellMan));
    // an outsourcing order offers no safety officer: no box writes SafeMan, so a loaded
    // order keeps the one it has
    CMBSafeMan = outsourcing ? nullptr
                             : addStaffField(2, 0, QStringLiteral("安全员"), QStringLiteral("CMBSafeMan"), QStringLiteral("SafeMan"),
                                             QStringLiteral("SPSafeMan"), staffPick(&CMBSafeMan));
    // Moves to the first column for outsourcing, where the safety officer's box is left out.
    CMBMassMan = addStaffField(2, outsourcing ? 0 : 3, outsourcing ? QStringLiteral("总质检员") : QStringLiteral("质检员"),
                               QStringLiteral("CMBMassMan"), QStringLiteral("MassMan"), QStringLiteral("SPMassMan"), staffPick(&CMBMassMan));
    UserName = addField(2, 6, QStringLiteral("用户姓名"), kit::named(new QLineEdit, QStringLiteral("UserName")), QStringLiteral("UserName"));
    UserTele = addField(3, 0, QStringLiteral("用户电话"), kit::named(new QLineEdit, QStringLiteral("UserTele")), QStringLiteral("UserTele"));
    UserAddress = addField(3, 3, QStringLiteral("用户地址"), kit::named(new QLineEdit, QStringLiteral("UserAddress")),
                           QStringLiteral("UserAddress"), 5);
    // Double clicks on the address reach eventFilter, which opens the region list.
    UserAddress->installEventFilter(this);

    // The product boxes carry no header field name. The person types the SelfCode but the header
    // stores the numeric GoodsCode, so headerStored does the translation through product_.
    MadeGoodsCode = addField(4, 0, QStringLiteral("商品编号"), kit::named(new CodeLookupEdit, QStringLiteral("MadeGoodsCode")), QString());
    MadeGoodsCode->setLookup(orders::productLookupSql());
    MadeGoodsCode->pickAction()->setObjectName(QStringLiteral("SPMadeGoods"));
    MadeGoodsName = addField(4, 3, QStringLiteral("商品名称"), kit::named(new QLineEdit, QStringLiteral("MadeGoodsName")), QString(), 5);
    showOnly(MadeGoodsName);
    MadeNumber = addField(5, 0, QStringLiteral("生产数量"), kit::named(new MoneyEdit(MoneyEdit::Quantity), QStringLiteral("MadeNumber")),
                          QStringLiteral("MadeNumber"));
    MadeNumber->setAllowNegative(false);
    MadePrice = addField(5, 3, QStringLiteral("生产单价"), kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("MadePrice")),
                         QStringLiteral("MadePrice"));
    MadePrice->setAllowNegative(false);
    BeginDate = addField(5, 6, QStringLiteral("开工日期"), kit::named(new DateEdit, QStringLiteral("BeginDate")), QStringLiteral("BeginDate"));
    EndDate = addField(6, 0, QStringLiteral("完成日期"), kit::named(new DateEdit, QStringLiteral("EndDate")), QStringLiteral("EndDate"));
    OldInOutNo = addField(6, 3, QStringLiteral("计划单号"), kit::named(new QLineEdit, QStringLiteral("OldInOutNo")), QStringLiteral("OldInOutNo"));
    SPOldInOutNo = pickerButton(6, 5, QStringLiteral("SPOldInOutNo"), QStringLiteral("选择计划单"));
    // A typed plan number goes straight to importPlan, while picking goes through the button's
    // click handler; both ways end in the same import and its checks.
    setLookUpField(OldInOutNo, [this] { importPlan(OldInOutNo->text()); }, [this] { SPOldInOutNo->click(); });
    MadeBaoCode = addField(6, 6, QStringLiteral("报价单号"), kit::named(new QLineEdit, QStringLiteral("MadeBaoCode")), QStringLiteral("MadeBaoCode"));
    DesignCode = addField(7, 0, QStringLiteral("设计单号"), kit::named(new QLineEdit, QStringLiteral("DesignCode")), QStringLiteral("DesignCode"));
    Notes = addBottomField(QStringLiteral("备注"), QStringLiteral("Notes"), QStringLiteral("Notes"));
    setNumberBox(InOutNo);
    setDateBox(ZDdate);
    setFirstField(CMBStore);

    // Keeps both identities of the product found. For a row with GoodsCode 512 and SelfCode A-01,
    // product_ becomes 512, the box shows A-01, and headerStored later writes 512 to the header.
    connect(MadeGoodsCode, &CodeLookupEdit::found, this, [this] {
        const DataSet& g = MadeGoodsCode->row();
        product_ = g.asInteger(QStringLiteral("GoodsCode"));
        productCode_ = g.asString(QStringLiteral("SelfCode"));
        MadeGoodsCode->showFound(productCode_);
        MadeGoodsName->setText(g.asString(QStringLiteral("GoodsName")) + g.asString(QStringLiteral("Model")) + g.asString(QStringLiteral("Style")));
    });
    // a number that names no goods keeps the product chosen before
    connect(MadeGoodsCode, &CodeLookupEdit::notFound, this, [this] {
        // product_ and productCode_ stay untouched here, so the wrong text still differs from
        // productCode_ and headerStored can refuse it.
        if (isEditing()) ShowInfoBox(madetext::NoSuchGoods);
    });
    connect(MadeGoodsCode, &CodeLookupEdit::pickRequested, this, [this] {
        if (isEditing()) MadeGoodsCode->takeCode(SelectGoods(this));
    });
    connect(SPOldInOutNo, &QToolButton::clicked, this, [this] {
        if (!isEditing()) return;
        // A blank result means no plan was taken and leaves the order as it is.
        const QString no = SelectProductionPlan(2, this);
        if (!no.trimmed().isEmpty()) importPlan(no);
    });

    // the line grid inside the first of the order's tabs
    Tabs = new MadeOrderTabs(kind_.hasProcess(), this);
    auto* root = qobject_cast<QVBoxLayout*>(layout());
    // The position must be read before the grid is removed. Afterwards indexOf would give -1, and
    // insertWidget with a negative index puts the tabs at the very end of the layout, below
    // whatever follows the grid.
    const int at = root->indexOf(RzDBGrid1);
    root->removeWidget(RzDBGrid1);
    Tabs->setLineGrid(RzDBGrid1);
    root->insertWidget(at, Tabs, 1);
    BtnExportData->setMenu(Tabs->exportMenu());
    // Lets a click on the button itself drop down the export menu, not just a click on its arrow.
    connect(BtnExportData, &QAction::triggered, this, [this] {
        if (auto* b = qobject_cast<QToolButton*>(RzToolbar1->widgetForAction(BtnExportData))) b->showMenu();
    });

    using LC = LineCommand;
    // Renames the general line commands for this form, so 新增 becomes 新增辅料. A command the form
    // doesn't have comes back null and is skipped.
    for (const auto& [c, verb] : {std::pair{LC::Add, "新增"}, {LC::Change, "修改"}, {LC::Delete, "删除"}})
        if (QAction* a = lineCommand(c)) a->setText(QString::fromUtf8(verb) + QStringLiteral("辅料"));
    addLineColumn(QStringLiteral("SelfCode"), QStringLiteral("辅料编号"), 90);
    addLineColumn(QStringLiteral("ChucangCode"), QStringLiteral("出厂编码"), 90);
    addLineColumn(QStringLiteral("GoodsName"), QStringLiteral("辅料名称"), 120);
    addLineColumn(QStringLiteral("Model"), QStringLiteral("型号"), 80);
    addLineColumn(QStringLiteral("Style"), QStringLiteral("规格"), 80);
    addLineColumn(QStringLiteral("Unit"), QStringLiteral("单位"), 50);
    addLineColumn(QStringLiteral("GoodsState"), QStringLiteral("状态"), 60);
    addLineColumn(QStringLiteral("Amount"), QStringLiteral("数量"), 70);
    addLineColumn(QStringLiteral("SalePrice"), QStringLiteral("价格"), 70, true);
    addLineColumn(QStringLiteral("Moneys"), QStringLiteral("金额"), 80, true);
    addLineColumn(QStringLiteral("Notes"), QStringLiteral("说明"), 120);

    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(CMBStore, ComboKind::Warehouses);
        // The condition starts with " and" because it is appended to a query's existing
        // conditions. Its 0 matches the 0 given to SelectClient above, so list and picker must be
        // changed together.
        if (outsourcing) FillComboByKind(CMBClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"));
        else FillComboByKind(CMBClientID, ComboKind::Customers);
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        // CMBSafeMan is null for an outsourcing order, hence the test in the loop.
        for (IdComboBox* c : {CMBSellMan, CMBSafeMan, CMBMassMan})
            if (c) FillStaffCombo(c, StaffRole::ProductionWorker);
    });
    resize(1100, 720);
}

MadeOrderDocument& TFrmMadeTaskDan::doc() const { return static_cast<production::MadeOrderModel*>(model())->document(); }

// The orders the form can step through: open ones of this kind within the operator's scopes, in
// ascending ScRecNum.
ListQuery TFrmMadeTaskDan::documentList()
{
    return MadeOrderDocument::openOrders(kind_, OperatorScopes()).orderBy(QStringLiteral("a.ScRecNum"));
}

// An order not stored yet has no positive ScRecNum and so never counts as approved, whatever its
// state says.
bool TFrmMadeTaskDan::approvedView() const { return doc().header().ScRecNum > 0 && doc().state() == DocState::Approved; }

// Brings everything that depends on the loaded order into line with it, beyond the boxes bound to
// header fields.
void TFrmMadeTaskDan::documentShown()
{
    const production::MadeHeader& h = doc().header();
    guarded(this, QStringLiteral("ShowProduct"), [&] {
        const orders::ProductShown p = orders::productShown(doc().db(), h.MadeGoodscode);
        product_ = p.goodsCode;
        productCode_ = p.selfCode;
        // Cleared first so that an order without a product shows an empty number, not that of the
        // order shown before.
        MadeGoodsCode->clear();
        if (p.goodsCode > 0) MadeGoodsCode->showFound(p.selfCode);
        MadeGoodsName->setText(p.description);
    });
    const bool approved = approvedView();
    // Visibility is set both ways, not just switched off, because the same form may show an open
    // order after an approved one.
    for (Command c : kEntryCommands)
        if (QAction* a = command(c)) a->setVisible(!approved);
    BtnExportData->setVisible(approved);
    SPNum->setVisible(!approved);
    SPMoneys->setVisible(!approved);
    Tabs->showOrder(h.ScRecNum, h.InOutNo, h.MadeGoodscode, approved);
    updateOwnCommands();
}

void TFrmMadeTaskDan::editingChanged(bool editing)
{
    SPOldInOutNo->setEnabled(editing);
    updateOwnCommands();
}

// Pictures and tracking notes are attached by record number and order number, so both must exist
// and no edit may be open. A new order with ScRecNum 0 leaves both buttons disabled even for a
// person with the rights.
void TFrmMadeTaskDan::updateOwnCommands()
{
    const bool saved = !isEditing() && doc().header().ScRecNum > 0 && !doc().header().InOutNo.isEmpty();
    BtnPicture->setEnabled(saved && HasRight(kind_.picturesRight()));
    BtnGenzong->setEnabled(saved && HasRight(kind_.trackingRight()));
}

// Checks what the person typed before the header is taken over. All refusals come before the
// product is written, and each names the box concerned.
StepResult TFrmMadeTaskDan::headerStored()
{
    // With productCode_ A-01, typing a-01 passes because case is ignored, while A-02 that no
    // lookup has confirmed is refused. An empty box passes and means no product.
    const QString typed = MadeGoodsCode->text().trimmed();
    // a number typed over the product's that names no goods: nothing is saved under the old one
    if (!typed.isEmpty() && typed.compare(productCode_, Qt::CaseInsensitive) != 0)
        return StepResult::refuse(madetext::NoSuchGoods, QStringLiteral("MadeGoodsCode"));
    // Quantity and price may be left empty; only a filled box that yields no value is refused.
    if (!MadeNumber->isEmpty() && !MadeNumber->value())
        return StepResult::refuse(MadeNumber->refusal(madetext::NoQuantity), QStringLiteral("MadeNumber"));
    if (!MadePrice->isEmpty() && !MadePrice->value())
        return StepResult::refuse(MadePrice->refusal(QStringLiteral("生产单价输入错误！")), QStringLiteral("MadePrice"));
    // The text decides whether there is a product at all: with product_ still 512, an emptied box
    // stores null, while a matching number stores 512.
    model()->setHeaderValue(QStringLiteral("MadeGoodscode"), !typed.isEmpty() && product_ > 0 ? QVariant(product_) : QVariant());
    doc().header().productCode = productCode_;
    return StepResult::done();
}

// Takes a plan's values into the order being edited and returns true only once they have been
// applied and shown.
bool TFrmMadeTaskDan::importPlan(const QString& number)
{
    if (!isEditing()) return false;
    // Two failures are kept apart: an empty optional means the lookup itself failed inside
    // guarded, while a Result without a value carries findPlan's reason, shown below as a hint.
    std::optional<Result<production::PlanImport>> found =
        guarded(this, QStringLiteral("ImportPlan"), [&] { return doc().findPlan(number); });
    if (!found) return false;
    if (!*found) {
        showHint(found->message());
        OldInOutNo->setFocus();
        return false;
    }
    // the person decides before anything is taken over
    bool clear = false;
    // Asked only when there are lines to lose. Answering No keeps them and still imports the plan;
    // it doesn't cancel.
    if (!doc().lines().isEmpty())
        clear = ShowMessage(madetext::ClearLinesQuestion, QStringLiteral("提示"), MsgIcon::Question, MsgButtons::YesNo, this) == MsgResult::Yes;
    // the fields typed so far stay, the plan's values go over them
    if (!storeHeader()) return false;
    if (!guarded(this, QStringLiteral("ImportPlan"), [&] { doc().applyPlan(found->value(), clear); })) return false;
    // applyPlan changed the document, not the boxes, so they are refilled from it. The order
    // remains unsaved, which is why editing is switched on again afterwards.
    showDocument();
    setEditing(true);
    return true;
}

// Repeats the conditions of updateOwnCommands because it can be called without the button. An
// unsaved order returns false silently; a missing right gives a hint.
bool TFrmMadeTaskDan::showPictures()
{
    const production::MadeHeader& h = doc().header();
    if (isEditing() || h.ScRecNum <= 0 || h.InOutNo.isEmpty()) return false;
    if (!HasRight(kind_.picturesRight())) {
        showHint(QStringLiteral("你没有权限操作图片！"));
        return false;
    }
    ShowPictures(h.ScRecNum, h.InOutNo, 5, 0);
    return true;
}

// Same conditions as showPictures, but with the tracking right of the order kind.
bool TFrmMadeTaskDan::showTracking()
{
    const production::MadeHeader& h = doc().header();
    if (isEditing() || h.ScRecNum <= 0 || h.InOutNo.isEmpty()) return false;
    if (!HasRight(kind_.trackingRight())) {
        showHint(QStringLiteral("你没有权限操作信息跟踪！"));
        return false;
    }
    ShowTrackingNotes(h.ScRecNum, h.InOutNo, 1, this);
    return true;
}

// Returns the chosen warehouse, or 0 after telling the person and moving the focus there, so
// callers just stop on 0.
int TFrmMadeTaskDan::lineStore()
{
    const int store = GetComboObjectId(CMBStore);
    if (store > 0) return store;
    showHint(madetext::NoWarehouseForLine);
    CMBStore->setFocus();
    return 0;
}

void TFrmMadeTaskDan::addLine()
{
    if (const int store = lineStore()) EditMaterialLine(0, store, QString(), doc(), this);
}

void TFrmMadeTaskDan::changeLine()
{
    const int store = lineStore();
    if (!store) return;
    // GoodsCode and GoodsState of the current row together tell the dialog which line to change;
    // GoodsCode 0 with an empty state asks for a new one, as in addLine.
    const DataSet& l = doc().lines();
    // on an empty list the dialog adds a line
    EditMaterialLine(l.isEmpty() ? 0 : l.asInteger(QStringLiteral("GoodsCode")), store,
                     l.isEmpty() ? QString() : l.asString(QStringLiteral("GoodsState")), doc(), this);
}

bool TFrmMadeTaskDan::printOut(int documentId, int mode) { return PrintProductionOrder(documentId, mode, QString(), this); }

// Consumes the double click only while editing; otherwise the box keeps its normal behaviour, and
// all other events go on to the base class.
bool TFrmMadeTaskDan::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == UserAddress && e->type() == QEvent::MouseButtonDblClick && isEditing()) {
        ShowRegionDropDown(UserAddress);
        return true;
    }
    return TDocumentFormBase::eventFilter(watched, e);
}

// Opens an order in a window of the production kind: EditFlag 0 to look at it, any other value to
// work on it. The window is modal whatever Modal says.
void ShowProductionOrder(int ScRecNum, int EditFlag, int Modal, QWidget* parent)
{
    Q_UNUSED(Modal);
    auto* f = new TFrmMadeTaskDan;
    if (EditFlag != 0) f->openDocument(ScRecNum, -1);
    else f->viewDocument(ScRecNum);
    ShowFormModal(f, parent);
}

// Prints without needing an open order form. The three data sets are added and filled before the
// layout is loaded, since the data call also returns the layout's name.
bool PrintProductionOrder(int ScRecNum, int mode, const QString& pdfPath, QWidget* parent)
{
    TFrmFixPrint form(QString{});
    OpenPrintHeader(*form.addDataSet(QStringLiteral("Header")));
    DataSet* d = form.addDataSet(QStringLiteral("Doc"));
    DataSet* lines = form.addDataSet(QStringLiteral("Lines"));
    const QString name = production::openMadeOrderPrintData(Connection::main(), ScRecNum, *d, *lines);
    // An empty name means the order wasn't found. This throws instead of returning false, so a
    // false result comes only from output() and callers must be ready for the exception.
    if (name.isEmpty()) throw report::ReportError(madetext::NoOrder);
    form.load(name);
    return form.output(mode, pdfPath, parent);
}
