#include "PurchaseCheckModel.h"

#include "PurchaseKinds.h"
#include "PurchaseTexts.h"

#include "db/Connection.h"

namespace purchase {

PurchaseCheckModel::PurchaseCheckModel(Workstation env, QObject* parent)
    : DocumentModel(env, parent),
      receipt_(std::make_unique<stock::StockDocumentModel>(PurchaseReceiptKind::instance(PurchaseUse::Approval), env)),
      return_(std::make_unique<stock::StockDocumentModel>(PurchaseReturnKind::instance(PurchaseUse::Approval), env)),
      active_(receipt_.get())
{
    lines_ = std::make_unique<DataSet>(workstation().connection());
    const DataSet& shape = receipt_->document().lines();
    QVector<FieldDef> fields;
    for (int c = 0; c < shape.fieldCount(); ++c) fields << shape.field(c);
    lines_->createFields(fields);
}

PurchaseCheckModel::~PurchaseCheckModel() = default;

stock::StockDocument& PurchaseCheckModel::document() const { return active_->document(); }

QString PurchaseCheckModel::caption() const { return purchasetext::ApprovalCaption; }

QVector<FieldDef> PurchaseCheckModel::headerFields() const { return receipt_->headerFields(); }
QVariant PurchaseCheckModel::headerValue(const QString& field) const { return active_->headerValue(field); }

DocCommands PurchaseCheckModel::commands(bool editing) const
{
    DocCommands c;
    if (!editing) c.approve = active_->commands(false).approve;
    return c;
}

void PurchaseCheckModel::startNew(const QDateTime& date)
{
    active_ = receipt_.get();
    receipt_->startNew(date);
    copyLines();
}

bool PurchaseCheckModel::load(int documentId)
{
    const int type = workstation().connection().scalar(QStringLiteral("SELECT InOutType FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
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

} // namespace purchase
