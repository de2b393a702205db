// The sales reports by day of the month (日报), week of the year (周报) and month of the year (月报).
#pragma once

#include "PeriodReportForm.h"

class TFrmSellFenxi : public TPeriodReportForm {
    Q_OBJECT
public:
    explicit TFrmSellFenxi(QWidget* parent = nullptr);
};

class TFrmSellWeeks : public TPeriodReportForm {
    Q_OBJECT
public:
    explicit TFrmSellWeeks(QWidget* parent = nullptr);
};

class TFrmSellMonths : public TPeriodReportForm {
    Q_OBJECT
public:
    explicit TFrmSellMonths(QWidget* parent = nullptr);
};
