#include "FrmSellCheck.h"

#include "Common.h"
#include "Launchers.h"
#include "SalesDocumentModel.h"
#include "SalesTexts.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace {
// The sales-document picker of the sales query, in its mode of unapproved documents.
const QString kDocumentPicker = QStringLiteral("SelectSalesDocument");
} // namespace

TFrmSellCheck::TFrmSellCheck(QWidget* parent)
    : TFrmSellOut(parent, new sales::SalesApprovalModel(Workstation::program()), salestext::ApprovalMenu)
{
    setObjectName(QStringLiteral("FrmSellCheck"));
    auto* label = new QLabel(QStringLiteral("销售单号 → "));
    InOutNoCode = kit::named(new QLineEdit, QStringLiteral("InOutNoCode"));
    InOutNoCode->setMaximumWidth(160);
    label->setBuddy(InOutNoCode);
    InOutNoCodeButton = InOutNoCode->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    InOutNoCodeButton->setObjectName(QStringLiteral("InOutNoCodeButton"));
    InOutNoCodeButton->setText(QStringLiteral("选择销售单"));
    InOutNoCodeButton->setEnabled(HasLauncher(kDocumentPicker));
    RzToolbar1->addWidget(label);
    RzToolbar1->addWidget(InOutNoCode);
    BtnQuery = RzToolbar1->addAction(QStringLiteral("查询"));
    BtnQuery->setObjectName(QStringLiteral("BtnQuery"));
    setCommands({Command::Approve, Command::Exit});

    connect(InOutNoCode, &QLineEdit::returnPressed, this, [this] { lookUp(); });
    connect(BtnQuery, &QAction::triggered, this, [this] { lookUp(); });
    connect(InOutNoCodeButton, &QAction::triggered, this, &TFrmSellCheck::pickDocument);
}

sales::SalesApprovalModel& TFrmSellCheck::approvalModel() const { return *static_cast<sales::SalesApprovalModel*>(model()); }

bool TFrmSellCheck::lookUp()
{
    if (InOutNoCode->text().trimmed().isEmpty()) return false;
    int recnum = 0;
    try {
        const Result<int> found = approvalModel().approval().find(InOutNoCode->text());
        if (!showStep(found.refusal())) return false;
        recnum = *found;
    } catch (const DbError& e) {
        WriteErrorLog(e, formClassName(), QStringLiteral("BtnQueryClick"), caption());
        return false;
    }
    returnTo(recnum);
    return approvalModel().documentId() == recnum;
}

void TFrmSellCheck::pickDocument()
{
    if (!HasLauncher(kDocumentPicker)) return;
    const QString no = CallLauncher(kDocumentPicker, {1}).toString().trimmed();
    if (no.isEmpty()) return;
    InOutNoCode->setText(no);
    lookUp();
}

void TFrmSellCheck::documentShown()
{
    TFrmSellOut::documentShown();
    if (approvalModel().documentId() > 0) InOutNoCode->setText(approvalModel().documentNumber());
}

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
