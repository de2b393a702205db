/*
 * Sets the shared open-balance form to sales, without the agreed-date mode.
 */
#include "FrmSellYukuan.h"

TFrmSellYukuan::TFrmSellYukuan(QWidget* parent) : TOpenBalanceForm(accounts::OpenSide::Sales, false, parent)
{
    setObjectName(QStringLiteral("FrmSellYukuan"));
}
