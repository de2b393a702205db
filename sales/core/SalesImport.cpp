/*
 * Turns a range of workbook rows into saved sales documents. Every row is first read into a Row
 * that keeps the first fault found; rows are then grouped by source number, and each group fills
 * one SalesDocument through the same putLine and save the form uses. A group is saved only when
 * none of its rows has a fault, so a sale is imported whole or not at all. The report is filled
 * along the way and is returned even when the database fails partway.
 */
#include "SalesImport.h"

#include "SalesDocument.h"
#include "SalesKinds.h"
#include "SalesPricing.h"
#include "StockRules.h"
#include "StockTexts.h"

#include "core/ShownDates.h"
#include "db/DataSet.h"
#include "docs/ImportCells.h"
#include "lists/ComboQueries.h"
#include "names/Documents.h"
#include "sheet/Workbook.h"

#include <QHash>
#include <QSet>

namespace sales {

const QVector<SalesImportField>& SalesImportFields()
{
    // The key finds the workbook column in the caller's map and the caption names the field in
    // faults. The order matters too: cell faults are checked in this order and a row keeps only
    // its first one.
    static const QVector<SalesImportField> fields{
        {QStringLiteral("CMBInOutNo"), QStringLiteral("原单号")},     {QStringLiteral("CMBInOutDate"), QStringLiteral("销售日期")},
        {QStringLiteral("CMBClientID"), QStringLiteral("门店")},      {QStringLiteral("CMBUserName"), QStringLiteral("用户姓名")},
        {QStringLiteral("CMBUserTele"), QStringLiteral("电话")},      {QStringLiteral("CMBDepartID"), QStringLiteral("部门")},
        {QStringLiteral("CMBUserAddress"), QStringLiteral("地址")},   {QStringLiteral("CMBInvoice"), QStringLiteral("发票号码")},
        {QStringLiteral("CMBSonghuoDate"), QStringLiteral("送货日期")}, {QStringLiteral("CMBSellMan"), QStringLiteral("销售人员")},
        {QStringLiteral("CMBMemos"), QStringLiteral("备注")},         {QStringLiteral("CMBSelfCode"), QStringLiteral("商品编码")},
        {QStringLiteral("CMBAmount"), QStringLiteral("数量")},        {QStringLiteral("CMBSalePrice"), QStringLiteral("单价")},
        {QStringLiteral("CMBGoodsState"), QStringLiteral("商品状态")}, {QStringLiteral("CMBNotes"), QStringLiteral("说明")},
        {QStringLiteral("CMBFixOrderDate"), QStringLiteral("安装日期")},
    };
    return fields;
}

QString SalesImportReport::summary() const
{
    // Both figures count rows, not sales, and empty rows are in neither. With 10 rows read and 7
    // imported it tells 7 and 3; rows of sales not reached after a database failure count among
    // the 3.
    return QStringLiteral("数据导入完成! 成功导入数据:") + QString::number(imported) + QStringLiteral("条,")
        + QString::number(rows - imported) + QStringLiteral("条数据未能导入");
}

namespace {

// One row as read, before it joins its sale.
struct Row {
    int number = 0;
    QString source;                  // 原单号
    QDateTime date;
    int clientId = 0, departId = 0;
    QString sellMan;
    QString userName, userTele, userAddress, invoice, memo;
    QDateTime delivery;
    QDate installed;
    stock::LineInput line;
    // Tells an empty price cell, for which a price is proposed, from a written 0, which is kept as
    // the price.
    bool priceGiven = false;
    // Empty means that no fault has been found so far.
    QString error;                   // why the row cannot be imported
};

QString rowLabel(int r) { return QStringLiteral("第%1行：").arg(r); }

// A date the sales form's date boxes cannot hold (a workbook's day 0 reads as 1899-12-30)
// is refused as the row's own fault, not saved as a sale the form would show without a
// date: caption + "超出范围（1901-01-02至9999-12-30）：" + the cell.
QString outOfRange(const char* caption, const QString& cell)
{
    const QString f = QStringLiteral("yyyy-MM-dd");
    return QString::fromUtf8(caption)
        + QStringLiteral("超出范围（%1至%2）：").arg(dates::firstShown().toString(f), dates::lastShown().toString(f)) + cell;
}

// The names the sales form offers (within the operator's scopes), lower case → ids; a
// name that two records share maps to 0.
QHash<QString, int> idsByName(const QVector<ComboItem>& items)
{
    QHash<QString, int> out;
    for (const ComboItem& i : items) {
        const QString k = i.text.trimmed().toLower();
        // A shared name stays at 0: a third record with that name finds the key again and writes
        // 0, not its own id.
        out.insert(k, out.contains(k) ? 0 : i.data.toInt());
    }
    return out;
}

// Reads a date from a date cell or from text. An empty cell gives an invalid date with bad false,
// an unreadable one an invalid date with bad true, so callers can let an optional date be empty
// and still refuse a wrong one.
QDateTime cellDateTime(const sheet::Workbook& book, int row, const QString& column, bool& bad)
{
    bad = false;
    const QVariant v = book.value(row, column);
    switch (book.type(row, column)) {
    case sheet::CellType::Empty: return {};
    case sheet::CellType::Date: return QDateTime(v.toDate(), QTime(0, 0));
    case sheet::CellType::DateTime: return v.toDateTime();
    case sheet::CellType::Text: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return {};
        // The formats are tried in turn and the first fit wins: "2024/3/5" fails the two with
        // dashes and is read by "yyyy/M/d" as midnight of 5 March 2024. Text that fits none leaves
        // the switch and is marked bad.
        for (const char* f : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyy-MM-dd HH:mm", "yyyy-M-d H:mm",
                              "yyyy-MM-dd HH:mm:ss", "yyyy-M-d H:mm:ss", "yyyy/M/d H:mm", "yyyy/M/d H:mm:ss"}) {
            const QString format = QString::fromLatin1(f);
            const QDateTime d = QDateTime::fromString(t, format);
            if (d.isValid()) return d;
            const QDate day = QDate::fromString(t, format);
            if (day.isValid()) return QDateTime(day, QTime(0, 0));
        }
        break;
    }
    default: break;
    }
    bad = true;
    return {};
}

} // namespace

namespace {

// Works in three passes: read and check all rows, group them into sales, then build and save sale
// by sale. Faults in the data end up in the report; a DbError outside a save, or a lost
// connection, leaves the function and is caught by ImportSales.
void importRows(SalesImportReport& report, const sheet::Workbook& book, int first, int last,
                const QMap<QString, QString>& columns, int storeId, const Workstation& env,
                const std::function<void(int)>& progress)
{
    Connection& db = *env.db;
    // A field without a column gives an empty name here, and cell() turns that into empty text, so
    // an unassigned field reads just like an empty cell.
    auto col = [&columns](const char* key) { return columns.value(QLatin1String(key)).trimmed(); };
    auto cell = [&book](int r, const QString& c) { return c.isEmpty() ? QString() : book.text(r, c).trimmed(); };

    // what the sales form would offer this operator
    const QHash<QString, int> customers = idsByName(ComboItemsByKind(env, ComboKind::Customers));
    const QHash<QString, int> departments = idsByName(ComboItemsByKind(env, ComboKind::Departments));
    QHash<QString, QString> staffByCode, staffByName;
    for (const ComboItem& i : StaffComboItems(env, StaffRole::Salesman, false)) {
        const QString code = i.data.toString();
        staffByCode.insert(code.toLower(), code);
        const QString name = i.text.trimmed().toLower();
        // A name that two people share maps to an empty code. The key stays in the map, which is
        // how the check below tells "not unique" from "does not exist".
        staffByName.insert(name, staffByName.contains(name) ? QString() : code);
    }
    const ImportTextWidths headerWidths(db, QStringLiteral("StoreGoodsInOut")), lineWidths(db, QStringLiteral("StoreGoodsInOutDetail"));

    // ---- read the rows
    QVector<Row> rows;
    // A row counts as filled when any assigned column has text or an error value; the error is
    // asked for separately so that a row holding nothing else is still reported. Content in
    // unassigned columns is ignored.
    for (int r = first; r <= last; ++r) {
        bool any = false;
        for (auto it = columns.begin(); it != columns.end() && !any; ++it)
            any = !it.value().trimmed().isEmpty()
                && (!cell(r, it.value().trimmed()).isEmpty() || book.type(r, it.value().trimmed()) == sheet::CellType::Error);
        if (!any) continue;   // an empty row of the range is no sale
        Row row;
        row.number = r;
        // Keeps the first fault and ignores later ones. An empty reason changes nothing, so
        // results of the checks can be passed in directly, whether or not they found something.
        auto fail = [&row](const QString& why) {
            if (row.error.isEmpty()) row.error = why;
        };
        // an error value or a formula without its result is no empty cell (a price of #N/A
        // is not the list price)
        for (const SalesImportField& f : SalesImportFields()) fail(ImportCellFault(book, r, columns.value(f.key), f.caption));
        row.source = cell(r, col("CMBInOutNo"));

        bool bad = false;
        // The sale date is required: an unassigned column, an empty cell and unreadable text all
        // end as an invalid date and refuse the row, so bad need not be looked at here.
        row.date = col("CMBInOutDate").isEmpty() ? QDateTime() : cellDateTime(book, r, col("CMBInOutDate"), bad);
        if (!row.date.isValid()) fail(QStringLiteral("销售日期错误：") + cell(r, col("CMBInOutDate")));
        else if (!dates::shown(row.date.date())) fail(outOfRange("销售日期", cell(r, col("CMBInOutDate"))));

        const QString client = cell(r, col("CMBClientID"));
        // 0 stands for an unknown name and for a shared one alike; either way there is no single
        // customer to sell to, and the row is refused.
        row.clientId = customers.value(client.toLower(), 0);
        if (client.isEmpty()) fail(QStringLiteral("门店为空"));
        else if (row.clientId <= 0) fail(QStringLiteral("门店不存在：") + client);

        const QString depart = cell(r, col("CMBDepartID"));
        if (!depart.isEmpty()) {
            // The department is optional, but one that is written must be found. The default -1
            // keeps an unknown name apart from 0, which idsByName gives to a shared one.
            row.departId = departments.value(depart.toLower(), -1);
            if (row.departId < 0) fail(QStringLiteral("部门不存在：") + depart);
            else if (row.departId == 0) fail(QStringLiteral("部门不唯一：") + depart);
        }
        const QString man = cell(r, col("CMBSellMan"));
        if (!man.isEmpty()) {
            // The code is tried before the name, so text that is one person's code and another's
            // name means the person with the code.
            row.sellMan = staffByCode.value(man.toLower());
            if (row.sellMan.isEmpty()) {
                if (!staffByName.contains(man.toLower())) fail(QStringLiteral("销售人员不存在：") + man);
                else if ((row.sellMan = staffByName.value(man.toLower())).isEmpty()) fail(QStringLiteral("销售人员不唯一：") + man);
            }
        }

        row.userName = cell(r, col("CMBUserName"));
        row.userTele = cell(r, col("CMBUserTele"));
        row.userAddress = cell(r, col("CMBUserAddress"));
        row.invoice = cell(r, col("CMBInvoice"));
        row.memo = cell(r, col("CMBMemos"));
        const struct {
            const char* column;
            const char* caption;
            const QString& text;
        } texts[] = {{"UserName", "用户姓名", row.userName},
                     {"UserTele", "电话", row.userTele},
                     {"UserAddress", "地址", row.userAddress},
                     {"Invoice", "发票号码", row.invoice}};
        // The memo is not among these texts, because it is stored as part of a longer note and
        // measured there, once the note has been put together.
        for (const auto& t : texts) fail(headerWidths.fault(QLatin1String(t.column), QString::fromUtf8(t.caption), t.text));

        if (!col("CMBSonghuoDate").isEmpty()) {
            // cellDateTime clears bad on entry, so a fault from an earlier cell does not carry
            // over. An empty cell passes as no delivery date.
            row.delivery = cellDateTime(book, r, col("CMBSonghuoDate"), bad);
            if (bad) fail(QStringLiteral("送货日期错误：") + cell(r, col("CMBSonghuoDate")));
            else if (row.delivery.isValid() && !dates::shown(row.delivery.date()))
                fail(outOfRange("送货日期", cell(r, col("CMBSonghuoDate"))));
        }
        if (!col("CMBFixOrderDate").isEmpty()) {
            row.installed = cellDateTime(book, r, col("CMBFixOrderDate"), bad).date();
            if (bad) fail(QStringLiteral("安装日期错误：") + cell(r, col("CMBFixOrderDate")));
            else if (row.installed.isValid() && !dates::shown(row.installed))
                fail(outOfRange("安装日期", cell(r, col("CMBFixOrderDate"))));
        }

        row.line.SelfCode = cell(r, col("CMBSelfCode"));
        row.line.Amount = cell(r, col("CMBAmount"));
        row.line.SalePrice = cell(r, col("CMBSalePrice"));
        row.priceGiven = !row.line.SalePrice.isEmpty();
        // figures as written: more decimals than a sale keeps, or a price below zero, are the
        // row's fault rather than rounded or stored (a text that is no number the line tells)
        const struct {
            const char* caption;
            const QString& text;
            CellSign sign;
        } figures[] = {{"数量", row.line.Amount, CellSign::AnySign}, {"单价", row.line.SalePrice, CellSign::NotNegative}};
        for (const auto& f : figures)
            if (Currency::parse(f.text))
                if (const CellValue<Currency> v = ImportAmount(QString::fromUtf8(f.caption), f.text, f.sign); !v) fail(v.fault);
        // a state other than the three is a finished product, as in the line import
        const QString state = cell(r, col("CMBGoodsState"));
        row.line.GoodsState = stock::isGoodsState(state) ? state : QStringLiteral("成品");
        row.line.Notes = cell(r, col("CMBNotes"));
        fail(lineWidths.fault(QStringLiteral("Notes"), QStringLiteral("说明"), row.line.Notes));
        if (row.line.SelfCode.isEmpty()) fail(QStringLiteral("商品编码为空"));
        rows << row;
    }
    report.rows = int(rows.size());

    // ---- the sales: rows of one source number, in the order they first appear
    QVector<QVector<int>> sales;
    QHash<QString, int> saleOf;
    // Rows of one source number need not stand together, and a row without a number is a sale of
    // its own. Sources A, B, A and empty give the groups {0, 2}, {1} and {3}.
    for (int i = 0; i < rows.size(); ++i) {
        const QString key = rows[i].source;
        if (key.isEmpty() || !saleOf.contains(key)) {
            if (!key.isEmpty()) saleOf.insert(key, int(sales.size()));
            sales.push_back({i});
        } else {
            sales[saleOf.value(key)] << i;
        }
    }

    const SalesPricing pricing(env);
    int done = 0;
    for (const QVector<int>& sale : sales) {
        Row& head = rows[sale.first()];
        // one sale has one customer and one day
        for (int i : sale) {
            // Rows are compared with the first one only, and by day, not by time. If the first row
            // already has a fault the sale is refused anyway, and a comparison with its values
            // would say nothing useful.
            Row& row = rows[i];
            if (row.error.isEmpty() && i != sale.first() && head.error.isEmpty()
                && (row.clientId != head.clientId || row.date.date() != head.date.date()))
                row.error = QStringLiteral("与第%1行同一原单号，门店或销售日期不同").arg(head.number);
        }

        // The document is built even when a row already has a fault, so that the remaining rows
        // still go through putLine and their faults show in the same run. The header is filled
        // before the lines because pricing reads its customer and date.
        SalesDocument doc(env);
        doc.startNew(head.date);
        stock::StockHeader& h = doc.header();
        h.StoreID = storeId;
        // From here on, header values come from the sale's first row alone; names, phone or memo
        // that differ in later rows are neither used nor reported.
        h.ClientID = head.clientId;
        h.DepartID = head.departId > 0 ? head.departId : 0;
        h.SellMan = head.sellMan;
        h.UserName = head.userName;
        h.UserTele = head.userTele;
        h.UserAddress = head.userAddress;
        // Parts that are present are joined by spaces: memo "急", source A17 and installation on
        // 2024-05-01 give "急 原单号：A17 安装日期：2024-05-01". The width is checked on the joined text,
        // since parts that fit singly may be too long together.
        QStringList note;
        if (!head.memo.isEmpty()) note << head.memo;
        if (!head.source.isEmpty()) note << QStringLiteral("原单号：") + head.source;
        if (head.installed.isValid()) note << QStringLiteral("安装日期：") + head.installed.toString(QStringLiteral("yyyy-MM-dd"));
        h.Note = note.join(QLatin1Char(' '));
        if (const QString tooLong = headerWidths.fault(QStringLiteral("Note"), QStringLiteral("备注"), h.Note);
            !tooLong.isEmpty() && head.error.isEmpty())
            head.error = tooLong;
        if (!head.invoice.isEmpty()) h.setExtra(salescol::Invoice, head.invoice);
        // The delivery mark and the date are set together, so a sale without a delivery date is
        // not marked for delivery here.
        if (head.delivery.isValid()) {
            h.setExtra(salescol::YewuFlag, yewuflag::NeedsDelivery);
            h.setExtra(salescol::SonghuoDate, head.delivery);
        }

        // the lines, as the line dialog would take them
        for (int i : sale) {
            Row& row = rows[i];
            if (!row.error.isEmpty()) continue;
            stock::LineInput in = row.line;
            // Without a written price, the goods are looked up by code, regardless of case, and
            // the proposed price goes in with its list price and discount. A written price is
            // passed on alone, without those two extra fields.
            if (!row.priceGiven) {
                const QVariant goods = db.scalar(QStringLiteral("SELECT GoodsCode FROM GoodsInfoList WHERE GoodsFlag & 1 = 0"
                                                                " AND lower(SelfCode) = lower(:c)"),
                                                 {{QStringLiteral(":c"), in.SelfCode}});
                if (goods.isValid() && !goods.isNull()) {
                    const SalesPrice p = pricing.propose(h.ClientID, 0, goods.toInt(), h.InOutDate);
                    in.SalePrice = p.price.toString(4);
                    in.extra.insert(salescol::OldSalePrice, p.listPrice.toString(4));
                    in.extra.insert(salescol::Discount, p.discount.toString(4));
                } else {
                    // No goods were found for the code. putLine is still called, with 0 for the
                    // empty price, and any refusal becomes the row's error below.
                    in.SalePrice = QStringLiteral("0");
                }
            }
            const StepResult put = doc.putLine(in);
            if (!put) {
                // The refusal for wrong goods is replaced by the import's own words; any other
                // message is kept and followed by the goods code.
                row.error = put.message() == stocktext::WrongGoods ? QStringLiteral("商品不存在：") + in.SelfCode
                                                                   : put.message() + QLatin1Char(' ') + in.SelfCode;
            }
        }

        // Names the first and last row of the sale only: rows 3, 5 and 9 read as "第3-9行：",
        // although rows between them may belong to other sales.
        const QString span = sale.size() == 1 ? rowLabel(head.number)
                                              : QStringLiteral("第%1-%2行：").arg(head.number).arg(rows[sale.last()].number);
        const QString what = head.source.isEmpty() ? QString() : QStringLiteral("原单号") + head.source;
        bool anyBad = false;
        for (int i : sale) anyBad = anyBad || !rows[i].error.isEmpty();
        // One faulty row holds back the whole sale. Each of its rows gets a report line, and the
        // rows without a fault are told that another row is the cause; a sale that reaches the
        // save gets a single line.
        if (anyBad) {
            for (int i : sale)
                report.lines << rowLabel(rows[i].number)
                        + (rows[i].error.isEmpty() ? QStringLiteral("同一销售单有错误行，未导入") : rows[i].error);
        } else {
            StepResult saved = StepResult::done();
            try {
                saved = doc.save();
            } catch (const DbError& e) {
                // A lost connection would fail the sales that follow too, so it ends the import;
                // any other database error refuses this sale alone and the loop goes on.
                if (e.isConnectionLost()) throw;
                saved = StepResult::refuse(stocktext::SaveFailed);
            }
            if (saved) {
                ++report.sales;
                report.imported += int(sale.size());
                // The number is read from the header after the save, so the report names the sale
                // by the number it holds then.
                report.numbers << doc.header().InOutNo;
                report.lines << span + what + QStringLiteral("导入为销售单") + doc.header().InOutNo;
            } else {
                report.lines << span + what + QStringLiteral("未导入：") + saved.message();
            }
        }
        // Progress counts rows, refused ones included, and moves on by a whole sale at a time, so
        // the last call passes report.rows.
        done += int(sale.size());
        if (progress) progress(done);
    }
}

} // namespace

SalesImportReport ImportSales(const sheet::Workbook& book, int first, int last, const QMap<QString, QString>& columns,
                              int storeId, const Workstation& env, const std::function<void(int)>& progress)
{
    SalesImportReport report;
    try {
        importRows(report, book, first, last, columns, storeId, env, progress);
    } catch (const DbError& e) {
        // The report keeps what was counted and listed before the failure, so the caller can show
        // which sales had gone in as well as the error.
        report.failure = e;
    }
    return report;
}

} // namespace sales
