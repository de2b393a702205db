/*
 * Sets the shared open-balance form to sales, agreed dates only.
 */
#include "FrmSellYuYue.h"

TFrmSellYuYue::TFrmSellYuYue(QWidget* parent) : TOpenBalanceForm(accounts::OpenSide::Sales, true, parent)
{
    setObjectName(QStringLiteral("FrmSellYuYue"));
}
