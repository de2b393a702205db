/*
 * Ties class names and launcher names to the stock forms and dialogs, so that other areas can open
 * them by text without including their headers. The forms go in as factories that run only when a
 * form is asked for; the launchers unpack a positional QVariantList and call the typed function.
 * The names are the contract with the callers: a changed one still compiles and fails only at the
 * lookup.
 */
#include "StockForms.h"

#include "DockUtils.h"
#include "FrmDiaoboStoreInfo.h"
#include "FrmGoodMxDataInPut.h"
#include "FrmGoodsCodeInoutChaXun.h"
#include "FrmGoodscodeInoutInfo.h"
#include "FrmInStoreInfo.h"
#include "FrmOutStoreInfo.h"
#include "FrmStoreTiaojiaInfo.h"
#include "FrmZuCaiStoreInfo.h"
#include "Launchers.h"
#include "SelectGoods.h"
#include "db/DataSet.h"

void RegisterStockForms()
{
    RegisterFormClass(QStringLiteral("TFrmInStoreInfo"), [] { return new TFrmInStoreInfo; });
    RegisterFormClass(QStringLiteral("TFrmOutStoreInfo"), [] { return new TFrmOutStoreInfo; });
    RegisterFormClass(QStringLiteral("TFrmGoodsCodeInoutChaXun"), [] { return new TFrmGoodsCodeInoutChaXun; });
    RegisterFormClass(QStringLiteral("TFrmDiaoboStoreInfo"), [] { return new TFrmDiaoboStoreInfo; });
    RegisterFormClass(QStringLiteral("TFrmStoreTiaojiaInfo"), [] { return new TFrmStoreTiaojiaInfo; });
    RegisterFormClass(QStringLiteral("TFrmZuCaiStoreInfo"), [] { return new TFrmZuCaiStoreInfo; });

    // Missing arguments fall back by position: a list holding just 17 calls
    // ShowOtherInDocument(17, -1, 1). The true returned says that the call was made, not what the
    // operator did in the form.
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
    // Identified by InOutNo, a text, unlike the launchers above, which take an integer.
    RegisterLauncher(QStringLiteral("ShowTransferDocument"), [](const QVariantList& a) {
        ShowTransferDocument(a.value(0).toString(), a.value(1, -1).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowAssemblyDocument"), [](const QVariantList& a) {
        ShowAssemblyDocument(a.value(0).toString(), a.value(1, -1).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    // the document forms' 导入明细: the line list (a DataSet, as a QObject*) and the import kind
    RegisterLauncher(QStringLiteral("ImportLinesFromExcel"), [](const QVariantList& a) {
        // qobject_cast yields null when the argument is missing or is no DataSet, and that null is
        // passed on.
        auto* lines = qobject_cast<DataSet*>(a.value(0).value<QObject*>());
        return QVariant(ImportLinesFromExcel(lines, a.value(1, -1).toInt()));
    });
    RegisterLauncher(QStringLiteral("SelectGoods"), [](const QVariantList&) { return QVariant(SelectGoods()); });
}
