/*
 * Sets up the shared follow-up list for documents not visited yet, with its own titles and grid
 * key.
 */
#include "FrmSellResultNo.h"

TFrmSellResultNo::TFrmSellResultNo(QWidget* parent)
    : TSalesFollowUpList({sales::FollowUpList::NotVisited, QStringLiteral("未回访"),
                          QStringLiteral("DBGrid1_SellHuifangNoCX"), QStringLiteral("未回访信息表")},
                         parent)
{
    setObjectName(QStringLiteral("FrmSellResultNo"));
}
