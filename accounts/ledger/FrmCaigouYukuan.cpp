/*
 * Sets the shared open-balance form to purchases, without the agreed-date mode.
 */
#include "FrmCaigouYukuan.h"

TFrmCaigouYukuan::TFrmCaigouYukuan(QWidget* parent) : TOpenBalanceForm(accounts::OpenSide::Purchase, false, parent)
{
    setObjectName(QStringLiteral("FrmCaigouYukuan"));
}
