/*
 * Turns the rows of a partner sheet into ClientInfo records of one category. The title row is
 * found first and yields a map from field to column number; from it one INSERT is built that
 * serves all rows. Each later row is checked against the codes and names taken so far, then bound
 * and written. A faulty row adds a line to the problems and the loop goes on, whereas an early
 * refusal or an exception leaves before the commit and keeps nothing.
 */
#include "PartnerImport.h"

#include "PartnerSteps.h"
#include "db/DataSet.h"
#include "docs/ImportCells.h"
#include "sheet/Workbook.h"

#include <QHash>
#include <QSet>
#include <QVector>

namespace {

// The field is used as the column name in the INSERT and, after a colon, as the name of its
// parameter, so it must be a plain identifier. A length of 0 switches the length check off. The
// first title is the one shown in messages.
struct ImportColumn {
    const char* field;
    int length;              // the column's length in ClientInfo
    QStringList titles;      // the titles it is found by, blanks removed
};

// The order here decides which fault a row reports when several cells are wrong.
const QVector<ImportColumn>& importColumns()
{
    static const QVector<ImportColumn> columns = {
        {"ClientCode", 50, {QStringLiteral("单位编号"), QStringLiteral("单位编码")}},
        {"ClientName", 100, {QStringLiteral("单位名称")}},
        {"LeixingFlag", 0, {QStringLiteral("类型"), QStringLiteral("单位类型")}},
        {"Connector", 50, {QStringLiteral("联系人")}},
        {"TelePhone", 50, {QStringLiteral("联系电话")}},
        {"MobilePhone", 50, {QStringLiteral("手机"), QStringLiteral("手机号码")}},
        {"Address", 200, {QStringLiteral("联系地址")}},
        {"Fax", 50, {QStringLiteral("传真"), QStringLiteral("传真号码")}},
        {"Email", 100, {QStringLiteral("Email")}},
        {"KaihuBank", 100, {QStringLiteral("开户行"), QStringLiteral("开户银行")}},
        {"KaihuBankCode", 50, {QStringLiteral("银行帐号"), QStringLiteral("银行账号")}},
        {"Notes", 500, {QStringLiteral("备注")}},
    };
    return columns;
}

// "联 系 人" becomes "联系人", so spaced titles match the lists above; tabs and line breaks go only at
// the ends.
QString withoutBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x3000));   // the full-width blank of "联 系 人"
    return s.trimmed();
}

// The column number of each field found in the row (0: not there).
QHash<QString, int> titleColumns(const sheet::Workbook& book, int row)
{
    QHash<QString, int> found;
    for (int c = 1; c <= book.columnCount(); ++c) {
        const QString title = withoutBlanks(book.text(row, c));
        for (const ImportColumn& col : importColumns()) {
            const QString field = QLatin1String(col.field);
            // The leftmost column wins: with "手机" in column 4 and "手机号码" in column 7, MobilePhone
            // stays at 4.
            if (!found.contains(field) && col.titles.contains(title, Qt::CaseInsensitive)) found.insert(field, c);
        }
    }
    return found;
}

} // namespace

Result<PartnerImportResult> ImportPartners(const QString& path, int categoryId, const Workstation& ws)
{
    if (!ws.right(Right::Partners)) return Result<PartnerImportResult>::refuse(QStringLiteral("你没有权限添加！"));
    Connection& db = ws.connection();
    PartnerImportResult out;
    sheet::Workbook book;
    book.open(path);

    int titleRow = 0;
    QHash<QString, int> cols;
    // The test of titleRow ends the loop before another row is read, so cols still holds the map
    // of the title row afterwards.
    for (int r = 1; r <= std::min(10, book.rowCount()) && !titleRow; ++r) {
        cols = titleColumns(book, r);
        if (cols.contains(QStringLiteral("ClientCode")) && cols.contains(QStringLiteral("ClientName"))) titleRow = r;
    }
    if (!titleRow) return Result<PartnerImportResult>::refuse(QStringLiteral("工作表中找不到“单位编号”和“单位名称”两列，无法导入！"));

    // Begun before the category is read, because the FOR SHARE lock lasts no longer than its
    // transaction.
    Transaction t(db);
    // the category stays while its partners come in
    if (categoryId <= 0
        || !db.scalar(QStringLiteral("SELECT 1 FROM TYClient WHERE TypeID = :c FOR SHARE"), {{QStringLiteral(":c"), categoryId}}).isValid())
        return Result<PartnerImportResult>::refuse(QStringLiteral("请先选择目录！"));

    // Lowercase keys of what is taken. Rows written below are added too, so "a01" after "A01" in
    // the same sheet counts as a duplicate.
    QSet<QString> codes, names;
    {
        DataSet existing(db);
        existing.open(QStringLiteral("SELECT lower(trim(ClientCode)) AS c, lower(trim(ClientName)) AS n FROM ClientInfo"));
        for (int r = 0; r < existing.recordCount(); ++r) {
            codes.insert(existing.value(r, QStringLiteral("c")).toString());
            names.insert(existing.value(r, QStringLiteral("n")).toString());
        }
    }

    QStringList fields;
    for (const ImportColumn& col : importColumns())
        if (cols.contains(QLatin1String(col.field))) fields << QLatin1String(col.field);
    // The kind is written even when the sheet has no column for it; such rows get -1, which is
    // displayed as "其他".
    if (!fields.contains(QStringLiteral("LeixingFlag"))) fields << QStringLiteral("LeixingFlag");
    QStringList boundNames;
    for (const QString& f : fields) boundNames << QLatin1Char(':') + f;
    const QString insert = QStringLiteral("INSERT INTO ClientInfo (TypeID, %1) VALUES (:type, %2)")
                               .arg(fields.join(QStringLiteral(", ")), boundNames.join(QStringLiteral(", ")));

    for (int r = titleRow + 1; r <= book.rowCount(); ++r) {
        const auto cell = [&](const char* field) {
            // A missing field gives 0, which cannot be a real column since they count from 1.
            const int c = cols.value(QLatin1String(field));
            return c ? book.text(r, c).trimmed() : QString();
        };
        // an error value or a formula without its result is no empty cell
        QString held;
        for (const ImportColumn& col : importColumns())
            if (held.isEmpty()) held = ImportCellFault(book, r, cols.value(QLatin1String(col.field)), col.titles.first());
        const QString code = cell("ClientCode"), name = cell("ClientName");
        // A fault keeps the row from being passed over: if the code cell holds an error value and
        // the name is blank, the row is still counted and reported.
        if (code.isEmpty() && name.isEmpty() && held.isEmpty()) continue;
        ++out.rows;
        const QString at = QStringLiteral("第%1行：").arg(r);
        QString problem;
        // Set by the last test of the chain below, where "门店" gives 1; a blank kind keeps -1 and
        // is accepted, while an unknown text is refused.
        int kind = -1;
        const QString kindText = cell("LeixingFlag");
        // The blank test comes before the duplicate test because a partner stored without a code
        // puts an empty key into the set, and a blank cell would then be reported as a duplicate.
        if (!held.isEmpty()) problem = held;
        else if (code.isEmpty()) problem = QStringLiteral("单位编号不能为空");
        else if (codes.contains(code.toLower())) problem = QStringLiteral("单位编号重复");
        else if (name.isEmpty()) problem = QStringLiteral("单位名称不能为空");
        else if (names.contains(name.toLower())) problem = QStringLiteral("单位名称重复");
        else if (!kindText.isEmpty() && (kind = PartnerSteps::kindNames().indexOf(kindText)) < 0)
            problem = QStringLiteral("类型“%1”不是往来单位的类型").arg(kindText);
        for (const ImportColumn& col : importColumns()) {
            if (!problem.isEmpty()) break;
            // The limit itself is allowed: a code of 50 passes and one of 51 is refused.
            if (col.length > 0 && cell(col.field).size() > col.length)
                problem = QStringLiteral("%1超过%2个字").arg(col.titles.first(), QString::number(col.length));
        }
        if (!problem.isEmpty()) {
            out.problems << at + problem;
            continue;
        }
        SqlParams p;
        p.add(QStringLiteral(":type"), categoryId);
        for (const QString& f : fields) {
            if (f == QLatin1String("LeixingFlag")) {
                p.add(QStringLiteral(":LeixingFlag"), kind);
                continue;
            }
            const QString v = cell(f.toLatin1().constData());
            // An empty cell is stored as NULL, not as an empty text.
            p.add(QLatin1Char(':') + f, v.isEmpty() ? QVariant() : QVariant(v));
        }
        db.execute(insert, p);
        codes.insert(code.toLower());
        names.insert(name.toLower());
        ++out.imported;
    }
    // Reached even when all rows were refused; imported is then 0 and the reasons are in the
    // problems.
    t.commit();
    return out;
}
