// The approval lists of 待审核 (the stock documents approved in place, the orders and plans
// handed to their approval dialogs) and the daily overview (每日总揽, ShowDailyOverview).
#pragma once

void RegisterApprovalListForms();
