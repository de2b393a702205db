/*
 * Edits a transfer between two warehouses as one document whose lines carry an out side and an in
 * side. The constructor sets the model first and then builds the bound header boxes, the line
 * columns and the warehouse lists around it; the other methods reach the document through that
 * model. Adding or changing a line first passes the check that both warehouses are chosen, then
 * opens the line dialog. The pick-up date follows the haulage tick in two places: on screen
 * through followPickup, and in the stored header through headerStored. ShowTransferDocument turns
 * a document number into a record and opens it in a form instance of its own.
 */
#include "FrmDiaoboStoreInfo.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmStoreDiaoboDetail.h"
#include "Guarded.h"
#include "MasterPickers.h"
#include "StockDocumentModel.h"
#include "StockKinds.h"
#include "StockTexts.h"
#include "lists/ComboFillers.h"
#include "print/ReportPrint.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace {
const QString kCaption = QStringLiteral("调拨单");
} // namespace

TFrmDiaoboStoreInfo::TFrmDiaoboStoreInfo(QWidget* parent) : TDocumentFormBase(parent)
{
    setObjectName(QStringLiteral("FrmDiaoboStoreInfo"));
    setCaption(kCaption);
    setLogVisits(false);   // this form logs its visit as "进出" (formShow)
    // doc() casts this model back to StockDocumentModel, so the object set here must keep that
    // type. It has to be in place before the code further down that calls model() or doc().
    setModel(new stock::StockDocumentModel(stock::TransferKind::instance(), Workstation::program()));
    setCommands({Command::Prior, Command::Next, Command::Add, Command::Edit, Command::Delete, Command::Cancel,
                 Command::Save, Command::Print, Command::Approve, Command::Exit});
    setGridKey(QStringLiteral("DBGrid1_DiaoboStoreInfoKd"));
    setImportKind(2);
    // The in price InSalePrice is in this list, but the quantity and the out price SalePrice are
    // not.
    setEditableColumns({QStringLiteral("ChucangCode"), QStringLiteral("GoodsState"), QStringLiteral("InGoodsState"),
                        QStringLiteral("InSalePrice")});

    InOutNo = addField(0, 0, QStringLiteral("单 据 号"), kit::named(new QLineEdit, QStringLiteral("InOutNo")), QStringLiteral("InOutNo"));
    ZDdate = addField(0, 3, QStringLiteral("单据日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    // The lambda captures this, not the pointer, so CMBDepartID is read when the picker is opened,
    // after the assignment on this line has finished. The warehouse and staff boxes rely on the
    // same thing.
    CMBDepartID = addComboField(0, 6, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"),
                                QStringLiteral("SPDepartID"), [this] { SelectDepartment(CMBDepartID); });
    CMBStore = addComboField(1, 0, QStringLiteral("出库库房"), QStringLiteral("CMBStore"), QStringLiteral("StoreID"),
                             QStringLiteral("SPStore2"), [this] { SelectStore(CMBStore); });
    CMBInStore = addComboField(1, 3, QStringLiteral("入库库房"), QStringLiteral("CMBInStore"), QStringLiteral("InStoreID"),
                               QStringLiteral("SPStore"), [this] { SelectStore(CMBInStore); });
    // The department is read at the moment the staff picker opens, so a department changed after
    // the form was built is taken into account.
    CMBSellMan = addStaffField(1, 6, QStringLiteral("责 任 人"), QStringLiteral("CMBSellMan"), QStringLiteral("SellMan"),
                               QStringLiteral("SPSellMan"), [this] { SelectStaff(CMBSellMan, 3, GetComboObjectId(CMBDepartID)); });
    // The tick is bound to a bit of YewuFlag, not to a field of its own. bindBit does not take a
    // grid position, so the box is placed in the header layout by hand.
    CBLahuo = Fields->bindBit(kit::named(new QCheckBox(QStringLiteral("需拉货")), QStringLiteral("CBLahuo")),
                              QStringLiteral("YewuFlag"), 1);
    headerLayout()->addWidget(CBLahuo, 2, 1);
    SonghuoDate = addField(2, 3, QStringLiteral("拉货日期"), kit::named(new DateTimeEdit, QStringLiteral("SonghuoDate")),
                           QStringLiteral("SonghuoDate"));
    Note = addBottomField(QStringLiteral("备注"), QStringLiteral("Note"), QStringLiteral("Note"));
    setNumberBox(InOutNo);
    setDateBox(ZDdate);
    setFirstField(CMBStore);
    // toggled fires on every change of the tick, whether by the operator or by code setting the
    // box, so the date box follows in both cases. The connection is made after SonghuoDate exists
    // because followPickup uses it.
    connect(CBLahuo, &QCheckBox::toggled, this, &TFrmDiaoboStoreInfo::followPickup);

    addLineColumns({QStringLiteral("SelfCode"), QStringLiteral("ChucangCode"), QStringLiteral("GoodsName"), QStringLiteral("Model"),
                    QStringLiteral("Style"), QStringLiteral("Unit"), QStringLiteral("Amount"), QStringLiteral("GoodsState"),
                    QStringLiteral("SalePrice"), QStringLiteral("Moneys"), QStringLiteral("InGoodsState"),
                    QStringLiteral("InSalePrice"), QStringLiteral("InMoneys"), QStringLiteral("Notes")});
    // A line has a state and a price on each side, so these titles say which side a column belongs
    // to. Positions are looked up by field name, so reordering the columns above does not shift
    // the titles.
    const std::pair<const char*, const char*> titles[] = {{"GoodsState", "出库状态"},   {"SalePrice", "出库价格"},
                                                          {"InGoodsState", "入库状态"}, {"InSalePrice", "入库价格"},
                                                          {"InMoneys", "入库金额"}};
    for (const auto& [field, title] : titles)
        RzDBGrid1->setColumnTitleAt(RzDBGrid1->positionOfField(QLatin1String(field)), QString::fromUtf8(title));
    // Without a data module there is no configured money mask, and a mask with two decimals is
    // used instead.
    const QString mask = DM_data ? DM_data->MoneyMask : QStringLiteral("#0.00");
    for (const char* f : {"InSalePrice", "InMoneys"}) model()->lineList()->setDisplayFormat(QLatin1String(f), mask);

    SPMoneys2 = kit::named(new QLabel(this), QStringLiteral("SPMoneys2"));
    StatusBar1->insertWidget(2, SPMoneys2);

    guarded(this, QStringLiteral("FormCreate"), [&] {
        // The condition is appended to a query that already has a where part, so it must start
        // with " and". Both warehouse boxes take the same condition and therefore offer the same
        // choice.
        FillComboByKind(CMBStore, ComboKind::Warehouses, QStringLiteral(" and TypeFlags = 2 and ZTFlags = 0"));
        FillComboByKind(CMBInStore, ComboKind::Warehouses, QStringLiteral(" and TypeFlags = 2 and ZTFlags = 0"));
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, StaffRole::Storekeeper);
    });
    resize(1000, 640);
}

// The unchecked static_cast is valid because the constructor installs a StockDocumentModel;
// setting another kind of model would make it undefined behaviour.
stock::StockDocument& TFrmDiaoboStoreInfo::doc() const { return static_cast<stock::StockDocumentModel*>(model())->document(); }

void TFrmDiaoboStoreInfo::formShow()
{
    // Written before the base shows the form. The text is the prefix joined to the caption,
    // "进出调拨单"; formClose writes the matching "退出调拨单".
    writeLog(kCaption, QStringLiteral("进出") + kCaption);
    TDocumentFormBase::formShow();
}

void TFrmDiaoboStoreInfo::formClose() { writeLog(kCaption, QStringLiteral("退出") + kCaption); }

ListQuery TFrmDiaoboStoreInfo::documentList()
{
    return stock::openStockDocuments(doc().kind(), OperatorScopes(), DataScope::partners(PartnerKind::Any));
}

void TFrmDiaoboStoreInfo::updateStatus()
{
    // The base runs first so that the texts set below are the ones that remain. SPMoneys holds the
    // in amount here and SPMoneys2 the out amount: with totals of 1200 out and 1350 in, the first
    // label shows 1350 and the second 1200.
    TDocumentFormBase::updateStatus();
    const stock::StockTotals& t = doc().totals();
    SPMoneys2->setText(QStringLiteral("出库金额：") + t.money.toString(2));
    SPMoneys->setText(QStringLiteral("入库金额：") + t.inMoney.toString(2));
}

// The argument is not needed: followPickup asks isEditing() itself, so it gives the same answer
// whether a mode change or the tick triggered it.
void TFrmDiaoboStoreInfo::editingChanged(bool) { followPickup(); }

void TFrmDiaoboStoreInfo::followPickup()
{
    // the pick-up box opens only while "需拉货" is open and ticked
    const bool open = isEditing() && CBLahuo->isChecked();
    // Only access to the box changes here; a date already entered stays visible after the tick is
    // removed. headerStored is what keeps that date out of the document.
    SonghuoDate->setReadOnly(!open);
    SonghuoDate->setEnabled(open);
}

// Overrides the header value in the model and leaves the box alone. With the tick removed and a
// date still in the box, the empty QVariant replaces that date. The step itself cannot refuse the
// save, since it returns done in either case.
StepResult TFrmDiaoboStoreInfo::headerStored()
{
    // without haulage no pick-up date is kept; an invalid one is none
    if (!CBLahuo->isChecked() || !SonghuoDate->dateTime().isValid()) model()->setHeaderValue(QStringLiteral("SonghuoDate"), QVariant());
    return StepResult::done();
}

bool TFrmDiaoboStoreInfo::lineStores()
{
    // An id of 0 or below counts as no choice. The source is tested first and the method returns
    // at once, so with both boxes empty only the message for the source appears.
    if (GetComboObjectId(CMBStore) <= 0) {
        showHint(QStringLiteral("请选择出库库房!"));
        CMBStore->setFocus();
        return false;
    }
    if (GetComboObjectId(CMBInStore) <= 0) {
        showHint(QStringLiteral("请选择入库库房!"));
        CMBInStore->setFocus();
        return false;
    }
    return true;
}

void TFrmDiaoboStoreInfo::addLine()
{
    // Goods code 0 and two empty states start a new line; changeLine passes the values of the
    // current line in the same places.
    if (lineStores())
        EditTransferLine(0, GetComboObjectId(CMBStore), GetComboObjectId(CMBInStore), QString(), QString(), doc(), this);
}

void TFrmDiaoboStoreInfo::changeLine()
{
    // The warehouse check comes first, so a missing warehouse is reported even when the document
    // has no lines. With an empty list the method then ends silently, before any field of a
    // current line is read.
    if (!lineStores() || doc().lines().isEmpty()) return;
    const DataSet& l = doc().lines();
    EditTransferLine(l.asInteger(QStringLiteral("GoodsCode")), GetComboObjectId(CMBStore), GetComboObjectId(CMBInStore),
                     l.asString(QStringLiteral("GoodsState")), l.asString(QStringLiteral("InGoodsState")), doc(), this);
}

bool TFrmDiaoboStoreInfo::printOut(int documentId, int mode) { return PrintStockDocument(documentId, mode, QString(), this); }

// The number is resolved to a record id before a form is created, so a failed look-up shows its
// message and leaves nothing to clean up. Only after that check may recnum be dereferenced.
void ShowTransferDocument(const QString& InOutNo, int EditFlag, int Modal, QWidget* parent)
{
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    const Result<int> recnum = stock::openPairedDocument(stock::TransferKind::instance(), InOutNo);
    if (!recnum) {
        ShowMessage(recnum.message(), QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, parent);
        return;
    }
    // Created without a parent and loaded before it is shown; the caller's window is given to
    // ShowFormModal, and this function keeps no hold on the form afterwards.
    auto* f = new TFrmDiaoboStoreInfo;
    f->openDocument(*recnum, EditFlag);
    ShowFormModal(f, parent);
}
