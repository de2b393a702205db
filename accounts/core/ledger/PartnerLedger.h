// The partner ledger (ClientYewu): one row per posting, never a stored balance. The goods
// postings of the stock documents are written by their print and approval steps; this is
// the money side: a payment or receipt posted against a partner and, with a document, the
// document's settled amount (SKMoneys, SKDate) kept with it.
#pragma once

#include "core/Currency.h"

#include <QString>

class SqlParams;

class Connection;

namespace accounts {

// Posting kinds of the money side.
namespace ledgerkind {
inline const QString SalesReceipt = QStringLiteral("销售收款");
inline const QString PurchasePayment = QStringLiteral("采购付款");
} // namespace ledgerkind

// One payment or receipt row of the ledger.
struct LedgerPayment {
    QString DanCode;        // the business number the money document names (its CarCode)
    int ClientID = 0;       // the partner; 0: none (NULL)
    Currency SkMoney;       // amount paid or received
    int InOutRecnum = -1;   // the document it was paid for; -1 free-standing
    QString DataType;       // ledgerkind
    QString ZDMan;          // the operator who wrote it
    int SFType = 0;         // payment method: 0 for the money documents
    QString SFcode;         // the money document's number (FinSyInfo.DanJucode)
    QString SellMan;        // the person who handled the money
};

// Appends the row (dated with the server's time) and, when it names a document, raises
// that document's SKMoneys by the same amount, SKDate following the rule of a fully paid
// document (PaidDateAfter). Runs in the caller's transaction; throws DbError.
void PostLedgerPayment(Connection& db, const LedgerPayment& payment);
// The row alone. Throws DbError.
void WriteLedgerRow(Connection& db, const LedgerPayment& payment);

// The INSERT WriteLedgerRow sends, its values named ":y…" (AddLedgerRowValues).
QString LedgerRowInsert();
void AddLedgerRowValues(const LedgerPayment& payment, SqlParams& p);
// The same row as an INSERT … SELECT … FROM source (one row), its SFcode the expression
// sfcode over source instead of ":ysfc": for the statement that writes it with the money row
// whose number it names (SettleWithLedger, the document's SKMoneys raised by its hold).
QString LedgerRowInsertFrom(const QString& source, const QString& sfcode);

} // namespace accounts
