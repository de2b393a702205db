#include "PurchaseLists.h"

namespace purchase {

ListQuery openPurchaseDocuments(const DataScopes& scopes, int InOutType, bool unprintedOnly)
{
    ListQuery q(unprintedOnly ? QStringLiteral("select InOutRecnum from StoreGoodsInOut where InOutFlags & 2 = 0")
                              : QStringLiteral("select InOutRecnum from StoreGoodsInOut where InOutFlags & 4 = 0"));
    q.equals(QStringLiteral("InOutType"), InOutType);
    q.departScope(scopes).storeScope(scopes).clientScope(scopes.suppliers);
    q.ownRecords(scopes, QStringLiteral("ZDMan"));
    return q.orderBy(QStringLiteral("InOutRecnum"));
}

int FindApprovableDocument(const Workstation& ws, const QString& number)
{
    const QString no = number.trimmed();
    if (no.isEmpty()) return 0;
    ListQuery q(QStringLiteral("select InOutRecnum from StoreGoodsInOut where InOutFlags & 6 = 2 and InOutType in (11, 12)"));
    q.equals(QStringLiteral("InOutNo"), no);
    q.departScope(ws.scopes).storeScope(ws.scopes).clientScope(ws.scopes.suppliers);
    q.ownRecords(ws.scopes, QStringLiteral("ZDMan"));
    q.orderBy(QStringLiteral("InOutRecnum"));
    return ws.connection().scalar(q.sql(), q.params()).toInt();
}

} // namespace purchase
