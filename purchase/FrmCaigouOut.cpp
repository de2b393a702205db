/*
 * Turns the receipt form into the return form: the base constructor gets the return kind, and the
 * code here adds the source receipt box, the grid columns and the return line dialog. A receipt
 * comes in by number from the box or by id from the launcher. Both ways end in loadReceipt, which
 * first makes sure a return is being edited and its header stored, then takes the receipt's lines.
 */
#include "FrmCaigouOut.h"

#include "Common.h"
#include "Guarded.h"
#include "FrmCaigouOutDetail.h"
#include "Launchers.h"
#include "PurchaseImport.h"
#include "PurchaseKinds.h"
#include "PurchaseTexts.h"
#include "StockDocument.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>

using namespace purchase;

namespace {
} // namespace

TFrmCaigouOut::TFrmCaigouOut(QWidget* parent) : TFrmCaigouIn(PurchaseReturnKind::instance(), parent)
{
    setObjectName(QStringLiteral("FrmCaigouOut"));
    setGridKey(QStringLiteral("DBGrid1_CaigouOutKd"));
    setImportKind(7);
    addLineColumns({QStringLiteral("SelfCode"), QStringLiteral("ChucangCode"), QStringLiteral("GoodsName"), QStringLiteral("Model"),
                    QStringLiteral("Style"), QStringLiteral("Unit"), QStringLiteral("GoodsState")});
    RzDBGrid1->addColumn(QStringLiteral("Amount"), QStringLiteral("退货数量"), 70);
    addLineColumns({QStringLiteral("SalePrice"), QStringLiteral("Moneys"), QStringLiteral("Notes")});
    if (QAction* exportLines = lineCommand(LineCommand::Export)) exportLines->setText(QStringLiteral("导出数据"));

    // the source receipt box sits between 下一条 and 新增 and is usable in every state
    const LookupBar bar = addLookupBar(command(Command::Add), QStringLiteral("按采购单号退货→"), QStringLiteral("选择采购入库单"),
                                       launchername::SelectPurchaseDocument, 2, [this] { loadReceiptByNumber(); });
    LabelSource = bar.label;
    LabelSource->setObjectName(QStringLiteral("LabelSource"));
    InOutNoCode = bar.box;
    InOutNoCodeButton = bar.picker;
    BtnChaxun = bar.queryButton;
}

void TFrmCaigouOut::formShow()
{
    TFrmCaigouIn::formShow();
    // The launcher only notes the receipt's id; the load waits until the base class has done its
    // own work on showing. An id of 0 leaves the form as the base shows it.
    if (sourceReceipt_ > 0) loadReceipt(sourceReceipt_);
}

void TFrmCaigouOut::documentShown()
{
    TFrmCaigouIn::documentShown();
    InOutNoCode->setText(doc().header().extra(purchasecol::TuiInOutNo).toString());
}

void TFrmCaigouOut::addLine()
{
    // lineStore() gives 0 after its own message when no warehouse is chosen, so the dialog stays
    // closed; goods code 0 asks for a new line.
    if (const int store = lineStore()) EditPurchaseReturnLine(0, store, QString(), doc(), this);
}

void TFrmCaigouOut::changeLine()
{
    const int store = lineStore();
    if (!store || doc().lines().isEmpty()) return;
    EditPurchaseReturnLine(doc().lines().asInteger(QStringLiteral("GoodsCode")), store,
                           doc().lines().asString(QStringLiteral("GoodsState")), doc(), this);
}

bool TFrmCaigouOut::loadReceiptByNumber()
{
    const QString number = InOutNoCode->text().trimmed();
    if (number.isEmpty()) return false;
    // There are two kinds of failure: an empty optional means the guarded call gave no answer,
    // while a Result without a value carries a refusal, which showStep puts before the operator.
    const std::optional<Result<int>> found =
        guarded(this, QStringLiteral("FindReceipt"), [&] { return FindApprovedReceipt(doc().env(), number); });
    if (!found) return false;
    if (!*found) return showStep(found->refusal());
    return loadReceipt(**found);
}

bool TFrmCaigouOut::loadReceipt(int InOutRecnum)
{
    // a receipt goes into the return being edited, else into a new one
    if (!isEditing() && !addDocument()) return false;
    // The header goes first, so a refused header ends the load before the operator is asked about
    // clearing lines and before the document takes any from the receipt.
    if (!storeHeader()) return false;
    askClearLines();
    if (!guarded(this, QStringLiteral("LoadReceipt"), [&] { TakeReceipt(doc(), InOutRecnum); })) return false;
    showDocument();
    return true;
}

void ShowPurchaseReturn(int InOutRecnum, int Mode, int Modal, int SourceReceipt, QWidget* parent)
{
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmCaigouOut;
    // An existing return wins over a source receipt. With InOutRecnum 12 and SourceReceipt 57,
    // return 12 opens and 57 is ignored; with 0 and 57, receipt 57 is loaded once the form shows.
    if (InOutRecnum > 0) f->openDocument(InOutRecnum, Mode);
    else f->setSourceReceipt(SourceReceipt);
    ShowFormModal(f, parent);
}
