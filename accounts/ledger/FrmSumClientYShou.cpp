/*
 * Sets the shared ledger statistics form to the receivable side.
 */
#include "FrmSumClientYShou.h"

TFrmSumClientYShou::TFrmSumClientYShou(QWidget* parent) : TLedgerStatisticsForm(accounts::LedgerSide::Receivable, parent)
{
    setObjectName(QStringLiteral("FrmSumClientYShou"));
}
