// "选择客户类型": the drop-down tree under a partner-category combo. The chosen category's
// name becomes the combo's text and its TypeID the combo's Tag (ComboTag); the operator sees
// the categories of his partner scope. Top categories stand under ParentID 0 or none.
#pragma once

#include "bases/TreeDropDown.h"

class TClientIDTypeFM : public TTreeDropDown {
    Q_OBJECT
public:
    explicit TClientIDTypeFM(QWidget* parent = nullptr);
};

// Opens the drop-down under Combo and returns at once. Width < 0: the combo's width; a
// non-empty NameFilter lists only the categories whose name contains it.
void ShowClientTypeDropDown(QComboBox* Combo, int Width = -1, const QString& NameFilter = QString());
