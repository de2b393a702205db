// What the wage lists (工资提成核算, 提成明细, 奖惩查询) share: the department and person boxes
// with their pickers, the year and month of a run, and zero figures drawn blank.
#pragma once

#include "lists/DocumentFilterPanel.h"

class DataGrid;

struct WagePartyBoxes {
    PickedCombo depart, person;
    QComboBox* year = nullptr;    // the current year - 10 … + 10
    QComboBox* month = nullptr;   // "01" … "12"

    // 部门 and 人员 at (row, col) and (row, col + 2), connected to their pickers.
    void addParties(DocumentFilterPanel& p, int row, int col);
    // 年份 and 月份 at (row, col) and (row, col + 2), on today's year and month.
    void addMonth(DocumentFilterPanel& p, int row, int col);
    // Fills the departments within the scope and the active staff (a database failure is
    // the caller's).
    void fill() const;
    int departId() const;
    QString personCode() const;
    int yearValue() const;
    int monthValue() const;
};

// Numeric cells of these fields holding 0 are drawn in the cell's background colour.
void drawZeroFiguresBlank(DataGrid* grid, const QStringList& fields);
