// The printed forms of production: a quotation (生产报价单) and the safety inspections and
// quality checks kept in Made_FuzhuInfo under one numbering column, with their check results.
#include "print/PrintKindData.h"
#include "quality/QualityRecordSteps.h"
#include "records/ProductionRecordSteps.h"
#include "print/PrintSql.h"

#include "db/DataSet.h"

using printsql::LookupText;
using printsql::PersonName;

namespace {

void openProductionQuote(PrintKind, const QVariant& key, DataSet& doc, DataSet& lines)
{
    // The key is the quotation number, not the row id; should several rows carry it, the one with
    // the lowest PriceID is printed. Missing prices or quantities count as 0, so the amounts come
    // out as 0 rather than null. The PersonName texts go in through one arg call, which fills all
    // three markers at once and doesn't rescan the inserted text.
    doc.open(QStringLiteral("SELECT a.*, g.SelfCode, g.GoodsName, g.Model, g.Style, g.Unit, c.ClientCode, c.ClientName, "
                            "c.Connector, c.TelePhone, d.DepartName, %1 AS SellManName, %2 AS InputManName, "
                            "%3 AS CheckManName, round(coalesce(a.BaoPrice, 0) * coalesce(a.BaoNumber, 0), 4) AS BaoMoneys, "
                            "round(coalesce(a.SuccPrice, 0) * coalesce(a.SuccNumber, 0), 4) AS SuccMoneys "
                            "FROM MadeBaoPrice a LEFT JOIN GoodsInfoList g ON g.GoodsCode = a.GoodsCode "
                            "LEFT JOIN ClientInfo c ON c.ClientID = a.ClientID "
                            "LEFT JOIN Department d ON d.DepartID = a.DepartID "
                            "WHERE a.MadeBaoCode = :key ORDER BY a.PriceID LIMIT 1")
                 .arg(PersonName(QStringLiteral("a.SellMan")), PersonName(QStringLiteral("a.InputMan")),
                      PersonName(QStringLiteral("a.CheckMan"))),
             {{QStringLiteral(":key"), key}});
    lines.open(printsql::NoLines());
}

void openQualitySafetyRecord(PrintKind kind, const QVariant& key, DataSet& doc, DataSet& lines)
{
    const bool quality = kind == PrintKind::QualityCheck;
    // DanjuType is the distance of the kind from SafetyInspection, which itself gives 0. The match
    // with stored rows therefore depends on the order of the PrintKind enum, and moving its
    // members would select the wrong records.
    const int danjuType = int(kind) - int(PrintKind::SafetyInspection);
    const SqlParams p{{QStringLiteral(":key"), key}};
    // Both kinds share this table and its Danhao column, so DanjuType must be tested along with
    // the number. HegeLv is a percentage: 47 out of 50 checked gives 94, and nothing checked gives
    // null instead of a division by zero. The second arg call fills the lowest marker left, so the
    // SQL inserted by the first must contain none.
    doc.open(QStringLiteral("SELECT a.*, g.SelfCode, g.GoodsName, g.Model, g.Style, g.Unit, d.DepartName, %1 "
                            "%2 AS RanyouTypeName, "
                            "CASE WHEN coalesce(a.CheckNumber, 0) = 0 THEN NULL "
                            "ELSE round(coalesce(a.HegeNumber, 0) * 100 / a.CheckNumber, 2) END AS HegeLv "
                            "FROM Made_FuzhuInfo a LEFT JOIN GoodsInfoList g ON g.GoodsCode = a.GoodsCode "
                            "LEFT JOIN Department d ON d.DepartID = a.DepartID "
                            "WHERE a.Danhao = :key AND a.DanjuType = %3 ORDER BY a.FuRecNum LIMIT 1")
                 .arg(printsql::RecordStaffColumns(), LookupText(33, QStringLiteral("a.RanyouType")))
                 .arg(danjuType),
             p);
    // Safety lines have no limits or measured value to select, so nulls fill those places and both
    // kinds supply the same three columns. The cast gives them a numeric type.
    lines.open(printsql::CheckResultLines(quality ? QStringLiteral("c.BeginValue, c.EndValue, r.CheckValue")
                                                  : QStringLiteral("NULL::numeric AS BeginValue, NULL::numeric AS EndValue, "
                                                                   "NULL::numeric AS CheckValue"),
                                          quality ? QStringLiteral("MadeMass_Detail") : QStringLiteral("MadeSafe_Detail"),
                                          quality ? QStringLiteral("MadeMassClass") : QStringLiteral("MadeSafeClass"),
                                          QStringLiteral("FuRecNum"), QStringLiteral("Made_FuzhuInfo"),
                                          QStringLiteral("FuRecNum"), danjuType),
               p);
}

// The kind isn't needed here; the parameter matches the signature that qualityRecord has in the
// same place of the registrations.
lifecycle::DocKind quotation(PrintKind) { return production::recordKind(production::RecordKind::Quotation).life; }

lifecycle::DocKind qualityRecord(PrintKind kind)
{
    return production::checkRecord(kind == PrintKind::QualityCheck ? production::CheckKind::Quality : production::CheckKind::Safety).life;
}

void RegisterProductionPrintKinds()
{
    RegisterPrintData(PrintKind::ProductionQuote, {"生产报价单", quotation, true, false, openProductionQuote});
    // Both inspection kinds register the same two functions, which tell them apart by the kind
    // passed in.
    RegisterPrintData(PrintKind::SafetyInspection, {"安全巡检单", qualityRecord, true, false, openQualitySafetyRecord});
    RegisterPrintData(PrintKind::QualityCheck, {"质量检查单", qualityRecord, true, false, openQualitySafetyRecord});
}

} // namespace

PRINT_KINDS_OF_AREA(production, RegisterProductionPrintKinds)
