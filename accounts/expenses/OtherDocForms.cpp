/*
 * Connects the kinds of document to their concrete forms. EditOtherDocument picks the editor for a
 * kind, so the shared list can open one without knowing its class; RegisterOtherDocForms ties
 * class names to factories that build a form when called.
 */
#include "OtherDocForms.h"

#include "FrmFeiyong.h"
#include "FrmFeiyongEdit.h"
#include "FrmFyBaoxiao.h"
#include "FrmFyBaoxiaoEdit.h"
#include "FrmFyShenqing.h"
#include "FrmFyShenqingEdit.h"
#include "FrmFyYuE.h"
#include "FrmShouRu.h"
#include "FrmShouRuEdit.h"
#include "DockUtils.h"

using accounts::OtherDocKind;

bool EditOtherDocument(OtherDocKind kind, int RecordID, QWidget* parent)
{
    switch (kind) {
    case OtherDocKind::Income: return EditOtherIncome(RecordID, parent);
    case OtherDocKind::Expense: return EditOtherExpense(RecordID, parent);
    case OtherDocKind::Application: return EditExpenseApplication(RecordID, parent);
    case OtherDocKind::Reimbursement: return EditReimbursement(RecordID, parent);
    }
    // Reached only by a value outside the four kinds; it counts as "not saved". A new kind needs
    // its own case above.
    return false;
}

void RegisterOtherDocForms()
{
    RegisterFormClass(QStringLiteral("TFrmShouRu"), [] { return new TFrmShouRu; });
    RegisterFormClass(QStringLiteral("TFrmFeiyong"), [] { return new TFrmFeiyong; });
    RegisterFormClass(QStringLiteral("TFrmFyShenqing"), [] { return new TFrmFyShenqing; });
    RegisterFormClass(QStringLiteral("TFrmFyBaoxiao"), [] { return new TFrmFyBaoxiao; });
    RegisterFormClass(QStringLiteral("TFrmFyYuE"), [] { return new TFrmFyYuE; });
}
