/*
 * Shows one order to the person who approves it, read-only but for the notes of its lines, and
 * lets them approve or reject it. The same form serves several kinds of order: OrderFormSetup
 * gives the captions, labels, line columns and optional fields. A number typed or picked goes
 * through lookUp, which finds the order for approval; documentShown then fills what the bound
 * fields do not cover. Approving and rejecting both depend on the model's approve flag, first
 * commit the cell being edited, and close the form only on success.
 */
#include "OrderCheckForm.h"

#include "Common.h"
#include "Guarded.h"
#include "OrderDocumentModel.h"
#include "OrderFormSetup.h"
#include "OrderProduct.h"
#include "OrderTexts.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/CommandKeys.h"
#include "ui/MoneyEdit.h"
#include "ui/MemoEdit.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace orders {

TOrderCheckForm::TOrderCheckForm(const OrderFormSetup& setup, QWidget* parent)
    : TDocumentFormBase(parent), setup_(setup)
{
    setObjectName(setup.checkName);
    setCaption(setup.checkCaption);
    // Without a name of its own the form keeps the log name it already has.
    if (!setup.checkLogName.isEmpty()) setLogName(setup.checkLogName);
    setModel(new OrderDocumentModel(*setup.kind, OrderDocumentModel::Use::Approval, Workstation::program()));
    // 退出 is the only stock command here; 拒审 and 审核 are made below as actions of this form.
    setCommands({Command::Exit});
    setGridKey(setup.gridKey);
    setEditableColumns({QStringLiteral("Notes")});

    // ---- the tool bar: the look-up by number, then 拒审 and 审核 before 退出
    QAction* exit = command(Command::Exit);
    const LookupBar bar = addLookupBar(exit, setup.checkNumberLabel, setup.checkPickTip, setup.pickLauncher, 1, [this] { lookUp(); },
                                       QStringLiteral("BtnQuery"));
    InOutNoCode = bar.box;
    // Only the part of the label before its first space is read out as the name of the box.
    InOutNoCode->setAccessibleName(setup.checkNumberLabel.section(QLatin1Char(' '), 0, 0));
    BtnQuery = bar.query;
    auto action = [this, exit](const QString& name, const QString& text) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        // Each action goes directly before 退出, so the order in which they are made is the order on
        // the bar: 拒审, then 审核.
        RzToolbar1->insertAction(exit, a);
        return a;
    };
    BtnCancel = action(QStringLiteral("BtnCancel"), QStringLiteral("拒审"));
    BtnSave = action(QStringLiteral("BtnSave"), QStringLiteral("审核"));
    // 审核 has the key of every document's approval; the bar's buttons are stops of Tab, so
    // that the clerk reaches 拒审 and 审核 (Space presses them) without the mouse
    keys::bind(BtnSave, keys::of(keys::Command::Approve), this);
    setFirstField(InOutNoCode);

    // ---- the order, read-only
    InOutNo = addField(0, 0, QStringLiteral("单 据 号"), kit::named(new QLineEdit, QStringLiteral("InOutNo")), QStringLiteral("InOutNo"));
    ZDdate = addField(0, 3, QStringLiteral("单据日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    CMBStore = addComboField(0, 6, QStringLiteral("库房名称"), QStringLiteral("CMBStore"), QStringLiteral("StoreID"));
    CMBClientID = addComboField(1, 0, setup.partnerLabel, QStringLiteral("CMBClientID"), QStringLiteral("ClientID"));
    CMBDepartID = addComboField(1, 3, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"));
    CMBSellMan = addStaffField(1, 6, QStringLiteral("责 任 人"), QStringLiteral("CMBSellMan"), QStringLiteral("SellMan"));
    UserName = addField(2, 0, setup.contactLabel, kit::named(new QLineEdit, QStringLiteral("UserName")), QStringLiteral("UserName"));
    UserTele = addField(2, 3, setup.phoneLabel, kit::named(new QLineEdit, QStringLiteral("UserTele")), QStringLiteral("UserTele"));
    // The approval form may name this date differently from the order form; with no label of its
    // own it takes the general one.
    DaohuoDate = addField(2, 6, setup.checkDateLabel.isEmpty() ? setup.dateLabel : setup.checkDateLabel,
                          kit::named(new DateEdit, QStringLiteral("DaohuoDate")), QStringLiteral("DaohuoDate"));
    // Null for kinds of order without an address, so code that uses it must test it first.
    UserAddress = setup.address ? addField(3, 0, QStringLiteral("用户地址"), kit::named(new QLineEdit, QStringLiteral("UserAddress")),
                                           QStringLiteral("UserAddress"), 8)
                                : nullptr;
    // The product fields exist only if the setup asks for them. They are set to null here because
    // documentShown tests PlanGoodsCode to tell whether there is a product to show.
    PlanGoodsCode = PlanGoodsName = nullptr;
    PlanNumber = nullptr;
    if (setup.product) {
        // The empty field name leaves the code and name unbound: the order holds only the
        // product's key, and documentShown looks the two texts up. PlanNumber is bound like the
        // other fields.
        PlanGoodsCode = addField(4, 0, QStringLiteral("商品编号"), kit::named(new QLineEdit, QStringLiteral("PlanGoodsCode")), QString());
        PlanGoodsName = addField(4, 3, QStringLiteral("商品名称"), kit::named(new QLineEdit, QStringLiteral("PlanGoodsName")), QString());
        PlanNumber = addField(4, 6, QStringLiteral("计划数量"), kit::named(new MoneyEdit(MoneyEdit::Quantity), QStringLiteral("PlanNumber")),
                              QStringLiteral("PlanNumber"));
        showOnly(PlanGoodsCode);
        showOnly(PlanGoodsName);
    }
    Note = addBottomField(QStringLiteral("备注"), QStringLiteral("Note"), QStringLiteral("Note"));
    setNumberBox(InOutNo);
    setDateBox(ZDdate);

    auto* reason = kit::named(new QGroupBox(QStringLiteral("拒审意见")), QStringLiteral("GroupReslut"));
    auto* v = new QVBoxLayout(reason);
    ReslutNote = kit::named(new MemoEdit, QStringLiteral("ReslutNote"));
    ReslutNote->setAccessibleName(QStringLiteral("拒审意见"));
    ReslutNote->setMaximumHeight(60);
    v->addWidget(ReslutNote);
    // Row 5 lies below the rows used above, 0 to 4, and the box spans all nine columns of the
    // three groups that start at 0, 3 and 6.
    headerLayout()->addWidget(reason, 5, 0, 1, 9);

    // A setup without line columns gets the standard ones, and the loop below then has nothing to
    // add.
    if (setup.lineColumns.isEmpty()) addLineColumns();
    for (const auto& [field, title] : setup.lineColumns)
        addLineColumn(field, title, 80, field == QLatin1String("SalePrice") || field == QLatin1String("Moneys"));
    // the one column the approver writes in
    RzDBGrid1->setCellStyler([](const DataGrid& grid, int, int column, bool selected, CellStyle& style) {
        const DataSet* lines = grid.dataSet();
        // The grid can ask for a style while it has no data or for a column the data lacks;
        // field(column) must not be reached then.
        if (!lines || column < 0 || column >= lines->fieldCount()) return;
        if (lines->field(column).name.compare(QLatin1String("Notes"), Qt::CaseInsensitive) != 0) return;
        style.background = QColor(0xFF, 0xFF, 0xE6);
        // The pale background also replaces that of the selection, so a selected cell needs the
        // normal text colour to stay readable.
        if (selected) style.foreground = grid.palette().color(QPalette::WindowText);
    });

    // The lists are filled once the boxes exist and before a number can be looked up, so that an
    // order's store, partner, department and staff find their entries.
    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(CMBStore, ComboKind::Warehouses);
        FillComboByKind(CMBClientID, setup.partners, setup.partnerCondition);
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, setup.staff);
    });

    connect(BtnCancel, &QAction::triggered, this, &TOrderCheckForm::rejectOrder);
    connect(BtnSave, &QAction::triggered, this, &TOrderCheckForm::approveOrder);
    // Sets both buttons for the state before any order is looked up.
    updateButtons();
    resize(1000, 640);
}

// Runs after the base class's arrangement and replaces its order, so the call to the base must
// stay first.
void TOrderCheckForm::arrangeFocus()
{
    TDocumentFormBase::arrangeFocus();
    // Tab walks the form as it stands: the number box and 查询, 拒审, 审核 and 退出 on the
    // bar, then the order's fields, 拒审意见, the lines and 备注, and round to the box
    QList<QWidget*> order{InOutNoCode};
    for (QAction* a : RzToolbar1->actions()) {
        QWidget* w = RzToolbar1->widgetForAction(a);
        // Separators and labels are no stops, and the number box already heads the list.
        if (!w || w == InOutNoCode || !qobject_cast<QAbstractButton*>(w)) continue;
        // Tab reaches the button but a click does not move the focus to it, so the focus stays in
        // the field or cell where the clerk was.
        w->setFocusPolicy(Qt::TabFocus);
        order << w;
    }
    order << tabStopsIn(HeaderPanel);
    // Without a line list the grid is left out of the chain.
    if (model()->lineList()) order << RzDBGrid1;
    order << tabStopsIn(BottomPanel);
    chainFocus(order);
}

// The cast is unchecked and holds because the constructor sets an OrderDocumentModel; a model of
// another type would make each use of doc() undefined.
OrderDocument& TOrderCheckForm::doc() const { return static_cast<OrderDocumentModel*>(model())->document(); }

// Brings the parts that are not bound to a header field in line with the order now shown.
void TOrderCheckForm::documentShown()
{
    // Only a stored order has a record number above 0. For a blank one the box keeps what the
    // clerk typed.
    if (doc().header().OrderRecnum > 0) InOutNoCode->setText(doc().header().InOutNo);
    if (PlanGoodsCode) {
        guarded(this, QStringLiteral("ShowProduct"), [&] {
            // A missing or unreadable product key becomes 0 through toInt, and the look-up is made
            // with that.
            const ProductShown p = productShown(doc().db(), doc().header().extra(QStringLiteral("PlanGoodscode")).toInt());
            PlanGoodsCode->setText(p.selfCode);
            PlanGoodsName->setText(p.description);
        });
    }
    // An opinion written for the previous order must not be sent with the next one.
    ReslutNote->clear();
    updateButtons();
}

// The state passed in is ignored on purpose: whichever it is, the lines are opened again, and
// setEditableColumns limits the writing to the notes.
void TOrderCheckForm::editingChanged(bool)
{
    // the line notes stay open while the form browses
    if (DataSet* lines = model()->lineList()) lines->setEditable(true);
    updateButtons();
}

// One flag governs both buttons, because an order that cannot be approved cannot be rejected here
// either.
void TOrderCheckForm::updateButtons()
{
    const bool on = model()->commands(false).approve;
    BtnSave->setEnabled(on);
    BtnCancel->setEnabled(on);
}

bool TOrderCheckForm::lookUp()
{
    // The finder uses the kind and environment of the document now in the model, so a form looks
    // up only orders of its own kind.
    return lookUpForShowing(InOutNoCode, [this](const QString& number) {
        return OrderDocument::findForApproval(doc().kind(), number, doc().env());
    });
}

bool TOrderCheckForm::approveOrder()
{
    // Checked here as well as on the button, since the method can also be called directly.
    if (!model()->commands(false).approve) return false;
    // A note still open in its cell has to reach the line before the step runs, or it would be
    // left out.
    RzDBGrid1->commitEdit();
    // When the step fails the form stays open with the order still shown.
    if (!runStep(DocStep::Approve, [this] { return model()->approve(); })) return false;
    closeNow();
    return true;
}

bool TOrderCheckForm::rejectOrder()
{
    if (!model()->commands(false).approve) return false;
    RzDBGrid1->commitEdit();
    // Unlike approval, rejection goes to the document itself, with the opinion as typed, even if
    // empty. An exception leaves no value, which value_or turns into a failure, so the form closes
    // only after a rejection that succeeded.
    if (!guardedStep<std::exception>(this, QStringLiteral("BtnCancelClick"), ordertext::RejectFailed,
                                     [&] { return showStep(doc().reject(ReslutNote->toPlainText())); })
             .value_or(false))
        return false;
    showHint(ordertext::RejectOk);
    closeNow();
    return true;
}

} // namespace orders
