// Small pieces the asset forms share: the year and month boxes of the depreciation forms'
// tool bar, the state and method combos of the search panels.
#pragma once

#include <QDate>

class QComboBox;
class QToolBar;
class QAction;
class QWidget;

namespace assetkit {

// A box with its "…" picker right beside it, as one cell of a form's grid.
QWidget* withPicker(QWidget* box, QWidget* picker);

// 选择年份 (Lyear: five years before to five after the year of today, today's selected) and
// 月份 (LMonth: "1" to "12", today's selected), placed on the tool bar before `before`.
void addPeriodBoxes(QToolBar* bar, QAction* before, const QDate& today, QComboBox** year, QComboBox** month);
// 全部, 正常, 已减少 (全部 selected).
QComboBox* stateCombo(const char* objectName);
// An empty item, then the four depreciation methods.
QComboBox* methodCombo(const char* objectName);

} // namespace assetkit
