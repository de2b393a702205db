// The purchasing area's forms and launchers, registered at start-up.
#pragma once

void RegisterPurchaseForms();
