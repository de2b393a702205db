#include "StockForms.h"

#include "DockUtils.h"
#include "FrmGoodsCodeInoutChaXun.h"
#include "FrmGoodscodeInoutInfo.h"
#include "FrmInStoreInfo.h"
#include "FrmOutStoreInfo.h"
#include "Launchers.h"
#include "SelectGoods.h"

void RegisterStockForms()
{
    RegisterFormClass(QStringLiteral("TFrmInStoreInfo"), [] { return new TFrmInStoreInfo; });
    RegisterFormClass(QStringLiteral("TFrmOutStoreInfo"), [] { return new TFrmOutStoreInfo; });
    RegisterFormClass(QStringLiteral("TFrmGoodsCodeInoutChaXun"), [] { return new TFrmGoodsCodeInoutChaXun; });

    RegisterLauncher(QStringLiteral("ShowOtherInDocument"), [](const QVariantList& a) {
        ShowOtherInDocument(a.value(0).toInt(), a.value(1, -1).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowOtherOutDocument"), [](const QVariantList& a) {
        ShowOtherOutDocument(a.value(0).toInt(), a.value(1, -1).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowDocumentDetail"), [](const QVariantList& a) {
        ShowDocumentDetail(a.value(0).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("SelectGoods"), [](const QVariantList&) { return QVariant(SelectGoods()); });
}
