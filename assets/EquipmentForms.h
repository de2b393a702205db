// The equipment records of the fixed assets (accidents, repairs and maintenance, energy use,
// inspections, lending: their lists and editors) and the inspection check items per asset
// class: form classes and launchers, registered at start-up.
#pragma once

void RegisterEquipmentForms();
