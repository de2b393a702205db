/*
 * Registers the floor's forms by calling each of the three form groups' own functions.
 */
#include "ProductionFloorForms.h"

#include "FrmMadeBeiLiao.h"
#include "FrmMadeChengpinIn.h"
#include "FrmMadeEndChengben.h"

void RegisterProductionFloorForms()
{
    RegisterMaterialMovementForms();
    RegisterIntakeForms();
    RegisterCompletionForms();
}
