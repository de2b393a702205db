// The document of the receipt approval form (入库审核): one printed purchase receipt or
// return at a time, whichever type the loaded number has. It shows the document as it is
// stored (nothing typed into the header is taken) and offers only the approval, which the
// stock engine runs with the purchase kind of the document's type, logged as "采购审核".
#pragma once

#include "StockDocumentModel.h"

#include <memory>

namespace purchase {

class PurchaseCheckModel : public DocumentModel {
    Q_OBJECT
public:
    explicit PurchaseCheckModel(Workstation env, QObject* parent = nullptr);
    ~PurchaseCheckModel() override;

    // The shown document (a receipt or a return).
    stock::StockDocument& document() const;
    DocumentEngine* engine() const override { return &document(); }

    QString caption() const override;
    QVector<FieldDef> headerFields() const override;
    QVariant headerValue(const QString& field) const override;
    void setHeaderValue(const QString&, const QVariant&) override {}

    DataSet* lineList() override { return lines_.get(); }

    // Only 审核.
    DocCommands commands(bool editing) const override;

    void startNew(const QDateTime& date = QDateTime()) override;
    // Loads a purchase receipt or return of any state; false for any other document.
    bool load(int documentId) override;

    // The approval of the shown document; saving, printing and deleting are not this form's.
    StepResult save() override { return StepResult::refuse(QString()); }
    StepResult print(const DocumentSeen&) override { return StepResult::refuse(QString()); }
    StepResult remove() override { return StepResult::refuse(QString()); }

private:
    void copyLines();

    std::unique_ptr<stock::StockDocumentModel> receipt_, return_;
    stock::StockDocumentModel* active_ = nullptr;
    std::unique_ptr<DataSet> lines_;   // the shown document's lines, whatever its type
};

} // namespace purchase
