/*
 * Presents documents of several types through one model by handing each question to the model of
 * the loaded type. The types are registered with addType first; load then picks one by the
 * record's InOutType and copies its lines into the list the grid is bound to.
 */
#include "ApprovalModel.h"
#include "DocumentEngine.h"

#include "db/Connection.h"
#include "db/DataSet.h"

ApprovalModel::ApprovalModel(Workstation env, QString caption, QObject* parent)
    : DocumentModel(std::move(env), parent), caption_(std::move(caption)), lines_(std::make_unique<DataSet>(workstation().connection()))
{
}

ApprovalModel::~ApprovalModel() = default;

void ApprovalModel::addType(int InOutType, DocumentModel* model)
{
    model->setParent(this);
    types_.insert(InOutType, model);
    if (first_) return;
    first_ = shown_ = model;
    // the grid's columns are the family's line columns, bound before any document is loaded
    QVector<FieldDef> fields;
    if (const DataSet* shape = model->lineList())
        for (int c = 0; c < shape->fieldCount(); ++c) fields << shape->field(c);
    lines_->createFields(fields);
}

DocumentEngine* ApprovalModel::engine() const { return shown_ ? shown_->engine() : nullptr; }

QVector<FieldDef> ApprovalModel::headerFields() const { return first_ ? first_->headerFields() : QVector<FieldDef>(); }

QVariant ApprovalModel::headerValue(const QString& field) const { return shown_ ? shown_->headerValue(field) : QVariant(); }

DocCommands ApprovalModel::commands(bool editing) const
{
    DocCommands c;
    c.approve = !editing && documentId() > 0 && hasRight(rightOf(DocStep::Approve));
    return c;
}

// Every other step gets an empty Right, so the base class's rights for saving or deleting never
// apply here.
Right ApprovalModel::rightOf(DocStep step) const
{
    return step == DocStep::Approve ? DocumentModel::rightOf(step) : Right{};
}

void ApprovalModel::startNew(const QDateTime& date)
{
    shown_ = first_;
    // All the type models are reset, not just the shown one, so none keeps a document loaded
    // earlier.
    for (DocumentModel* m : std::as_const(types_)) m->startNew(date);
    copyLines();
}

// The type is read from the first model's table, so all types added must be stored there. An
// unknown record or type, or a failed load, returns before shown_ and the copied lines change.
bool ApprovalModel::load(int documentId)
{
    if (!first_) return false;
    const DocumentTable& table = first_->engine()->core().table();
    const QVariant type = workstation().connection().scalar(
        QStringLiteral("SELECT InOutType FROM %1 WHERE %2 = :r").arg(table.table, table.key), {{QStringLiteral(":r"), documentId}});
    DocumentModel* m = type.isValid() && !type.isNull() ? types_.value(type.toInt()) : nullptr;
    if (!m || !m->load(documentId)) return false;
    shown_ = m;
    copyLines();
    return true;
}

void ApprovalModel::copyLines()
{
    DataSet* from = shown_ ? shown_->lineList() : nullptr;
    lines_->disableControls();
    lines_->clearRows();
    for (int row = 0; from && row < from->recordCount(); ++row) {
        QVariantList values;
        // Values are fetched by field name because the columns come from the first type, and
        // another type may order its own differently.
        for (int c = 0; c < lines_->fieldCount(); ++c) values << from->value(row, lines_->field(c).name);
        lines_->appendRow(values);
    }
    lines_->first();
    lines_->enableControls();
    Q_EMIT totalsChanged();
}
