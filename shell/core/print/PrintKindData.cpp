/*
 * Keeps a register of printable kinds and uses it to load a record's data, to check whether it may
 * be printed and to mark it printed. RegisterPrintData has to run for a kind before the rest can
 * serve it: until then its template name is empty, opening its data throws and marking it is
 * refused. The key text becomes an integer or stays text as the kind says, and for marking and
 * checking it is then resolved to the record's id. The printsql functions at the end build pieces
 * of SQL for the kinds' statements.
 */
#include "PrintKindData.h"

#include "PrintSql.h"
#include "Workstation.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "docs/LifeCycle.h"

#include <map>
#include <optional>
#include <stdexcept>

namespace {

std::map<int, PrintKindData>& printKindRegister()
{
    // Built on the first call, so a registration made during static initialization already finds
    // it. Map entries keep their address when others are added, so pointers from FindPrintData
    // stay valid.
    static std::map<int, PrintKindData> kinds;
    return kinds;
}

QVariant printKeyValue(const PrintKindData& k, const QString& keyText)
{
    if (!k.integerKey) return keyText;
    bool ok = false;
    const int v = keyText.trimmed().toInt(&ok);
    // "12 " gives 12, but "A12" throws. The exception also leaves MarkPrintKindRecord and
    // PrintKindRecordPrintable, which do not turn it into a refusal.
    if (!ok) throw std::invalid_argument(QStringLiteral("单据号不是整数：%1").arg(keyText).toStdString());
    return v;
}

} // namespace

// Registering a kind again replaces its earlier entry.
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
    // Kind is passed along so that one open function can serve several kinds.
    k->open(Kind, printKeyValue(*k, KeyText), doc, lines);
}

namespace {

// The kind's description and the key of its record named by the key text; no key when there
// is no such record.
struct PrintTarget {
    lifecycle::DocKind life;
    QVariant id;
};

std::optional<PrintTarget> printTarget(const QString& KeyText, int Kind, const Workstation& ws, std::optional<Right> commandRight)
{
    const PrintKindData* k = FindPrintData(Kind);
    // A kind may be registered for its data alone, without a life description; it can then be
    // opened but not marked, and the callers refuse with an empty text.
    if (!k || !k->life) return std::nullopt;
    const QVariant key = printKeyValue(*k, KeyText);
    PrintTarget t{k->life(PrintKind(Kind)), QVariant()};
    // t.life belongs to this call, so the command's right replaces the kind's own for this one
    // print only.
    if (commandRight) t.life.rights.print = *commandRight;
    // A kind named by number needs a lookup to get its id. Otherwise the key is the id itself, and
    // whether such a record exists is not checked here.
    t.id = k->byNumber ? lifecycle::findByNumber(t.life, key.toString().trimmed(), ws.connection()) : key;
    return t;
}

} // namespace

StepResult MarkPrintKindRecord(const QString& KeyText, int Kind, const Workstation& ws, std::optional<Right> commandRight,
                               const std::optional<MarkLogLine>& along)
{
    const std::optional<PrintTarget> t = printTarget(KeyText, Kind, ws, commandRight);
    if (!t) return StepResult::refuse(QString());
    // The right is judged before a missing record is reported, so an operator without it does not
    // learn whether the number exists.
    if (!ws.right(t->life.rights.print)) return StepResult::refuse(t->life.texts.noRightPrint);
    if (!t->id.isValid() || t->id.isNull()) return StepResult::refuse(t->life.texts.gone);
    if (!along) {
        const Result<lifecycle::KindRow> r = lifecycle::markPrinted(t->life, t->id, ws);
        return r ? StepResult::done() : r.refusal();
    }
    // the command's line with the mark: both stored, or neither
    Transaction tr(ws.connection());
    // A refused mark returns with the transaction uncommitted and before the log line is written.
    const Result<lifecycle::KindRow> r = lifecycle::markPrinted(t->life, t->id, ws);
    if (!r) return r.refusal();
    ws.writeLog(along->menu, along->remark);
    tr.commit();
    return StepResult::done();
}

StepResult PrintKindRecordPrintable(const QString& KeyText, int Kind, const Workstation& ws, std::optional<Right> commandRight)
{
    const std::optional<PrintTarget> t = printTarget(KeyText, Kind, ws, commandRight);
    if (!t) return StepResult::refuse(QString());
    if (!ws.right(t->life.rights.print)) return StepResult::refuse(t->life.texts.noRightPrint);
    if (!t->id.isValid() || t->id.isNull()) return StepResult::refuse(QStringLiteral("找不到要打印的单据：") + KeyText);
    // The scope is tested before the row is read and its state judged, so a record outside the
    // operator's scopes is refused for that reason first.
    if (StepResult r = lifecycle::inScope(t->life, t->id, ws); !r) return r;
    return lifecycle::printable(t->life, lifecycle::seen(t->life, t->id, ws.connection()), ws);
}

// Reduces the outcome to yes or no; a caller that must show why needs MarkPrintKindRecord.
bool MarkDocumentPrinted(const QString& KeyText, int Kind, const Workstation& ws) { return MarkPrintKindRecord(KeyText, Kind, ws).ok(); }

bool MarkDocumentPrinted(const QString& KeyText, int Kind) { return MarkDocumentPrinted(KeyText, Kind, Workstation::program()); }

bool MarkDocumentPrinted(const QString& KeyText, PrintKind Kind) { return MarkDocumentPrinted(KeyText, int(Kind)); }

namespace printsql {

// For kinds without lines: the dataset opens with a LineNo column and no rows.
QString NoLines() { return QStringLiteral("SELECT 1 AS LineNo WHERE false"); }

QString RecordStaffColumns()
{
    // The text ends with a comma, so another column must follow it in the select list, and the
    // record's table must have the alias a.
    return PersonName(QStringLiteral("a.JsMan")) + QStringLiteral(" AS JsManName, ")
        + PersonName(QStringLiteral("a.InputMan")) + QStringLiteral(" AS InputManName, ")
        + PersonName(QStringLiteral("a.CheckMan")) + QStringLiteral(" AS CheckManName, ")
        + PersonName(QStringLiteral("a.PrintMan")) + QStringLiteral(" AS PrintManName, ");
}

QString CheckResultLines(const QString& valueColumns, const QString& detailTable, const QString& itemTable,
                         const QString& detailKey, const QString& recordTable, const QString& recordKey, int danjuType)
{
    // The numbering uses the same order as the rows, so LineNo runs 1, 2, 3 down the page. Any
    // ResultFlag other than 1, NULL included, prints the failure text, and a blank name falls back
    // to the standard wording. The six texts are filled in one pass and danjuType then takes the
    // lowest marker left, %7, so the texts must not hold markers of their own.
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
