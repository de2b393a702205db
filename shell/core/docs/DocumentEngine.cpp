#include "DocumentEngine.h"

#include "LifeCycle.h"

DocumentEngine::DocumentEngine(Workstation env, DocumentTable table, QObject* parent)
    : QObject(parent), core_(std::move(env), std::move(table))
{
}

DocumentEngine::~DocumentEngine() = default;

DocState DocumentEngine::state() const
{
    return DocumentCore::stateOf(documentId(), baseHeader(), life() ? life()->bits : documentStateBits(), datesCount());
}

DocumentSeen DocumentEngine::seen() const
{
    if (!life()) return core_.seen(documentId());
    if (documentId() <= 0) return DocumentSeen();
    return lifecycle::seen(*life(), documentId(), db());
}

StepResult DocumentEngine::printRefusal(const DocumentSeen& seen) const
{
    return life() ? lifecycle::printable(*life(), seen, env()) : StepResult::done();
}

DocCommands DocumentEngine::commands(bool editing) const
{
    return core_.commands(editing, documentId(), baseHeader(), rights(), approvesInForm());
}

StepResult DocumentEngine::print(const DocumentSeen&) { return StepResult::refuse(QString()); }
StepResult DocumentEngine::approve() { return StepResult::refuse(QString()); }
StepResult DocumentEngine::remove() { return StepResult::refuse(QString()); }
