// Check items read from a worksheet (the quality and safety items of production, the
// inspection items of the assets): one row per item — class, subclass, lower and upper limit,
// pass and fail title, note — and the tests every catalogue runs on a row before its own
// duplicate rule.
#pragma once

#include "core/Currency.h"

#include <QString>
#include <QStringList>
#include <optional>

// One worksheet row as read, texts trimmed.
struct CheckItemImportRow {
    int sheetRow = 0;
    QString typeName, minTypeName, beginValue, endValue, successName, errorName, notes;
};

struct CheckItemImportResult {
    int added = 0;
    QStringList problems;   // "第N行：" + why the row was left out
};

// How a catalogue words and sizes its rows.
struct CheckItemRowRules {
    QString classTitle;          // "质量大类": the text of an empty class ("质量大类为空")
    QString typeTitle;           // the class and subclass in "…过长"
    QString minTypeTitle;
    int errorNameChars = 30;     // the width of the fail title's column
    bool limits = true;          // the catalogue keeps lower and upper limits
};

// Why the row is left out, in the order the editor checks ("…为空", "…过长", "指标下限不是
// 数字", then "指标下限最多4位小数：…"); empty when it may go on to the duplicate test. With limits, begin and end are the
// parsed limits (none for an empty text).
QString checkItemRowProblem(const CheckItemImportRow& row, const CheckItemRowRules& rules, std::optional<Currency>& begin,
                            std::optional<Currency>& end);
