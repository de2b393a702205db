#include "PurchaseLists.h"
#include "names/Documents.h"

#include "PurchaseTexts.h"

namespace purchase {

ListQuery openPurchaseDocuments(const DataScopes& scopes, int InOutType, bool unprintedOnly)
{
    ListQuery q(unprintedOnly ? QStringLiteral("select InOutRecnum from StoreGoodsInOut where %1")
        .arg(flagsClear("InOutFlags", stockflag::Printed))
                              : QStringLiteral("select InOutRecnum from StoreGoodsInOut where %1")
                                  .arg(flagsClear("InOutFlags", stockflag::Approved)));
    q.equals(QStringLiteral("InOutType"), InOutType);
    q.departScope(scopes).storeScope(scopes).clientScope(scopes.suppliers);
    q.ownRecords(scopes, QStringLiteral("ZDMan"));
    return q.orderBy(QStringLiteral("InOutRecnum"));
}

Result<int> FindApprovableDocument(const Workstation& ws, const QString& number)
{
    const QString no = number.trimmed();
    if (no.isEmpty()) return Result<int>::refuse(purchasetext::NotFoundOrApproved, QStringLiteral("InOutNoCode"));
    ListQuery q(QStringLiteral("select InOutRecnum from StoreGoodsInOut where %1 and InOutType in (11, 12)")
        .arg(flagsCondition("InOutFlags", stockflag::Printed | stockflag::Approved, stockflag::Printed)));
    q.equals(QStringLiteral("InOutNo"), no);
    q.departScope(ws.scopes).storeScope(ws.scopes).clientScope(ws.scopes.suppliers);
    q.ownRecords(ws.scopes, QStringLiteral("ZDMan"));
    q.orderBy(QStringLiteral("InOutRecnum"));
    const int id = ws.connection().scalar(q.sql(), q.params()).toInt();
    if (id <= 0) return Result<int>::refuse(purchasetext::NotFoundOrApproved, QStringLiteral("InOutNoCode"));
    return id;
}

} // namespace purchase
