// A stock document (StockDocument with its kind) as the document-form base sees it: the
// header as named values — the columns of StoreGoodsInOut the form binds (InOutNo,
// InOutDate, StoreID, ClientID, DepartID, SellMan, ShiyongMan, UserName, UserTele,
// UserAddress, Note, the kind's own columns, and InStoreID on a pair) — the line list, the
// state and commands, and the engine's steps.
//
// A form of a stock kind makes one with its kind; a form whose engine derives from
// StockDocument (the sales document) hands the model its own document, whose startNew() and
// load() the engine's virtuals reach:
//
//   setModel(new stock::StockDocumentModel(stock::OtherStockOutKind::instance(), Workstation::program()));
//   class SalesDocumentModel : public stock::StockDocumentModel {   // in the sales area
//       SalesDocumentModel(const SalesOutKind& kind, Workstation env)
//           : StockDocumentModel(*new SalesDocument(kind, std::move(env))) { document().setParent(this); }
//   };
#pragma once

#include "StockDocument.h"
#include "docs/DocumentModel.h"
#include "db/Connection.h"
#include "lists/ListQuery.h"

#include <memory>

namespace stock {

class StockDocumentModel : public DocumentModel {
    Q_OBJECT
public:
    // A document of the kind, kept by the model.
    StockDocumentModel(const StockKind& kind, Workstation env, QObject* parent = nullptr);
    // A document the caller keeps (it outlives the model).
    explicit StockDocumentModel(StockDocument& document, QObject* parent = nullptr);
    ~StockDocumentModel() override;

    StockDocument& document() const { return *doc_; }
    DocumentEngine* engine() const override { return doc_; }

    QVector<FieldDef> headerFields() const override;
    QVariant headerValue(const QString& field) const override;
    void setHeaderValue(const QString& field, const QVariant& value) override;

private:
    std::unique_ptr<StockDocument> own_;
    StockDocument* doc_ = nullptr;
    mutable QVector<FieldDef> fields_;
};

// The documents of a kind that its form steps through: not approved, the out row of a
// pair, within the department and warehouse scopes and the partner scope given
// (scopes.nonSuppliers, scopes.suppliers, …), only the operator's own under "own records only";
// their keys (InOutRecnum) in the order they were made.
ListQuery openStockDocuments(const StockKind& kind, const DataScopes& scopes, const DataScope& partnerScope);

// The out row (InOutRecnum) of the open (not approved) pair of the kind numbered number, or
// the refusal "该单号不存在！". The in/out query hands pairs over by their number.
Result<int> openPairedDocument(const StockKind& kind, const QString& number, Connection& db = Connection::main());

} // namespace stock
