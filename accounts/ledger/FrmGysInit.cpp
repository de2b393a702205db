/*
 * Sets the shared opening-balance form to the payable side.
 */
#include "FrmGysInit.h"

TFrmGysInit::TFrmGysInit(QWidget* parent) : TOpeningBalanceForm(accounts::LedgerSide::Payable, parent)
{
    setObjectName(QStringLiteral("FrmGysInit"));
}
