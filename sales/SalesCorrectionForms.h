#pragma once

// The corrections of sales documents (privileged edit, batch split), registered at start-up.
void RegisterSalesCorrectionForms();
