// "选择资产类型": the drop-down tree of asset classes under a combo. The chosen class's name
// becomes the combo's text and its FixClassID the combo's Tag (ComboTag); the tree opens on
// the top level with the path down to the combo's current class expanded and that class
// selected, and loads a node's children when it is first expanded.
#pragma once

#include "bases/TreeDropDown.h"

class TFixedTypeFM : public TTreeDropDown {
    Q_OBJECT
public:
    explicit TFixedTypeFM(QWidget* parent = nullptr);
};

// Opens the drop-down under Combo and returns at once. Width < 0: the combo's width; a
// non-empty Filter lists the classes whose name contains it instead of the top level.
void ShowAssetClassDropDown(QComboBox* Combo, int Width = -1, const QString& Filter = QString());
