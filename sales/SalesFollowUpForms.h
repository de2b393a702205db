#pragma once

// The sales follow-up lists ("销售回访", "未回访"), registered at start-up.
void RegisterSalesFollowUpForms();
