/*
 * Enters and edits stock-out documents of the kind OtherStockOutKind. The constructor installs a
 * model for that kind, binds the header boxes to its fields and gives the combo boxes their
 * pickers; the base class drives the rest and calls back here for the document list, the line
 * dialog and printing. Lines need a warehouse, so addLine and changeLine both go through lineStore
 * first and pass the dialog the document that doc() takes from the model.
 */
#include "FrmOutStoreInfo.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmDiqu.h"
#include "FrmStoreOutDetail.h"
#include "Guarded.h"
#include "MasterPickers.h"
#include "StockDocumentModel.h"
#include "StockKinds.h"
#include "lists/ComboFillers.h"
#include "print/ReportPrint.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"

#include <QEvent>
#include <QLineEdit>

namespace {
// Serves as window caption and as the subject of both visit entries, so the log and the screen
// agree.
const QString kOutCaption = QStringLiteral("其他出库单");
} // namespace

TFrmOutStoreInfo::TFrmOutStoreInfo(QWidget* parent) : TDocumentFormBase(parent)
{
    setObjectName(QStringLiteral("FrmOutStoreInfo"));
    setCaption(kOutCaption);
    setLogVisits(false);   // this form logs its visit as "进出" (formShow)
    setModel(new stock::StockDocumentModel(stock::OtherStockOutKind::instance(), Workstation::program()));
    setCommands({Command::Prior, Command::Next, Command::Add, Command::Edit, Command::Delete, Command::Cancel,
                 Command::Save, Command::Print, Command::Approve, Command::Exit});
    setGridKey(QStringLiteral("DBGrid1_OutStoreInfoKd"));
    setImportKind(1);
    setEditableColumns({QStringLiteral("ChucangCode"), QStringLiteral("GoodsState")});

    InOutNo = addField(0, 0, QStringLiteral("单 据 号"), kit::named(new QLineEdit, QStringLiteral("InOutNo")), QStringLiteral("InOutNo"));
    ZDdate = addField(0, 3, QStringLiteral("单据日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    CMBStore = addComboField(0, 6, QStringLiteral("库房名称"), QStringLiteral("CMBStore"), QStringLiteral("StoreID"),
                             QStringLiteral("SPStore"), [this] { SelectStore(CMBStore); });
    CMBClientID = addComboField(1, 0, QStringLiteral("往来单位"), QStringLiteral("CMBClientID"), QStringLiteral("ClientID"),
                                QStringLiteral("SPClientID"), [this] { SelectClient(CMBClientID, 100); });
    CMBDepartID = addComboField(1, 3, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"),
                                QStringLiteral("SPDepartID"), [this] { SelectDepartment(CMBDepartID); });
    // The lambda reads CMBDepartID when the picker is opened, not when the form is built, so the
    // department chosen at that moment is the one passed on. The recipient's picker below works
    // the same way.
    CMBSellMan = addStaffField(1, 6, QStringLiteral("责 任 人"), QStringLiteral("CMBSellMan"), QStringLiteral("SellMan"),
                               QStringLiteral("SPSellMan"), [this] { SelectStaff(CMBSellMan, 3, GetComboObjectId(CMBDepartID)); });
    ShiyongMan = addStaffField(2, 0, QStringLiteral("领 用 人"), QStringLiteral("ShiyongMan"), QStringLiteral("ShiyongMan"),
                               QStringLiteral("SPSellMan2"), [this] { SelectStaff(ShiyongMan, 1, GetComboObjectId(CMBDepartID)); });
    YewuCode = addField(2, 3, QStringLiteral("业务单号"), kit::named(new QLineEdit, QStringLiteral("YewuCode")), QStringLiteral("YewuCode"));
    UserName = addField(2, 6, QStringLiteral("客户姓名"), kit::named(new QLineEdit, QStringLiteral("UserName")), QStringLiteral("UserName"));
    UserTele = addField(3, 0, QStringLiteral("客户电话"), kit::named(new QLineEdit, QStringLiteral("UserTele")), QStringLiteral("UserTele"));
    UserAddress = addField(3, 3, QStringLiteral("客户地址"), kit::named(new QLineEdit, QStringLiteral("UserAddress")),
                           QStringLiteral("UserAddress"), 5);
    Note = addBottomField(QStringLiteral("备注"), QStringLiteral("Note"), QStringLiteral("Note"));
    setNumberBox(InOutNo);
    setDateBox(ZDdate);
    setFirstField(CMBStore);
    // A double click on the address is delivered to the box itself, so the form has to watch the
    // box to act on it in eventFilter.
    UserAddress->installEventFilter(this);

    addLineColumns();

    guarded(this, QStringLiteral("FormCreate"), [&] {
        // The extra text is a fragment that continues a condition, hence the leading " and ". This
        // list is narrower than the one in the document detail form, which does not ask for
        // ZTFlags = 0.
        FillComboByKind(CMBStore, ComboKind::Warehouses, QStringLiteral(" and TypeFlags = 2 and ZTFlags = 0"));
        FillComboByKind(CMBClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag <> 0"));
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, StaffRole::Storekeeper);
        FillStaffCombo(ShiyongMan, StaffRole::Salesman);
    });
    resize(1000, 640);
}

// The cast is unchecked and holds as long as the constructor installs a StockDocumentModel. Every
// line operation below works on this one document.
stock::StockDocument& TFrmOutStoreInfo::doc() const { return static_cast<stock::StockDocumentModel*>(model())->document(); }

void TFrmOutStoreInfo::formShow()
{
    // Written before the base class does its own work on showing, so the visit is recorded ahead
    // of whatever that work does.
    writeLog(kOutCaption, QStringLiteral("进出") + kOutCaption);
    TDocumentFormBase::formShow();
}

// Closes the pair begun in formShow: one visit logs "进出其他出库单" and then "退出其他出库单", both under the
// same subject.
void TFrmOutStoreInfo::formClose() { writeLog(kOutCaption, QStringLiteral("退出") + kOutCaption); }

ListQuery TFrmOutStoreInfo::documentList()
{
    // The kind is taken from the form's own document, which keeps the list and the document being
    // edited to the same kind. The operator's scopes are passed along, with nonSuppliers as the
    // partner part.
    return stock::openStockDocuments(doc().kind(), OperatorScopes(), OperatorScopes().nonSuppliers);
}

int TFrmOutStoreInfo::lineStore()
{
    const int store = GetComboObjectId(CMBStore);
    // Any id of 0 or less counts as no warehouse. The callers can then stop without a message of
    // their own, since the hint has been shown and the focus moved to the box to be filled.
    if (store > 0) return store;
    showHint(QStringLiteral("请选择库房!"));
    CMBStore->setFocus();
    return 0;
}

void TFrmOutStoreInfo::addLine()
{
    // Goods code 0 with no state asks the dialog for a new line, while changeLine passes the code
    // and state of an existing one.
    if (const int store = lineStore()) EditStockOutLine(0, store, QString(), doc(), this);
}

void TFrmOutStoreInfo::changeLine()
{
    const int store = lineStore();
    // The warehouse is asked for first, so its hint appears even when the document has no lines.
    // The test for empty lines must come before the reads below, which need a current row.
    if (!store || doc().lines().isEmpty()) return;
    EditStockOutLine(doc().lines().asInteger(QStringLiteral("GoodsCode")), store, doc().lines().asString(QStringLiteral("GoodsState")),
                     doc(), this);
}

bool TFrmOutStoreInfo::printOut(int documentId, int mode) { return PrintStockDocument(documentId, mode, QString(), this); }

bool TFrmOutStoreInfo::eventFilter(QObject* watched, QEvent* e)
{
    // Acts only while the document is being edited; otherwise the double click goes on to the base
    // class and the box handles it as usual. Returning true consumes the event, so the box does
    // not also select a word under the region list.
    if (watched == UserAddress && e->type() == QEvent::MouseButtonDblClick && isEditing()) {
        ShowRegionDropDown(UserAddress);
        return true;
    }
    return TDocumentFormBase::eventFilter(watched, e);
}

void ShowOtherOutDocument(int InOutRecnum, int EditFlag, int Modal, QWidget* parent)
{
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmOutStoreInfo;
    // The document is opened before the form is shown, and EditFlag decides whether it goes
    // straight into editing: the default of -1 does so, 0 only displays it.
    f->openDocument(InOutRecnum, EditFlag);
    ShowFormModal(f, parent);
}
