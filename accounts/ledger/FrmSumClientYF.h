// "应付统计": the ledger of the suppliers, in detail and per partner.
#pragma once

#include "LedgerStatisticsForm.h"

class TFrmSumClientYF : public TLedgerStatisticsForm {
    Q_OBJECT
public:
    explicit TFrmSumClientYF(QWidget* parent = nullptr);
};
