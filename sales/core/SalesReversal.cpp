#include "SalesReversal.h"
#include "names/Documents.h"

#include "DispatchedDocuments.h"
#include "SalesTexts.h"
#include "StockTexts.h"

#include "docs/MemberJournalRow.h"
#include "core/Currency.h"
#include "db/Connection.h"

#include <QVector>

namespace sales {

namespace {

// The receipts' source kind of a sales document.
constexpr int ReversalReceiptSource = 12;

struct Receipt {
    int SyRecnum = 0;
    QString DanJucode;
    int CustomID = 0;   // the member whose stored value the receipt used
    Currency HYMoney;
    int DepartID = 0;
};

// Gives the member the stored value back and writes the journal row of it. The member is the
// one the receipt took it from, by record: its code may have changed since, and another
// member may hold the old code now.
void giveBackStoredValue(Connection& db, const Receipt& r, const QString& operatorId)
{
    SqlResult m = db.run(QStringLiteral("UPDATE CustomInfo SET DanMoneys = coalesce(DanMoneys, 0) + :x WHERE CustomID = :id"
                                        " RETURNING CustomID, DanMoneys - :x"),
                         {{QStringLiteral(":x"), r.HYMoney.toVariant()}, {QStringLiteral(":id"), r.CustomID}});
    if (!m.next()) return;   // the member is gone: there is no balance to give back
    const int member = m.value(0).toInt();
    const Currency before = Currency::fromVariant(m.value(1));
    MemberJournalRow row;
    row.source = MemberJournalSource::Receipt;
    row.customId = member;
    row.oldMoneys = before.toVariant();
    row.moneys = r.HYMoney.toVariant();
    row.departId = r.DepartID;
    row.handledBy = operatorId;
    row.notes = salestext::MemberBalanceBack;
    row.operatorId = operatorId;
    WriteMemberJournalRow(db, row);
}

} // namespace

StepResult checkSaleDeletable(Connection& db, const DeletedSale& sale)
{
    if (sale.InOutFlags & stockflag::Approved) return StepResult::refuse(stocktext::ApprovedNoDelete);
    // 8 and 16: the superseded source of a batch split; 32: one of its parts
    if (sale.InOutFlags & (stockflag::SplitSuperseded | stockflag::SplitHidden | stockflag::SplitPart)) return StepResult::refuse(salestext::SplitNoDelete);
    const QString no = sale.InOutNo.trimmed();
    if (no.isEmpty()) return StepResult::done();
    const QString prefix = no + QLatin1Char('-');
    if (db.scalar(QStringLiteral("SELECT 1 FROM StoreGoodsInOut WHERE InOutType IN (16, 17)"
                                 " AND left(InOutNo, length(:p)) = :p LIMIT 1"),
                  {{QStringLiteral(":p"), prefix}})
            .isValid())
        return StepResult::refuse(salestext::SplitNoDelete);
    // a trip that names it, also one not delivered, keeps its fees and porters on its number
    return stock::refuseWhileDispatched(db, sale.InOutRecnum, stock::DispatchedChange::Remove);
}

void reverseSaleReceipts(Connection& db, const DeletedSale& sale, const QString& operatorId)
{
    const QString no = sale.InOutNo.trimmed();
    if (no.isEmpty()) return;
    // the receipts not reversed yet, their rows taken so that nothing changes them meanwhile
    QVector<Receipt> receipts;
    SqlResult r = db.run(QStringLiteral("SELECT f.SyRecnum, coalesce(f.DanJucode, ''), coalesce(f.CustomID, 0),"
                                        " coalesce(f.HYMoney, 0), coalesce(f.DepartID, 0) FROM FinSyInfo f"
                                        " WHERE f.SyType = :t AND f.CarCode = :no AND coalesce(f.DanJucode, '') NOT LIKE '%HC'"
                                        " AND NOT EXISTS (SELECT 1 FROM FinSyInfo x WHERE x.SyType = f.SyType"
                                        " AND x.CarCode = f.CarCode AND x.DanJucode = coalesce(f.DanJucode, '') || 'HC')"
                                        " ORDER BY f.SyRecnum FOR UPDATE OF f"),
                         {{QStringLiteral(":t"), ReversalReceiptSource}, {QStringLiteral(":no"), no}});
    while (r.next()) {
        Receipt x;
        x.SyRecnum = r.value(0).toInt();
        x.DanJucode = r.value(1).toString().trimmed();
        x.CustomID = r.value(2).toInt();
        x.HYMoney = Currency::fromVariant(r.value(3));
        x.DepartID = r.value(4).toInt();
        receipts.push_back(x);
    }

    for (const Receipt& x : receipts) {
        db.execute(QStringLiteral("INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, FixNum, CarCode, CustomCode, CustomID, UserName,"
                                  " ClientID, DepartID, SyMan, InputMan, SyDate, Notes, SumMoneys, CashID, CashMoney, BankID, BankMoney,"
                                  " BankID2, BankMoney2, BankID3, BankMoney3, HYMoney, DJQCodeList, DJQMoney, OnthName, OnthMoney,"
                                  " ComeNote)"
                                  " SELECT coalesce(DanJucode, '') || 'HC', SyInout, SyType, FixNum, CarCode, CustomCode, CustomID,"
                                  " UserName, ClientID, DepartID, SyMan, :op, getdate(), Notes, -SumMoneys, CashID, -CashMoney, BankID,"
                                  " -BankMoney, BankID2, -BankMoney2, BankID3, -BankMoney3, -HYMoney, DJQCodeList, -DJQMoney,"
                                  " OnthName, -OnthMoney, ComeNote FROM FinSyInfo WHERE SyRecnum = :id"),
                   {{QStringLiteral(":op"), operatorId}, {QStringLiteral(":id"), x.SyRecnum}});
        if (x.CustomID > 0 && !x.HYMoney.isZero()) giveBackStoredValue(db, x, operatorId);
        if (!x.DanJucode.isEmpty())
            db.execute(QStringLiteral("UPDATE CashCouponInfo SET DjFlag = DjFlag & ~1, SyDate = NULL, SyDepartID = NULL,"
                                      " SyDanCode = NULL WHERE SyDanCode = :doc AND DjFlag & 1 = 1"),
                       {{QStringLiteral(":doc"), x.DanJucode}});
    }

    // the ledger rows of the receipts (the document's own posting is the engine's)
    db.execute(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, SkMoney, InOutRecnum, InputDate, DataType,"
                              " ZDMan, SFType, SFcode, SellMan, Note)"
                              " SELECT c.DanCode || 'HC', c.ClientID, getdate(), -c.YwMoney, -c.SkMoney, c.InOutRecnum, getdate(),"
                              " c.DataType, :op, c.SFType, c.SFcode, c.SellMan, c.Note FROM ClientYewu c"
                              " WHERE c.DanCode = :no AND c.DataType <> :posting"
                              " AND NOT EXISTS (SELECT 1 FROM ClientYewu x WHERE x.DanCode = c.DanCode || 'HC'"
                              " AND x.DataType = c.DataType AND coalesce(x.SFcode, '') = coalesce(c.SFcode, ''))"
                              " ORDER BY c.YwRecnum"),
               {{QStringLiteral(":op"), operatorId}, {QStringLiteral(":no"), no}, {QStringLiteral(":posting"), salestext::PostingText}});
}

} // namespace sales
