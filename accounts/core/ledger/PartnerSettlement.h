// Settling documents against the partner ledger (应收账款, 应付账款): the approved documents of
// the side that are still open in the ledger's sense (DJMoneys − SKMoneys), and the step
// that posts one ledger payment per chosen document under one settlement number, or an
// advance (预收款, 预付款) for a partner.
//
// Each amount is checked against the document as it stands under lock in the step's
// transaction, not against the list the operator read: it must go the document's way
// (negative only for a document of negative amount, a return) and may not exceed what is
// still open, so two workstations settling one document never take it beyond its amount.
// The document is settled (SKDate) when its open amount reaches zero exactly.
#pragma once

#include "LedgerSide.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QVector>

namespace accounts {

struct SettlementFilter {
    QDate from, to;     // approval dates (CheckDate)
    int clientId = 0;   // 0: every partner of the side
};

// The open documents of the side approved within the dates, newest first: ClientID,
// InOutRecnum, InOutNo, InOutDate, CheckDate, DJMoneys, SKMoneys, WsMoney (open), SMoney
// (NULL), MoneyFlag (0), Remark, ClientName, DepartmentName, StoreName; within the
// operator's department, warehouse and partner scopes.
ListQuery settlementQuery(LedgerSide side, const SettlementFilter& filter, const DataScopes& scopes);

struct SettlementLine {
    int InOutRecnum = 0;
    QString InOutNo;    // for the refusals
    Currency amount;
};

struct SettlementInput {
    bool advance = false;   // 预收款 / 预付款 instead of documents
    int SFType = -1;        // payment method (ValueOrder of lookup list 11); < 0: none chosen
    QString SellMan;        // staff code of the person who handled it; empty: none
    // an advance
    int ClientID = 0;
    std::optional<Currency> advanceAmount;   // nullopt: no valid amount typed
    // documents, in list order
    QVector<SettlementLine> lines;
};

struct SavedSettlement {
    QString number;   // the settlement number (SFcode)
    Currency total;
    int rows = 0;
};

// The checks in the form's order (payment method, person, then the advance's amount and
// partner or at least one document), with the side's sentences.
StepResult checkSettlement(LedgerSide side, const SettlementInput& input);

// Posts the settlement in one transaction: the number from the side's series (receivables
// from the receipt series, payables from the payment series), then per document its lock,
// the bound checks and the ledger payment (PostLedgerPayment: SKMoneys raised, SKDate when
// nothing is left open); or the advance's one ledger row. A refused document refuses the
// whole settlement and nothing is written. The log line (number and amount) follows the
// commit. Refused without the side's right (应收账款 / 应付账款: cashtext::NoRight). Throws
// DbError.
Result<SavedSettlement> settle(const Workstation& ws, LedgerSide side, const SettlementInput& input);

} // namespace accounts
