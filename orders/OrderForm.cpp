/*
 * Builds the header and line list of one order form from an OrderFormSetup and fills the parts
 * that plain field binding does not cover. The constructor lays out the boxes, sets an
 * OrderDocumentModel for the kind and fills the combos. documentShown brings the product and the
 * rejection of the current order onto the form, and headerStored checks the product row and writes
 * the product into the header. In between, product_ and productCode_ hold the last product found,
 * so both methods and the lookup handlers must keep them in step with the box. Line commands need
 * a chosen warehouse before they call the setup's line dialog.
 */
#include "OrderForm.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmDiqu.h"
#include "Guarded.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "OrderDocumentModel.h"
#include "OrderFormSetup.h"
#include "OrderProduct.h"
#include "OrderTexts.h"
#include "SelectGoods.h"
#include "lists/ComboFillers.h"
#include "print/ReportPrint.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace orders {

namespace {

// A box the operator can't type into. It still takes focus, so a long rejection note can be
// scrolled and copied.
QLineEdit* shownBox(const QString& name)
{
    auto* e = kit::named(new QLineEdit, name);
    e->setReadOnly(true);
    return e;
}

} // namespace

// The line list's menu, columns and export as the kind names its lines (新增辅料, 导出数据).
static void applyLineNames(TDocumentFormBase& form, const OrderFormSetup& setup);

// Header fields start at grid columns 0, 3 and 6 of each row. The setup is kept by reference and
// read again by the picker lambdas and the line commands, so it must outlive the form.
TOrderForm::TOrderForm(const OrderFormSetup& setup, QWidget* parent) : TDocumentFormBase(parent), setup_(setup)
{
    setObjectName(setup.entryName);
    setCaption(setup.entryCaption);
    setModel(new OrderDocumentModel(*setup.kind, OrderDocumentModel::Use::Entry, Workstation::program()));
    setCommands({Command::Prior, Command::Next, Command::Add, Command::Edit, Command::Delete, Command::Cancel,
                 Command::Save, Command::Print, Command::Exit});
    setGridKey(setup.gridKey);
    setImportKind(setup.importKind);

    InOutNo = addField(0, 0, QStringLiteral("单 据 号"), kit::named(new QLineEdit, QStringLiteral("InOutNo")), QStringLiteral("InOutNo"));
    ZDdate = addField(0, 3, QStringLiteral("单据日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    CMBStore = addComboField(0, 6, QStringLiteral("库房名称"), QStringLiteral("CMBStore"), QStringLiteral("StoreID"),
                             QStringLiteral("SPStore"), [this] { SelectStore(CMBStore); });
    CMBClientID = addComboField(1, 0, setup.partnerLabel, QStringLiteral("CMBClientID"), QStringLiteral("ClientID"),
                                QStringLiteral("SPClientID"), [this] { SelectClient(CMBClientID, setup_.partnerPickKind); });
    CMBDepartID = addComboField(1, 3, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"),
                                QStringLiteral("SPDepartID"), [this] { SelectDepartment(CMBDepartID); });
    CMBSellMan = addStaffField(1, 6, QStringLiteral("责 任 人"), QStringLiteral("CMBSellMan"), QStringLiteral("SellMan"),
                               QStringLiteral("SPSellMan"), [this] {
                                   // The staff picker gets the department chosen at the moment of
                                   // the click: department 7 passes 7, while no department (0 or
                                   // less) passes -1.
                                   const int depart = GetComboObjectId(CMBDepartID);
                                   SelectStaff(CMBSellMan, int(setup_.staff), depart > 0 ? depart : -1);
                               });
    UserName = addField(2, 0, setup.contactLabel, kit::named(new QLineEdit, QStringLiteral("UserName")), QStringLiteral("UserName"));
    UserTele = addField(2, 3, setup.phoneLabel, kit::named(new QLineEdit, QStringLiteral("UserTele")), QStringLiteral("UserTele"));
    DaohuoDate = addField(2, 6, setup.dateLabel, kit::named(new DateEdit, QStringLiteral("DaohuoDate")), QStringLiteral("DaohuoDate"));
    // Stays null for a kind without an address; eventFilter tests for that before it compares the
    // watched object.
    UserAddress = nullptr;
    if (setup.address) {
        UserAddress = addField(3, 0, QStringLiteral("用户地址"), kit::named(new QLineEdit, QStringLiteral("UserAddress")),
                               QStringLiteral("UserAddress"), 8);
        // Routes the box's events through eventFilter, which turns a double click into the region
        // drop-down.
        UserAddress->installEventFilter(this);
    }
    PlanGoodsCode = nullptr;
    PlanGoodsName = nullptr;
    PlanNumber = nullptr;
    // Row 4 lies between the address in row 3 and the rejection group in row 5, so neither moves
    // when the kind has no product.
    if (setup.product) addProductRow(4);
    Note = addBottomField(QStringLiteral("备注"), QStringLiteral("Note"), QStringLiteral("Note"));
    setNumberBox(InOutNo);
    setDateBox(ZDdate);
    setFirstField(CMBStore);

    RBNoCheck = kit::named(new QGroupBox(QStringLiteral("拒审情况（可重新修改计划保存）")), QStringLiteral("RBNoCheck"));
    auto* r = new QGridLayout(RBNoCheck);
    ReslutMan = shownBox(QStringLiteral("ReslutMan"));
    ReslutDate = shownBox(QStringLiteral("ReslutDate"));
    ReslutNote = shownBox(QStringLiteral("ReslutNote"));
    kit::addField(r, 0, 0, QStringLiteral("拒审人员"), ReslutMan);
    kit::addField(r, 0, 2, QStringLiteral("拒审日期"), ReslutDate);
    kit::addField(r, 1, 0, QStringLiteral("拒审意见"), ReslutNote, 3);
    // Nine columns cover the three field groups that start at 0, 3 and 6.
    headerLayout()->addWidget(RBNoCheck, 5, 0, 1, 9);
    RBNoCheck->hide();

    // With no columns of its own the kind takes the shared ones, and the loop below then has
    // nothing to add. A kind that does list columns gets just those, in the order listed.
    if (setup.lineColumns.isEmpty()) addLineColumns();
    for (const auto& [field, title] : setup.lineColumns)
        addLineColumn(field, title, 80, field == QLatin1String("SalePrice") || field == QLatin1String("Moneys"));
    applyLineNames(*this, setup);

    // The fills share one guarded step, so an exception in one of them skips those after it.
    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(CMBStore, ComboKind::Warehouses);
        FillComboByKind(CMBClientID, setup.partners, setup.partnerCondition);
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, setup.staff);
    });
    resize(1000, 640);
}

// Adds the planned product's number, name and quantity. Number and name get an empty field name
// because documentShown fills them and headerStored stores the product's GoodsCode, not the text
// in the box. The quantity is tied to PlanNumber like an ordinary field.
void TOrderForm::addProductRow(int row)
{
    PlanGoodsCode = addField(row, 0, QStringLiteral("商品编号"), kit::named(new CodeLookupEdit, QStringLiteral("PlanGoodsCode")),
                             QString());
    PlanGoodsCode->setLookup(productLookupSql());
    PlanGoodsCode->pickAction()->setObjectName(QStringLiteral("SPPlanGoods"));
    PlanGoodsName = addField(row, 3, QStringLiteral("商品名称"), kit::named(new QLineEdit, QStringLiteral("PlanGoodsName")), QString());
    showOnly(PlanGoodsName);
    PlanNumber = addField(row, 6, QStringLiteral("计划数量"), kit::named(new MoneyEdit(MoneyEdit::Quantity), QStringLiteral("PlanNumber")),
                          QStringLiteral("PlanNumber"));
    PlanNumber->setAllowNegative(false);
    // Keeps both identities of the goods: GoodsCode, which is stored in the header, and SelfCode,
    // which the operator sees. The box is given the goods' SelfCode because headerStored later
    // compares its text with productCode_.
    connect(PlanGoodsCode, &CodeLookupEdit::found, this, [this] {
        const DataSet& g = PlanGoodsCode->row();
        product_ = g.asInteger(QStringLiteral("GoodsCode"));
        productCode_ = g.asString(QStringLiteral("SelfCode"));
        PlanGoodsCode->showFound(productCode_);
        PlanGoodsName->setText(g.asString(QStringLiteral("GoodsName")) + g.asString(QStringLiteral("Model"))
                               + g.asString(QStringLiteral("Style")));
    });
    // a number that names no goods keeps the product chosen before
    connect(PlanGoodsCode, &CodeLookupEdit::notFound, this, [this] {
        if (isEditing()) ShowInfoBox(ordertext::NoSuchProduct);
    });
    // The picked number goes back through the lookup box, so a picked product and a typed one take
    // the same path. Outside editing the button does nothing.
    connect(PlanGoodsCode, &CodeLookupEdit::pickRequested, this, [this] {
        if (isEditing()) PlanGoodsCode->takeCode(SelectGoods(this));
    });
}

// The cast is unchecked and relies on the constructor having set an OrderDocumentModel; setting
// another kind of model would break it.
OrderDocument& TOrderForm::doc() const { return static_cast<OrderDocumentModel*>(model())->document(); }

ListQuery TOrderForm::documentList()
{
    return OrderDocument::openOrders(doc().kind(), OperatorScopes()).orderBy(QStringLiteral("OrderRecnum"));
}

// Product and rejection are set again for the order now shown, including the empty case, so
// nothing of the order shown before stays on the form.
void TOrderForm::documentShown()
{
    const OrderHeader& h = doc().header();
    if (PlanGoodsCode) {
        guarded(this, QStringLiteral("ShowProduct"), [&] {
            // An order without a product gives 0 here, since toInt turns a null value into 0.
            const ProductShown p = productShown(doc().db(), h.extra(QStringLiteral("PlanGoodscode")).toInt());
            product_ = p.goodsCode;
            productCode_ = p.selfCode;
            // Cleared first, because showFound runs only for a real product; without this the
            // previous order's number would remain.
            PlanGoodsCode->clear();
            if (p.goodsCode > 0) PlanGoodsCode->showFound(p.selfCode);
            PlanGoodsName->setText(p.description);
        });
    }
    const bool rejected = doc().rejected();
    RBNoCheck->setVisible(rejected);
    ReslutMan->setText(rejected ? GetOperatorName(h.ReslutMan) : QString());
    ReslutDate->setText(rejected && h.ReslutDate.isValid() ? h.ReslutDate.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString());
    ReslutNote->setText(rejected ? h.ReslutNote : QString());
}

// Refuses when the number in the box is not that of the product last found, then checks the
// quantity, and only then touches the header. The comparison ignores case: with productCode_
// "A12", typing "a12" passes and "A13" is refused with the focus on the box. A kind without a
// product has nothing to check.
StepResult TOrderForm::headerStored()
{
    if (!PlanGoodsCode) return StepResult::done();
    const QString typed = PlanGoodsCode->text().trimmed();
    // a number typed over the product's that names no goods: nothing is saved under the old one
    if (!typed.isEmpty() && typed.compare(productCode_, Qt::CaseInsensitive) != 0)
        return StepResult::refuse(ordertext::NoSuchProduct, QStringLiteral("PlanGoodsCode"));
    // An empty quantity is allowed; the check is for a filled box that yields no value.
    if (!PlanNumber->isEmpty() && !PlanNumber->value())
        return StepResult::refuse(PlanNumber->refusal(ordertext::WrongPlanNumber), QStringLiteral("PlanNumber"));
    // Emptying the box does not reset product_, so the text decides as well: with product_ 42 and
    // an empty box a null is stored, which removes the product from the order.
    model()->setHeaderValue(QStringLiteral("PlanGoodscode"), !typed.isEmpty() && product_ > 0 ? QVariant(product_) : QVariant());
    return StepResult::done();
}

// The word 商品 leaves the menu texts alone. For another word the verb is put before it, so 辅料 gives
// 新增辅料, 修改辅料 and 删除辅料. A command the form does not have comes back null and is skipped.
static void applyLineNames(TDocumentFormBase& form, const OrderFormSetup& setup)
{
    using LC = TDocumentFormBase::LineCommand;
    if (setup.lineWord != QLatin1String("商品")) {
        for (const auto& [c, verb] : {std::pair{LC::Add, "新增"}, {LC::Change, "修改"}, {LC::Delete, "删除"}})
            if (QAction* a = form.lineCommand(c)) a->setText(QString::fromUtf8(verb) + setup.lineWord);
    }
    if (!setup.lineExportCaption.isEmpty())
        if (QAction* a = form.lineCommand(LC::Export)) a->setText(setup.lineExportCaption);
}

// Callers must stop on 0; the hint has been shown and the focus moved to the warehouse box by
// then.
int TOrderForm::lineStore()
{
    const int store = GetComboObjectId(CMBStore);
    if (store > 0) return store;
    showHint(ordertext::NoWarehouseForLine);
    CMBStore->setFocus();
    return 0;
}

void TOrderForm::addLine()
{
    if (const int store = lineStore()) setup_.editLine(0, store, QString(), doc(), this);
}

// The warehouse is asked for before the list is looked at, so a missing one is reported even when
// there is no line. The current row supplies the goods and state that the dialog starts with.
void TOrderForm::changeLine()
{
    const int store = lineStore();
    if (!store || doc().lines().isEmpty()) return;
    setup_.editLine(doc().lines().asInteger(QStringLiteral("GoodsCode")), store, doc().lines().asString(QStringLiteral("GoodsState")),
                    doc(), this);
}

bool TOrderForm::printOut(int documentId, int mode) { return PrintOrderDocument(documentId, mode, QString(), this); }

// Returning true ends the double click here, so the box does not also select a word. Outside
// editing, and for other events, the base class decides.
bool TOrderForm::eventFilter(QObject* watched, QEvent* e)
{
    if (UserAddress && watched == UserAddress && e->type() == QEvent::MouseButtonDblClick && isEditing()) {
        ShowRegionDropDown(UserAddress);
        return true;
    }
    return TDocumentFormBase::eventFilter(watched, e);
}

} // namespace orders
