// "选择商品类型": the drop-down tree under a goods-folder combo. The chosen folder's name
// becomes the combo's text and its MuluID the combo's Tag (ComboTag); the operator sees the
// folders of his goods-folder scope.
#pragma once

#include "bases/TreeDropDown.h"

class TGoodsTypeFM : public TTreeDropDown {
    Q_OBJECT
public:
    explicit TGoodsTypeFM(QWidget* parent = nullptr);
};

// Opens the drop-down under Combo and returns at once. Width < 0: the combo's width; a
// non-empty NameFilter lists only the folders whose name contains it.
void ShowGoodsFolderDropDown(QComboBox* Combo, int Width = -1, const QString& NameFilter = QString());
