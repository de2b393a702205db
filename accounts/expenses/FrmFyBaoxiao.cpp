/*
 * Binds the shared document list to the Reimbursement kind; the listing itself comes from the base
 * class.
 */
#include "FrmFyBaoxiao.h"

TFrmFyBaoxiao::TFrmFyBaoxiao(QWidget* parent) : TOtherDocListBase(accounts::OtherDocKind::Reimbursement, parent)
{
    setObjectName(QStringLiteral("FrmFyBaoxiao"));
}
