// An order (OrderDocument with its kind: sales order, purchase plan, production plan) as the
// document-form base sees it: the header as named values — InOutNo, InOutDate, StoreID,
// ClientID, DepartID, SellMan, UserName, UserTele, UserAddress, DaohuoDate, Note and the
// kind's own columns — the line list, the state and commands, and the engine's steps.
//
// An entry form makes one with its kind; the approval form makes one for approval, which
// offers no entry command (新增, 修改, 删除, 保存, 打印) and approval while an order that is
// not approved is shown:
//
//   setModel(new orders::OrderDocumentModel(sales::SalesOrderKind::instance(), Use::Entry, Workstation::program()));
//   setModel(new orders::OrderDocumentModel(kind, orders::OrderDocumentModel::Use::Approval, Workstation::program()));
#pragma once

#include "OrderDocument.h"
#include "docs/DocumentModel.h"

#include <memory>

namespace orders {

class OrderDocumentModel : public DocumentModel {
    Q_OBJECT
public:
    enum class Use { Entry, Approval };

    OrderDocumentModel(const OrderKind& kind, Use use, Workstation env, QObject* parent = nullptr);
    ~OrderDocumentModel() override;

    OrderDocument& document() const { return *doc_; }
    DocumentEngine* engine() const override { return doc_.get(); }
    Use use() const { return use_; }

    QVector<FieldDef> headerFields() const override;
    QVariant headerValue(const QString& field) const override;
    void setHeaderValue(const QString& field, const QVariant& value) override;

    // The approval form offers 审核 alone, while an order that is not approved is shown.
    DocCommands commands(bool editing) const override;
    Right rightOf(DocStep step) const override;

    // The approval form saves nothing (it offers neither print nor deletion: commands()).
    StepResult save() override;

    QString failedText(DocStep step) const override;

private:
    std::unique_ptr<OrderDocument> doc_;
    Use use_;
    mutable QVector<FieldDef> fields_;
};

} // namespace orders
