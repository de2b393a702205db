/*
 * Builds a query window over one kind of orders from an OrderFormSetup, and runs the commands on
 * the row it stands on. The constructor lays out the filter boxes and the grid; filter() reads the
 * boxes back into an OrderFilter, and listQuery() makes the list's statement from it, per order or
 * per line as the setup says. When the current row changes, rowChanged() sets the two command
 * buttons from the order's life cycle state and the operator's rights, then has readLines() fill
 * the lower grid where there is one. editRow() and reprintRow() find their order by the
 * OrderRecnum of the current row.
 */
#include "OrderQueryForm.h"

#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "OrderFormSetup.h"
#include "OrderTexts.h"
#include "StockFilterBoxes.h"
#include "db/DataSet.h"
#include "docs/LifeCycle.h"
#include "lists/FormStyle.h"
#include "ui/DataGrid.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>

namespace orders {

namespace {

// The stock parts of a query, with the order texts of 特权打印.
TDocumentQueryForm::Parts orderQueryParts()
{
    TDocumentQueryForm::Parts parts = stockui::documentQueryParts();
    parts.noRightPrint = ordertext::NoRightPrint;
    parts.printFailed = ordertext::PrintFailed;
    return parts;
}

} // namespace

// The setup is kept by reference and read again by filter(), listQuery() and the commands, so it
// has to outlive the form.
TOrderQueryForm::TOrderQueryForm(const OrderFormSetup& setup, QWidget* parent)
    : TDocumentQueryForm(orderQueryParts(), parent), setup_(setup)
{
    setObjectName(setup.queryName);
    setCaption(setup.queryCaption);
    setGridKey(setup.queryGridKey);
    setExportTitle(setup.exportTitle);
    addQueryBar();

    // ---- the filter panel
    DocumentFilterPanel& p = panel();
    const bool perOrder = setup.queryPerOrder;
    // one row per order: the goods are the order's product, which has no state
    addGoodsRow(perOrder ? DocumentFilterPanel::GoodsRow::FolderOnly : DocumentFilterPanel::GoodsRow::FolderThenState);
    // Stays null in the list of lines, which is why filter() tests the pointer before it reads the
    // address.
    if (perOrder) UserAddress = p.addText(0, 8, QStringLiteral("联系地址"), QStringLiteral("UserAddress"));
    // The captions keep the order of queryPersonRoles: filter() turns the chosen position back
    // into a role number through the same list.
    QStringList roles;
    for (const auto& [caption, role] : setup.queryPersonRoles) roles << caption;
    const PartyPickers pickers =
        p.addParties({setup.partnerPickCaption, roles, setup.partners, setup.partnerCondition, setup.partnerPickKind, QString()});
    addSearchPickField(1, 0, QStringLiteral("库房名称"), CMBStore, pickers.store);
    addSearchPickField(1, 2, setup.partnerLabel, CMBClientID, pickers.partner);
    addSearchPickField(1, 4, QStringLiteral("部    门"), CMBDepartID, pickers.depart);
    UserTele = p.addText(1, 6, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserName = p.addText(2, 0, setup.contactLabel, QStringLiteral("UserName"));
    Note = p.addText(2, 2, QStringLiteral("备    注"), QStringLiteral("Note"));
    Notes = p.addText(2, 4, QStringLiteral("说    明"), QStringLiteral("Notes"));
    InOutNo = p.addText(2, 6, setup.queryNumberLabel, QStringLiteral("InOutNo"));
    // The position of an entry is the value the filter carries: 0 for no restriction, 1 for 未打印, 2
    // for 已打印. setPickerMode() relies on the same numbers, so a new entry belongs at the end.
    cmbPrint = p.addItems(3, 0, QStringLiteral("打印状态"), QStringLiteral("cmbPrint"),
                          {QString(), QStringLiteral("未打印"), QStringLiteral("已打印")});
    // The leading comma yields an empty first entry, so 未审核 is 1, 已审核 2, 未拒核 3 and 已拒核 4. filter()
    // and setPickerMode() depend on these positions.
    COMcheck = p.addItems(3, 2, QStringLiteral("拒审审核"), QStringLiteral("COMcheck"),
                          QString::fromUtf8(",未审核,已审核,未拒核,已拒核").split(QLatin1Char(',')));
    // the person without a caption of its own: its role box stands in front of it
    p.grid()->addWidget(CBpenson, 3, 4, Qt::AlignRight);
    p.addBarePicked(3, 5, SellMan, pickers.person, QStringLiteral("人员"));
    p.addDateRows(4,
                  {setup.queryFirstDateLabel, setup.queryDateLabel, QStringLiteral("打印日期"), QStringLiteral("审核日期"),
                   QStringLiteral("拒审日期")},
                  QStringLiteral("制单日期"));
    CBDate2->setCurrentIndex(setup.querySecondDate);
    CBZhidan->setChecked(setup.queryTodayOnly);
    addQueryButton();
    BtnUpdate = p.button(QStringLiteral("BtnUpdate"), QStringLiteral("修改"));
    BtnTequan = p.button(QStringLiteral("BtnTequan"), QStringLiteral("特权打印"));
    addCloseButton();
    addResultButton();
    p.placeInStrip(5, 6, 4, {BtnChaxun, BtnUpdate, BtnTequan, BtnResult, BtnCloseForm});

    // ---- the grid
    for (const auto& [f, t] : setup.queryColumns) DBGrid1->addColumn(f, t, 80);
    if (perOrder) {
        // the list's totals are of lines; here the status bar counts the orders
        SPNum->hide();
        SPMoneys->hide();
        // The line query and its grid exist in the one-row-per-order layout alone; a null
        // ADOQuery2 is how listQuery() and readLines() recognise the other layout.
        ADOQuery2 = new DataSet(this);
        ADOQuery2->setObjectName(QStringLiteral("ADOQuery2"));
        DBGrid2 = new DataGrid(this);
        DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
        DBGrid2->setDataSet(ADOQuery2);
        for (const auto& [f, t] : setup.lineColumns) DBGrid2->addColumn(f, t, 80);
        auto* split = new QSplitter(Qt::Vertical);
        split->setObjectName(QStringLiteral("LinesSplitter"));
        setGridContainer(split);
        split->addWidget(DBGrid1);
        split->addWidget(DBGrid2);
        // Extra height is shared about three to one: of 400 more pixels, some 300 go to the orders
        // and 100 to their lines.
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 1);
    }

    connect(BtnUpdate, &QPushButton::clicked, this, &TOrderQueryForm::editRow);
    connect(BtnTequan, &QPushButton::clicked, this, &TOrderQueryForm::reprintRow);
    // Sets the buttons before any list has been opened, so both must exist by now. Called from a
    // constructor, this runs the version of this class even when an area's derived form overrides
    // it.
    rowChanged();
    resize(1100, 700);
}

// Any approvalState other than 2 fixes the box on 未审核, so 0 has the same effect as 1.
void TOrderQueryForm::setPickerMode(int approvalState, QString* picked)
{
    fixFilterBox(COMcheck, approvalState == 2 ? 2 : 1);
    fixFilterBox(cmbPrint, 2);   // 已打印
    becomePicker(picked, ordertext::PickNothing);
}

OrderFilter TOrderQueryForm::filter() const
{
    OrderFilter f;
    readSharedFilter(f);
    if (CBGoodsState) f.goodsState = CBGoodsState->currentText();
    if (UserAddress) f.userAddress = UserAddress->text();
    // A box without a selection reports -1, which counts here as 0, the empty entry.
    f.approval = std::max(0, COMcheck->currentIndex());
    f.print = std::max(0, cmbPrint->currentIndex());
    const int role = CBpenson->currentIndex();
    // The role is looked up by position: with three roles in the setup, position 2 gives the
    // number of the third, while -1 or 3 gives 0 instead of reading outside the list.
    f.personRole = role >= 0 && role < setup_.queryPersonRoles.size() ? setup_.queryPersonRoles[role].second : 0;
    return f;
}

ListQuery TOrderQueryForm::listQuery()
{
    // The lines on show belong to an order of the previous result, so they go before the new list
    // is read.
    if (ADOQuery2) ADOQuery2->close();
    return setup_.queryPerOrder ? orderListQuery(*setup_.kind, OperatorScopes(), filter())
                                : orderLineQuery(*setup_.kind, OperatorScopes(), filter());
}

// The current order's commands as its kind tells them.
static lifecycle::RowCommands commandsOf(const TOrderQueryForm& f, const OrderKind& kind)
{
    // The button states and the check in editRow() both come through here, so they cannot judge
    // the same row differently.
    const lifecycle::DocKind life = kind.life();
    return lifecycle::commands(life, f.currentRowState(life), [](Right r) { return HasRight(r); });
}

bool TOrderQueryForm::rowEditable() const { return commandsOf(*this, *setup_.kind).edit; }

bool TOrderQueryForm::rowReprintable() const { return commandsOf(*this, *setup_.kind).reprint; }

void TOrderQueryForm::rowChanged()
{
    BtnUpdate->setEnabled(rowEditable());
    BtnTequan->setEnabled(rowReprintable());
    readLines();
}

// The current order's lines below the list, read again whenever the list moves (rowChanged).
void TOrderQueryForm::readLines()
{
    if (!ADOQuery2) return;
    // A closed or empty list gives 0, which closes the line query below instead of leaving the
    // last order's lines on show.
    const int id = ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->asInteger(QStringLiteral("OrderRecnum")) : 0;
    if (id <= 0) {
        ADOQuery2->close();
        return;
    }
    const ListQuery q = orderLinesQuery(id);
    guarded(
        this, QStringLiteral("ADOQuery1AfterScroll"),
        [&] {
            ADOQuery2->open(q.sql(), q.params());
            // The formats are set after each opening, with two decimals when there is no data
            // module.
            SetFieldDisplayFormats(*ADOQuery2, DM_data ? DM_data->MoneyDecimals : 2);
        },
        [&] { ADOQuery2->close(); });
}

bool TOrderQueryForm::editRow()
{
    // Asked again because the method is public and can be called without going through the button.
    if (!rowEditable()) return false;
    if (setup_.showOrder) setup_.showOrder(ADOQuery1->asInteger(QStringLiteral("OrderRecnum")), -1, this);
    // The list is read again whatever the order form did, since nothing here reports whether the
    // order was changed.
    refresh();
    return true;
}

bool TOrderQueryForm::reprintRow()
{
    // Without a current row there is no record number to print; the right itself is handed on to
    // reprintDocument().
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return false;
    const OrderKind& kind = *setup_.kind;
    return reprintDocument(
        ADOQuery1->asInteger(QStringLiteral("OrderRecnum")), kind.privilegedPrintRight(),
        [&kind](int id, const Workstation& env) { return reprintOrder(kind, id, env); }, PrintOrderDocument);
}

} // namespace orders
