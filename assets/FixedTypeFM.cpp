/*
 * Gives the shared tree drop-down the asset class table as its source and opens it under a combo;
 * a null combo is ignored.
 */
#include "FixedTypeFM.h"

#include "AssetSteps.h"

TFixedTypeFM::TFixedTypeFM(QWidget* parent) : TTreeDropDown(TreeBrowse(AssetSteps::classTable()), parent)
{
    setObjectName(QStringLiteral("FixedTypeFM"));
    setWindowTitle(QStringLiteral("选择资产类型"));
}

void ShowAssetClassDropDown(QComboBox* Combo, int Width, const QString& Filter)
{
    if (!Combo) return;
    auto* f = new TFixedTypeFM(Combo);
    f->open(Combo, Width, Filter);
}
