#include "SalesDocumentModel.h"

#include "StockTexts.h"

#include "db/Connection.h"
#include "names/Documents.h"

namespace sales {

// ---- the sales document

SalesDocumentModel::SalesDocumentModel(const SalesOutKind& kind, Workstation env, QObject* parent)
    : stock::StockDocumentModel(*new SalesDocument(kind, std::move(env)), parent)
{
    document().setParent(this);   // the model keeps its document
}

DocCommands SalesDocumentModel::commands(bool editing) const
{
    DocCommands c = StockDocumentModel::commands(editing);
    if (!sale().approvalShown()) c.approve = false;
    return c;
}

// ---- the approval form's document

SalesApprovalModel::SalesApprovalModel(Workstation env, QObject* parent)
    : DocumentModel(env, parent),
      approval_(env),
      sales_(new SalesDocumentModel(SalesOutKind::approvalInstance(), env, this)),
      returns_(new SalesDocumentModel(SalesReturnKind::approvalInstance(), env, this)),
      shown_(sales_)
{
    for (SalesDocumentModel* m : {sales_, returns_})
        connect(m, &DocumentModel::totalsChanged, this, [this, m] {
            if (m == shown_) Q_EMIT totalsChanged();
        });
}

SalesApprovalModel::~SalesApprovalModel() = default;

QString SalesApprovalModel::caption() const { return QStringLiteral("出库审核"); }
QVector<FieldDef> SalesApprovalModel::headerFields() const { return sales_->headerFields(); }
QVariant SalesApprovalModel::headerValue(const QString& field) const { return shown_->headerValue(field); }
void SalesApprovalModel::setHeaderValue(const QString& field, const QVariant& value) { shown_->setHeaderValue(field, value); }

DocCommands SalesApprovalModel::commands(bool editing) const
{
    DocCommands c;
    c.approve = !editing && documentId() > 0 && hasRight(rightOf(DocStep::Approve));
    return c;
}

Right SalesApprovalModel::rightOf(DocStep step) const
{
    return step == DocStep::Approve ? SalesOutKind::instance().approveRight() : Right{};
}

void SalesApprovalModel::startNew(const QDateTime& date)
{
    shown_ = sales_;
    sales_->startNew(date);
    returns_->startNew(date);
}

bool SalesApprovalModel::load(int documentId)
{
    const QVariant type = workstation().connection().scalar(QStringLiteral("SELECT InOutType FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                                             {{QStringLiteral(":r"), documentId}});
    SalesDocumentModel* m = nullptr;
    if (type.isValid() && type.toInt() == int(StockDocType::SalesOutbound)) m = sales_;
    if (type.isValid() && type.toInt() == int(StockDocType::SalesReturn)) m = returns_;
    if (!m || !m->load(documentId)) return false;
    shown_ = m;
    return true;
}

StepResult SalesApprovalModel::approve()
{
    const int id = documentId();
    if (id <= 0) return StepResult::refuse(stocktext::NoDocument);
    StepResult r = approval_.approve(id);
    if (r) shown_->load(id);
    return r;
}

StepResult SalesApprovalModel::save() { return StepResult::refuse(QString()); }
StepResult SalesApprovalModel::print(const DocumentSeen&) { return StepResult::refuse(QString()); }
StepResult SalesApprovalModel::remove() { return StepResult::refuse(QString()); }

} // namespace sales
