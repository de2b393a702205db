#include "ProgramAreas.h"

#include "GoodsForms.h"
#include "MasterdataForms.h"
#include "PartnerForms.h"
#include "Startup.h"

void AddProgramAreas()
{
    AddAreaRegistration(RegisterMasterdataForms);
    AddAreaRegistration(RegisterPartnerForms);
    AddAreaRegistration(RegisterGoodsForms);
}
