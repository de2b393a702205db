// The printed forms of the member journal: a recharge or withdrawal (会员充值提现单) and a
// redemption of points (积分兑换单), rows of CustomInfo_Xf. The recharge slip is the paper of
// money paid in or taken out, so it prints only such rows (XFSource 0): stored value used on
// a receipt and a balance changed in the member editor share the recharges' numbers, and are
// not found under them here.
#include "print/PrintKindData.h"
#include "print/PrintSql.h"

#include "db/DataSet.h"

using printsql::PersonName;

namespace {

void openMemberJournalRow(PrintKind kind, const QVariant& key, DataSet& doc, DataSet& lines)
{
    doc.open(QStringLiteral("SELECT a.*, cu.CustomCode, cu.CustomName, cu.CustomTel, cu.CustomAdder, d.DepartName, "
                            "%1 AS JsrManName, %2 AS InputManName, %3 AS PrintManName, "
                            "coalesce(a.OldJifen, 0) + coalesce(a.Jifen, 0) AS NewJifen, "
                            "coalesce(a.OldCzMoneys, 0) + coalesce(a.CzMoneys, 0) AS NewCzMoneys, "
                            "CASE a.XFtype WHEN 1 THEN CASE WHEN a.CzMoneys < 0 THEN '提现' ELSE '充值' END "
                            "WHEN 2 THEN '积分兑换' WHEN 3 THEN '积分清零' ELSE '消费积分' END AS XFtypeName "
                            "FROM CustomInfo_Xf a LEFT JOIN CustomInfo cu ON cu.CustomID = a.CustomID "
                            "LEFT JOIN Department d ON d.DepartID = a.DepartID "
                            "WHERE a.XFCode = :key AND a.XFtype = %4%5 ORDER BY a.XFRecnum LIMIT 1")
                 .arg(PersonName(QStringLiteral("a.JsrMan")), PersonName(QStringLiteral("a.InputMan")),
                      PersonName(QStringLiteral("a.PrintMan")))
                 .arg(int(kind) - int(PrintKind::MemberRecharge) + 1)
                 .arg(kind == PrintKind::MemberRecharge ? QStringLiteral(" AND a.XFSource = 0") : QString()),
             {{QStringLiteral(":key"), key}});
    lines.open(printsql::NoLines());
}

// A row of the member journal by its number and kind (1 a recharge or withdrawal, money
// paid in or taken out: XFSource 0; 2 a redemption): printed after its save and as a
// privileged print from 消费明细, each under its own command's right.
lifecycle::DocKind journalRow(PrintKind kind)
{
    lifecycle::DocKind k = lifecycle::printCounted(QStringLiteral("CustomInfo_Xf"), QStringLiteral("XFRecnum"), QStringLiteral("XFCode"));
    k.kindColumn = QStringLiteral("XFtype");
    k.kindValue = int(kind) - int(PrintKind::MemberRecharge) + 1;
    if (kind == PrintKind::MemberRecharge) k.kindRows = QStringLiteral("XFSource = 0");
    return k;
}

void RegisterMemberPrintKinds()
{
    RegisterPrintData(PrintKind::MemberRecharge, {"会员充值提现单", journalRow, true, false, openMemberJournalRow});
    RegisterPrintData(PrintKind::MemberRedemption, {"积分兑换单", journalRow, true, false, openMemberJournalRow});
}

} // namespace

PRINT_KINDS_OF_AREA(members, RegisterMemberPrintKinds)
