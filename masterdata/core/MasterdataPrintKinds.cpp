// The printed forms of the work entries: a work plan (工作计划单) and an overtime or leave
// entry (加班请假单).
#include "WorkEntrySteps.h"
#include "print/PrintKindData.h"
#include "print/PrintSql.h"

#include "db/DataSet.h"

using printsql::LookupText;
using printsql::PersonName;

namespace {

// Fills doc with a single record in which codes are accompanied by readable names; the names come
// from SQL fragments put in for %1 to %6, while the key is bound. The left join keeps a plan whose
// department is missing. If several rows share a JihuaCode, the one with the lowest Recnum is
// taken.
void openWorkPlan(PrintKind, const QVariant& key, DataSet& doc, DataSet& lines)
{
    doc.open(QStringLiteral("SELECT a.*, %1 AS JihuaTypeName, %2 AS ResultFlagName, d.DepartName, %3 AS ZherenManName, "
                            "%4 AS InputManName, %5 AS CheckManName, %6 AS PrintManName "
                            "FROM Workplan a LEFT JOIN Department d ON d.DepartID = a.DepartID "
                            "WHERE a.JihuaCode = :key ORDER BY a.Recnum LIMIT 1")
                 .arg(LookupText(22, QStringLiteral("a.JihuaType")), LookupText(23, QStringLiteral("a.ResultFlag")),
                      PersonName(QStringLiteral("a.ZherenMan")), PersonName(QStringLiteral("a.InputMan")),
                      PersonName(QStringLiteral("a.CheckMan")), PersonName(QStringLiteral("a.PrintMan"))),
             {{QStringLiteral(":key"), key}});
    // The form has no detail rows, but the lines data set is opened all the same with a query made
    // for that case.
    lines.open(printsql::NoLines());
}

// Built like openWorkPlan, with Danhao as the key. InoutType 1 is shown as 请假, and any other
// value, NULL included, as 加班.
void openOvertimeLeave(PrintKind, const QVariant& key, DataSet& doc, DataSet& lines)
{
    doc.open(QStringLiteral("SELECT a.*, CASE WHEN a.InoutType = 1 THEN '请假' ELSE '加班' END AS InoutTypeName, "
                            "%1 AS WorkDayTypeName, %2 AS WorkTimeDuanName, %3 AS C_name, d.DepartName, "
                            "%4 AS InputManName, %5 AS CheckManName, %6 AS PrintManName "
                            "FROM WorkKaohe a LEFT JOIN Department d ON d.DepartID = a.DepartID "
                            "WHERE a.Danhao = :key ORDER BY a.Recnum LIMIT 1")
                 .arg(LookupText(25, QStringLiteral("a.WorkDayType")), LookupText(24, QStringLiteral("a.WorkTimeDuan")),
                      PersonName(QStringLiteral("a.C_code")), PersonName(QStringLiteral("a.InputMan")),
                      PersonName(QStringLiteral("a.CheckMan")), PersonName(QStringLiteral("a.PrintMan"))),
             {{QStringLiteral(":key"), key}});
    lines.open(printsql::NoLines());
}

// Every kind except WorkPlan is treated as OvertimeLeave, so a further kind registered with this
// function needs its own branch.
lifecycle::DocKind workEntry(PrintKind kind)
{
    return entryKind(kind == PrintKind::WorkPlan ? EntryKind::WorkPlan : EntryKind::OvertimeLeave).life;
}

void RegisterMasterdataPrintKinds()
{
    RegisterPrintData(PrintKind::WorkPlan, {"工作计划单", workEntry, true, false, openWorkPlan});
    RegisterPrintData(PrintKind::OvertimeLeave, {"加班请假单", workEntry, true, false, openOvertimeLeave});
}

} // namespace

// The function has internal linkage, so it has to be handed over in this source file.
PRINT_KINDS_OF_AREA(masterdata, RegisterMasterdataPrintKinds)
