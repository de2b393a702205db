#include "ProgramAreas.h"

#include "AccountsForms.h"
#include "DeliveryListForms.h"
#include "GoodsForms.h"
#include "MasterdataForms.h"
#include "PartnerForms.h"
#include "Startup.h"
#include "VehicleForms.h"

void AddProgramAreas()
{
    AddAreaRegistration(RegisterMasterdataForms);
    AddAreaRegistration(RegisterPartnerForms);
    AddAreaRegistration(RegisterGoodsForms);
    AddAreaRegistration(RegisterAccountsForms);
    AddAreaRegistration(RegisterDeliveryListForms);
    AddAreaRegistration(RegisterVehicleForms);
}
