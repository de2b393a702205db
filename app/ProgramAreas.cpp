#include "ProgramAreas.h"

#include "AccountsForms.h"
#include "GoodsForms.h"
#include "MasterdataForms.h"
#include "PartnerForms.h"
#include "PurchaseForms.h"
#include "Startup.h"
#include "StockForms.h"

void AddProgramAreas()
{
    AddAreaRegistration(RegisterMasterdataForms);
    AddAreaRegistration(RegisterPartnerForms);
    AddAreaRegistration(RegisterGoodsForms);
    AddAreaRegistration(RegisterStockForms);
    AddAreaRegistration(RegisterAccountsForms);
    AddAreaRegistration(RegisterPurchaseForms);
}
