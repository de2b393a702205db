/*
 * Sets up the shared follow-up list for all visit states, with its own titles and grid key.
 */
#include "FrmSellResult.h"

TFrmSellResult::TFrmSellResult(QWidget* parent)
    : TSalesFollowUpList({sales::FollowUpList::All, QStringLiteral("销售回访"), QStringLiteral("DBGrid1_SellHuifangCX"),
                          QStringLiteral("销售回访信息表")},
                         parent)
{
    setObjectName(QStringLiteral("FrmSellResult"));
}
