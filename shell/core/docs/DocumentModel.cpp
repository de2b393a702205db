/*
 * Answers a document form by handing its questions and steps to whatever engine() returns; the
 * header, lines and state stay the engine's. Where engine() is null, the defaults fall back to
 * neutral answers (an empty text, 0, the state New) and the steps are refused without a sentence.
 * A derived model over an engine overrides engine() and calls watch(), so that the form hears of
 * changed totals through the model.
 */
#include "DocumentModel.h"
#include "DocumentEngine.h"

#include "db/DataSet.h"

DocumentModel::DocumentModel(Workstation env, QObject* parent) : QObject(parent), env_(std::move(env)) {}

DocumentModel::~DocumentModel() = default;

void DocumentModel::watch(DocumentEngine* engine)
{
    // Signal is joined to signal, with no slot between. A second call for the same engine would
    // connect again and announce each change twice. The base constructor cannot do this itself:
    // engine() asked there still answers null.
    connect(engine, &DocumentEngine::totalsChanged, this, &DocumentModel::totalsChanged);
}

QString DocumentModel::caption() const { return engine() ? engine()->caption() : QString(); }
QString DocumentModel::keyField() const { return engine() ? engine()->core().table().key : QString(); }
int DocumentModel::documentId() const { return engine() ? engine()->documentId() : 0; }
QString DocumentModel::documentNumber() const { return engine() ? engine()->baseHeader().InOutNo : QString(); }

QVariant DocumentModel::headerValue(const QString& field) const
{
    if (!engine()) return QVariant();
    const DocumentHeader& h = engine()->baseHeader();
    QVariant v;
    // Once value() returns true, v is the answer even if it is NULL; extra() is asked only for a
    // name that value() turns down.
    return h.value(field, v) ? v : h.extra(field);
}

void DocumentModel::setHeaderValue(const QString& field, const QVariant& value)
{
    if (!engine()) return;
    DocumentHeader& h = engine()->baseHeader();
    // Same order as headerValue(): the common columns first, the extra values only for a name
    // setValue() turns down.
    if (!h.setValue(field, value)) h.setExtra(field, value);
}

DataSet* DocumentModel::lineList() { return engine() ? engine()->lineList() : nullptr; }
DocTotals DocumentModel::totals() const { return engine() ? engine()->lineTotals() : DocTotals(); }

void DocumentModel::clearLines()
{
    // A model without an engine may still override lineList(); the virtual call then finds that
    // list and empties it.
    if (engine()) engine()->clearLines();
    else if (DataSet* l = lineList()) l->clearRows();
}

DocState DocumentModel::state() const { return engine() ? engine()->state() : DocState::New; }
QString DocumentModel::stateText() const { return engine() ? engine()->stateText() : QString(); }
QString DocumentModel::makerName() const { return engine() ? engine()->makerName() : QString(); }
DocCommands DocumentModel::commands(bool editing) const { return engine() ? engine()->commands(editing) : DocCommands(); }
// The leading :: is needed, since the member of the same name hides the free function. Without an
// engine the answer is Right(0), which guards nothing; the step itself then refuses.
Right DocumentModel::rightOf(DocStep step) const { return engine() ? ::rightOf(engine()->rights(), step) : Right{}; }
bool DocumentModel::hasRight(Right right) const { return env_.right(right); }

void DocumentModel::startNew(const QDateTime& date)
{
    if (engine()) engine()->startNew(date);
}

bool DocumentModel::load(int documentId) { return engine() && engine()->load(documentId); }

StepResult DocumentModel::save() { return engine() ? engine()->save() : StepResult::refuse(QString()); }
lifecycle::SeenState DocumentModel::seen() const { return engine() ? engine()->seen() : lifecycle::SeenState(); }
StepResult DocumentModel::printRefusal(const lifecycle::SeenState& seen) const
{
    // Without an engine nothing is refused ahead of the dialog; print() still refuses.
    return engine() ? engine()->printRefusal(seen) : StepResult::done();
}
StepResult DocumentModel::print(const lifecycle::SeenState& seen) { return engine() ? engine()->print(seen) : StepResult::refuse(QString()); }
StepResult DocumentModel::approve() { return engine() ? engine()->approve() : StepResult::refuse(QString()); }
StepResult DocumentModel::remove() { return engine() ? engine()->remove() : StepResult::refuse(QString()); }
QVector<FollowUp> DocumentModel::takeFollowUps() { return engine() ? engine()->takeFollowUps() : QVector<FollowUp>(); }

QString DocumentModel::doneText(DocStep step) const
{
    // No default case, so a compiler that checks enum switches can point out a newly added step.
    switch (step) {
    case DocStep::Save: return QStringLiteral("数据保存成功！");
    case DocStep::Approve: return QStringLiteral("审核成功!");
    case DocStep::Print:
    case DocStep::Delete: break;
    }
    return QString();
}

QString DocumentModel::failedText(DocStep step) const
{
    switch (step) {
    case DocStep::Save: return QStringLiteral("数据保存出错！");
    case DocStep::Print: return QStringLiteral("打印出错！");
    case DocStep::Approve: return QStringLiteral("审核出错！");
    case DocStep::Delete: return QStringLiteral("删除失败！");
    }
    return QString();
}

QString DocumentModel::noRightText(DocStep step) const
{
    switch (step) {
    case DocStep::Save: return QStringLiteral("你没有权限修改！");
    case DocStep::Print: return QStringLiteral("你没有权限打印！");
    case DocStep::Approve: return QStringLiteral("你没有权限审核！");
    case DocStep::Delete: return QStringLiteral("你没有权限删除！");
    }
    return QString();
}
