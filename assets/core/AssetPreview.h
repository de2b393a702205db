// What the asset card and the asset change show while the operator types: the net value, the
// monthly rate and the monthly depreciation amount, from the boxes' texts. An input that is
// no number gives an empty result.
//
//   netValue("12000", "2000") == "10000.00";   netValue("12000", "") == "12000"
//   monthRate("60") == "1.67"
//   monthAmount("12000", "1.67", "5") == "190.38"
#pragma once

#include <QString>

namespace AssetPreview {

// 资产金额 − 已折金额 ("%0.2f"); 资产金额 as typed when 已折金额 is no amount; else empty.
QString netValue(const QString& sumMoneys, const QString& yiZheMoneys);
// 100 / 总折月份 ("%0.2f"); empty when the months are no whole number or 0.
QString monthRate(const QString& sumMonth);
// 资产金额 × (1 − 残值率 / 100) × 折旧率 / 100 (without the residual term when the residual
// rate is no amount), to four decimals with ties to even, shown "%0.2f".
QString monthAmount(const QString& sumMoneys, const QString& rate, const QString& residualRate);

} // namespace AssetPreview
