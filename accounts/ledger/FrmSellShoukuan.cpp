/*
 * Sets the shared settlement form to the receivable side of the ledger.
 */
#include "FrmSellShoukuan.h"

TFrmSellShoukuan::TFrmSellShoukuan(QWidget* parent) : TSettlementForm(accounts::LedgerSide::Receivable, parent)
{
    setObjectName(QStringLiteral("FrmSellShoukuan"));
}
