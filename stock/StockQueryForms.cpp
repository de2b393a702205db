/*
 * Makes the stock query, opening stock and stocktaking forms creatable by class name, through
 * factories that build a new parentless form when they run, not at registration. The quoted names
 * must match the text that callers look up.
 */
#include "StockQueryForms.h"

#include "DockUtils.h"
#include "FrmStoreBaojing.h"
#include "FrmStoreChaxun.h"
#include "FrmStoreFenbu.h"
#include "FrmStoreInOutSum.h"
#include "FrmStoreInit.h"
#include "FrmStorePandian.h"

void RegisterStockQueryForms()
{
    RegisterFormClass(QStringLiteral("TFrmStoreInit"), [] { return new TFrmStoreInit; });
    RegisterFormClass(QStringLiteral("TFrmStorePandian"), [] { return new TFrmStorePandian; });
    RegisterFormClass(QStringLiteral("TFrmStoreChaxun"), [] { return new TFrmStoreChaxun; });
    RegisterFormClass(QStringLiteral("TFrmStoreBaojing"), [] { return new TFrmStoreBaojing; });
    RegisterFormClass(QStringLiteral("TFrmStoreFenbu"), [] { return new TFrmStoreFenbu; });
    RegisterFormClass(QStringLiteral("TFrmStoreInOutSum"), [] { return new TFrmStoreInOutSum; });
}
