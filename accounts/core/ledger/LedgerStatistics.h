// 应收统计 and 应付统计: the partner ledger of a side for a period, as detail rows and as one
// summary row per partner with the balance brought forward, the period's goods amounts and
// payments and the closing balance, each read the way the side reads its ledger
// (receivable SkMoney − YwMoney, payable YwMoney − SkMoney).
//
// The brought-forward balance takes every row of the partner dated before the period,
// whatever the other filters; a partner without a matching row in the period is not
// listed.
#pragma once

#include "LedgerSide.h"
#include "lists/ListQuery.h"

#include <QDate>

namespace accounts {

struct StatisticsFilter {
    QDate from, to;
    int clientId = 0;        // 0: any
    QString danCode, sfCode, note, dataType;   // contained, without regard to case
    int sfType = -1;         // payment method's ValueOrder; < 0: any
    QString sellMan, zdMan;  // staff codes; empty: any
    int typeId = 0;          // partner category and its sub-categories; 0: any
};

// ClientID, ClientName, YwDate, DataType, DanCode, YwMoney, SkMoney, SKtypeName, ZDManName,
// SellManName, SFcode, Note, InOutRecnum, InOutType (-1 without a stock document), newest
// first.
ListQuery ledgerDetailQuery(LedgerSide side, const StatisticsFilter& filter, const DataScopes& scopes);
// ClientID, ClientName, InitMoney, YwMoney, SkMoney, Yue, by partner name.
ListQuery ledgerSummaryQuery(LedgerSide side, const StatisticsFilter& filter, const DataScopes& scopes);

} // namespace accounts
