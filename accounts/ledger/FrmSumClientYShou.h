// "应收统计": the ledger of the partners that are not suppliers, in detail and per partner.
#pragma once

#include "LedgerStatisticsForm.h"

class TFrmSumClientYShou : public TLedgerStatisticsForm {
    Q_OBJECT
public:
    explicit TFrmSumClientYShou(QWidget* parent = nullptr);
};
