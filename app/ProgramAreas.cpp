#include "ProgramAreas.h"

#include "AccountsForms.h"
#include "DeliveryFlowForms.h"
#include "GoodsForms.h"
#include "MasterdataForms.h"
#include "PartnerForms.h"
#include "Startup.h"

void AddProgramAreas()
{
    AddAreaRegistration(RegisterMasterdataForms);
    AddAreaRegistration(RegisterPartnerForms);
    AddAreaRegistration(RegisterGoodsForms);
    AddAreaRegistration(RegisterAccountsForms);
    AddAreaRegistration(RegisterDeliveryFlowForms);
}
