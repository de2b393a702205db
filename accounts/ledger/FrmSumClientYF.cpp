/*
 * Sets the shared ledger statistics form to the payable side.
 */
#include "FrmSumClientYF.h"

TFrmSumClientYF::TFrmSumClientYF(QWidget* parent) : TLedgerStatisticsForm(accounts::LedgerSide::Payable, parent)
{
    setObjectName(QStringLiteral("FrmSumClientYF"));
}
