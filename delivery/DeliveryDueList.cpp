/*
 * Builds one form class that serves two reminder lists and turns its boxes into a DueFilter for
 * dueQuery. The DueList value given to the constructor decides which boxes are created; the
 * pointers of the others stay null, and the later methods test those pointers. Showing the form
 * fills the combos first and refreshes afterwards, because the statement is built from what the
 * boxes hold at that moment. The detail button is worked out again after a refresh, when the
 * current row moves and before a click is acted on.
 */
#include "DeliveryDueList.h"

#include "DataModule.h"
#include "Common.h"
#include "LoginState.h"
#include "lists/ComboFillers.h"
#include "names/SysParams.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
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
    DocumentFilterPanel p(this);
    addCommonRows(p, dueDateColumns(list), DueDefaultRange1, false,
                  overdue ? QStringLiteral("联 系 人") : QStringLiteral("客户姓名"));
    if (overdue) {
        // One text box serves two searches here: the index of CBlsit travels with the text as
        // addressKind and tells dueQuery which was meant.
        CBlsit = p.addBare(2, 4, p.itemsBox(QStringLiteral("CBlsit"), dueAddressKinds()), QStringLiteral("地址或备注"));
        UserAddress = p.addBare(2, 5, p.text(QStringLiteral("UserAddress")), QStringLiteral("拉送地址或业务备注"));
        DelCode = p.addText(2, 6, QStringLiteral("配送单号"), QStringLiteral("DelCode"));
        CarCPH2 = p.typedBox(QStringLiteral("CarCPH2"));
        p.field(3, 0, QStringLiteral("车 牌 号"), CarCPH2);
    } else {
        UserAddress = p.addText(2, 4, QStringLiteral("拉送地址"), QStringLiteral("UserAddress"));
        Note = p.addText(2, 6, QStringLiteral("备    注"), QStringLiteral("Note"));
        CBInOut = p.addItems(3, 0, QStringLiteral("出入方向"), QStringLiteral("CBInOut"), dueDirections());
    }
    CBPrint = p.addItems(3, 2, QStringLiteral("打印审核"), QStringLiteral("CBPrint"), duePrintStates());
    CBType = p.addItems(3, 4, QStringLiteral("单据类型"), QStringLiteral("CBType"), dueDocTypes());
    addPersonRows(p, 3, duePersonRoles(list), overdue ? OverdueDefaultRole : 0, [this] { QueryClick(); });
    // the list opens with the panel collapsed
    setPanelCollapsed(true);

    connect(BtnDanju, &QAction::triggered, this, &TDeliveryDueList::DetailClick);
    connect(ADOQuery1, &DataSet::afterScroll, this, &TDeliveryDueList::updateButtons);
    // No query is open yet, so this leaves the detail button disabled until rows arrive.
    updateButtons();
}

void TDeliveryDueList::formShow()
{
    fillCommon(formClassName(), QStringLiteral("formShow"), caption());
    if (CarCPH2) fillPlates(CarCPH2);
    refresh();
}

DueFilter TDeliveryDueList::filter() const
{
    DueFilter f;
    readCommon(f);
    // The appointment list has no CBlsit, so its address text goes out with kind 0.
    f.addressKind = CBlsit ? CBlsit->currentIndex() : 0;
    f.address = UserAddress->text();
    if (Note) f.note = Note->text();
    if (DelCode) f.tripNo = DelCode->text();
    if (CarCPH2) f.plate = CarCPH2->currentText();
    if (CBInOut) f.direction = CBInOut->currentIndex();
    f.printState = CBPrint->currentIndex();
    f.docType = CBType->currentIndex();
    return f;
}

ListQuery TDeliveryDueList::listQuery()
{
    // The reminder days are read from the system parameter at each listing, and only for the
    // appointment list; the overdue list passes 0.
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
    // Checked afresh because this slot is public and can run without the button; an empty list
    // returns before a row is read.
    updateButtons();
    if (!BtnDanju->isEnabled()) return;
    showDocumentDetail(ADOQuery1->asInteger(QStringLiteral("InOutRecnum")));
}
