/*
 * Narrows the general document model to correcting a stored document: saving is the one command
 * offered, and its result sentences are those given to the constructor.
 */
#include "CorrectionModel.h"
#include "DocumentEngine.h"

// engine must not be null, since its environment is read for the base class before anything else.
CorrectionModel::CorrectionModel(DocumentEngine* engine, QString doneText, QString failedText, QObject* parent)
    : DocumentModel(engine->env(), parent), engine_(engine), done_(std::move(doneText)), failed_(std::move(failedText))
{
    engine_->setParent(this);
    watch(engine_);
}

CorrectionModel::~CorrectionModel() = default;

QString CorrectionModel::stateText() const { return documentId() > 0 ? DocumentModel::stateText() : QString(); }

DocCommands CorrectionModel::commands(bool editing) const
{
    DocCommands c;
    c.save = editing && documentId() > 0;
    return c;
}

QString CorrectionModel::doneText(DocStep step) const { return step == DocStep::Save ? done_ : DocumentModel::doneText(step); }

QString CorrectionModel::failedText(DocStep step) const { return step == DocStep::Save ? failed_ : DocumentModel::failedText(step); }
