// Registers the sales settings (price lists, promotions, commission rates, sales targets),
// their editors and the sales import with the shell, at start-up.
#pragma once

void RegisterSalesSettingsForms();
