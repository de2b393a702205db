// "销售回访": the sales and returns by their visit state (not visited yet when it opens),
// read on 查询.
#pragma once

#include "SalesFollowUpList.h"

class TFrmSellResult : public TSalesFollowUpList {
    Q_OBJECT
public:
    explicit TFrmSellResult(QWidget* parent = nullptr);
};
