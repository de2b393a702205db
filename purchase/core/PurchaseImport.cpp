/*
 * Finds an approved plan or receipt by its typed number and copies it into a stock document in
 * memory. The work comes in two calls: a Find function turns the number into a record or a
 * refusal, and the matching Take function reads that record's header and lines and fills the
 * document. Both Take functions end in appendLines, which fits the rows read to whatever columns
 * the document's line list has. Lines are added to those present, so taking the same source twice
 * doubles them, while header values are replaced.
 */
#include "PurchaseImport.h"
#include "names/Documents.h"

#include "OrderDocument.h"
#include "PurchaseKinds.h"
#include "PurchaseLists.h"
#include "PurchasePlanKind.h"
#include "PurchaseTexts.h"
#include "RowScope.h"
#include "StockDocument.h"

#include "db/Connection.h"
#include "db/DataSet.h"

namespace purchase {

namespace {

// The cast also succeeds for a purchase return, whose kind derives from the receipt's, so
// lineSign() decides for both. A document of any other kind keeps its quantities as read.
int sign(const stock::StockDocument& doc)
{
    const auto* k = dynamic_cast<const PurchaseReceiptKind*>(&doc.kind());
    return k ? k->lineSign() : 1;
}

// Appends the rows of src (columns named as the line list's fields) to the document's
// lines, the quantity taken from quantityField and signed.
void appendLines(stock::StockDocument& doc, const DataSet& src, const QString& quantityField, int sign)
{
    DataSet& l = doc.lines();
    // Totals are held back while the rows go in, so they are not worked out again for each row,
    // and are released once the list is complete.
    doc.setTotalsSuspended(true);
    for (int row = 0; row < src.recordCount(); ++row) {
        QVariantList values;
        values.reserve(l.fieldCount());
        for (int c = 0; c < l.fieldCount(); ++c) {
            // Columns are matched by name, so the order in the SELECT does not matter. A line
            // column the query does not deliver is left null, which means a misspelt alias shows
            // up as an empty column and not as an error.
            const QString& name = l.field(c).name;
            if (name == QLatin1String("Amount")) {
                // With sign -1 a quantity of 6 is stored as -6; with sign 1 it stays 6.
                const Currency a = Currency::fromVariant(src.value(row, quantityField));
                values << (sign < 0 ? -a : a).toVariant();
            } else {
                values << (src.hasField(name) ? src.value(row, name) : QVariant());
            }
        }
        l.appendRow(values);
    }
    l.first();
    doc.setTotalsSuspended(false);
}

// SyFHAmount is the open quantity: 10 ordered with 4 in FHAmount gives 6, and a null on either
// side counts as 0. The text ends inside its WHERE clause so that TakePlan can append a further
// condition and the order.
const QString kLineColumns = QStringLiteral(
    "SELECT b.SelfCode, a.GoodsCode, b.ChucangCode, b.GoodsName, b.Model, b.Style, b.Unit, a.Amount,"
    " coalesce(a.Amount, 0) - coalesce(a.FHAmount, 0) AS SyFHAmount, a.SalePrice, a.GoodsState, a.Notes"
    " FROM OrderInOutDetail a JOIN GoodsInfoList b ON b.GoodsCode = a.GoodsCode WHERE a.OrderRecnum = :r");

} // namespace

Result<int> FindApprovedPlan(const Workstation& ws, const QString& number)
{
    // A lookup that finds nothing converts to 0, which the test below turns into the refusal.
    const int id = orders::OrderDocument::findApproved(PurchasePlanKind::instance(), number, ws).toInt();
    if (id <= 0) return Result<int>::refuse(purchasetext::PlanMissing);
    return id;
}

void TakePlan(stock::StockDocument& doc, int OrderRecnum, int quantityMode)
{
    Connection& db = doc.db();
    DataSet h(db);
    h.open(QStringLiteral("SELECT InOutNo, StoreID, ClientID, DepartID, SellMan, Note, UserName, UserTele FROM OrderInOut"
                          " WHERE OrderRecnum = :r"),
           {{QStringLiteral(":r"), OrderRecnum}});
    if (h.isEmpty()) return;
    DataSet lines(db);
    // For a line of 10 already received in full, mode 0 leaves it out, mode 1 adds it with 10, and
    // any other mode adds it with 0.
    lines.open(kLineColumns
                   + (quantityMode == 0 ? QStringLiteral(" AND coalesce(a.Amount, 0) - coalesce(a.FHAmount, 0) > 0") : QString())
                   + QStringLiteral(" ORDER BY a.MXRecNum"),
               {{QStringLiteral(":r"), OrderRecnum}});

    // Both queries have run before the document is touched, so a missing plan or a DbError while
    // reading leaves it as it was.
    stock::StockHeader& d = doc.header();
    d.StoreID = h.asInteger(QStringLiteral("StoreID"));
    d.ClientID = h.asInteger(QStringLiteral("ClientID"));
    d.DepartID = h.asInteger(QStringLiteral("DepartID"));
    d.SellMan = h.asString(QStringLiteral("SellMan")).trimmed();
    d.Note = h.asString(QStringLiteral("Note"));
    d.UserName = h.asString(QStringLiteral("UserName"));
    d.UserTele = h.asString(QStringLiteral("UserTele"));
    // This number ties the document to the plan; PurchaseReceiptKind::checkHeader looks it up
    // again at save.
    d.setExtra(purchasecol::OldInOutNo, h.asString(QStringLiteral("InOutNo")).trimmed());
    appendLines(doc, lines, quantityMode == 1 ? QStringLiteral("Amount") : QStringLiteral("SyFHAmount"), sign(doc));
}

Result<int> FindApprovedReceipt(const Workstation& ws, const QString& number)
{
    const TypedLookup receipt{QStringLiteral("SELECT InOutRecnum FROM StoreGoodsInOut WHERE %1 AND InOutType = 11")
                                  .arg(flagsSet("InOutFlags", stockflag::Printed | stockflag::Approved)),
                              QStringLiteral("InOutNo = :typed"), purchaseDocumentScopes(), QString(), QStringLiteral("InOutRecnum")};
    const int id = findTyped(ws, receipt, number).toInt();
    if (id <= 0) return Result<int>::refuse(purchasetext::ReceiptMissing, QStringLiteral("InOutNoCode"));
    return id;
}

void TakeReceipt(stock::StockDocument& doc, int InOutRecnum)
{
    Connection& db = doc.db();
    DataSet h(db);
    h.open(QStringLiteral("SELECT InOutNo, StoreID, ClientID, DepartID, SellMan, UserName, UserTele, UserAddress, Note,"
                          " OldInOutNo, YewuFlag, SonghuoDate FROM StoreGoodsInOut WHERE InOutRecnum = :r AND InOutType = 11"),
           {{QStringLiteral(":r"), InOutRecnum}});
    // The query also asks for type 11, so the record of any other document ends here with nothing
    // changed.
    if (h.isEmpty()) return;
    DataSet lines(db);
    lines.open(QStringLiteral("SELECT b.SelfCode, a.GoodsCode, b.ChucangCode, b.GoodsName, b.Model, b.Style, b.Unit, a.Amount,"
                              " a.SalePrice, a.GoodsState, a.Notes FROM StoreGoodsInOutDetail a"
                              " JOIN GoodsInfoList b ON b.GoodsCode = a.GoodsCode WHERE a.InOutRecnum = :r ORDER BY a.MXRecNum"),
               {{QStringLiteral(":r"), InOutRecnum}});

    stock::StockHeader& d = doc.header();
    d.StoreID = h.asInteger(QStringLiteral("StoreID"));
    d.ClientID = h.asInteger(QStringLiteral("ClientID"));
    d.DepartID = h.asInteger(QStringLiteral("DepartID"));
    d.SellMan = h.asString(QStringLiteral("SellMan")).trimmed();
    d.UserName = h.asString(QStringLiteral("UserName"));
    d.UserTele = h.asString(QStringLiteral("UserTele"));
    d.Note = h.asString(QStringLiteral("Note"));
    d.setExtra(purchasecol::TuiInOutNo, h.asString(QStringLiteral("InOutNo")).trimmed());
    d.setExtra(purchasecol::OldInOutNo, h.asString(QStringLiteral("OldInOutNo")).trimmed());
    // Only the lowest bit, the pick-up request, is taken over; other bits of the receipt's flag
    // are dropped.
    const int yewu = h.asInteger(QStringLiteral("YewuFlag")) & 1;
    d.setExtra(purchasecol::YewuFlag, yewu);
    const QDateTime pick = h.asDateTime(QStringLiteral("SonghuoDate"));
    // The date needs the request and must not lie before 2 January 1901: a stored 1900-01-01
    // becomes null. The address below likewise comes over only with the request.
    d.setExtra(purchasecol::SonghuoDate, yewu && pick.isValid() && pick.date() >= QDate(1901, 1, 2) ? QVariant(pick) : QVariant());
    d.UserAddress = yewu ? h.asString(QStringLiteral("UserAddress")) : QString();
    // The sign is fixed at -1 and not asked of the document, so a received 5 becomes -5 whatever
    // the kind; call this for returns only.
    appendLines(doc, lines, QStringLiteral("Amount"), -1);
}

} // namespace purchase
