#include "PrintKindData.h"

#include "DataModule.h"
#include "PrintSql.h"
#include "db/DataSet.h"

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

bool MarkDocumentPrinted(const QString& KeyText, int Kind)
{
    const PrintKindData* k = FindPrintData(Kind);
    if (!k) return false;
    const QVariant key = printKeyValue(*k, KeyText);
    QString sql = QStringLiteral("UPDATE %1 SET PrintNum = isnull(PrintNum, 0) + 1, ").arg(QLatin1String(k->table));
    if (k->printedBit) sql += QStringLiteral("%1 = isnull(%1, 0) | 1, ").arg(QLatin1String(k->printedBit));
    sql += QStringLiteral("PrintMan = isnull(PrintMan, :op), PrintDate = isnull(PrintDate, getdate()) ");
    if (k->markWhere) {
        sql += QStringLiteral("WHERE ") + QString::fromUtf8(k->markWhere);
    } else {
        sql += QStringLiteral("WHERE %1 = :key").arg(QLatin1String(k->key));
        if (k->kindBase >= 0) sql += QStringLiteral(" AND DanjuType = %1").arg(Kind - k->kindBase);
    }
    const SqlParams params{{QStringLiteral(":op"), DM_data ? DM_data->OperatorID : QString()}, {QStringLiteral(":key"), key}};
    // a transaction of its own, or a savepoint inside the caller's: a failure undoes only the mark
    Transaction t(Connection::main());
    Connection::main().execute(sql, params);
    t.commit();
    return true;
}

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
