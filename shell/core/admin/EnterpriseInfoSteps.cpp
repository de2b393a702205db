/*
 * Loads and saves the sysinfo row with userID 9999 as nine texts. Loading goes over the main
 * connection, saving over the workstation's. A save replaces all nine columns at once, so the
 * caller must pass a complete Info, normally one that came from LoadInfo.
 */
#include "EnterpriseInfoSteps.h"

#include "Workstation.h"
#include "db/Connection.h"

namespace enterprise {

Info LoadInfo()
{
    Info i;
    // The indexes given to text() below follow this column order, so a column put in the middle
    // shifts all the ones after it.
    SqlResult q = Connection::main().run(QStringLiteral("SELECT SoftName, COMname, LXpen, tel, adder, CZnum, YBnum, Email, ZYinfo "
                                                        "FROM sysinfo WHERE userID = 9999"));
    if (!q.next()) return i;
    // Reads from the current row of q, so it may be used only after next() has succeeded.
    auto text = [&](int c) { return q.isNull(c) ? QString() : q.value(c).toString().trimmed(); };
    i.SoftName = text(0);
    i.COMname = text(1);
    i.LXpen = text(2);
    i.tel = text(3);
    i.adder = text(4);
    i.CZnum = text(5);
    i.YBnum = text(6);
    i.Email = text(7);
    i.ZYinfo = text(8);
    return i;
}

StepResult SaveInfo(const Workstation& ws, const Info& i)
{
    if (!ws.right(Right::EnterpriseInfo)) return StepResult::refuse(kNoRight);
    // One statement inserts or updates, so two workstations that save the first row at the same
    // time do not fail on each other. ON CONFLICT needs a unique index on userID.
    ws.connection().execute(
        QStringLiteral("INSERT INTO sysinfo (userID, SoftName, COMname, tel, LXpen, CZnum, YBnum, adder, Email, ZYinfo) "
                       "VALUES (9999, :soft, :com, :tel, :lx, :cz, :yb, :adder, :email, :zy) "
                       "ON CONFLICT (userID) DO UPDATE SET SoftName = EXCLUDED.SoftName, COMname = EXCLUDED.COMname, "
                       "tel = EXCLUDED.tel, LXpen = EXCLUDED.LXpen, CZnum = EXCLUDED.CZnum, YBnum = EXCLUDED.YBnum, "
                       "adder = EXCLUDED.adder, Email = EXCLUDED.Email, ZYinfo = EXCLUDED.ZYinfo"),
        {{QStringLiteral(":soft"), i.SoftName.trimmed()},
         {QStringLiteral(":com"), i.COMname.trimmed()},
         {QStringLiteral(":tel"), i.tel.trimmed()},
         {QStringLiteral(":lx"), i.LXpen.trimmed()},
         {QStringLiteral(":cz"), i.CZnum.trimmed()},
         {QStringLiteral(":yb"), i.YBnum.trimmed()},
         {QStringLiteral(":adder"), i.adder.trimmed()},
         {QStringLiteral(":email"), i.Email.trimmed()},
         {QStringLiteral(":zy"), i.ZYinfo.trimmed()}});
    return StepResult::done();
}

} // namespace enterprise
