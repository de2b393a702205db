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
// 2016-01-01); two workstations doing it at once give each partner one. Under the side's
// right (应收期初, 应付期初), whose list opens them (cashtext::NoRight, nothing written): the
// number of rows made. Throws DbError.
Result<int> CreateMissingOpenings(const Workstation& ws, LedgerSide side);

// The partners of the side in exactly the category, by code: ClientID, ClientCode,
// ClientName, Connector, TelePhone, MobilePhone, Address, OpenMoney (the amount), Note, and
// the amount and note as read, ShownMoney and ShownNote, which the grid does not show and
// which tell the rows the clerk changed and what each showed before.
ListQuery openingQuery(LedgerSide side, int typeId);

// The longest remark an opening keeps (ClientYewu.Note).
constexpr int OpeningNoteLength = 255;

struct OpeningEdit {
    int ClientID = 0;
    QString ClientName;      // for the log and the refusals
    Currency amount;
    QString note;
    // what the list showed for the row before the clerk changed it
    Currency shownAmount{};
    QString shownNote{};
};

// Writes the edited openings in one transaction and logs each change with the partner,
// its old and its new amount in the same transaction. A form sends the rows the clerk
// changed, each with the amount and note its list showed: a row whose stored amount or note
// differs from those (another workstation saved it meanwhile) refuses the whole save, naming
// its partner (OpeningChanged), and nothing is written; a remark longer than
// OpeningNoteLength characters is refused naming its partner. Rows whose amount and note are
// unchanged are left alone. Refused without the side's right (应收/应付期初: cashtext::NoRight).
// Throws DbError.
StepResult SaveOpenings(const Workstation& ws, LedgerSide side, const QVector<OpeningEdit>& edits);

// "红星建材的期初已被其他工作站修改（现为5000.00），本次没有保存，请重新打开后再修改！"
QString OpeningChanged(const QString& partnerName, Currency now);

QString openingMenu(LedgerSide side);   // "应收期初", "应付期初"

} // namespace accounts
