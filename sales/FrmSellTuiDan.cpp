/*
 * Turns the sales form into the return form: the base class builds the boxes over a return
 * document, then the constructor hides what a return does not use and adds a bar for the number of
 * the sale. A sale comes in through takeSale(), from the bar or, for a form opened on a known
 * sale, from formShow(). The document takes the sale over and the boxes are then filled from it.
 * Entering a line needs a warehouse but, unlike on a sale, no customer.
 */
#include "FrmSellTuiDan.h"

#include "Common.h"
#include "FrmSellTuiDetail.h"
#include "Guarded.h"
#include "Launchers.h"
#include "SalesDocument.h"
#include "SalesDocumentModel.h"
#include "SalesTexts.h"
#include "StockTexts.h"
#include "db/Connection.h"
#include "lists/ComboFillers.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

namespace {
} // namespace

TFrmSellTuiDan::TFrmSellTuiDan(QWidget* parent)
    : TFrmSellOut(parent, new sales::SalesDocumentModel(sales::SalesReturnKind::instance(), Workstation::program()), QStringLiteral("销售退货单"))
{
    setObjectName(QStringLiteral("FrmSellTuiDan"));
    // build() has already set the grid key and import kind of the sale, and these two calls
    // replace them.
    setGridKey(QStringLiteral("DBGrid1_SellTuiDanKd"));
    setImportKind(10);
    setCommands({Command::Prior, Command::Next, Command::Add, Command::Edit, Command::Delete, Command::Cancel, Command::Save,
                 Command::Print, Command::Approve, Command::Exit});
    if (QAction* a = command(Command::Approve)) a->setVisible(doc().approvalShown());

    // the order number comes with the sale; prices are the sale's, no batch discount
    delete OldInOutNoLookUp;
    OldInOutNoLookUp = nullptr;
    OldInOutNoButton->setVisible(false);
    NBatchDiscount->setVisible(false);
    // The label was made by the base class and has no member of its own, so it is found as the one
    // whose buddy is the amount box.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == static_cast<QWidget*>(ReceMoneys)) l->setText(QStringLiteral("实退金额"));

    // the sale is taken while the return is edited: editingChanged opens the bar
    const LookupBar bar = addLookupBar(nullptr, QStringLiteral("按销售单号退货→"), QStringLiteral("选择销售单"), launchername::SelectSalesDocument, 2,
                                       [this] { takeSale(InOutNoCode->text()); }, QStringLiteral("RzToolButton3"));
    InOutNoCode = bar.box;
    InOutNoCodeButton = bar.picker;
    RzToolButton3 = bar.query;
}

void TFrmSellTuiDan::formShow()
{
    TFrmSellOut::formShow();
    // Applies only to a form opened for a given sale, and only while it is being edited, since
    // takeSale() refuses outside editing.
    if (sourceSale_ <= 0 || !isEditing()) return;
    guarded(this, QStringLiteral("FormShow"), [&] {
        // The form is given the sale's id, but takeSale() works by number, so the number is read
        // first and the sale passes the same check as a typed one.
        const QVariant no = doc().db().scalar(QStringLiteral("SELECT InOutNo FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                              {{QStringLiteral(":r"), sourceSale_}});
        // Cleared before the sale is taken, so showing the form again does not take it a second
        // time, even if it was refused.
        sourceSale_ = 0;
        if (no.isValid() && !no.isNull()) takeSale(no.toString());
    });
}

bool TFrmSellTuiDan::takeSale(const QString& number)
{
    if (!isEditing() || number.trimmed().isEmpty()) return false;
    const std::optional<bool> taken = guarded(this, QStringLiteral("TakeSale"), [&] {
        const Result<int> found = doc().findReturnableSale(number);
        if (!found) return showStep(found.refusal());
        const int sale = *found;
        // what was typed so far stays with the return
        if (!storeHeader()) return false;
        // Answering No does not stop the step: the sale is taken over with the present lines left
        // in the list.
        bool clear = false;
        if (!doc().lines().isEmpty()) clear = ShowMessage(salestext::ClearLinesQuestion, QStringLiteral("提示"), MsgIcon::Question,
                                                          MsgButtons::YesNo, this) == MsgResult::Yes;
        doc().takeOverSale(sale, clear);
        return true;
    });
    if (!taken.value_or(false)) return false;
    // Fills the boxes from the document. Without storeHeader() above, values typed but not yet in
    // the header would be lost here.
    showDocument();
    return true;
}

void TFrmSellTuiDan::documentShown()
{
    TFrmSellOut::documentShown();
    InOutNoCode->setText(doc().header().extra(sales::salescol::TuiInOutNo).toString());
}

void TFrmSellTuiDan::editingChanged(bool editing)
{
    TFrmSellOut::editingChanged(editing);
    // The base class has just enabled these two by the editing state, so they must be switched off
    // after its call, not before.
    OldInOutNoButton->setEnabled(false);
    NBatchDiscount->setEnabled(false);
    InOutNoCode->setReadOnly(!editing);
    RzToolButton3->setEnabled(editing);
    InOutNoCodeButton->setEnabled(editing && HasLauncher(launchername::SelectSalesDocument));
}

bool TFrmSellTuiDan::eventFilter(QObject* watched, QEvent* e)
{
    // Swallowed whether or not the return is being edited, and before the base class sees it.
    if (e->type() == QEvent::MouseButtonDblClick && watched == OldInOutNo) return true;   // no order picker on a return
    return TFrmSellOut::eventFilter(watched, e);
}

void TFrmSellTuiDan::addLine()
{
    // lineHeader() is not used, because it would insist on a customer and check the customer's
    // prices; a return line is proposed at the list price for no customer.
    if (!isEditing()) return;
    const int store = GetComboObjectId(CMBStore);
    if (store <= 0) {
        showStep(StepResult::refuse(ordertext::NoWarehouseForLine, QStringLiteral("CMBStore")));
        return;
    }
    doc().header().StoreID = store;
    ShowSalesReturnLine(0, store, QString(), doc(), this);
}

void TFrmSellTuiDan::changeLine()
{
    if (!isEditing() || doc().lines().isEmpty()) return;
    const int store = GetComboObjectId(CMBStore);
    if (store <= 0) {
        showStep(StepResult::refuse(ordertext::NoWarehouseForLine, QStringLiteral("CMBStore")));
        return;
    }
    doc().header().StoreID = store;
    // The goods code and state of the current line tell the dialog which line is being changed;
    // addLine() passes 0 and an empty state instead.
    ShowSalesReturnLine(doc().lines().asInteger(QStringLiteral("GoodsCode")), store,
                        doc().lines().asString(QStringLiteral("GoodsState")), doc(), this);
}

void ShowSalesReturn(int RecordNo, int Editable, int Modal, int SourceSale, QWidget* parent)
{
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmSellTuiDan;
    // An existing return wins: SourceSale counts only when RecordNo is 0 or less.
    if (RecordNo > 0) {
        f->openDocument(RecordNo, Editable);
    } else {
        // Only noted here; the sale itself is taken in formShow(), once the form is shown and in
        // editing.
        f->setSourceSale(SourceSale);
        // a return taken from the sales query stays in editing until it is first saved
        if (Editable == 0) f->keepEditingUntilSaved();
    }
    ShowFormModal(f, parent);
}
