#include "PrintKindData.h"

#include "PrintSql.h"
#include "Workstation.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "docs/LifeCycle.h"

#include <map>
#include <stdexcept>

namespace {

std::map<int, PrintKindData>& printKindRegister()
{
    static std::map<int, PrintKindData> kinds;
    return kinds;
}

QVariant printKeyValue(const PrintKindData& k, const QString& keyText)
{
    if (!k.integerKey) return keyText;
    bool ok = false;
    const int v = keyText.trimmed().toInt(&ok);
    if (!ok) throw std::invalid_argument(QStringLiteral("单据号不是整数：%1").arg(keyText).toStdString());
    return v;
}

} // namespace

void RegisterPrintData(PrintKind Kind, PrintKindData Data) { printKindRegister()[int(Kind)] = std::move(Data); }

const PrintKindData* FindPrintData(int Kind)
{
    const auto& kinds = printKindRegister();
    const auto it = kinds.find(Kind);
    return it == kinds.end() ? nullptr : &it->second;
}

QString PrintDocumentTemplate(int Kind)
{
    const PrintKindData* k = FindPrintData(Kind);
    return k ? QString::fromUtf8(k->templ) : QString();
}

QString PrintDocumentTemplate(PrintKind Kind) { return PrintDocumentTemplate(int(Kind)); }

void OpenPrintKindData(PrintKind Kind, const QString& KeyText, DataSet& doc, DataSet& lines)
{
    const PrintKindData* k = FindPrintData(int(Kind));
    if (!k) throw std::invalid_argument("no such print kind");
    k->open(Kind, printKeyValue(*k, KeyText), doc, lines);
}

static lifecycle::DocKind PrintKindLife(const PrintKindData& k, int Kind)
{
    lifecycle::DocKind d;
    d.table = QString::fromUtf8(k.table);
    d.key = QString::fromUtf8(k.key);
    if (k.kindBase >= 0) {
        d.kindColumn = QStringLiteral("DanjuType");
        d.kindValue = Kind - k.kindBase;
    }
    d.flagsColumn = k.printedBit ? QString::fromUtf8(k.printedBit) : QString();
    d.bits.printed = k.printedBit ? 1 : 0;
    d.bits.approved = 0;
    // the register counts a print and keeps the first printer and time
    d.printKeepsFirst = true;
    if (k.markWhere) {
        // the other rows the mark raises with the key's own (an account transfer's second row)
        const QString table = d.table, key = d.key, where = QString::fromUtf8(k.markWhere);
        d.pairedRow = [table, key, where](const lifecycle::KindRow& first, Connection& db) -> QVariant {
            return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %1 <> :key ORDER BY %1 LIMIT 1 FOR UPDATE").arg(key, table, where),
                             {{QStringLiteral(":key"), first.id}});
        };
    }
    return d;
}

bool MarkDocumentPrinted(const QString& KeyText, int Kind, const Workstation& ws)
{
    const PrintKindData* k = FindPrintData(Kind);
    if (!k) return false;
    const QVariant key = printKeyValue(*k, KeyText);
    const lifecycle::DocKind life = PrintKindLife(*k, Kind);
    // a transaction of its own, or a savepoint inside the caller's: a failure undoes only the mark
    Transaction t(ws.connection());
    if (const std::optional<lifecycle::KindRow> row = lifecycle::lockRow(life, key, ws.connection())) lifecycle::setPrinted(life, *row, ws);
    t.commit();
    return true;
}

bool MarkDocumentPrinted(const QString& KeyText, int Kind) { return MarkDocumentPrinted(KeyText, Kind, Workstation::program()); }

bool MarkDocumentPrinted(const QString& KeyText, PrintKind Kind) { return MarkDocumentPrinted(KeyText, int(Kind)); }

namespace printsql {

QString NoLines() { return QStringLiteral("SELECT 1 AS LineNo WHERE false"); }

QString RecordStaffColumns()
{
    return PersonName(QStringLiteral("a.JsMan")) + QStringLiteral(" AS JsManName, ")
        + PersonName(QStringLiteral("a.InputMan")) + QStringLiteral(" AS InputManName, ")
        + PersonName(QStringLiteral("a.CheckMan")) + QStringLiteral(" AS CheckManName, ")
        + PersonName(QStringLiteral("a.PrintMan")) + QStringLiteral(" AS PrintManName, ");
}

QString CheckResultLines(const QString& valueColumns, const QString& detailTable, const QString& itemTable,
                         const QString& detailKey, const QString& recordTable, const QString& recordKey, int danjuType)
{
    return QStringLiteral("SELECT row_number() OVER (ORDER BY c.TypeName, c.MinTypeName, r.CkRecNum) AS LineNo, "
                          "c.TypeName, c.MinTypeName, %1, "
                          "CASE r.ResultFlag WHEN 1 THEN coalesce(nullif(c.SuccessName, ''), '合格') "
                          "ELSE coalesce(nullif(c.ErrorName, ''), '不合格') END AS ResultText, r.ResultNote "
                          "FROM %2 r JOIN %3 c ON c.CheckID = r.CheckID "
                          "WHERE r.%4 = (SELECT x.%6 FROM %5 x WHERE x.Danhao = :key "
                          "AND x.DanjuType = %7 ORDER BY x.%6 LIMIT 1) "
                          "ORDER BY c.TypeName, c.MinTypeName, r.CkRecNum")
        .arg(valueColumns, detailTable, itemTable, detailKey, recordTable, recordKey)
        .arg(danjuType);
}

} // namespace printsql
