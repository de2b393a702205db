/*
 * Enters one price adjustment and closes once it is saved. The constructor ties the boxes and the
 * line grid to a stock document model; lines are added and changed in the detail dialog, which
 * works on the same document through doc() and needs a warehouse chosen first. Both save commands
 * go through saveOnly, which checks the right before the base class saves. Printing comes after
 * the save because it needs the document's id.
 */
#include "FrmStoreTiaojiaInfo.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmStoreTiaojiaDetail.h"
#include "Guarded.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "StockDocumentModel.h"
#include "StockKinds.h"
#include "StockTexts.h"
#include "lists/ComboFillers.h"
#include "names/Rights.h"
#include "print/ReportPrint.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace {
const QString kCaption = QStringLiteral("调价单");
} // namespace

TFrmStoreTiaojiaInfo::TFrmStoreTiaojiaInfo(QWidget* parent) : TDocumentFormBase(parent)
{
    setObjectName(QStringLiteral("FrmStoreTiaojiaInfo"));
    setCaption(kCaption);
    setLogVisits(false);   // this form logs its visit as "进出" (formShow)
    setModel(new stock::StockDocumentModel(stock::PriceAdjustmentKind::instance(), Workstation::program()));
    setCommands({Command::Save, Command::SavePrint, Command::Exit});
    setLineCommands({LineCommand::Add, LineCommand::Change, LineCommand::Delete, LineCommand::Clear, LineCommand::Export,
                     LineCommand::Columns, LineCommand::ResetColumns, LineCommand::Locate});
    // The key is this form's own, which keeps its column settings apart from those of other
    // document grids.
    setGridKey(QStringLiteral("DBGrid1_StoreTiaojiaInfoKd"));
    setEditableColumns({QStringLiteral("ChucangCode"), QStringLiteral("GoodsState"), QStringLiteral("InSalePrice")});

    InOutNo = addField(0, 0, QStringLiteral("单 据 号"), kit::named(new QLineEdit, QStringLiteral("InOutNo")), QStringLiteral("InOutNo"));
    ZDdate = addField(0, 3, QStringLiteral("单据日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    CMBStore = addComboField(0, 6, QStringLiteral("调整库房"), QStringLiteral("CMBStore"), QStringLiteral("StoreID"),
                             QStringLiteral("SPStore"), [this] { SelectStore(CMBStore); });
    CMBClientID = addComboField(1, 0, QStringLiteral("往来单位"), QStringLiteral("CMBClientID"), QStringLiteral("ClientID"),
                                QStringLiteral("SPClientID"), [this] { SelectClient(CMBClientID, 0); });
    CMBDepartID = addComboField(1, 3, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"),
                                QStringLiteral("SPDepartID"), [this] { SelectDepartment(CMBDepartID); });
    // The department is read when the picker opens, not when the form is built, so the choice
    // follows the department selected at that moment.
    CMBSellMan = addStaffField(1, 6, QStringLiteral("责 任 人"), QStringLiteral("CMBSellMan"), QStringLiteral("SellMan"),
                               QStringLiteral("SPSellMan"), [this] { SelectStaff(CMBSellMan, 3, GetComboObjectId(CMBDepartID)); });
    Note = addBottomField(QStringLiteral("备注"), QStringLiteral("Note"), QStringLiteral("Note"));
    setNumberBox(InOutNo);
    setDateBox(ZDdate);
    setFirstField(CMBStore);

    addLineColumns({QStringLiteral("SelfCode"), QStringLiteral("ChucangCode"), QStringLiteral("GoodsName"), QStringLiteral("Model"),
                    QStringLiteral("Style"), QStringLiteral("Unit"), QStringLiteral("Amount"), QStringLiteral("GoodsState"),
                    QStringLiteral("SalePrice"), QStringLiteral("Moneys"), QStringLiteral("InSalePrice"),
                    QStringLiteral("InMoneys"), QStringLiteral("Notes")});
    const std::pair<const char*, const char*> titles[] = {{"GoodsState", "商品状态"}, {"SalePrice", "原价"}, {"Moneys", "原金额"},
                                                          {"InSalePrice", "新价"},     {"InMoneys", "新金额"}};
    // Titles are set by looking up each field's position, so the columns must have been added
    // before this loop.
    for (const auto& [field, title] : titles)
        RzDBGrid1->setColumnTitleAt(RzDBGrid1->positionOfField(QLatin1String(field)), QString::fromUtf8(title));
    // Without the data module a plain two-decimal mask is used, so the form can still be built.
    const QString mask = DM_data ? DM_data->MoneyMask : QStringLiteral("#0.00");
    for (const char* f : {"InSalePrice", "InMoneys"}) model()->lineList()->setDisplayFormat(QLatin1String(f), mask);

    SPMoneys2 = kit::named(new QLabel(this), QStringLiteral("SPMoneys2"));
    StatusBar1->insertWidget(2, SPMoneys2);
    for (QLabel* l : {SPMoneys, SPMaker, SPState}) l->hide();

    // The fills share one guarded step: an exception in one of them skips those that follow, and
    // the boxes after it stay unfilled.
    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(CMBStore, ComboKind::Warehouses, QStringLiteral(" and TypeFlags = 2 and ZTFlags = 0"));
        FillComboByKind(CMBClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"));
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, StaffRole::Storekeeper);
    });
    resize(1000, 640);
}

// The cast holds because the constructor gives the form a StockDocumentModel; setting another kind
// of model would break every caller of doc().
stock::StockDocument& TFrmStoreTiaojiaInfo::doc() const { return static_cast<stock::StockDocumentModel*>(model())->document(); }

void TFrmStoreTiaojiaInfo::formShow()
{
    writeLog(kCaption, QStringLiteral("进出") + kCaption);
    TDocumentFormBase::formShow();
}

void TFrmStoreTiaojiaInfo::formClose() { writeLog(kCaption, QStringLiteral("退出") + kCaption); }

// Lets the base class update the bar and then adds the difference between the new and the old
// value of all lines. For 10 pieces going from 5.00 to 6.50 that is 65 - 50 = 15; a price cut
// gives a negative figure.
void TFrmStoreTiaojiaInfo::updateStatus()
{
    TDocumentFormBase::updateStatus();
    const stock::StockTotals& t = doc().totals();
    SPMoneys2->setText(QStringLiteral("金额差异(新价-原价)：") + (t.inMoney - t.money).toString(2));
}

// Returns the chosen warehouse, or 0 after telling the operator to choose one. Callers treat 0 as
// a refusal and need no message of their own.
int TFrmStoreTiaojiaInfo::lineStore()
{
    const int store = GetComboObjectId(CMBStore);
    if (store > 0) return store;
    showHint(QStringLiteral("请选择库房!"));
    CMBStore->setFocus();
    return 0;
}

void TFrmStoreTiaojiaInfo::addLine()
{
    if (const int store = lineStore()) EditPriceAdjustmentLine(0, store, QString(), doc(), this);
}

// The warehouse is asked for before the lines are looked at, so a missing one is reported even
// when the list is empty. Goods and state of the current line tell the dialog what to load.
void TFrmStoreTiaojiaInfo::changeLine()
{
    const int store = lineStore();
    if (!store || doc().lines().isEmpty()) return;
    EditPriceAdjustmentLine(doc().lines().asInteger(QStringLiteral("GoodsCode")), store,
                            doc().lines().asString(QStringLiteral("GoodsState")), doc(), this);
}

bool TFrmStoreTiaojiaInfo::printOut(int documentId, int mode) { return PrintStockDocument(documentId, mode, QString(), this); }

bool TFrmStoreTiaojiaInfo::saveOnly()
{
    // the document is saved printed and approved: the form's right governs the save itself
    if (!HasRight(Right::PriceAdjustment)) {
        showHint(stocktext::NoRightEdit);
        return false;
    }
    // Calls the base class by name, because the override in this class also closes the form and
    // savePrintDocument must print before that.
    return TDocumentFormBase::saveDocument();
}

// The form closes only after a successful save, so a refusal leaves the entered lines in place.
bool TFrmStoreTiaojiaInfo::saveDocument()
{
    if (!saveOnly()) return false;
    closeNow();
    return true;
}

bool TFrmStoreTiaojiaInfo::savePrintDocument()
{
    // the save itself marks the pair printed: without a template to print it on, 保存打印 is
    // refused before anything is written (保存 alone still saves)
    if (!PrintCanStart(this, QStringLiteral("BtnPrintClick"), stocktext::PrintFailed, [] {
            RequireReportFile(StockDocumentTemplate(stock::PriceAdjustmentKind::instance().inOutType()));
        }))
        return false;
    if (!saveOnly()) return false;
    // The document is already saved here, so a failed print is reported but does not change the
    // outcome: the form closes and the result is true. Staying open would invite saving the same
    // adjustment again.
    guardedStep<std::exception>(this, QStringLiteral("BtnPrintClick"), stocktext::PrintFailed,
                                [&] { printOut(model()->documentId(), PrintModePrint); });
    closeNow();
    return true;
}
