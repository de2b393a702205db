// The customer-service forms and launchers, registered at start-up: the call list, call
// statistics and recordings, the follow-up list, the complaints, the SMS records and
// statistics as tabs; ShowFollowUpVisit, EditComplaint, EditSmsRecord, ShowSmsSend,
// ShowSmsSettings and ShowSmsPromotion.
#pragma once

void RegisterServiceForms();
