// The purchase corrections' forms and launchers (price change, privileged edit), registered
// at start-up.
#pragma once

void RegisterPurchaseCorrectionForms();
