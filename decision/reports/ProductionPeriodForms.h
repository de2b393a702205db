// The production reports by day of the month (日报), week of the year (周报) and month of the year (月报).
#pragma once

#include "PeriodReportForm.h"

class TFrmMadeFenxi : public TPeriodReportForm {
    Q_OBJECT
public:
    explicit TFrmMadeFenxi(QWidget* parent = nullptr);
};

class TFrmMadeWeeks : public TPeriodReportForm {
    Q_OBJECT
public:
    explicit TFrmMadeWeeks(QWidget* parent = nullptr);
};

class TFrmMadeMonths : public TPeriodReportForm {
    Q_OBJECT
public:
    explicit TFrmMadeMonths(QWidget* parent = nullptr);
};
