/*
 * Sets the shared opening-balance form to the receivable side.
 */
#include "FrmKehuInit.h"

TFrmKehuInit::TFrmKehuInit(QWidget* parent) : TOpeningBalanceForm(accounts::LedgerSide::Receivable, parent)
{
    setObjectName(QStringLiteral("FrmKehuInit"));
}
