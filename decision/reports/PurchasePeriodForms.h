// The purchase reports by day of the month (日报), week of the year (周报) and month of the year (月报).
#pragma once

#include "PeriodReportForm.h"

class TFrmCaogouFenxi : public TPeriodReportForm {
    Q_OBJECT
public:
    explicit TFrmCaogouFenxi(QWidget* parent = nullptr);
};

class TFrmCaogouWeeks : public TPeriodReportForm {
    Q_OBJECT
public:
    explicit TFrmCaogouWeeks(QWidget* parent = nullptr);
};

class TFrmCaogouMonths : public TPeriodReportForm {
    Q_OBJECT
public:
    explicit TFrmCaogouMonths(QWidget* parent = nullptr);
};
