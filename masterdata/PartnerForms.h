// Registers the forms and launchers of the business partners, the partner and warehouse
// pickers, the regions and the numbering settings, so that their commands open them.
#pragma once

void RegisterPartnerForms();
