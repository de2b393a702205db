#pragma once

// The sales forms after the sale (the return, the sales query and its document picker),
// registered at start-up.
void RegisterSalesAfterForms();
