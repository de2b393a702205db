/*
 * Sets the shared open-balance form to purchases, agreed dates only.
 */
#include "FrmCaigouYuYue.h"

TFrmCaigouYuYue::TFrmCaigouYuYue(QWidget* parent) : TOpenBalanceForm(accounts::OpenSide::Purchase, true, parent)
{
    setObjectName(QStringLiteral("FrmCaigouYuYue"));
}
