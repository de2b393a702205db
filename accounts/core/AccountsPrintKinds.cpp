// The printed forms of the money documents (FinSyInfo: receipts, payments, the settlements
// of sales, purchases and outsourcing, account transfers), of the invoices and of the
// piece-work wage entries.
#include "print/PrintKindData.h"
#include "wages/Wages.h"
#include "print/PrintSql.h"

#include "db/DataSet.h"

using printsql::LookupText;
using printsql::PersonName;

namespace {

// The money document columns: kind name, partner, member, accounts and persons.
QString moneyDocumentSql(const QString& where)
{
    return QStringLiteral(
               "SELECT a.*, CASE WHEN a.SyInout = 1 THEN '付款' ELSE '收款' END AS DirectionName, "
               "CASE a.SyType WHEN 11 THEN '采购付款' WHEN 12 THEN '销售收款' WHEN 1 THEN '充值提现' WHEN 3 THEN '费用申请' "
               "WHEN 4 THEN '费用报销' WHEN 13 THEN '委托付款' "
               "WHEN 100 THEN CASE WHEN a.SyInout = 1 THEN '其他付款' ELSE '其他收款' END "
               "WHEN 200 THEN CASE WHEN a.SyInout = 1 THEN '账务转出' ELSE '账务转入' END "
               "WHEN 2 THEN CASE WHEN a.SyInout = 1 THEN '其他支出' ELSE '其他收入' END END AS TypeName, "
               "c.ClientCode, c.ClientName, cu.CustomName, d.DepartName, %1 AS SyManName, %2 AS InputManName, "
               "k0.KemuName AS CashName, k1.KemuName AS BankName, k2.KemuName AS BankName2, k3.KemuName AS BankName3 "
               "FROM FinSyInfo a "
               "LEFT JOIN ClientInfo c ON c.ClientID = a.ClientID "
               "LEFT JOIN CustomInfo cu ON cu.CustomID = a.CustomID "
               "LEFT JOIN Department d ON d.DepartID = a.DepartID "
               "LEFT JOIN CanshuInit k0 ON k0.KemuID = a.CashID "
               "LEFT JOIN CanshuInit k1 ON k1.KemuID = a.BankID "
               "LEFT JOIN CanshuInit k2 ON k2.KemuID = a.BankID2 "
               "LEFT JOIN CanshuInit k3 ON k3.KemuID = a.BankID3 ")
               .arg(PersonName(QStringLiteral("a.SyMan")), PersonName(QStringLiteral("a.InputMan")))
        + where;
}

void openMoneyDocument(PrintKind, const QVariant& key, DataSet& doc, DataSet& lines)
{
    doc.open(moneyDocumentSql(QStringLiteral("WHERE a.SyRecnum = :key")), {{QStringLiteral(":key"), key}});
    lines.open(printsql::NoLines());
}

void openAccountTransfer(PrintKind, const QVariant& key, DataSet& doc, DataSet& lines)
{
    const SqlParams p{{QStringLiteral(":key"), key}};
    doc.open(moneyDocumentSql(QStringLiteral("WHERE a.SyRecnum = :key")), p);
    // both sides of the transfer, the outgoing one first
    lines.open(QStringLiteral("SELECT row_number() OVER (ORDER BY x.SyInout DESC, x.SyRecnum) AS LineNo, x.* FROM (")
                   + moneyDocumentSql(QStringLiteral("WHERE a.DanJucode = (SELECT y.DanJucode FROM FinSyInfo y WHERE y.SyRecnum = :key)"))
                   + QStringLiteral(") x ORDER BY x.SyInout DESC, x.SyRecnum"),
               p);
}

void openInvoice(PrintKind, const QVariant& key, DataSet& doc, DataSet& lines)
{
    doc.open(QStringLiteral("SELECT a.*, CASE a.InvoiceType WHEN 0 THEN '普通发票' WHEN 1 THEN '增值发票' "
                            "WHEN 2 THEN '其他发票' END AS InvoiceTypeName, "
                            "CASE a.InvoiceInout WHEN 1 THEN '开出' ELSE '收到' END AS InvoiceInoutName, "
                            "c.ClientCode, c.ClientName, d.DepartName, %1 AS InputManName "
                            "FROM FinInvoiceInOut a LEFT JOIN ClientInfo c ON c.ClientID = a.ClientID "
                            "LEFT JOIN Department d ON d.DepartID = a.DepartID WHERE a.Recnum = :key")
                 .arg(PersonName(QStringLiteral("a.InputMan"))),
             {{QStringLiteral(":key"), key}});
    lines.open(printsql::NoLines());
}

void openPieceWork(PrintKind, const QVariant& key, DataSet& doc, DataSet& lines)
{
    doc.open(QStringLiteral("SELECT a.*, %1 AS SellManName, d.DepartName, %2 AS WorkTimeDuanName, "
                            "%3 AS InputManName, %4 AS CheckManName "
                            "FROM MadeManListGs a LEFT JOIN Department d ON d.DepartID = a.DepartID "
                            "WHERE a.GsRecnum = :key")
                 .arg(PersonName(QStringLiteral("a.SellMan")), LookupText(24, QStringLiteral("a.WorkTimeDuan")),
                      PersonName(QStringLiteral("a.InputMan")), PersonName(QStringLiteral("a.CheckMan"))),
             {{QStringLiteral(":key"), key}});
    lines.open(printsql::NoLines());
}

// A money document (a row of FinSyInfo by its key): printed after its save and from the
// queries, each command under its own right; it counts its prints and keeps the first
// printer and time.
lifecycle::DocKind moneyDocument(PrintKind)
{
    return lifecycle::printCounted(QStringLiteral("FinSyInfo"), QStringLiteral("SyRecnum"), QStringLiteral("DanJucode"));
}

// An account transfer: the two rows under its number are marked together, in the order of
// their keys.
lifecycle::DocKind accountTransfer(PrintKind kind)
{
    lifecycle::DocKind k = moneyDocument(kind);
    k.pairedRows.rows = QStringLiteral("DanJucode = (SELECT y.DanJucode FROM FinSyInfo y WHERE y.SyRecnum = :id)");
    return k;
}

// An invoice, printed from the invoice list and its editor under 打印, or with others under
// 批量打印 (which names its own right).
lifecycle::DocKind invoice(PrintKind)
{
    lifecycle::DocKind k;
    k.table = QStringLiteral("FinInvoiceInOut");
    k.key = QStringLiteral("Recnum");
    k.numberColumn = QStringLiteral("InvoiceCode");
    k.flagsColumn = QStringLiteral("InOutFlags");
    k.bits.printed = 1;
    k.bits.approved = 0;
    k.rights.print = Right::InvoicePrint;
    return k;
}

lifecycle::DocKind pieceWork(PrintKind) { return accounts::pieceWorkLife(); }

void RegisterAccountsPrintKinds()
{
    const std::pair<PrintKind, const char*> moneyDocuments[] = {
        {PrintKind::Receipt, "收款单"},           {PrintKind::Payment, "付款单"},
        {PrintKind::SalesReceipt, "销售收款单"},  {PrintKind::PurchasePayment, "采购付款单"},
        {PrintKind::OutsourcingPayment, "委托付款单"}, {PrintKind::MoneyDocument31, "收付款单"},
        {PrintKind::MoneyDocument32, "收付款单"},
    };
    for (const auto& [kind, templ] : moneyDocuments) RegisterPrintData(kind, {templ, moneyDocument, false, true, openMoneyDocument});
    RegisterPrintData(PrintKind::AccountTransfer, {"账务转移单", accountTransfer, false, true, openAccountTransfer});
    RegisterPrintData(PrintKind::Invoice, {"发票", invoice, false, true, openInvoice});
    RegisterPrintData(PrintKind::PieceWork, {"计件工资单", pieceWork, false, true, openPieceWork});
}

} // namespace

PRINT_KINDS_OF_AREA(accounts, RegisterAccountsPrintKinds)
