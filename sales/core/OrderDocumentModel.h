// An order (OrderDocument with its kind: sales order, purchase plan, production plan) as the
// document-form base sees it: the header as named values — InOutNo, InOutDate, StoreID,
// ClientID, DepartID, SellMan, UserName, UserTele, UserAddress, DaohuoDate, Note and the
// kind's own columns — the line list, the state and commands, and the engine's steps.
//
// An entry form makes one with its kind; the approval form makes one for approval, which
// offers no entry command (新增, 修改, 删除, 保存, 打印) and approval while an order that is
// not approved is shown:
//
//   setModel(new sales::OrderDocumentModel(sales::SalesOrderKind::instance()));
//   setModel(new sales::OrderDocumentModel(kind, sales::OrderDocumentModel::Use::Approval));
#pragma once

#include "OrderDocument.h"
#include "docs/DocumentModel.h"

#include <memory>

namespace sales {

class OrderDocumentModel : public DocumentModel {
    Q_OBJECT
public:
    enum class Use { Entry, Approval };

    explicit OrderDocumentModel(const OrderKind& kind, Use use = Use::Entry, Workstation env = Workstation::program(),
                                QObject* parent = nullptr);
    ~OrderDocumentModel() override;

    OrderDocument& document() const { return *doc_; }
    Use use() const { return use_; }

    QString caption() const override;
    QString keyField() const override;
    int documentId() const override;
    QString documentNumber() const override;

    QVector<FieldDef> headerFields() const override;
    QVariant headerValue(const QString& field) const override;
    void setHeaderValue(const QString& field, const QVariant& value) override;

    DataSet* lineList() override;
    DocTotals totals() const override;
    void clearLines() override;

    DocState state() const override;
    QString stateText() const override;
    QString makerName() const override;
    DocCommands commands(bool editing) const override;
    int rightOf(DocStep step) const override;
    bool hasRight(int right) const override;

    void startNew(const QDateTime& date = QDateTime()) override;
    bool load(int documentId) override;

    StepResult save() override;
    StepResult print(const PrintFn& printOut) override;
    StepResult approve() override;
    StepResult remove() override;

    QString failedText(DocStep step) const override;

private:
    std::unique_ptr<OrderDocument> doc_;
    Use use_;
    mutable QVector<FieldDef> fields_;
};

} // namespace sales
