#include "ProgramAreas.h"

#include "AccountsForms.h"
#include "GoodsForms.h"
#include "MasterdataForms.h"
#include "PartnerForms.h"
#include "SalesOutForms.h"
#include "Startup.h"
#include "StockForms.h"

void AddProgramAreas()
{
    AddAreaRegistration(RegisterMasterdataForms);
    AddAreaRegistration(RegisterPartnerForms);
    AddAreaRegistration(RegisterGoodsForms);
    AddAreaRegistration(RegisterStockForms);
    AddAreaRegistration(RegisterSalesOutForms);
    AddAreaRegistration(RegisterAccountsForms);
}
