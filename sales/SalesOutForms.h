// The sales outbound document, its line dialog and the sales approval: their tab forms and
// launchers, registered at start-up.
#pragma once

void RegisterSalesOutForms();
