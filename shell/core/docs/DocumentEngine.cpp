#include "DocumentEngine.h"

#include "db/DataSet.h"

DocumentEngine::DocumentEngine(Workstation env, DocumentTable table, QObject* parent)
    : QObject(parent), core_(std::move(env), std::move(table))
{
}

DocumentEngine::~DocumentEngine() = default;

DocState DocumentEngine::state() const
{
    return DocumentCore::stateOf(documentId(), baseHeader(), life() ? life()->bits : documentStateBits(), datesCount());
}

lifecycle::SeenState DocumentEngine::seen() const
{
    if (!life()) return core_.seen(documentId());
    if (documentId() <= 0) return lifecycle::SeenState();
    return lifecycle::seen(*life(), documentId(), db());
}

lifecycle::SeenState DocumentEngine::shown() const
{
    if (documentId() <= 0) return {};
    const DocumentHeader& h = baseHeader();
    return {true, h.InOutFlags, h.PrintNum, h.version, h.changes};
}

void DocumentEngine::savedState(int flags)
{
    DocumentHeader& h = baseHeader();
    h.InOutFlags = flags;
    h.version.clear();
}

StepResult DocumentEngine::printRefusal(const lifecycle::SeenState& seen) const
{
    return life() ? lifecycle::printable(*life(), seen, env()) : StepResult::done();
}

DocCommands DocumentEngine::commands(bool editing) const
{
    return core_.commands(editing, documentId(), baseHeader(), rights(), approvesInForm());
}

// ---- the life cycle's steps

void DocumentEngine::readMarks()
{
    const lifecycle::DocKind& k = *life();
    // the kind's mark columns under the names of the common header, in one statement
    QStringList columns{QStringLiteral("%1 AS InOutFlags").arg(k.flagsColumn.isEmpty() ? QStringLiteral("0") : k.flagsColumn),
                        QStringLiteral("xmin::text AS RowVersion")};
    auto add = [&columns](const QString& column, const char* as) {
        if (!column.isEmpty()) columns << QStringLiteral("%1 AS %2").arg(column, QLatin1String(as));
    };
    add(k.printManColumn, "PrintMan");
    add(k.printCountColumn, "PrintNum");
    add(k.printDateColumn, "PrintDate");
    add(k.checkManColumn, "CheckMan");
    add(k.checkDateColumn, "CheckDate");
    columns << markColumns();
    DataSet m(db());
    m.open(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :r").arg(columns.join(QLatin1String(", ")), k.table, k.key),
           {{QStringLiteral(":r"), documentId()}});
    if (m.isEmpty()) return;
    DocumentHeader& h = baseHeader();
    h.InOutFlags = m.asInteger(QStringLiteral("InOutFlags"));
    h.version = m.asString(QStringLiteral("RowVersion"));
    if (m.hasField(QStringLiteral("PrintMan"))) h.PrintMan = m.asString(QStringLiteral("PrintMan"));
    if (m.hasField(QStringLiteral("PrintNum"))) h.PrintNum = m.asInteger(QStringLiteral("PrintNum"));
    if (m.hasField(QStringLiteral("PrintDate"))) h.PrintDate = m.asDateTime(QStringLiteral("PrintDate"));
    if (m.hasField(QStringLiteral("CheckMan"))) h.CheckMan = m.asString(QStringLiteral("CheckMan"));
    if (m.hasField(QStringLiteral("CheckDate"))) h.CheckDate = m.asDateTime(QStringLiteral("CheckDate"));
    takeMarks(m);
}

StepResult DocumentEngine::print(const lifecycle::SeenState& seen)
{
    if (!life()) return StepResult::refuse(QString());
    FollowUpGuard follow(core_);
    const Result<lifecycle::KindRow> r = lifecycle::markPrinted(*life(), documentId(), env(), seen, printing());
    if (!r) return r.refusal();
    follow.keep();
    readMarks();
    committed(DocStep::Print);
    return StepResult::done();
}

StepResult DocumentEngine::approve() { return approve(shown()); }

StepResult DocumentEngine::approve(const lifecycle::SeenState& seen)
{
    if (!life()) return StepResult::refuse(QString());
    FollowUpGuard follow(core_);
    const Result<lifecycle::KindRow> r = lifecycle::approve(*life(), documentId(), env(), seen, approving(), approvalTest());
    if (!r) return r.refusal();
    follow.keep();
    readMarks();
    committed(DocStep::Approve);
    return StepResult::done();
}

StepResult DocumentEngine::reject(const QString& reason)
{
    if (!life()) return StepResult::refuse(QString());
    const Result<lifecycle::KindRow> r = lifecycle::reject(*life(), documentId(), env(), reason, shown(), rejecting());
    if (!r) return r.refusal();
    readMarks();
    return StepResult::done();
}

StepResult DocumentEngine::privilegedPrint()
{
    if (!life()) return StepResult::refuse(QString());
    const Result<lifecycle::KindRow> r = lifecycle::markReprinted(*life(), documentId(), env());
    if (!r) return r.refusal();
    readMarks();
    return StepResult::done();
}

StepResult DocumentEngine::remove()
{
    if (!life()) return StepResult::refuse(QString());
    const Result<lifecycle::KindRow> r = lifecycle::remove(*life(), documentId(), env(), removing());
    if (!r) return r.refusal();
    // nothing is shown any more: a new document of the same date
    const QDateTime date = baseHeader().InOutDate;
    startNew(date.isValid() ? date : QDateTime::currentDateTime());
    baseHeader().InOutDate = date;
    committed(DocStep::Delete);
    return StepResult::done();
}
