/*
 * Builds the SQL by which the purchase forms reach their documents: the record numbers of one
 * type's open documents, and the lookup of a typed number for approval. Both go through the same
 * scope columns, so the list and the lookup share one idea of the operator's reach.
 */
#include "PurchaseLists.h"
#include "names/Documents.h"

#include "PurchaseTexts.h"
#include "RowScope.h"

namespace purchase {

const ScopeColumns& purchaseDocumentScopes()
{
    static const ScopeColumns c{QStringLiteral("DepartID"), QStringLiteral("StoreID"), QStringLiteral("ClientID"),
                                PartnerKind::Supplier, QStringLiteral("ZDMan"), QString()};
    return c;
}

ListQuery openPurchaseDocuments(const DataScopes& scopes, int InOutType, bool unprintedOnly)
{
    // One mark alone is tested: with unprintedOnly a printed document drops out even while it is
    // unapproved.
    ListQuery q(unprintedOnly ? QStringLiteral("select InOutRecnum from StoreGoodsInOut where %1")
        .arg(flagsClear("InOutFlags", stockflag::Printed))
                              : QStringLiteral("select InOutRecnum from StoreGoodsInOut where %1")
                                  .arg(flagsClear("InOutFlags", stockflag::Approved)));
    q.equals(QStringLiteral("InOutType"), InOutType);
    q.scopes(scopes, purchaseDocumentScopes());
    return q.orderBy(QStringLiteral("InOutRecnum"));
}

Result<int> FindApprovableDocument(const Workstation& ws, const QString& number)
{
    const QString no = number.trimmed();
    if (no.isEmpty()) return Result<int>::refuse(purchasetext::NotFoundOrApproved, QStringLiteral("InOutNoCode"));
    // Of the two bits only Printed may be set: a document with both or neither is not found.
    const TypedLookup approvable{QStringLiteral("select InOutRecnum from StoreGoodsInOut where %1 and InOutType in (11, 12)")
                                     .arg(flagsCondition("InOutFlags", stockflag::Printed | stockflag::Approved, stockflag::Printed)),
                                 QStringLiteral("InOutNo = :typed"), purchaseDocumentScopes(), QString(), QStringLiteral("InOutRecnum")};
    // No match converts to 0, which the next line refuses.
    const int id = findTyped(ws, approvable, no).toInt();
    if (id <= 0) return Result<int>::refuse(purchasetext::NotFoundOrApproved, QStringLiteral("InOutNoCode"));
    return id;
}

} // namespace purchase
