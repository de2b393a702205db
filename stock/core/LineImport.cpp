/*
 * Builds document lines from worksheet rows in two stages, so that the caller's list is touched
 * only after the whole range has been read. In the first, each row runs through a chain of checks,
 * from unreadable cells through goods, quantity, price, decimals and money to the remark, and
 * drops out at the first it fails with one text in the report. A row that passes is stored as a
 * list of values in the field order of the target list. The second stage appends these and signals
 * the list once. The import kind decides the sign of the quantity and which extra price and state
 * fields are filled.
 */
#include "LineImport.h"

#include "GoodsLine.h"
#include "StockRules.h"

#include "core/Currency.h"
#include "docs/ImportCells.h"
#include "db/DataSet.h"
#include "sheet/Workbook.h"

#include <QHash>
#include <QSet>
#include <QVariantHash>
#include <optional>

namespace stock {

namespace {

// A caption's position is its import kind, so reordering the array would break the constants
// below. The wording matters too: lineImportNegates searches it.
const char* const kCaptions[] = {
    "其他入库明细导入", "其他出库明细导入", "调拨单明细导入",   "组装拆分单出库导入", "组装拆分单入库导入",
    "采购计划明细导入", "采购入库明细导入", "采购退货明细导入", "销售订单明细导入",   "销售单明细导入",
    "销售退货单明细导入", "生产计划明细导入", "生产辅料明细导入",
};

constexpr int kTransfer = 2;
constexpr int kSale = 9;
constexpr int kSalesReturn = 10;

// A number cell, or a text cell that reads as one; nothing when the cell holds anything else.
// An empty cell gives the default.
std::optional<Currency> numberOf(const sheet::Workbook& book, int row, const QString& column, const Currency& empty)
{
    // Number and text cells take the same path through the cell's text, so both meet the same
    // parsing and range check. A result without a value means refusal, which callers must keep
    // apart from the default.
    switch (book.type(row, column)) {
    case sheet::CellType::Empty: return empty;
    case sheet::CellType::Number:
    case sheet::CellType::Text: {
        const QString text = book.text(row, column).trimmed();
        // A text cell holding only spaces counts as empty and gives the default.
        if (text.isEmpty()) return empty;
        const auto v = Currency::parse(text);
        if (!v || !valueInRange(*v)) return std::nullopt;
        return v;
    }
    default: return std::nullopt;
    }
}

} // namespace

QString lineImportCaption(int kind)
{
    // With 13 captions the valid kinds are 0 to 12; anything else, negative numbers included,
    // gives an empty string.
    if (kind < 0 || kind >= int(std::size(kCaptions))) return QString();
    return QString::fromUtf8(kCaptions[kind]);
}

// True for kinds 7 and 10, whose captions contain the word for returned goods. An unknown kind has
// an empty caption and so gives false.
bool lineImportNegates(int kind) { return lineImportCaption(kind).contains(QStringLiteral("退货")); }

QString LineImportReport::summary() const
{
    return QStringLiteral("数据导入完成! 成功导入数据:%1条,%2条数据未能导入").arg(imported).arg(rows - imported);
}

LineImportReport importLines(const sheet::Workbook& book, int first, int last, const QMap<QString, QString>& columns,
                             int kind, DataSet& lines, Connection& db)
{
    LineImportReport report;
    // Both ends count: rows 2 to 5 are 4 rows. A reversed range gives 0, and the loop below does
    // not run either.
    report.rows = last >= first ? last - first + 1 : 0;
    const QString codeColumn = columns.value(QStringLiteral("CMBSelfCode")).trimmed();
    const QString amountColumn = columns.value(QStringLiteral("CMBAmount")).trimmed();
    const QString priceColumn = columns.value(QStringLiteral("CMBSalePrice")).trimmed();
    const QString stateColumn = columns.value(QStringLiteral("CMBGoodsState")).trimmed();
    const QString noteColumn = columns.value(QStringLiteral("CMBNote")).trimmed();
    const bool negate = lineImportNegates(kind);

    // the goods of each number, looked up once; the first of several goods of one number
    QHash<QString, QVariantHash> goods;
    // Numbers already searched for in vain, so a wrong number repeated over many rows costs one
    // query.
    QSet<QString> unknown;
    // The pointer leads into the goods hash and may dangle after a later insert, so a caller must
    // copy the entry before the next lookup.
    auto find = [&](const QString& code) -> const QVariantHash* {
        if (goods.contains(code)) return &goods[code];
        if (unknown.contains(code)) return nullptr;
        DataSet g(db);
        g.open(QStringLiteral("SELECT GoodsCode, SelfCode, ChucangCode, GoodsName, Model, Style, Unit FROM GoodsInfoList"
                              " WHERE SelfCode = :c ORDER BY GoodsCode LIMIT 1"),
               {{QStringLiteral(":c"), code}});
        if (g.isEmpty()) {
            unknown.insert(code);
            return nullptr;
        }
        QVariantHash v;
        for (const char* f : {"GoodsCode", "SelfCode", "ChucangCode", "GoodsName", "Model", "Style", "Unit"})
            v.insert(QLatin1String(f), g.value(QLatin1String(f)));
        return &goods.insert(code, v).value();
    };

    // an error value or a formula without its result is no empty cell: the row is refused
    // rather than read with that field's default (a quantity of 1, a price of 0)
    const std::pair<QString, const char*> fields[] = {
        {codeColumn, "商品编码"}, {amountColumn, "数量"}, {priceColumn, "单价"}, {stateColumn, "商品状态"}, {noteColumn, "说明"}};
    QVector<QVariantList> rows;
    for (int r = first; r <= last; ++r) {
        QString fault;
        for (const auto& [column, caption] : fields)
            if (fault.isEmpty()) fault = ImportCellFault(book, r, column, QString::fromUtf8(caption));
        if (!fault.isEmpty()) {
            report.lines << QStringLiteral("第%1行：").arg(r) + fault;
            continue;
        }
        const QString code = book.text(r, codeColumn).trimmed();
        // An empty goods number is not looked up; the row is reported like one with unknown goods.
        const QVariantHash* g = code.isEmpty() ? nullptr : find(code);
        if (!g) {
            report.lines << QStringLiteral("商品不存在：") + code;
            continue;
        }
        const QString row = QStringLiteral("第%1行：").arg(r);
        auto amount = numberOf(book, r, amountColumn, Currency::fromInt(1));
        // An empty cell has become 1 by now, so a zero here was really entered. A price of 0, in
        // contrast, is accepted below.
        if (!amount || amount->isZero()) {
            const QString text = book.text(r, amountColumn).trimmed();
            report.lines << row + QStringLiteral("数量错误：") + code + QLatin1Char('/') + text + Currency::separatorFault(text);
            continue;
        }
        const auto price = numberOf(book, r, priceColumn, Currency());
        if (!price) {
            const QString text = book.text(r, priceColumn).trimmed();
            report.lines << row + QStringLiteral("单价错误：") + code + QLatin1Char('/') + text + Currency::separatorFault(text);
            continue;
        }
        // a figure with more decimals than a line keeps is told, not rounded
        QString rounded;
        for (const auto& [caption, column] : {std::pair{"数量", amountColumn}, std::pair{"单价", priceColumn}})
            if (const CellValue<Currency> kept = ImportAmount(QString::fromUtf8(caption), book.text(r, column), CellSign::AnySign);
                !kept && rounded.isEmpty())
                rounded = row + kept.fault;
        if (!rounded.isEmpty()) {
            report.lines << rounded;
            continue;
        }
        // The sign turns before the money check, so the check sees the figures the line will hold.
        // On a return, 3 becomes -3 and an entered -3 becomes 3.
        if (negate) *amount = -*amount;
        if (!lineMoney(*amount, *price)) {
            report.lines << row + QStringLiteral("金额超出范围") + Currency::limitText() + QStringLiteral("：") + code;
            continue;
        }
        // a remark the line's column cannot keep would leave a document that never saves
        const QString note = noteColumn.isEmpty() ? QString() : book.text(r, noteColumn).trimmed();
        if (const QString tooLong = lineNotesFault(lines, note); !tooLong.isEmpty()) {
            report.lines << row + tooLong;
            continue;
        }
        QString state = stateColumn.isEmpty() ? QString() : book.text(r, stateColumn).trimmed();
        // An unrecognised or missing state does not refuse the row; it falls back to the first of
        // the goods states.
        if (!isGoodsState(state)) state = goodsStates().first();

        // A copy, because the cached entry serves later rows with the same number and must not
        // pick up this row's quantity or price.
        QVariantHash v = *g;
        v.insert(QStringLiteral("Amount"), amount->toVariant());
        v.insert(QStringLiteral("SalePrice"), price->toVariant());
        v.insert(QStringLiteral("GoodsState"), state);
        if (!noteColumn.isEmpty()) v.insert(QStringLiteral("Notes"), note);
        if (kind == kTransfer) {
            v.insert(QStringLiteral("InGoodsState"), state);
            v.insert(QStringLiteral("InSalePrice"), price->toVariant());
        }
        if (kind == kSale || kind == kSalesReturn) {
            v.insert(QStringLiteral("OldSalePrice"), price->toVariant());
            v.insert(QStringLiteral("Discount"), Currency::parse(QStringLiteral("1")).value().toVariant());
        }
        QVariantList values;
        values.reserve(lines.fieldCount());
        // Values go by position, so they follow the list's own fields. A field with no entry in
        // the hash gets a null value, and an entry the list has no field for is dropped.
        for (int c = 0; c < lines.fieldCount(); ++c) values << v.value(lines.field(c).name);
        rows << values;
    }

    // every line at once, then the list's own event recomputes its totals
    for (const QVariantList& values : rows) lines.appendRow(values);
    report.imported = int(rows.size());
    // When no row passed, the list's current row stays put and no event is sent.
    if (!rows.isEmpty()) {
        lines.last();
        Q_EMIT lines.afterPost();
    }
    return report;
}

} // namespace stock
