// The asset drop-down beside an asset code box: a borderless list of the assets in service
// (within the operator's departments; one without a department for everyone) that opens
// right under the box, a filter box ("过滤") over code, name and model written one after
// the other, and the count "合计：n条". Choosing a row (a click on it, or Enter) writes its
// code into the box; Escape, or the focus going elsewhere, closes it without a choice. It
// does not block and frees itself when it closes.
//
//   ShowAssetDropDown(CarCPH, 450);
#pragma once

#include "bases/EditDropDownBase.h"

class TFixedListSelect : public TEditDropDownBase {
    Q_OBJECT
public:
    explicit TFixedListSelect(QWidget* parent = nullptr);
    ~TFixedListSelect() override;

protected:
    ListQuery listQuery() override;
};

TFixedListSelect* ShowAssetDropDown(QLineEdit* ButtonEdit, int Width);
