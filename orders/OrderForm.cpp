#include "OrderForm.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmDiqu.h"
#include "Guarded.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "OrderDocumentModel.h"
#include "OrderFormSetup.h"
#include "OrderTexts.h"
#include "lists/ComboFillers.h"
#include "print/ReportPrint.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace orders {

namespace {

QLineEdit* shownBox(const QString& name)
{
    auto* e = kit::named(new QLineEdit, name);
    e->setReadOnly(true);
    return e;
}

} // namespace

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
                                   const int depart = GetComboObjectId(CMBDepartID);
                                   SelectStaff(CMBSellMan, int(setup_.staff), depart > 0 ? depart : -1);
                               });
    UserName = addField(2, 0, setup.contactLabel, kit::named(new QLineEdit, QStringLiteral("UserName")), QStringLiteral("UserName"));
    UserTele = addField(2, 3, setup.phoneLabel, kit::named(new QLineEdit, QStringLiteral("UserTele")), QStringLiteral("UserTele"));
    DaohuoDate = addField(2, 6, setup.dateLabel, kit::named(new DateEdit, QStringLiteral("DaohuoDate")), QStringLiteral("DaohuoDate"));
    UserAddress = nullptr;
    if (setup.address) {
        UserAddress = addField(3, 0, QStringLiteral("用户地址"), kit::named(new QLineEdit, QStringLiteral("UserAddress")),
                               QStringLiteral("UserAddress"), 8);
        UserAddress->installEventFilter(this);
    }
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
    headerLayout()->addWidget(RBNoCheck, 4, 0, 1, 9);
    RBNoCheck->hide();

    addLineColumns();

    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(CMBStore, ComboKind::Warehouses);
        FillComboByKind(CMBClientID, setup.partners, setup.partnerCondition);
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, setup.staff);
    });
    resize(1000, 640);
}

OrderDocument& TOrderForm::doc() const { return static_cast<OrderDocumentModel*>(model())->document(); }

ListQuery TOrderForm::documentList()
{
    return OrderDocument::openOrders(doc().kind(), OperatorScopes()).orderBy(QStringLiteral("OrderRecnum"));
}

void TOrderForm::documentShown()
{
    const OrderHeader& h = doc().header();
    const bool rejected = doc().rejected();
    RBNoCheck->setVisible(rejected);
    ReslutMan->setText(rejected ? GetOperatorName(h.ReslutMan) : QString());
    ReslutDate->setText(rejected && h.ReslutDate.isValid() ? h.ReslutDate.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString());
    ReslutNote->setText(rejected ? h.ReslutNote : QString());
}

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

void TOrderForm::changeLine()
{
    const int store = lineStore();
    if (!store || doc().lines().isEmpty()) return;
    setup_.editLine(doc().lines().asInteger(QStringLiteral("GoodsCode")), store, doc().lines().asString(QStringLiteral("GoodsState")),
                    doc(), this);
}

bool TOrderForm::printOut(int documentId, int mode) { return PrintOrderDocument(documentId, mode, QString(), this); }

bool TOrderForm::eventFilter(QObject* watched, QEvent* e)
{
    if (UserAddress && watched == UserAddress && e->type() == QEvent::MouseButtonDblClick && isEditing()) {
        ShowRegionDropDown(UserAddress);
        return true;
    }
    return TDocumentFormBase::eventFilter(watched, e);
}

} // namespace orders
