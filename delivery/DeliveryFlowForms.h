// The forms of the delivery road: approval, dispatch, settlement, confirmation,
// cancellation and correction, registered by their class names.
#pragma once

void RegisterDeliveryFlowForms();
