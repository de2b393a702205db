#include "PurchaseCheckModel.h"

#include "PurchaseKinds.h"
#include "PurchaseTexts.h"

#include "db/Connection.h"

namespace purchase {

PurchaseCheckModel::PurchaseCheckModel(Workstation env, QObject* parent)
    : DocumentModel(parent),
      env_(env),
      receipt_(std::make_unique<stock::StockDocumentModel>(PurchaseReceiptKind::instance(PurchaseUse::Approval), env)),
      return_(std::make_unique<stock::StockDocumentModel>(PurchaseReturnKind::instance(PurchaseUse::Approval), env)),
      active_(receipt_.get())
{
    lines_ = std::make_unique<DataSet>(*env_.db);
    const DataSet& shape = receipt_->document().lines();
    QVector<FieldDef> fields;
    for (int c = 0; c < shape.fieldCount(); ++c) fields << shape.field(c);
    lines_->createFields(fields);
}

PurchaseCheckModel::~PurchaseCheckModel() = default;

stock::StockDocument& PurchaseCheckModel::document() const { return active_->document(); }

QString PurchaseCheckModel::caption() const { return purchasetext::ApprovalCaption; }
QString PurchaseCheckModel::keyField() const { return QStringLiteral("InOutRecnum"); }
int PurchaseCheckModel::documentId() const { return active_->documentId(); }
QString PurchaseCheckModel::documentNumber() const { return active_->documentNumber(); }

QVector<FieldDef> PurchaseCheckModel::headerFields() const { return receipt_->headerFields(); }
QVariant PurchaseCheckModel::headerValue(const QString& field) const { return active_->headerValue(field); }
void PurchaseCheckModel::setHeaderValue(const QString&, const QVariant&) {}

DocTotals PurchaseCheckModel::totals() const { return active_->totals(); }
DocState PurchaseCheckModel::state() const { return active_->state(); }
QString PurchaseCheckModel::stateText() const { return active_->stateText(); }
QString PurchaseCheckModel::makerName() const { return active_->makerName(); }

DocCommands PurchaseCheckModel::commands(bool editing) const
{
    DocCommands c;
    if (!editing) c.approve = active_->commands(false).approve;
    return c;
}

int PurchaseCheckModel::rightOf(DocStep step) const { return active_->rightOf(step); }
bool PurchaseCheckModel::hasRight(int right) const { return active_->hasRight(right); }

void PurchaseCheckModel::startNew(const QDateTime& date)
{
    active_ = receipt_.get();
    receipt_->startNew(date);
    copyLines();
}

bool PurchaseCheckModel::load(int documentId)
{
    const int type = env_.db->scalar(QStringLiteral("SELECT InOutType FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                     {{QStringLiteral(":r"), documentId}})
                         .toInt();
    stock::StockDocumentModel* m = type == 12 ? return_.get() : type == 11 ? receipt_.get() : nullptr;
    if (!m || !m->load(documentId)) return false;
    active_ = m;
    copyLines();
    return true;
}

void PurchaseCheckModel::copyLines()
{
    const DataSet& from = active_->document().lines();
    lines_->disableControls();
    lines_->clearRows();
    for (int row = 0; row < from.recordCount(); ++row) {
        QVariantList values;
        for (int c = 0; c < lines_->fieldCount(); ++c) values << from.value(row, lines_->field(c).name);
        lines_->appendRow(values);
    }
    lines_->first();
    lines_->enableControls();
    Q_EMIT totalsChanged();
}

StepResult PurchaseCheckModel::save() { return StepResult::refuse(QString()); }
StepResult PurchaseCheckModel::print(const PrintFn&) { return StepResult::refuse(QString()); }
StepResult PurchaseCheckModel::approve() { return active_->approve(); }
StepResult PurchaseCheckModel::remove() { return StepResult::refuse(QString()); }

} // namespace purchase
