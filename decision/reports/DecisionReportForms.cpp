/*
 * Fills the form registry with the decision reports, pairing each class name with a factory that
 * builds the form. One call makes the whole set known, so it has to run before a command looks up
 * one of these names. The function keeps no state of its own.
 */
#include "DecisionReportForms.h"

#include "DockUtils.h"
#include "GoodsReportForms.h"
#include "ProductionStatsForms.h"
#include "SalesProfitForms.h"
#include "SummaryReportForms.h"

// A report that can be opened by name needs its own line here along with the header that declares
// it. The string repeats the class name letter for letter, since the lookup goes by that text and
// the compiler does not compare the two.
void RegisterDecisionReportForms()
{
    RegisterFormClass(QStringLiteral("TFrmSellMaoliList"), [] { return new TFrmSellMaoliList; });
    RegisterFormClass(QStringLiteral("TFrmIntroducerList"), [] { return new TFrmIntroducerList; });
    RegisterFormClass(QStringLiteral("TFrmSellmanSumList"), [] { return new TFrmSellmanSumList; });
    RegisterFormClass(QStringLiteral("TFrmSellRenwuFenxi"), [] { return new TFrmSellRenwuFenxi; });
    RegisterFormClass(QStringLiteral("TFrmMadeManGsSum"), [] { return new TFrmMadeManGsSum; });
    RegisterFormClass(QStringLiteral("TFrmMadeStuffSum"), [] { return new TFrmMadeStuffSum; });
    RegisterFormClass(QStringLiteral("TFrmMadeCBMoneys"), [] { return new TFrmMadeCBMoneys; });
    RegisterFormClass(QStringLiteral("TFrmMadeWorkpiece"), [] { return new TFrmMadeWorkpiece; });
    RegisterFormClass(QStringLiteral("TFrmGoodsCodeSum"), [] { return new TFrmGoodsCodeSum; });
    RegisterFormClass(QStringLiteral("TFrmStoreQuehuo"), [] { return new TFrmStoreQuehuo; });
    RegisterFormClass(QStringLiteral("TFrmDepartIDSum"), [] { return new TFrmDepartIDSum; });
    RegisterFormClass(QStringLiteral("TFrmClientIDSum"), [] { return new TFrmClientIDSum; });
    RegisterFormClass(QStringLiteral("TFrmCustomSum"), [] { return new TFrmCustomSum; });
    RegisterFormClass(QStringLiteral("TFrmPersonSum"), [] { return new TFrmPersonSum; });
    RegisterFormClass(QStringLiteral("TFrmHuifangSum"), [] { return new TFrmHuifangSum; });
    RegisterFormClass(QStringLiteral("TFrmYingyeSum"), [] { return new TFrmYingyeSum; });
    RegisterFormClass(QStringLiteral("TFrmLirunSumRep"), [] { return new TFrmLirunSumRep; });
}
