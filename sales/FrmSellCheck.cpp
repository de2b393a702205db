/*
 * Turns the sales document form into an approval form by giving it the approval model and a bar
 * with only approve and exit. A number goes from the look-up box through lookUp() to the model's
 * approval(), and documentShown() writes the number of the document shown back into the box.
 * stepDone() then ends the form.
 */
#include "FrmSellCheck.h"

#include "Common.h"
#include "Launchers.h"
#include "SalesDocumentModel.h"
#include "SalesTexts.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>

namespace {
} // namespace

TFrmSellCheck::TFrmSellCheck(QWidget* parent)
    : TFrmSellOut(parent, new sales::SalesApprovalModel(Workstation::program()), salestext::ApprovalMenu)
{
    setObjectName(QStringLiteral("FrmSellCheck"));
    setCommands({Command::Approve, Command::Exit});
    const LookupBar bar = addLookupBar(command(Command::Approve), QStringLiteral("销售单号 → "), QStringLiteral("选择销售单"),
                                       launchername::SelectSalesDocument, 1, [this] { lookUp(); }, QStringLiteral("BtnQuery"));
    InOutNoCode = bar.box;
    InOutNoCodeButton = bar.picker;
    BtnQuery = bar.query;
}

// The unchecked cast holds only because the constructor passes a SalesApprovalModel to the base; a
// different model there must change this too.
sales::SalesApprovalModel& TFrmSellCheck::approvalModel() const { return *static_cast<sales::SalesApprovalModel*>(model()); }

bool TFrmSellCheck::lookUp()
{
    return lookUpForShowing(InOutNoCode, [this](const QString& number) { return approvalModel().approval().find(number); });
}

void TFrmSellCheck::documentShown()
{
    TFrmSellOut::documentShown();
    // Without a positive id the box keeps what the operator typed.
    if (approvalModel().documentId() > 0) InOutNoCode->setText(approvalModel().documentNumber());
}

// The zero timer lets the running step return to the event loop before the form closes; other
// steps leave it open.
void TFrmSellCheck::stepDone(DocStep step)
{
    // an approved document is done with: the form closes
    if (step == DocStep::Approve) QTimer::singleShot(0, this, [this] { closeNow(); });
}

void ShowSalesApproval(int InOutRecnum, int Flag, int Modal, QWidget* parent)
{
    Q_UNUSED(Flag);
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmSellCheck;
    f->openDocument(InOutRecnum, -1);
    ShowFormModal(f, parent);
}
