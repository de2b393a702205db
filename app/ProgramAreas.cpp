/*
 * Gathers the registration functions of the business areas in one place and hands them over
 * through AddAreaRegistration(). The functions are passed by name and are not called here, so this
 * code builds no form itself. It keeps no state and returns nothing, which leaves the caller to
 * choose the moment.
 */
#include "ProgramAreas.h"

#include "AccountsForms.h"
#include "AssetForms.h"
#include "approvals/ApprovalListForms.h"
#include "reports/DecisionReportForms.h"
#include "DeliveryFlowForms.h"
#include "DeliveryListForms.h"
#include "EquipmentForms.h"
#include "GoodsForms.h"
#include "MasterPickers.h"
#include "MemberRecordForms.h"
#include "MasterdataForms.h"
#include "MemberBalanceForms.h"
#include "outsourcing/OutsourcingForms.h"
#include "PartnerForms.h"
#include "reports/PeriodReportForms.h"
#include "floor/ProductionFloorForms.h"
#include "steps/ProcessStepForms.h"
#include "orders/ProductionOrderForms.h"
#include "plans/ProductionPlanForms.h"
#include "records/ProductionRecordForms.h"
#include "SalesSettingsForms.h"
#include "ServiceForms.h"
#include "SalesOrderForms.h"
#include "SalesAfterForms.h"
#include "SalesCorrectionForms.h"
#include "SalesFollowUpForms.h"
#include "SalesOutForms.h"
#include "PurchaseCorrectionForms.h"
#include "PurchaseForms.h"
#include "PurchasePlanForms.h"
#include "quality/QualitySafetyForms.h"
#include "Startup.h"
#include "StockForms.h"
#include "StockQueryForms.h"
#include "VehicleForms.h"
#include "VehicleRecordForms.h"

// To add an area, include the header that declares its registration function and add one line
// here; the include alone registers nothing. Nothing guards against a second call, which would
// hand over the whole list again, so call it once per program start.
void AddProgramAreas()
{
    // Functions are handed over from top to bottom, this one first and RegisterDecisionReportForms
    // last. Write the bare name without parentheses: the argument is the function itself, not its
    // result.
    AddAreaRegistration(RegisterMasterdataForms);
    AddAreaRegistration(RegisterPartnerForms);
    AddAreaRegistration(RegisterGoodsForms);
    AddAreaRegistration(RegisterMasterPickers);
    AddAreaRegistration(RegisterStockForms);
    AddAreaRegistration(RegisterStockQueryForms);
    AddAreaRegistration(RegisterSalesSettingsForms);
    AddAreaRegistration(RegisterSalesOrderForms);
    AddAreaRegistration(RegisterSalesOutForms);
    AddAreaRegistration(RegisterSalesAfterForms);
    AddAreaRegistration(RegisterSalesCorrectionForms);
    AddAreaRegistration(RegisterSalesFollowUpForms);
    AddAreaRegistration(RegisterAccountsForms);
    AddAreaRegistration(RegisterServiceForms);
    AddAreaRegistration(RegisterDeliveryFlowForms);
    AddAreaRegistration(RegisterDeliveryListForms);
    AddAreaRegistration(RegisterVehicleForms);
    AddAreaRegistration(RegisterVehicleRecordForms);
    AddAreaRegistration(RegisterAssetForms);
    AddAreaRegistration(RegisterPurchaseForms);
    AddAreaRegistration(RegisterPurchasePlanForms);
    AddAreaRegistration(RegisterPurchaseCorrectionForms);
    AddAreaRegistration(RegisterProductionPlanForms);
    AddAreaRegistration(RegisterProductionRecordForms);
    AddAreaRegistration(RegisterProductionOrderForms);
    AddAreaRegistration(RegisterOutsourcingForms);
    AddAreaRegistration(RegisterQualitySafetyForms);
    AddAreaRegistration(RegisterProductionFloorForms);
    AddAreaRegistration(RegisterProcessStepForms);
    AddAreaRegistration(RegisterMemberRecordForms);
    AddAreaRegistration(RegisterMemberBalanceForms);
    AddAreaRegistration(RegisterEquipmentForms);
    AddAreaRegistration(RegisterApprovalListForms);
    AddAreaRegistration(RegisterPeriodReportForms);
    // Each function appears once in the list; when merging changes, check that a line was neither
    // doubled nor lost, since a dropped line still compiles.
    AddAreaRegistration(RegisterDecisionReportForms);
}
