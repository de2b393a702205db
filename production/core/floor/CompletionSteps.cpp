#include "CompletionSteps.h"
#include "orders/MadeOrderKind.h"
#include "names/Documents.h"

#include "IntakeOrderCard.h"
#include "orders/MadeOrderQuery.h"
#include "orders/MadeTexts.h"

#include "db/Connection.h"

namespace production {

Currency proposedCostTotal(const QStringList& sixCosts)
{
    Currency total;
    for (const QString& t : sixCosts) total += Currency::parse(t).value_or(Currency());
    return total;
}

StepResult completeOrder(const Workstation& ws, const CompletionInput& in)
{
    if (!ws.right(Right::CompletionCost)) return StepResult::refuse(QStringLiteral("你没有完工及成本的权限！"));
    if (in.ScRecNum <= 0) return StepResult::refuse(QString());
    if (in.worker.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择完工人员！"), QStringLiteral("SuccEndMan"));

    QStringList sets{QStringLiteral("SuccEndDate = :end"), QStringLiteral("SuccEndMan = :man"),
                     QStringLiteral("SuccEndNote = :note")};
    SqlParams p{{QStringLiteral(":end"), in.endDate},
                {QStringLiteral(":man"), in.worker.trimmed()},
                {QStringLiteral(":note"), in.note.trimmed()},   // never NULL: a completed order has a note
                {QStringLiteral(":r"), in.ScRecNum}};
    // a box that holds no amount leaves its column as it is
    auto amount = [&](const char* column, const QString& text) {
        if (const std::optional<Currency> v = Currency::parse(text)) {
            const QString name = QStringLiteral(":") + QString::fromLatin1(column).toLower();
            sets << QString::fromLatin1(column) + QStringLiteral(" = ") + name;
            p.add(name, v->toVariant());
        }
    };
    amount("SHLV", in.damaged);
    if (!in.accountant.trimmed().isEmpty()) {
        sets << QStringLiteral("CBHSDate = :cbdate") << QStringLiteral("CBHSMan = :cbman") << QStringLiteral("CBNote = :cbnote");
        p.add(QStringLiteral(":cbdate"), in.costDate)
            .add(QStringLiteral(":cbman"), in.accountant.trimmed())
            .add(QStringLiteral(":cbnote"), in.costNote.trimmed());
        amount("CBMoneys", in.CBMoneys);
        amount("CLCB", in.CLCB);
        amount("GSCB", in.GSCB);
        amount("YSCB", in.YSCB);
        amount("OTCB", in.OTCB);
        amount("OTCB2", in.OTCB2);
        amount("OTCB3", in.OTCB3);
    }

    Connection& c = ws.connection();
    Transaction t(c);
    const QVariant number = c.scalar(QStringLiteral("UPDATE MadeInfoMaster SET ") + sets.join(QStringLiteral(", "))
                                         + QStringLiteral(" WHERE ScRecNum = :r AND %1 AND SuccEndDate IS NULL"
                                                          " RETURNING InOutNo").arg(flagsSet("InOutFlags", madeflag::Approved)),
                                     p);
    if (!number.isValid()) return StepResult::refuse(madetext::NotApprovedOrCompleted, QStringLiteral("InOutNoCode"));
    writeOrderLogEntry(ws, in.ScRecNum, QStringLiteral("完工处理"));
    t.commit();
    ws.writeLog(QStringLiteral("生产单"), QStringLiteral("生产完工处理 单号：") + number.toString());
    return StepResult::done();
}

} // namespace production
