#include "DeliveryDueList.h"

#include "DataModule.h"
#include "Common.h"
#include "LoginState.h"
#include "lists/ComboFillers.h"
#include "names/SysParams.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace deliverylists;

TDeliveryDueList::TDeliveryDueList(DueList list, QWidget* parent) : TListFormBase(parent), list_(list)
{
    const bool overdue = list == DueList::Overdue;
    setDisplayDecimals(2);
    BtnDanju = addCommand(QStringLiteral("BtnDanju"), QStringLiteral("单据详情"));
    addPanelToggle();
    QGridLayout* g = searchLayout();
    range1 = addDateRange(g, 0, 0, 4, QString(), dueDateColumns(list), DueDefaultRange1, false);
    range2 = addDateRange(g, 0, 4, 4, QStringLiteral("2"), dueDateColumns(list), 0, false);
    store = addPickedCombo(g, 1, 0, QStringLiteral("库房名称"), QStringLiteral("StoreID"));
    client = addPickedCombo(g, 1, 2, QStringLiteral("往来单位"), QStringLiteral("ClientID"));
    depart = addPickedCombo(g, 1, 4, QStringLiteral("部    门"), QStringLiteral("DepartID"));
    InOutNo = addTextBox(g, 1, 6, QStringLiteral("单 据 号"), QStringLiteral("InOutNo"));
    UserName = addTextBox(g, 2, 0, overdue ? QStringLiteral("联 系 人") : QStringLiteral("客户姓名"), QStringLiteral("UserName"));
    UserTele = addTextBox(g, 2, 2, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    if (overdue) {
        CBlsit = kit::named(new QComboBox, QStringLiteral("CBlsit"));
        CBlsit->addItems(dueAddressKinds());
        CBlsit->setAccessibleName(QStringLiteral("地址或备注"));
        g->addWidget(CBlsit, 2, 4);
        UserAddress = kit::named(new QLineEdit, QStringLiteral("UserAddress"));
        UserAddress->setAccessibleName(QStringLiteral("拉送地址或业务备注"));
        g->addWidget(UserAddress, 2, 5);
        DelCode = addTextBox(g, 2, 6, QStringLiteral("配送单号"), QStringLiteral("DelCode"));
        CarCPH2 = kit::named(new QComboBox, QStringLiteral("CarCPH2"));
        CarCPH2->setEditable(true);
        CarCPH2->setInsertPolicy(QComboBox::NoInsert);
        kit::addField(g, 3, 0, QStringLiteral("车 牌 号"), CarCPH2);
    } else {
        UserAddress = addTextBox(g, 2, 4, QStringLiteral("拉送地址"), QStringLiteral("UserAddress"));
        Note = addTextBox(g, 2, 6, QStringLiteral("备    注"), QStringLiteral("Note"));
        CBInOut = addChoice(g, 3, 0, QStringLiteral("出入方向"), QStringLiteral("CBInOut"), dueDirections());
    }
    CBPrint = addChoice(g, 3, 2, QStringLiteral("打印审核"), QStringLiteral("CBPrint"), duePrintStates());
    CBType = addChoice(g, 3, 4, QStringLiteral("单据类型"), QStringLiteral("CBType"), dueDocTypes());
    CBpenson = kit::named(new QComboBox, QStringLiteral("CBpenson"));
    CBpenson->addItems(duePersonRoles(list));
    CBpenson->setCurrentIndex(overdue ? OverdueDefaultRole : 0);
    CBpenson->setAccessibleName(QStringLiteral("人员类型"));
    g->addWidget(CBpenson, 3, 6);
    person = addPickedCombo(g, 4, 6, QStringLiteral("人    员"), QStringLiteral("SellMan"));
    buttons = addPanelButtons(g, 4, 0);
    for (int c : {1, 3, 5, 7}) g->setColumnStretch(c, 1);
    connectStorePicker(store);
    connectClientPicker(client, 10);
    connectDepartPicker(depart);
    connectStaffPicker(person);
    // the list opens with the panel collapsed
    setPanelCollapsed(true);

    connect(buttons.query, &QPushButton::clicked, this, &TDeliveryDueList::QueryClick);
    connect(buttons.close, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnDanju, &QAction::triggered, this, &TDeliveryDueList::DetailClick);
    connect(ADOQuery1, &DataSet::afterScroll, this, &TDeliveryDueList::updateButtons);
    updateButtons();
}

void TDeliveryDueList::formShow()
{
    const QDate today = GetServerDateTime().date();
    range1.setToday(today);
    range2.setToday(today);
    try {
        FillComboByKind(store.combo, ComboKind::Warehouses, QString(), QStringLiteral(" "));
        FillComboByKind(client.combo, ComboKind::SuppliersAndCustomers, QString(), QStringLiteral(" "));
        FillComboByKind(depart.combo, ComboKind::Departments, QString(), QStringLiteral(" "));
        FillStaffCombo(person.combo, StaffRole::Any, false, true);
    } catch (const DbError& e) {
        WriteErrorLog(e, formClassName(), QStringLiteral("formShow"), caption());
    }
    if (CarCPH2) {
        FillCarPlateCombo(CarCPH2);
        CarCPH2->insertItem(0, QString());
        CarCPH2->setCurrentIndex(0);
    }
    refresh();
}

DueFilter TDeliveryDueList::filter() const
{
    DueFilter f;
    f.range1 = range1.value();
    f.range2 = range2.value();
    f.storeId = chosenId(store.combo);
    f.clientId = chosenId(client.combo);
    f.departId = chosenId(depart.combo);
    f.contact = UserName->text();
    f.phone = UserTele->text();
    f.addressKind = CBlsit ? CBlsit->currentIndex() : 0;
    f.address = UserAddress->text();
    f.docNo = InOutNo->text();
    if (Note) f.note = Note->text();
    if (DelCode) f.tripNo = DelCode->text();
    if (CarCPH2) f.plate = CarCPH2->currentText();
    if (CBInOut) f.direction = CBInOut->currentIndex();
    f.printState = CBPrint->currentIndex();
    f.docType = CBType->currentIndex();
    f.personRole = CBpenson->currentIndex();
    f.person = GetComboCode(person.combo);
    return f;
}

ListQuery TDeliveryDueList::listQuery()
{
    return dueQuery(OperatorScopes(), list_, filter(), list_ == DueList::Appointment ? GetSysbaseValue(SysParam::ScheduledDeliveryReminderDays) : 0);
}

void TDeliveryDueList::QueryClick() { refresh(); }

void TDeliveryDueList::afterRefresh() { updateButtons(); }

void TDeliveryDueList::updateButtons()
{
    BtnDanju->setEnabled(documentDetailAvailable() && ADOQuery1->isActive() && !ADOQuery1->isEmpty());
}

void TDeliveryDueList::DetailClick()
{
    updateButtons();
    if (!BtnDanju->isEnabled()) return;
    showDocumentDetail(ADOQuery1->asInteger(QStringLiteral("InOutRecnum")));
}
