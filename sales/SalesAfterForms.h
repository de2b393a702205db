#pragma once

// The sales forms after the sale (the return), registered at start-up.
void RegisterSalesAfterForms();
