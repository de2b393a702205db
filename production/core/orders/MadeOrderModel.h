// A production or outsourcing order (MadeOrderDocument with its kind) as the document-form
// base sees it: the header as named values — InOutNo, InOutDate, StoreID, ClientID,
// DepartID, SellMan, SafeMan, MassMan, UserName, UserTele, UserAddress, MadeGoodscode,
// MadeNumber, MadePrice, BeginDate, EndDate, OldInOutNo, MadeBaoCode, DesignCode, Notes —
// the line list, the state and commands (审核 in the order's own form), and the steps.
#pragma once

#include "MadeOrderDocument.h"
#include "docs/DocumentModel.h"

#include <memory>

namespace production {

class MadeOrderModel : public DocumentModel {
    Q_OBJECT
public:
    MadeOrderModel(const MadeOrderKind& kind, Workstation env, QObject* parent = nullptr);
    ~MadeOrderModel() override;

    MadeOrderDocument& document() const { return *doc_; }
    DocumentEngine* engine() const override { return doc_.get(); }

    QVector<FieldDef> headerFields() const override;
    QVariant headerValue(const QString& field) const override;
    void setHeaderValue(const QString& field, const QVariant& value) override;
    // An approved order offers no step of its own form.
    DocCommands commands(bool editing) const override;
    QString failedText(DocStep step) const override;

private:
    std::unique_ptr<MadeOrderDocument> doc_;
    mutable QVector<FieldDef> fields_;
};

} // namespace production
