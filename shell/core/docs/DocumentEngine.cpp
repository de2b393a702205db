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
    if (!life() || documentId() <= 0) return lifecycle::SeenState();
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

void DocumentEngine::takeStepMarks(const lifecycle::StepMarks& m)
{
    // what the step's own updates returned inside its transaction: nothing is read after the
    // commit, so a connection that breaks then does not turn a stored step into a failure
    if (!m.taken) return;
    DocumentHeader& h = baseHeader();
    h.InOutFlags = m.flags;
    h.version = m.version;
    if (m.printMan) h.PrintMan = m.printMan->toString().trimmed();
    if (m.printCount) h.PrintNum = m.printCount->toInt();
    if (m.printDate) h.PrintDate = m.printDate->toDateTime();
    if (m.checkMan) h.CheckMan = m.checkMan->toString().trimmed();
    if (m.checkDate) h.CheckDate = m.checkDate->toDateTime();
    takeMarks(m);
}

std::optional<DocumentEngine::PrintInOneTrip> DocumentEngine::printInOneTrip()
{
    if (printing() || !printWrites().isEmpty()) return std::nullopt;
    return PrintInOneTrip{};
}

bool DocumentEngine::seenAsHeld(const lifecycle::SeenState& seen) const
{
    return seen.taken && !seen.version.isEmpty() && seen.version == baseHeader().version;
}

bool DocumentEngine::tookInOneTrip(const std::function<std::optional<Result<lifecycle::KindRow>>()>& send,
                                   const std::function<void()>& committed)
{
    try {
        if (const std::optional<Result<lifecycle::KindRow>> r = send()) {
            takeStepMarks((*r)->marks);
            if (committed) committed();
            return true;
        }
    } catch (const DbError& e) {
        // refused by its statements, and rolled back: the step goes the usual way, for the words
        if (e.sqlState() != QLatin1String(Connection::kStepRefused)) throw;
    }
    return false;
}

StepResult DocumentEngine::print(const lifecycle::SeenState& seen)
{
    if (!life()) return StepResult::refuse(QString());
    FollowUpGuard follow(core_);
    // in one round trip where the row is the version this engine holds, so that what it plans
    // from its header (the number, the order it reports to) is the row's
    if (const std::optional<PrintInOneTrip> trip = seenAsHeld(seen) ? printInOneTrip() : std::nullopt)
        if (tookInOneTrip(
                [&] { return lifecycle::markPrintedInOneTrip(*life(), documentId(), env(), seen, baseHeader().InOutNo.trimmed(), trip->writes); },
                trip->committed)) {
            follow.keep();
            return StepResult::done();
        }
    const Result<lifecycle::KindRow> r = lifecycle::markPrinted(*life(), documentId(), env(), seen, printing(), printWrites());
    if (!r) return r.refusal();
    follow.keep();
    takeStepMarks(r->marks);
    return StepResult::done();
}

StepResult DocumentEngine::approve() { return approve(shown()); }

StepResult DocumentEngine::approve(const lifecycle::SeenState& seen)
{
    if (!life()) return StepResult::refuse(QString());
    FollowUpGuard follow(core_);
    // in one round trip, as a print goes, where the row was seen at the version this engine
    // holds
    if (const std::optional<ApprovalInOneTrip> trip = seenAsHeld(seen) ? approvalInOneTrip() : std::nullopt)
        if (tookInOneTrip(
                [&] { return lifecycle::approveInOneTrip(*life(), documentId(), env(), seen, baseHeader().InOutNo.trimmed(), trip->writes); },
                trip->committed)) {
            follow.keep();
            return StepResult::done();
        }
    const Result<lifecycle::KindRow> r = lifecycle::approve(*life(), documentId(), env(), seen, approving(), approvalTest(), approvalWrites(),
                                                                approvalReadBehind());
    if (!r) return r.refusal();
    follow.keep();
    takeStepMarks(r->marks);
    return StepResult::done();
}

StepResult DocumentEngine::reject(const QString& reason)
{
    if (!life()) return StepResult::refuse(QString());
    const Result<lifecycle::KindRow> r = lifecycle::reject(*life(), documentId(), env(), reason, shown(), rejecting());
    if (!r) return r.refusal();
    takeStepMarks(r->marks);
    return StepResult::done();
}

StepResult DocumentEngine::privilegedPrint()
{
    if (!life()) return StepResult::refuse(QString());
    const Result<lifecycle::KindRow> r = lifecycle::markReprinted(*life(), documentId(), env());
    if (!r) return r.refusal();
    takeStepMarks(r->marks);
    return StepResult::done();
}

QDateTime DocumentEngine::serverNow() const { return db().scalar(QStringLiteral("SELECT localtimestamp")).toDateTime(); }

StepResult DocumentEngine::remove()
{
    if (!life()) return StepResult::refuse(QString());
    const Result<lifecycle::KindRow> r = lifecycle::remove(*life(), documentId(), env(), removing());
    if (!r) return r.refusal();
    // nothing is shown any more: a new document of the same date (none: the server's now)
    const QDateTime date = baseHeader().InOutDate;
    startNew(date);
    if (date.isValid()) baseHeader().InOutDate = date;
    return StepResult::done();
}
