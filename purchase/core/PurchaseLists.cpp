#include "PurchaseLists.h"

#include "DataModule.h"

namespace purchase {

ListQuery openPurchaseDocuments(int InOutType, bool unprintedOnly)
{
    ListQuery q(unprintedOnly ? QStringLiteral("select InOutRecnum from StoreGoodsInOut where InOutFlags & 2 = 0")
                              : QStringLiteral("select InOutRecnum from StoreGoodsInOut where InOutFlags & 4 = 0"));
    q.equals(QStringLiteral("InOutType"), InOutType);
    q.departScope().storeScope().clientScope(DM_data ? DM_data->SupplierScope : DataScope::partners(PartnerKind::Supplier));
    q.ownRecords(QStringLiteral("ZDMan"));
    return q.orderBy(QStringLiteral("InOutRecnum"));
}

int FindApprovableDocument(Connection& db, const QString& number)
{
    const QString no = number.trimmed();
    if (no.isEmpty()) return 0;
    ListQuery q(QStringLiteral("select InOutRecnum from StoreGoodsInOut where InOutFlags & 6 = 2 and InOutType in (11, 12)"));
    q.equals(QStringLiteral("InOutNo"), no);
    q.departScope().storeScope().clientScope(DM_data ? DM_data->SupplierScope : DataScope::partners(PartnerKind::Supplier));
    q.ownRecords(QStringLiteral("ZDMan"));
    q.orderBy(QStringLiteral("InOutRecnum"));
    return db.scalar(q.sql(), q.params()).toInt();
}

} // namespace purchase
