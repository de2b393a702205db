#include "ProgramAreas.h"

#include "AccountsForms.h"
#include "GoodsForms.h"
#include "MasterdataForms.h"
#include "PartnerForms.h"
#include "SalesSettingsForms.h"
#include "Startup.h"

void AddProgramAreas()
{
    AddAreaRegistration(RegisterMasterdataForms);
    AddAreaRegistration(RegisterPartnerForms);
    AddAreaRegistration(RegisterGoodsForms);
    AddAreaRegistration(RegisterSalesSettingsForms);
    AddAreaRegistration(RegisterAccountsForms);
}
