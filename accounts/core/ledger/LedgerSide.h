// The two sides of the partner ledger and what sets them apart for the forms that settle,
// open, count and list it: the receivable side (customers and every other kind but the
// suppliers, LeixingFlag <> 0) and the payable side (suppliers, LeixingFlag = 0).
#pragma once

#include "Workstation.h"

#include <QString>

namespace accounts {

enum class LedgerSide { Receivable, Payable };

struct LedgerSideTexts {
    // settlements
    QString menu;             // log menu and caption: "应收账款"
    QString documentKind;     // "销售收款"
    QString advanceKind;      // "预收款"
    QString noMethod, noAmount, noPartner, noDocuments;
    QString logNumber;        // "应收账款单号："
    QString amountOver;       // "%1" the document number
    QString amountWrong;
    QString documentGone;
    QString templateName;     // "应收账款单"
    int numberingKind = 0;
    QString documentTypes;    // "1, 4, 6"
    // the ledger's own reading of the side
    QString partnerCondition; // on ClientInfo k: "k.LeixingFlag <> 0"
    PartnerKind scopeKind = PartnerKind::NotSupplier;
};

const LedgerSideTexts& sideTexts(LedgerSide side);

// The balance of a ledger row set as the side reads it: receivable SkMoney − YwMoney,
// payable YwMoney − SkMoney (alias: the ClientYewu alias).
QString balanceExpression(LedgerSide side, const QString& alias);

} // namespace accounts
