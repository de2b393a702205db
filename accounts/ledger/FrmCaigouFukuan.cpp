/*
 * Sets the shared settlement form to the payable side of the ledger.
 */
#include "FrmCaigouFukuan.h"

TFrmCaigouFukuan::TFrmCaigouFukuan(QWidget* parent) : TSettlementForm(accounts::LedgerSide::Payable, parent)
{
    setObjectName(QStringLiteral("FrmCaigouFukuan"));
}
