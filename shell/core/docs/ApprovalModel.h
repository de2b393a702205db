// The document of an approval form (出库审核, 入库审核): one document at a time, of whichever
// type of its family the loaded record has (a sale or a return, a receipt or a return). It
// holds a model over the engine of every type the form approves, shows the loaded one as it
// is stored (nothing typed into the header is taken) and offers only the approval; saving,
// printing and deleting are not an approval form's.
//
// The line list the grid shows is the approval model's own, filled from the shown document
// at every load: the form binds its grid once, whatever type comes next.
//
//   class PurchaseCheckModel : public ApprovalModel {          // in the purchase area's core
//       PurchaseCheckModel(Workstation env) : ApprovalModel(env, purchasetext::ApprovalCaption) {
//           addType(11, new stock::StockDocumentModel(PurchaseReceiptKind::instance(PurchaseUse::Approval), env));
//           addType(12, new stock::StockDocumentModel(PurchaseReturnKind::instance(PurchaseUse::Approval), env));
//       }
//   };
#pragma once

#include "DocumentModel.h"

#include <QMap>
#include <memory>

class ApprovalModel : public DocumentModel {
    Q_OBJECT
public:
    ApprovalModel(Workstation env, QString caption, QObject* parent = nullptr);
    ~ApprovalModel() override;

    // The model of the loaded document's type; of the first type added while none is loaded.
    DocumentModel* shown() const { return shown_; }
    DocumentEngine* engine() const override;

    QString caption() const override { return caption_; }
    // The header of the first type added: the types of one family share their columns.
    QVector<FieldDef> headerFields() const override;
    QVariant headerValue(const QString& field) const override;
    void setHeaderValue(const QString&, const QVariant&) override {}
    DataSet* lineList() override { return lines_.get(); }

    // Only 审核, for a loaded document and an operator with the approval right.
    DocCommands commands(bool editing) const override;
    // The approval right of the shown type; no other step is this form's.
    Right rightOf(DocStep step) const override;

    void startNew(const QDateTime& date = QDateTime()) override;
    // A document of one of the types added; false for any other.
    bool load(int documentId) override;

    StepResult save() override { return StepResult::refuse(QString()); }
    StepResult print(const lifecycle::SeenState&) override { return StepResult::refuse(QString()); }
    StepResult remove() override { return StepResult::refuse(QString()); }

protected:
    // The model that shows the documents of type InOutType (the approval model keeps it).
    // The first type added is shown while no document is loaded.
    void addType(int InOutType, DocumentModel* model);

private:
    void copyLines();

    QString caption_;
    QMap<int, DocumentModel*> types_;
    DocumentModel* first_ = nullptr;
    DocumentModel* shown_ = nullptr;
    std::unique_ptr<DataSet> lines_;   // the shown document's lines, whatever its type
};
