/*
 * Writes a journal row in three steps: insert it with an empty code, take a document number, and
 * store that number on the row. The insert comes first because the record number it returns both
 * finds the row again and serves as the fallback code. Nothing here begins or commits a
 * transaction, so after a failure between the steps only the caller's rollback removes the
 * half-written row.
 */
#include "MemberJournalRow.h"

#include "Numbering.h"
#include "db/Connection.h"
#include "names/NumberingKinds.h"

WrittenJournalRow WriteMemberJournalRow(Connection& db, const MemberJournalRow& r)
{
    // Decides both the number series and whether gift and piece count are stored; on a recharge
    // row the caller's values for these two are ignored.
    const bool redemption = r.kind == MemberJournalKind::Redemption;
    WrittenJournalRow w;
    // A null :d makes coalesce fall through to getdate(). A departId of 0 or less is bound as
    // null, not as 0.
    w.recnum = db.scalar(QStringLiteral("INSERT INTO CustomInfo_Xf (XFCode, XFtype, XFSource, CustomID, XFDate, OldJifen, Jifen,"
                                        " OldCzMoneys, CzMoneys, DhGoodsName, DhNumber, DepartID, JsrMan, Notes, InputMan)"
                                        " VALUES ('', :k, :s, :c, coalesce(CAST(:d AS timestamp), getdate()), :oj, :j, :om, :m,"
                                        " :g, :n, :dep, :jsr, :notes, :op) RETURNING XFRecnum"),
                         {{QStringLiteral(":k"), int(r.kind)},
                          {QStringLiteral(":s"), int(r.source)},
                          {QStringLiteral(":c"), r.customId},
                          {QStringLiteral(":d"), r.date},
                          {QStringLiteral(":oj"), r.oldJifen},
                          {QStringLiteral(":j"), r.jifen},
                          {QStringLiteral(":om"), r.oldMoneys},
                          {QStringLiteral(":m"), r.moneys},
                          {QStringLiteral(":g"), redemption ? r.gift.trimmed() : QString()},
                          {QStringLiteral(":n"), redemption ? r.giftNumber : QVariant()},
                          {QStringLiteral(":dep"), r.departId > 0 ? QVariant(r.departId) : QVariant()},
                          {QStringLiteral(":jsr"), r.handledBy.trimmed()},
                          {QStringLiteral(":notes"), r.notes.trimmed()},
                          {QStringLiteral(":op"), r.operatorId}})
                   .toInt();
    w.code = GetDocumentNumber(redemption ? NumberingKind::MemberRedemption : NumberingKind::MemberRecharge, &db);
    // With no number from the series, record 512 gets the code "512".
    if (w.code.isEmpty()) w.code = QString::number(w.recnum);
    db.execute(QStringLiteral("UPDATE CustomInfo_Xf SET XFCode = :c WHERE XFRecnum = :r"),
               {{QStringLiteral(":c"), w.code}, {QStringLiteral(":r"), w.recnum}});
    return w;
}
