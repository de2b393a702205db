// The production records' forms and launchers, registered at start-up.
#pragma once

// Tab forms: TFrmMadeBaoPrice (生产报价), TFrmMadeDesignInfo (设计管理).
// Launchers: ShowProductionQuotationEditor(PriceID), ShowProductDesignEditor(DesignID), each
// true when the editor saved anything.
void RegisterProductionRecordForms();
