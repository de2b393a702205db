// Settling documents against the partner ledger (应收账款, 应付账款): the approved documents of
// the side that are still open in the ledger's sense (DJMoneys − SKMoneys), and the step
// that posts one ledger payment per chosen document under one settlement number, or an
// advance (预收款, 预付款) for a partner.
//
// Each amount is checked against the document as it stands under lock in the step's
// transaction, not against the list the operator read: it must go the document's way
// (negative only for a document of negative amount, a return) and may not exceed what is
// still open, so two workstations settling one document never take it beyond its amount.
// The document must still be the partner's the list showed it under, and within the
// operator's scopes. The document is settled (SKDate) when its open amount reaches zero
// exactly.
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
    int ClientID = 0;   // the partner the list showed the document under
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
// its scope (within the operator's departments, warehouses and partners of the side, else
// "单据…：" + OutsideScopeText), its partner (the one the line carries, else
// SettlementPartnerChanged), the bound checks and the ledger payment (PostLedgerPayment:
// SKMoneys raised, SKDate when nothing is left open); or the advance's one ledger row; and
// the log line (number and amount). A refused document refuses the whole settlement and
// nothing is written. Refused without the side's right (应收账款 / 应付账款:
// cashtext::NoRight). Throws DbError.
Result<SavedSettlement> settle(const Workstation& ws, LedgerSide side, const SettlementInput& input);

// The refusal of a document booked to another partner now (partnerName) than the list showed:
// "单据QT1的往来单位现在是“城西工地”，与列表中的不同（该单可能已被特权修改），本次没有保存，请重新
// 查询后再收款！", or its 付款 form.
QString SettlementPartnerChanged(LedgerSide side, const QString& number, const QString& partnerName);

} // namespace accounts
