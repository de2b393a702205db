/*
 * Turns a range of worksheet rows into goods records in one catalogue folder. ImportGoods works in
 * two passes: the first reads the sheet through the field table of GoodsImportFields and sorts the
 * rows into accepted and refused ones without inserting, the second opens a transaction, secures
 * the folder and inserts the accepted rows. Both passes record refusals through the same helper,
 * so the counts and messages of the report agree. The order of the mapped fields ties the passes
 * together, since a row's values are matched to the insert's placeholders by position alone.
 */
#include "GoodsImport.h"

#include "KeptRows.h"
#include "core/Currency.h"
#include "docs/ImportCells.h"
#include "db/DataSet.h"
#include "sheet/Workbook.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVector>

// A refusal replaces the counts altogether, so a report that carries one does not show its failed
// figure here.
QString GoodsImportReport::summary() const
{
    if (!refusal.isEmpty()) return refusal;
    return QStringLiteral("数据导入完成! 成功导入数据:") + QString::number(imported) + QStringLiteral("条,") + QString::number(failed)
        + QStringLiteral("条数据未能导入");
}

// Built once on first use and then shared by reference. A field's kind decides how ImportGoods
// reads its cell, and its column goes into the INSERT text as it stands, so it must be a real
// column of GoodsInfoList.
const QVector<GoodsImportField>& GoodsImportFields()
{
    using F = GoodsImportField;
    static const QVector<GoodsImportField> fields{
        {QStringLiteral("CMBSelfCode"), QStringLiteral("商品编号"), QStringLiteral("SelfCode"), F::Text},
        {QStringLiteral("CMBGoodsName"), QStringLiteral("商品名称"), QStringLiteral("GoodsName"), F::Text},
        {QStringLiteral("CMBSPType"), QStringLiteral("商品类型"), QStringLiteral("SPType"), F::Type},
        {QStringLiteral("CMBStyle"), QStringLiteral("规格"), QStringLiteral("Style"), F::Text},
        {QStringLiteral("CMBChucangCode"), QStringLiteral("出厂编码"), QStringLiteral("ChucangCode"), F::Text},
        {QStringLiteral("CMBChucangCode2"), QStringLiteral("出厂编码2"), QStringLiteral("ChucangCode2"), F::Text},
        {QStringLiteral("CMBUnit"), QStringLiteral("单位"), QStringLiteral("Unit"), F::Text},
        {QStringLiteral("CMBChangjia"), QStringLiteral("品牌"), QStringLiteral("Changjia"), F::Text},
        {QStringLiteral("CMBModel"), QStringLiteral("型号"), QStringLiteral("Model"), F::Text},
        {QStringLiteral("CMBGoodsNameMin"), QStringLiteral("系列"), QStringLiteral("GoodsNameMin"), F::Text},
        {QStringLiteral("CMBTiji"), QStringLiteral("体积大小"), QStringLiteral("Tiji"), F::Number},
        {QStringLiteral("CMBBuyPrice"), QStringLiteral("采购价格"), QStringLiteral("BuyPrice"), F::Number},
        {QStringLiteral("CMBSalePrice"), QStringLiteral("销售价格"), QStringLiteral("SalePrice"), F::Number},
        {QStringLiteral("CMBSalePrice2"), QStringLiteral("销售价格2"), QStringLiteral("SalePrice2"), F::Number},
        {QStringLiteral("CMBTiaoma"), QStringLiteral("条码"), QStringLiteral("Tiaoma"), F::Text},
        {QStringLiteral("CMBTichengFee"), QStringLiteral("单件提成"), QStringLiteral("TichengFee"), F::Number},
        {QStringLiteral("CMBShihePmxh"), QStringLiteral("适合范围"), QStringLiteral("ShihePmxh"), F::Text},
        {QStringLiteral("CMBGoodsJifen"), QStringLiteral("商品积分"), QStringLiteral("GoodsJifen"), F::Number},
        {QStringLiteral("CMBGoodsBanyunFee"), QStringLiteral("搬运费"), QStringLiteral("GoodsBanyunFee"), F::Number},
        {QStringLiteral("CMBGoodsYunFee"), QStringLiteral("运输费"), QStringLiteral("GoodsYunFee"), F::Number},
        {QStringLiteral("CMBMemos"), QStringLiteral("备注"), QStringLiteral("Memos"), F::Text},
    };
    return fields;
}

namespace {

// A figure a goods record cannot hold at all: no number, or a negative one. A number beyond
// the bound of every amount is told as such by ImportAmount.
bool noFigure(const QString& cell)
{
    // Two different failures of parse are told apart here. "abc" is no plain number and "-3"
    // parses as negative, so both give true; a plain number that parse rejects gives false, so
    // that ImportAmount can word the reason.
    const std::optional<Currency> c = Currency::parse(cell);
    return c ? c->isNegative() : !Currency::isPlainNumber(cell);
}

} // namespace

GoodsImportReport ImportGoods(const sheet::Workbook& book, int first, int last, const QMap<QString, QString>& columns, int muluId,
                              const QString& folderName, const Workstation& ws)
{
    GoodsImportReport report;
    if (!ws.right(Right::GoodsCatalogue)) {
        report.refusal = QStringLiteral("你没有权限添加！");
        return report;
    }
    Connection& db = ws.connection();
    const ImportTextWidths widths(db, QStringLiteral("GoodsInfoList"));
    QVector<GoodsImportField> mapped;
    // A key that is absent from the map and one with blank letters both read as empty and drop the
    // field. From here on the index in mapped identifies a field.
    for (const GoodsImportField& f : GoodsImportFields())
        if (!columns.value(f.key).trimmed().isEmpty()) mapped << f;

    struct Row {
        int number;
        QString code;
        QVector<QVariant> values;   // by mapped field
    };
    QVector<Row> rows;
    // Lower-cased numbers of the rows accepted so far, which makes "ab1" and "AB1" the same
    // number.
    QSet<QString> seen;
    QMap<int, QString> refused;   // by row number
    // Counts and explains a refusal in one step, so failed and the messages stay equal. The map is
    // keyed by row number because refusals arrive in two passes, yet are reported in sheet order.
    auto refuse = [&](int r, const QString& why) {
        ++report.failed;
        refused.insert(r, QStringLiteral("第%1行：").arg(r) + why);
    };
    // Both ends are included; with first greater than last no row is read and the import ends with
    // zero counts.
    for (int r = first; r <= last; ++r) {
        Row row{r, {}, {}};
        // The first text or number fault goes to why and the first unreadable cell to held.
        // Reading goes on after a fault, because code and name may stand in later fields and are
        // needed for the checks below.
        QString why, code, name, held;   // held: a cell that holds no value to take
        for (const GoodsImportField& f : mapped) {
            // an error value or a formula without its result is no empty cell
            if (const QString fault = ImportCellFault(book, r, columns.value(f.key), f.caption); !fault.isEmpty() && held.isEmpty())
                held = fault;
            const QString cell = book.text(r, columns.value(f.key).trimmed()).trimmed();
            QVariant v;
            switch (f.kind) {
            case GoodsImportField::Text: {
                if (const QString tooLong = widths.fault(f.column, f.caption, cell); !tooLong.isEmpty() && why.isEmpty())
                    why = tooLong;
                // An empty cell leaves v an invalid QVariant, which is still appended to keep the
                // positions.
                if (!cell.isEmpty()) v = cell;
                break;
            }
            case GoodsImportField::Number: {
                if (cell.isEmpty()) break;
                // The order matters: text that is no figure gets the message with the cell's
                // content, and a number that ImportAmount rejects gets that function's own fault.
                // An empty cell has already left the case and is no error.
                if (noFigure(cell) && why.isEmpty()) why = f.caption + QStringLiteral("错误：") + cell + Currency::separatorFault(cell);
                else if (const CellValue<Currency> kept = ImportAmount(f.caption, cell); !kept && why.isEmpty()) why = kept.fault;
                else if (kept.value) v = kept.value->toVariant();
                break;
            }
            // An empty cell also becomes 1, the same value that is used when no type column is
            // mapped.
            case GoodsImportField::Type:
                // only "辅料" is auxiliary material; anything else is goods
                v = cell == QStringLiteral("辅料") ? 0 : 1;
                break;
            }
            // Both stay empty when their field is not mapped, so without a column for the number
            // or the name no row passes the checks below.
            if (f.column == QLatin1String("SelfCode")) code = cell;
            if (f.column == QLatin1String("GoodsName")) name = cell;
            // One value per mapped field, empty or not: values[i] belongs to mapped[i] and later
            // to placeholder :v followed by i.
            row.values << v;
        }
        // One message per row, by precedence: unreadable cell, missing number, missing name, text
        // or number fault, repeated number. An unreadable cell comes first because a number or
        // name in it would otherwise be reported as empty.
        if (!held.isEmpty()) {
            refuse(r, held);
            continue;
        }
        if (code.isEmpty()) {
            refuse(r, QStringLiteral("商品编号为空"));
            continue;
        }
        if (name.isEmpty()) {
            refuse(r, QStringLiteral("商品名称为空：") + code);
            continue;
        }
        if (!why.isEmpty()) {
            refuse(r, why);
            continue;
        }
        // The number is entered in seen after the other checks have passed, so a row refused for
        // another reason does not block a later row with the same number.
        if (seen.contains(code.toLower())) {
            refuse(r, QStringLiteral("商品编号重复：") + code);
            continue;
        }
        seen.insert(code.toLower());
        row.code = code;
        rows << row;
    }

    // Opened after the sheet has been read, so the folder is not held during that work.
    Transaction t(db);
    // the folder stays until the goods that name it are in: one deleted meanwhile takes none
    if (StepResult kept = keepRow(db, KeptRow::goodsFolder(), muluId, QStringLiteral("商品目录"), folderName); !kept) {
        // A fresh report drops the row messages, since the refusal now explains the whole result.
        // All rows count as failed: 8 accepted and 2 refused give 10.
        GoodsImportReport gone;
        gone.failed = int(rows.size()) + report.failed;
        gone.refusal = kept.message();
        return gone;
    }
    // cols and params grow in step, one entry each. The insert date is an SQL expression evaluated
    // by the database, not a bound value.
    QStringList cols{QStringLiteral("MuluID"), QStringLiteral("InsertDate")}, params{QStringLiteral(":mulu"), QStringLiteral("localtimestamp")};
    bool typed = false;
    for (int i = 0; i < mapped.size(); ++i) {
        cols << mapped[i].column;
        params << QStringLiteral(":v%1").arg(i);
        typed = typed || mapped[i].kind == GoodsImportField::Type;
    }
    if (!typed) {   // without a type column every row is goods, as the editor presets
        cols << QStringLiteral("SPType");
        params << QStringLiteral("1");
    }
    // the column names come from the field table above, never from the sheet
    const QString insert = QStringLiteral("INSERT INTO GoodsInfoList (%1) VALUES (%2)").arg(cols.join(QLatin1String(", ")), params.join(QLatin1String(", ")));
    // The catalogue is asked for the number just before its insert, inside the transaction. A hit
    // refuses that row alone and the others go on.
    for (const Row& row : rows) {
        if (db.scalar(QStringLiteral("SELECT 1 FROM GoodsInfoList WHERE lower(SelfCode) = lower(:c) LIMIT 1"),
                      {{QStringLiteral(":c"), row.code}})
                .isValid()) {
            refuse(row.number, QStringLiteral("商品编号已存在：") + row.code);
            continue;
        }
        SqlParams p;
        p.add(QStringLiteral(":mulu"), muluId);
        for (int i = 0; i < row.values.size(); ++i) p.add(QStringLiteral(":v%1").arg(i), row.values[i]);
        db.execute(insert, p);
        ++report.imported;
    }
    t.commit();
    // QMap returns its values in ascending key order: if row 9 was refused while reading and row 5
    // by the catalogue check, row 5 is listed first.
    report.lines = refused.values();
    return report;
}
