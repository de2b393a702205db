/*
 * Checks one worksheet row and returns the text of the fault found, or an empty string, leaving
 * the parsed limits in begin and end. Missing texts are tested first, then widths, then limits,
 * and each stage returns before the next one runs.
 */
#include "CheckItemRows.h"

#include "docs/ImportCells.h"

QString checkItemRowProblem(const CheckItemImportRow& row, const CheckItemRowRules& rules, std::optional<Currency>& begin,
                            std::optional<Currency>& end)
{
    // Cleared before the first return, so a caller reusing its variables never sees the previous
    // row's limits.
    begin.reset();
    end.reset();
    if (row.typeName.isEmpty()) return rules.classTitle + QStringLiteral("为空");
    if (row.successName.isEmpty()) return QStringLiteral("通过标题为空");
    if (row.errorName.isEmpty()) return QStringLiteral("未通过标题为空");
    // the texts' widths as the catalogue tables hold them; the last one too long is named
    const struct {
        const QString& text;
        int chars;
        QString title;
    } widths[] = {
        {row.typeName, 100, rules.typeTitle},         {row.minTypeName, 100, rules.minTypeTitle},
        {row.successName, 30, QStringLiteral("通过标题")}, {row.errorName, rules.errorNameChars, QStringLiteral("未通过标题")},
        {row.notes, 255, QStringLiteral("说明")},
    };
    QString tooLong;
    // A text exactly as long as its width passes: 100 characters of class name are accepted, 101
    // are not.
    for (const auto& w : widths)
        if (w.text.size() > w.chars) tooLong = w.title;
    if (!tooLong.isEmpty()) return tooLong + QStringLiteral("过长");
    if (rules.limits) {
        begin = Currency::parse(row.beginValue);
        end = Currency::parse(row.endValue);
        // An empty text also parses to nothing, so only a non-empty text without a value is a
        // fault.
        if (!row.beginValue.isEmpty() && !begin) return QStringLiteral("指标下限不是数字");
        if (!row.endValue.isEmpty() && !end) return QStringLiteral("指标上限不是数字");
        // a limit is kept with four decimals: more would be rounded away
        for (const auto& [caption, text] : {std::pair{"指标下限", &row.beginValue}, std::pair{"指标上限", &row.endValue}})
            if (const CellValue<Currency> kept = ImportAmount(QString::fromUtf8(caption), *text, CellSign::AnySign); !kept)
                return kept.fault;
    }
    return QString();
}
