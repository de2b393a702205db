// One row of the members' points and stored-value journal (CustomInfo_Xf), written with its
// number inside the caller's transaction. Every step that moves a member's points or stored
// value writes its row through here, after the guarded update of the balance it records, so
// the row's before and change always describe that update.
#pragma once

#include <QString>
#include <QVariant>

class Connection;

// The journal's kinds written by the steps (the database books purchase points, kind 0, and
// clearings, kind 3, itself).
enum class MemberJournalKind { Recharge = 1, Redemption = 2 };

// What a row of kind 1 records, so the reports count each yuan once: money paid in or taken
// out (充值提现), stored value used on a receipt or given back with it (余额抵扣), or a
// balance changed in the member editor.
enum class MemberJournalSource { RechargeOrWithdrawal = 0, Receipt = 1, Editor = 2 };

struct MemberJournalRow {
    MemberJournalKind kind = MemberJournalKind::Recharge;
    MemberJournalSource source = MemberJournalSource::RechargeOrWithdrawal;
    int customId = 0;
    QVariant date;                        // null: the server's now
    QVariant oldJifen, jifen;             // points before and their change (null: none)
    QVariant oldMoneys, moneys;           // stored value before and its change (null: none)
    QString gift;                         // a redemption's gift and number of pieces
    QVariant giftNumber;
    int departId = 0;                     // 0: none
    QString handledBy, notes, operatorId;
};

struct WrittenJournalRow {
    int recnum = 0;
    QString code;
};

// Inserts the row and gives it the next number of its kind's series (its record number where
// the series gives none). Throws DbError.
WrittenJournalRow WriteMemberJournalRow(Connection& db, const MemberJournalRow& row);
