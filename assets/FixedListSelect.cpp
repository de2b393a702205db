/*
 * Sets up the columns and the query of the asset drop-down; opening, filtering and writing back
 * the chosen FixCode are left to the base class.
 */
#include "FixedListSelect.h"

#include "AssetQueries.h"
#include "DataModule.h"
#include "ui/DataGrid.h"

namespace {
constexpr int kDesignWidth = 450;
// Counted from 0, so it has to be raised when a column is added before FixName.
constexpr int kNameColumn = 3;   // 资产名称 takes up what the width adds
constexpr int kNameWidth = 110;
} // namespace

TFixedListSelect::TFixedListSelect(QWidget* parent)
    : TEditDropDownBase(QStringLiteral("说明：支持资产编号、名称、型号过滤"), QStringLiteral("FixCode"),
                        QStringLiteral("资产选择"), parent)
{
    setObjectName(QStringLiteral("FixedListSelect"));
    DBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("部门"), 70);
    DBGrid1->addColumn(QStringLiteral("FixClassName"), QStringLiteral("资产类型"), 70);
    DBGrid1->addColumn(QStringLiteral("FixCode"), QStringLiteral("资产编号"), 70);
    DBGrid1->addColumn(QStringLiteral("FixName"), QStringLiteral("资产名称"), kNameWidth);
    DBGrid1->addColumn(QStringLiteral("FixModel"), QStringLiteral("资产型号"), 60);
    DBGrid1->addColumn(QStringLiteral("ShiyongType"), QStringLiteral("使用情况"), 50);
    setStretchColumn(kNameColumn, kNameWidth, kDesignWidth);
}

TFixedListSelect::~TFixedListSelect() = default;

ListQuery TFixedListSelect::listQuery()
{
    // Takes the operator's scopes and the filter text as they are at the time of the call.
    return AssetQueries::assetPick(OperatorScopes(), EditFilter->text());
}

TFixedListSelect* ShowAssetDropDown(QLineEdit* ButtonEdit, int Width)
{
    // The box's window becomes the parent, so the drop-down cannot outlive it; a null box gives a
    // drop-down without a parent.
    auto* d = new TFixedListSelect(ButtonEdit ? ButtonEdit->window() : nullptr);
    d->open(ButtonEdit, Width);
    return d;
}
