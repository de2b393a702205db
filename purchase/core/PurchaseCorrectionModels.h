// The two purchase corrections (PurchaseCorrection.h) as their forms bind them.
//
// PurchasePriceChangeModel: the source's header, shown and not taken (InOutNo, InOutDate,
// StoreID, ClientID, DepartID, SellMan), and the note of the change; the number shown is the
// change's once it is saved.
//
// PurchaseEditModel: header values of StoreGoodsInOut (InOutNo, InOutDate, ClientID,
// DepartID, SellMan, UserName, UserTele, YewuFlag, SonghuoDate, UserAddress, Note, and the
// shown StoreID); number, date and warehouse stay as stored.
#pragma once

#include "PurchaseCorrection.h"

#include "docs/CorrectionModel.h"

namespace purchase {

class PurchasePriceChangeModel : public CorrectionModel {
    Q_OBJECT
public:
    explicit PurchasePriceChangeModel(Workstation env, QObject* parent = nullptr);

    PurchasePriceChange& change() const { return static_cast<PurchasePriceChange&>(*engine()); }
    int sourceId() const { return change().sourceId(); }
    int changeId() const { return change().changeId(); }

    QString documentNumber() const override;
    QVector<FieldDef> headerFields() const override;
    QVariant headerValue(const QString& field) const override;
    // Only the note is the operator's.
    void setHeaderValue(const QString& field, const QVariant& value) override;
    // 调价保存 once per source.
    DocCommands commands(bool editing) const override;
};

class PurchaseEditModel : public CorrectionModel {
    Q_OBJECT
public:
    explicit PurchaseEditModel(Workstation env, QObject* parent = nullptr);

    PurchasePrivilegedEdit& edit() const { return static_cast<PurchasePrivilegedEdit&>(*engine()); }

    QVector<FieldDef> headerFields() const override;
    QVariant headerValue(const QString& field) const override;
    void setHeaderValue(const QString& field, const QVariant& value) override;
};

} // namespace purchase
