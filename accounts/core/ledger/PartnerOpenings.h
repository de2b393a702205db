// The opening row ("期初") of every partner in the partner ledger, kept by 应收期初 and 应付期初.
//
// The amount typed is what the partner's side reads as owed at the start: on the
// receivable side what the customer owes us, on the payable side what we owe the supplier.
// Both are goods amounts of the ledger (YwMoney), so a positive opening lowers a
// customer's balance (SkMoney − YwMoney, negative while the customer owes) and raises a
// supplier's (YwMoney − SkMoney), exactly as a goods posting of that amount would. The
// amount shown is the row's YwMoney − SkMoney, so a row written otherwise shows what it
// counts for; saving writes the amount into YwMoney and 0 into SkMoney.
#pragma once

#include "LedgerSide.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "lists/ListQuery.h"

#include <QVector>

namespace accounts {

// Gives every partner of the side without an opening row one of amount 0 (dated
// 2016-01-01); two workstations doing it at once give each partner one. Throws DbError.
int CreateMissingOpenings(const Workstation& ws, LedgerSide side);

// The partners of the side in exactly the category, by code: ClientID, ClientCode,
// ClientName, Connector, TelePhone, MobilePhone, Address, OpenMoney (the amount), Note.
ListQuery openingQuery(LedgerSide side, int typeId);

struct OpeningEdit {
    int ClientID = 0;
    QString ClientName;      // for the log
    Currency amount;
    QString note;
};

// Writes the edited openings in one transaction and logs each change with the partner,
// its old and its new amount in the same transaction. Rows whose amount and note are unchanged
// are left alone. Refused without the side's right (应收/应付期初: cashtext::NoRight). Throws
// DbError.
StepResult SaveOpenings(const Workstation& ws, LedgerSide side, const QVector<OpeningEdit>& edits);

QString openingMenu(LedgerSide side);   // "应收期初", "应付期初"

} // namespace accounts
