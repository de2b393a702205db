#include "CompletionSteps.h"
#include "orders/MadeOrderKind.h"
#include "names/Documents.h"

#include "IntakeOrderCard.h"
#include "orders/MadeOrderQuery.h"
#include "orders/MadeTexts.h"

#include "StockKind.h"
#include "db/Connection.h"

namespace production {

Currency proposedCostTotal(const QStringList& sixCosts)
{
    // the parts a cost can have, read as the save reads them (none negative, each within the
    // bound; "1e5" is none, never 100000): six of them cannot leave the range of their sum
    Currency total;
    for (const QString& t : sixCosts)
        if (const Result<std::optional<Currency>> v = ReadTypedAmount(t, QString(), QString()); v && *v) total += **v;
    return total;
}

const QVector<CompletionBox>& completionCostBoxes()
{
    static const QVector<CompletionBox> boxes{
        {"CBMoneys", "总成本额", &CompletionInput::CBMoneys}, {"CLCB", "材料成本", &CompletionInput::CLCB},
        {"GSCB", "人工成本", &CompletionInput::GSCB},         {"YSCB", "运输成本", &CompletionInput::YSCB},
        {"OTCB", "损耗成本", &CompletionInput::OTCB},         {"OTCB2", "其他成本", &CompletionInput::OTCB2},
        {"OTCB3", "其他成本2", &CompletionInput::OTCB3}};
    return boxes;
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
    // An empty box leaves its column as it is. A box whose text is no amount, a negative one
    // or one beyond the bound refuses the completion by its name: it is never dropped while the
    // completion reports done, nor stored.
    auto amount = [&](const char* column, const char* box, const char* caption, const QString& text) {
        const Result<std::optional<Currency>> v = ReadTypedAmount(text, QString::fromUtf8(caption), QString::fromLatin1(box));
        if (!v) return v.refusal();
        if (*v) {
            const QString name = QStringLiteral(":") + QString::fromLatin1(column).toLower();
            sets << QString::fromLatin1(column) + QStringLiteral(" = ") + name;
            p.add(name, (*v)->toVariant());
        }
        return StepResult::done();
    };
    if (StepResult r = amount("SHLV", "Number", "损坏数量", in.damaged); !r) return r;
    if (!in.accountant.trimmed().isEmpty()) {
        sets << QStringLiteral("CBHSDate = :cbdate") << QStringLiteral("CBHSMan = :cbman") << QStringLiteral("CBNote = :cbnote");
        p.add(QStringLiteral(":cbdate"), in.costDate)
            .add(QStringLiteral(":cbman"), in.accountant.trimmed())
            .add(QStringLiteral(":cbnote"), in.costNote.trimmed());
        for (const CompletionBox& b : completionCostBoxes())
            if (StepResult r = amount(b.column, b.column, b.caption, in.*b.text); !r) return r;
    }

    Connection& c = ws.connection();
    Transaction t(c);
    // the persons chosen stay on the staff list until the completion commits
    if (StepResult kept = stock::keepPersons(c, {{in.worker, QStringLiteral("完工人员"), QStringLiteral("SuccEndMan")},
                                                 {in.accountant, QStringLiteral("成本核算员"), QStringLiteral("CBHSMan")}});
        !kept)
        return kept;
    const QVariant number = c.scalar(QStringLiteral("UPDATE MadeInfoMaster SET ") + sets.join(QStringLiteral(", "))
                                         + QStringLiteral(" WHERE ScRecNum = :r AND %1 AND SuccEndDate IS NULL"
                                                          " RETURNING InOutNo").arg(flagsSet("InOutFlags", madeflag::Approved)),
                                     p);
    if (!number.isValid()) return StepResult::refuse(madetext::NotApprovedOrCompleted, QStringLiteral("InOutNoCode"));
    writeOrderLogEntry(ws, in.ScRecNum, QStringLiteral("完工处理"));
    ws.writeLog(QStringLiteral("生产单"), QStringLiteral("生产完工处理 单号：") + number.toString());
    t.commit();
    return StepResult::done();
}

} // namespace production
