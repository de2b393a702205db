/*
 * Implements the common base of the delivery list forms: a filter panel shaped by a
 * FlowListConfig, and the statement made from it. The constructor builds the panel once; filters
 * the configuration leaves out keep null pointers, which listQuery tests before use. On show the
 * dates and combos are filled, and a refresh then combines the derived form's base query and
 * conditions with the filters and the operator's scopes. After the refresh the row actions are
 * switched by whether rows came back. Positions in the combos are indexes into the configured
 * vectors, so the two must keep the same order.
 */
#include "DeliveryFlowList.h"

#include "Common.h"
#include "DeliveryModel.h"
#include "DataModule.h"
#include "Guarded.h"
#include "Launchers.h"
#include "MasterPickers.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "names/Documents.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace delivery {

// The combined case leaves the switch and shares the final return, which also covers a value
// outside the enum. The result refers into DM_data, so that object must exist before the call and
// outlive the reference.
const DataScope& PartnerScopeOf(FlowListConfig::Partner p)
{
    switch (p) {
    case FlowListConfig::Partner::Customers: return DM_data->Scopes.customers;
    case FlowListConfig::Partner::Suppliers: return DM_data->Scopes.suppliers;
    case FlowListConfig::Partner::CustomersAndSuppliers: break;
    }
    return DM_data->Scopes.clients;
}

TDeliveryFlowList::TDeliveryFlowList(const FlowListConfig& config, QWidget* parent)
    : TListFormBase(parent), config_(config)
{
    BtnChaxun = addCommand(QStringLiteral("BtnChaxun"), QStringLiteral("查询"));
    BtnDanju = addCommand(QStringLiteral("BtnDanju"), QStringLiteral("单据详情"));
    // There is no row to show before the first refresh; afterRefresh decides from then on.
    BtnDanju->setEnabled(false);
    buildPanel();
    addPanelToggle();
    connect(BtnChaxun, &QAction::triggered, this, [this] { refresh(); });
    connect(BtnDanju, &QAction::triggered, this, &TDeliveryFlowList::showDocument);
}

// The button's accessible name is derived from that of the widget beside it, so that name must be
// set before this call. The button has no parent yet; adding it to a layout gives it one.
QToolButton* TDeliveryFlowList::pickerButton(const QString& name, QWidget* besides)
{
    auto* b = kit::named(new QToolButton, name);
    b->setText(QStringLiteral("…"));
    b->setAccessibleName(besides->accessibleName() + QStringLiteral("选择"));
    return b;
}

void TDeliveryFlowList::buildPanel()
{
    QGridLayout* s = searchLayout();
    // Creates one date row and stores its widgets through the reference parameters. An empty n
    // marks the first row, whose check box and column keep bare names while the dates get a 1:
    // CBZhidan, CBDate, DateFrom1, DateTo1. With n = 2 all four end in 2.
    auto dateRow = [&](int row, QCheckBox*& check, QComboBox*& column, DateEdit*& from, DateEdit*& to, const QString& n,
                       int choice, bool checked) {
        check = kit::named(new QCheckBox, QStringLiteral("CBZhidan") + n);
        check->setChecked(checked);
        column = kit::named(new QComboBox, QStringLiteral("CBDate") + n);
        for (const FlowFilterItem& i : config_.dateColumns) column->addItem(i.caption);
        column->setCurrentIndex(choice);
        check->setAccessibleName(QStringLiteral("日期范围") + (n.isEmpty() ? QStringLiteral("1") : n));
        column->setAccessibleName(QStringLiteral("日期") + (n.isEmpty() ? QStringLiteral("1") : n));
        from = kit::named(new DateEdit, QStringLiteral("DateFrom") + (n.isEmpty() ? QStringLiteral("1") : n));
        to = kit::named(new DateEdit, QStringLiteral("DateTo") + (n.isEmpty() ? QStringLiteral("1") : n));
        auto* box = new QHBoxLayout;
        box->addWidget(check);
        box->addWidget(column);
        s->addLayout(box, row, 0, 1, 2);
        kit::addField(s, row, 2, QStringLiteral("从"), from);
        kit::addField(s, row, 4, QStringLiteral("到"), to);
    };
    dateRow(0, CBZhidan, CBDate, DateFrom1, DateTo1, QString(), config_.date1, true);
    dateRow(1, CBZhidan2, CBDate2, DateFrom2, DateTo2, QStringLiteral("2"), config_.date2, config_.date2Checked);

    auto comboWithPicker = [&](int row, int col, const QString& caption, IdComboBox*& combo, const QString& name) {
        combo = kit::named(new IdComboBox, name);
        combo->setEditable(false);
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(combo, 1);
        kit::addField(s, row, col, caption, w);
        // The caption was attached to the wrapper widget, so the combo is named here, and before
        // pickerButton reads that name.
        combo->setAccessibleName(caption);
        QToolButton* b = pickerButton(QStringLiteral("Btn") + name, combo);
        h->addWidget(b);
        return b;
    };
    QToolButton* pickStore = comboWithPicker(0, 6, QStringLiteral("库房名称"), StoreID, QStringLiteral("StoreID"));
    QToolButton* pickClient = comboWithPicker(1, 6, QStringLiteral("往来单位"), ClientID, QStringLiteral("ClientID"));
    QToolButton* pickDepart = comboWithPicker(2, 6, QStringLiteral("部门"), DepartID, QStringLiteral("DepartID"));
    QToolButton* pickPerson = comboWithPicker(2, 2, QStringLiteral("人员"), SellMan, QStringLiteral("SellMan"));
    CBpenson = kit::named(new QComboBox, QStringLiteral("CBpenson"));
    for (const FlowFilterItem& i : config_.roles) CBpenson->addItem(i.caption);
    CBpenson->setCurrentIndex(config_.role);
    kit::addField(s, 2, 0, QStringLiteral("角色"), CBpenson);

    auto text = [&](int row, int col, const QString& caption, const QString& name) {
        auto* e = kit::named(new QLineEdit, name);
        kit::addField(s, row, col, caption, e);
        return e;
    };
    UserName = text(3, 0, QStringLiteral("联系人"), QStringLiteral("UserName"));
    UserTele = text(3, 2, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserAddress = text(3, 4, QStringLiteral("拉送地址"), QStringLiteral("UserAddress"));
    InOutNo = text(3, 6, QStringLiteral("单 据 号"), QStringLiteral("InOutNo"));
    Note = text(4, 0, QStringLiteral("备    注"), QStringLiteral("Note"));
    CBPrint = kit::named(new QComboBox, QStringLiteral("CBPrint"));
    // The order of these entries must match printStates in listQuery, which is indexed by the
    // position chosen here.
    CBPrint->addItems({QString(), QStringLiteral("未打印"), QStringLiteral("已打印"), QStringLiteral("未审核"), QStringLiteral("已审核")});
    kit::addField(s, 4, 2, QStringLiteral("打印审核"), CBPrint);
    // The optional boxes close up: the direction box stands at column 6 when there is a type box
    // and at column 4 when there is none.
    int col = 4;
    if (!config_.types.isEmpty()) {
        CBType = kit::named(new QComboBox, QStringLiteral("CBType"));
        // The blank entry means no type filter and shifts the configured types by one position.
        CBType->addItem(QString());
        for (const FlowFilterItem& i : config_.types) CBType->addItem(i.caption);
        kit::addField(s, 4, col, QStringLiteral("单据类型"), CBType);
        col += 2;
    }
    if (config_.direction) {
        CBDirection = kit::named(new QComboBox, QStringLiteral("CBDirection"));
        CBDirection->addItems({QString(), QStringLiteral("入库"), QStringLiteral("出库")});
        kit::addField(s, 4, col, QStringLiteral("出入方向"), CBDirection);
    }
    if (config_.plate) {
        CarCPH2 = kit::named(new QComboBox, QStringLiteral("CarCPH2"));
        kit::addField(s, 5, 0, QStringLiteral("车 牌 号"), CarCPH2);
    }
    if (config_.delCode) DelCode = text(5, 2, QStringLiteral("配送单号"), QStringLiteral("DelCode"));
    if (config_.tripNotes) FilterNotes = text(5, 4, QStringLiteral("配送备注"), QStringLiteral("FilterNotes"));
    if (config_.failureFilters) {
        FilterNoSuceeNote = text(5, 6, QStringLiteral("未拉送回原因"), QStringLiteral("FilterNoSuceeNote"));
        CBNoSuccess = kit::named(new QCheckBox(QStringLiteral("含未拉/送回数据")), QStringLiteral("CBNoSuccess"));
        s->addWidget(CBNoSuccess, 6, 0, 1, 2);
    }

    connect(pickStore, &QToolButton::clicked, this, [this] { SelectStore(StoreID); });
    // The picker's argument follows config_.partner, as does the filling of the combo in formShow;
    // change the two together, or the picker may offer partners the combo does not hold.
    connect(pickClient, &QToolButton::clicked, this, [this] {
        SelectClient(ClientID, config_.partner == FlowListConfig::Partner::Customers   ? 1
                               : config_.partner == FlowListConfig::Partner::Suppliers ? 0
                                                                                       : 10);
    });
    connect(pickDepart, &QToolButton::clicked, this, [this] { SelectDepartment(DepartID); });
    connect(pickPerson, &QToolButton::clicked, this, [this] { SelectStaff(SellMan); });
}

// Sets the starting values of the filters but does not run the list query itself. Both date ranges
// get today's date, although a range counts only while its box is ticked.
void TDeliveryFlowList::formShow()
{
    const QDate today = DateEdit::now().date();
    for (DateEdit* d : {DateFrom1, DateTo1, DateFrom2, DateTo2}) d->setDate(today);
    guarded(this, QStringLiteral("formShow"), [&] {
        FillComboByKind(StoreID, ComboKind::Warehouses);
        switch (config_.partner) {
        case FlowListConfig::Partner::Customers:
            FillComboByKind(ClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 1"));
            break;
        case FlowListConfig::Partner::Suppliers:
            FillComboByKind(ClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"));
            break;
        case FlowListConfig::Partner::CustomersAndSuppliers: FillComboByKind(ClientID, ComboKind::SuppliersAndCustomers); break;
        }
        FillComboByKind(DepartID, ComboKind::Departments);
        FillStaffCombo(SellMan, StaffRole::Any);
    });
    if (CarCPH2) {
        FillCarPlateCombo(CarCPH2);
        // Inserting ahead of the current entry makes QComboBox keep that entry selected at a
        // higher index. Index 0 is therefore chosen explicitly, otherwise a plate nobody picked
        // could narrow the list.
        CarCPH2->insertItem(0, QString());
        CarCPH2->setCurrentIndex(0);
    }
}

// The action starts disabled and afterRefresh switches it with the others. Only the pointer is
// kept, so the action must live as long as the form.
void TDeliveryFlowList::addRowAction(QAction* a)
{
    rowActions_ << a;
    a->setEnabled(false);
}

// The base query has to select InOutRecnum; a null value there comes back as 0.
int TDeliveryFlowList::documentOf(int row) const { return ADOQuery1->value(row, QStringLiteral("InOutRecnum")).toInt(); }

// The filters name their columns by alias, so baseQuery must call the document table a, and a form
// that enables plate, trip number, trip remark or failure filters must also supply the trip table
// as b. The form's own conditions come first, then the filters, the scopes and the order.
ListQuery TDeliveryFlowList::listQuery()
{
    ListQuery q = baseQuery();
    baseConditions(q);
    const auto dateRange = [&](QCheckBox* on, QComboBox* column, DateEdit* from, DateEdit* to) {
        const int i = column->currentIndex();
        // A combo without a selection reports -1, which the bounds check turns into no date
        // condition.
        if (on->isChecked() && i >= 0 && i < config_.dateColumns.size()) {
            const QDate f = from->date(), t = to->date();
            // One valid end is enough for the range to be added; with both dates invalid it is
            // left out.
            if (f.isValid() || t.isValid()) q.dateRange(config_.dateColumns[i].sql, f, t);
        }
    };
    dateRange(CBZhidan, CBDate, DateFrom1, DateTo1);
    dateRange(CBZhidan2, CBDate2, DateFrom2, DateTo2);
    const int store = StoreID->currentId(), client = ClientID->currentId(), depart = DepartID->currentId();
    // The last argument switches the condition on, so an id of 0 or less filters nothing.
    q.equals(QStringLiteral("a.StoreID"), store, store > 0);
    q.equals(QStringLiteral("a.ClientID"), client, client > 0);
    q.equals(QStringLiteral("a.DepartID"), depart, depart > 0);
    q.contains(QStringLiteral("a.UserName"), UserName->text());
    q.contains(QStringLiteral("a.UserTele"), UserTele->text());
    q.contains(QStringLiteral("a.UserAddress"), UserAddress->text());
    q.contains(QStringLiteral("a.InOutNo"), InOutNo->text());
    if (CarCPH2 && !CarCPH2->currentText().trimmed().isEmpty())
        q.equals(QStringLiteral("b.CarCPH"), CarCPH2->currentText().trimmed());
    if (DelCode) q.contains(QStringLiteral("b.DelCode"), DelCode->text());
    q.contains(QStringLiteral("a.Note"), Note->text());
    if (FilterNotes) q.contains(QStringLiteral("b.Notes"), FilterNotes->text());
    if (FilterNoSuceeNote) q.contains(QStringLiteral("b.NoSuceeNote"), FilterNoSuceeNote->text());
    // Trips flagged NotDelivered are left out unless the box is ticked. Lists without the box get
    // no such condition.
    if (CBNoSuccess && !CBNoSuccess->isChecked()) q.where(flagsClear("b.DelFlag", delivery::delflag::NotDelivered));
    // Entry 0 only fills the place of the blank choice and is never added. Choosing 已打印, for
    // example, is index 2 and requires the Printed flag to be set.
    static const QString printStates[] = {QString(), flagsClear("a.InOutFlags", stockflag::Printed), flagsSet("a.InOutFlags", stockflag::Printed),
                                          flagsClear("a.InOutFlags", stockflag::Approved), flagsSet("a.InOutFlags", stockflag::Approved)};
    if (CBPrint->currentIndex() > 0) q.where(printStates[CBPrint->currentIndex()]);
    // Subtracting 1 undoes the blank entry: the first configured type is at index 1 and uses
    // types[0].
    if (CBType && CBType->currentIndex() > 0) q.where(config_.types[CBType->currentIndex() - 1].sql);
    if (CBDirection && CBDirection->currentIndex() == 1) q.where(flagsClear("a.InOutFlags", stockflag::Outbound));
    if (CBDirection && CBDirection->currentIndex() == 2) q.where(flagsSet("a.InOutFlags", stockflag::Outbound));
    const QString person = GetComboCode(SellMan);
    const int role = CBpenson->currentIndex();
    if (!person.isEmpty() && role >= 0 && role < config_.roles.size()) {
        // The first role matches either salesman column with one bound value, so the sql text
        // configured for roles[0] is not used here. The other roles compare their configured
        // column.
        if (role == 0) q.where(QStringLiteral("(a.SellMan = :flowperson or a.SellMan2 = :flowperson)"), {{QStringLiteral(":flowperson"), person}});
        else q.equals(config_.roles[role].sql, person);
    }
    // The scopes are added whatever the filters say, so clearing the panel does not widen what the
    // operator may see.
    q.departScope(OperatorScopes(), QStringLiteral("a")).storeScope(OperatorScopes(), QStringLiteral("a")).clientScope(PartnerScopeOf(config_.partner), QStringLiteral("a"));
    return q.orderBy(QStringLiteral("a.InOutDate desc"));
}

void TDeliveryFlowList::afterRefresh()
{
    const bool rows = ADOQuery1->recordCount() > 0;
    for (QAction* a : rowActions_) a->setEnabled(rows);
    BtnDanju->setEnabled(rows && HasLauncher(QStringLiteral("ShowDocumentDetail")));
}

void TDeliveryFlowList::rowDoubleClicked(int row)
{
    // showDocument reads the current row, so the clicked row has to become current first.
    ADOQuery1->setCurrentRow(row);
    showDocument();
}

void TDeliveryFlowList::showDocument()
{
    // A double click arrives here without passing the button's enabled state, hence the same
    // conditions are tested again.
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || !HasLauncher(QStringLiteral("ShowDocumentDetail"))) return;
    CallLauncher(QStringLiteral("ShowDocumentDetail"), {documentOf(ADOQuery1->currentRow())});
}

} // namespace delivery
