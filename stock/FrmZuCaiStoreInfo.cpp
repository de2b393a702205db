/*
 * Edits an assembly or split document, which holds two line lists: consumed goods leaving one
 * warehouse and produced goods entering another. AssemblyModel presents the produced list to the
 * base form as its lines, so the inherited line commands act on that one, while the second grid
 * shows the consumed list and calls its own add and change methods. Both lists belong to the same
 * document, and updateStatus shows their totals side by side. ShowAssemblyDocument opens the form
 * on an existing document number.
 */
#include "FrmZuCaiStoreInfo.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmStoreZuCaiDetail.h"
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

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kAssemblyCaption = QStringLiteral("组装拆分单");

// The document as the form's base sees it: its line list is the produced lines (the save
// wants at least one of them); the consumed lines have a grid of their own.
class AssemblyModel : public stock::StockDocumentModel {
public:
    AssemblyModel() : stock::StockDocumentModel(stock::AssemblyKind::instance(), Workstation::program()) {}
    DataSet* lineList() override { return document().inList(); }
    // Hands the base form the produced side's figures, matching lineList; the consumed side is
    // read straight from the document in updateStatus.
    DocTotals totals() const override
    {
        const stock::StockTotals& t = document().totals();
        return {t.inCount, t.inQuantity, t.inMoney};
    }
    // Clears the produced lines only and leaves the consumed ones. The totals are held by the
    // document, so they are recalculated once the rows are gone.
    void clearLines() override
    {
        document().inList()->clearRows();
        document().recalc();
    }
};

// Field name and title of each column in the consumed grid, in display order. The titles are UTF-8
// and are converted with fromUtf8 where the columns are added.
const char* const kColumns[][2] = {{"SelfCode", "商品编号"}, {"ChucangCode", "出厂编码"}, {"GoodsName", "商品名称"},
                                   {"Model", "型号"},        {"Style", "规格"},         {"Unit", "单位"},
                                   {"GoodsState", "状态"},   {"Amount", "数量"},        {"SalePrice", "价格"},
                                   {"Moneys", "金额"},       {"Notes", "说明"}};

} // namespace

TFrmZuCaiStoreInfo::TFrmZuCaiStoreInfo(QWidget* parent) : TDocumentFormBase(parent)
{
    setObjectName(QStringLiteral("FrmZuCaiStoreInfo"));
    setCaption(kAssemblyCaption);
    setLogVisits(false);   // this form logs its visit as "进出" (formShow)
    // Must come before anything that calls doc(), such as the second grid below, which is bound to
    // the document's consumed lines.
    setModel(new AssemblyModel);
    setCommands({Command::Prior, Command::Next, Command::Add, Command::Edit, Command::Delete, Command::Cancel,
                 Command::Save, Command::Print, Command::Approve, Command::Exit});
    setGridKey(QStringLiteral("DBGrid1_ZuCaiStoreInfoKd"));
    setImportKind(4);
    setEditableColumns({QStringLiteral("ChucangCode"), QStringLiteral("GoodsState"), QStringLiteral("Amount")});

    InOutNo = addField(0, 0, QStringLiteral("单 据 号"), kit::named(new QLineEdit, QStringLiteral("InOutNo")), QStringLiteral("InOutNo"));
    ZDdate = addField(0, 3, QStringLiteral("单据日期"), kit::named(new DateEdit, QStringLiteral("ZDdate")), QStringLiteral("InOutDate"));
    CMBDepartID = addComboField(0, 6, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"), QStringLiteral("DepartID"),
                                QStringLiteral("SPDepartID"), [this] { SelectDepartment(CMBDepartID); });
    CMBStore = addComboField(1, 0, QStringLiteral("出库库房"), QStringLiteral("CMBStore"), QStringLiteral("StoreID"),
                             QStringLiteral("SPStore2"), [this] { SelectStore(CMBStore); });
    CMBInStore = addComboField(1, 3, QStringLiteral("入库库房"), QStringLiteral("CMBInStore"), QStringLiteral("InStoreID"),
                               QStringLiteral("SPStore"), [this] { SelectStore(CMBInStore); });
    CMBSellMan = addStaffField(1, 6, QStringLiteral("责 任 人"), QStringLiteral("CMBSellMan"), QStringLiteral("SellMan"),
                               QStringLiteral("SPSellMan"), [this] { SelectStaff(CMBSellMan, 3, GetComboObjectId(CMBDepartID)); });
    Note = addBottomField(QStringLiteral("备注"), QStringLiteral("Note"), QStringLiteral("Note"));
    setNumberBox(InOutNo);
    setDateBox(ZDdate);
    setFirstField(CMBStore);

    addLineColumns();
    // The grid keeps its own settings key and its own callbacks, so adding or changing here never
    // reaches the produced list.
    RzDBGrid2 = addLineGrid(QStringLiteral("RzDBGrid2"), QStringLiteral("PopupMenu2"), &doc().lines(),
                            QStringLiteral("DBGrid2_ZuCaiStoreInfoKd"), 3, QStringLiteral("出库明细表"),
                            {QStringLiteral("ChucangCode"), QStringLiteral("GoodsState")}, [this] { addConsumedLine(); },
                            [this] { changeConsumedLine(); });
    for (const auto& c : kColumns) RzDBGrid2->addColumn(QLatin1String(c[0]), QString::fromUtf8(c[1]), 80);
    const QString mask = DM_data ? DM_data->MoneyMask : QStringLiteral("#0.00");
    for (const char* f : {"SalePrice", "Moneys"}) doc().lines().setDisplayFormat(QLatin1String(f), mask);

    // the consumed lines above the produced ones, each taking half of the room
    auto* root = static_cast<QVBoxLayout*>(layout());
    // The position is read before the grid is taken out, since it cannot be found afterwards. If
    // the grid was at 3, the consumed group goes to 3 and the produced group to 4, and whatever
    // followed stays below both.
    const int at = root->indexOf(RzDBGrid1);
    root->removeWidget(RzDBGrid1);
    GroupOut = kit::named(new QGroupBox(QStringLiteral("出库明细")), QStringLiteral("GroupOut"));
    (new QVBoxLayout(GroupOut))->addWidget(RzDBGrid2);
    GroupIn = kit::named(new QGroupBox(QStringLiteral("入库明细")), QStringLiteral("GroupIn"));
    (new QVBoxLayout(GroupIn))->addWidget(RzDBGrid1);
    root->insertWidget(at, GroupOut, 1);
    root->insertWidget(at + 1, GroupIn, 1);

    SPMoneys2 = kit::named(new QLabel(this), QStringLiteral("SPMoneys2"));
    StatusBar1->insertWidget(2, SPMoneys2);
    // Hidden because SPMoneys2 shows the amounts of both sides.
    SPMoneys->hide();

    // Both warehouse boxes get the same filter, so a warehouse can be chosen as source, as target
    // or as both.
    guarded(this, QStringLiteral("FormCreate"), [&] {
        FillComboByKind(CMBStore, ComboKind::Warehouses, QStringLiteral(" and TypeFlags = 2 and ZTFlags = 0"));
        FillComboByKind(CMBInStore, ComboKind::Warehouses, QStringLiteral(" and TypeFlags = 2 and ZTFlags = 0"));
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(CMBSellMan, StaffRole::Storekeeper);
    });
    resize(1000, 700);
}

// Relies on the constructor having set an AssemblyModel, which derives from StockDocumentModel.
stock::StockDocument& TFrmZuCaiStoreInfo::doc() const { return static_cast<stock::StockDocumentModel*>(model())->document(); }

void TFrmZuCaiStoreInfo::formShow()
{
    writeLog(kAssemblyCaption, QStringLiteral("进出") + kAssemblyCaption);
    TDocumentFormBase::formShow();
}

void TFrmZuCaiStoreInfo::formClose() { writeLog(kAssemblyCaption, QStringLiteral("退出") + kAssemblyCaption); }

ListQuery TFrmZuCaiStoreInfo::documentList()
{
    return stock::openStockDocuments(doc().kind(), OperatorScopes(), DataScope::partners(PartnerKind::Any));
}

// Runs the base version first and then overwrites its count and quantity texts, which cover one
// list only. Each figure reads consumed/produced: two parts assembled into one product show
// 合计：2/1.
void TFrmZuCaiStoreInfo::updateStatus()
{
    TDocumentFormBase::updateStatus();
    const stock::StockTotals& t = doc().totals();
    SPrercod->setText(QStringLiteral("合计：%1/%2").arg(t.count).arg(t.inCount));
    SPNum->setText(QStringLiteral("出/入数量：") + MoneyEdit::format(t.quantity, MoneyEdit::Quantity) + QLatin1Char('/')
                   + MoneyEdit::format(t.inQuantity, MoneyEdit::Quantity));
    SPMoneys2->setText(QStringLiteral("出/入库金额：") + t.money.toString(2) + QLatin1Char('/') + t.inMoney.toString(2));
}

// Both warehouses are required even though a line uses just one of them. The first missing box
// gets the hint and the focus, the source before the target.
bool TFrmZuCaiStoreInfo::lineStores()
{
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

// Adds a produced line, so the target warehouse is passed and Produced is true. A new line starts
// in the state 成品.
void TFrmZuCaiStoreInfo::addLine()
{
    if (lineStores()) EditAssemblyLine(0, GetComboObjectId(CMBInStore), QStringLiteral("成品"), doc(), true, this);
}

void TFrmZuCaiStoreInfo::changeLine()
{
    const DataSet* l = doc().inList();
    // The produced list is reached by pointer and may be null, unlike the consumed one, so it is
    // tested before isEmpty.
    if (!lineStores() || !l || l->isEmpty()) return;
    EditAssemblyLine(l->asInteger(QStringLiteral("GoodsCode")), GetComboObjectId(CMBInStore), l->asString(QStringLiteral("GoodsState")),
                     doc(), true, this);
}

// Counterpart of addLine for goods taken from the source warehouse. The grid calls it directly, so
// it checks for itself that the document is being edited.
void TFrmZuCaiStoreInfo::addConsumedLine()
{
    if (isEditing() && lineStores()) EditAssemblyLine(0, GetComboObjectId(CMBStore), QStringLiteral("成品"), doc(), false, this);
}

void TFrmZuCaiStoreInfo::changeConsumedLine()
{
    const DataSet& l = doc().lines();
    // The editing state is tested first, so a document that is only being viewed brings up no hint
    // about warehouses.
    if (!isEditing() || !lineStores() || l.isEmpty()) return;
    EditAssemblyLine(l.asInteger(QStringLiteral("GoodsCode")), GetComboObjectId(CMBStore), l.asString(QStringLiteral("GoodsState")),
                     doc(), false, this);
}

bool TFrmZuCaiStoreInfo::printOut(int documentId, int mode) { return PrintStockDocument(documentId, mode, QString(), this); }

void ShowAssemblyDocument(const QString& InOutNo, int EditFlag, int Modal, QWidget* parent)
{
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    // Turns the document number into the record id that openDocument needs. When that is refused,
    // the reason is shown and no form is created.
    const Result<int> recnum = stock::openPairedDocument(stock::AssemblyKind::instance(), InOutNo);
    if (!recnum) {
        ShowMessage(recnum.message(), QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, parent);
        return;
    }
    auto* f = new TFrmZuCaiStoreInfo;
    // The document is loaded before the dialog is shown, with EditFlag passed on unchanged to
    // choose how it opens.
    f->openDocument(*recnum, EditFlag);
    ShowFormModal(f, parent);
}
