/*
 * Adapts the production order form to outsourcing orders through OutsourcingOrderKind and adds the
 * payment button. The button's state is worked out again whenever a document is shown or editing
 * starts or ends.
 */
#include "FrmMadeEntrustDan.h"

#include "FrmEntrustFkInfo.h"
#include "Guarded.h"
#include "LoginState.h"
#include "orders/MadeOrderDocument.h"
#include "orders/MadeOrderQuery.h"
#include "outsourcing/OutsourcingOrderKind.h"
#include "outsourcing/OutsourcingPayment.h"
#include "ui/Modal.h"

#include <QAction>
#include <QToolBar>

using namespace production;

TFrmMadeEntrustDan::TFrmMadeEntrustDan(QWidget* parent) : TFrmMadeTaskDan(OutsourcingOrderKind::instance(), parent)
{
    setObjectName(QStringLiteral("FrmMadeEntrustDan"));
    setGridKey(QStringLiteral("DBGrid1_MadeEntrustDanKd"));
    BtnPay = new QAction(QStringLiteral("付款"), this);
    BtnPay->setObjectName(QStringLiteral("BtnPay"));
    RzToolbar1->insertAction(BtnExportData, BtnPay);
    connect(BtnPay, &QAction::triggered, this, &TFrmMadeEntrustDan::payOrder);
}

void TFrmMadeEntrustDan::updatePay()
{
    const MadeHeader& h = doc().header();
    // Needs a stored order with a number that isn't being edited. Approval is not tested here but
    // in payOrder().
    BtnPay->setEnabled(!isEditing() && h.ScRecNum > 0 && !h.InOutNo.isEmpty() && HasRight(Right::OutsourcingPayment));
}

void TFrmMadeEntrustDan::documentShown()
{
    TFrmMadeTaskDan::documentShown();
    updatePay();
}

void TFrmMadeEntrustDan::editingChanged(bool editing)
{
    TFrmMadeTaskDan::editingChanged(editing);
    updatePay();
}

void TFrmMadeEntrustDan::documentApproved()
{
    // the approved order alone, read-only: it can be paid at once
    viewDocument(doc().header().ScRecNum);
}

bool TFrmMadeEntrustDan::payOrder()
{
    const int id = doc().header().ScRecNum;
    // Repeated here because payOrder() is public and can be called without the button.
    if (isEditing() || id <= 0) return false;
    if (!HasRight(Right::OutsourcingPayment)) {
        showHint(QStringLiteral("你没有权限付款！"));
        return false;
    }
    // Approval is asked of the database at the moment of paying. The result has three cases: empty
    // when the check itself failed, false when the order isn't ready, true to go on.
    const std::optional<bool> ready = guarded(this, QStringLiteral("BtnPayClick"), [&] {
        return orderReadyFor(doc().db(), id, HubStep::Payment).ok();
    });
    if (!ready) return false;
    if (!*ready) {
        showHint(outsourcingtext::NotApproved);
        return false;
    }
    ShowOutsourcingPayment(id, 13, QString(), Currency(), this);
    // Runs whether or not a payment was saved.
    returnTo(id);
    return true;
}

void ShowOutsourcingOrder(int ScRecNum, int EditFlag, int Modal, QWidget* parent)
{
    Q_UNUSED(Modal);
    auto* f = new TFrmMadeEntrustDan;
    // Any value other than 0 starts editing, including negative ones.
    if (EditFlag != 0) f->openDocument(ScRecNum, -1);
    else f->viewDocument(ScRecNum);
    ShowFormModal(f, parent);
}
