// "未回访": the sales and returns not visited yet, read as the form opens; the reminder
// "未回访" and its "[查看]" on the home page open it.
#pragma once

#include "SalesFollowUpList.h"

class TFrmSellResultNo : public TSalesFollowUpList {
    Q_OBJECT
public:
    explicit TFrmSellResultNo(QWidget* parent = nullptr);
};
