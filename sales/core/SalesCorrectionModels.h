// The two corrections of a sale (SalesCorrection.h) as their forms bind them: the header
// values each form shows and the operator's choices it takes, over the engine that holds
// the rules.
//
// SalesPrivilegedEditModel: the sale's own columns beside the common ones (SellMan2,
// Invoice, Introducer, ReceMoneys, the delivery bit of YewuFlag and SonghuoDate); number,
// date and warehouse stay as stored.
//
// SalesBatchSplitModel: the sale as stored (shown, never taken) and the two parts the
// operator chooses: StoreID1, YewuFlag1 (delivery bit), SonghuoDate1, Note1 for this batch,
// the same ending in 2 for the remainder.
#pragma once

#include "SalesCorrection.h"

#include "docs/CorrectionModel.h"

namespace sales {

class SalesPrivilegedEditModel : public CorrectionModel {
    Q_OBJECT
public:
    explicit SalesPrivilegedEditModel(Workstation env, QObject* parent = nullptr);

    SalesPrivilegedEdit& edit() const { return static_cast<SalesPrivilegedEdit&>(*engine()); }

    QVector<FieldDef> headerFields() const override;
    QVariant headerValue(const QString& field) const override;
    void setHeaderValue(const QString& field, const QVariant& value) override;

    // "特权修改成功!", naming the other documents of a split family that changed customer too.
    QString doneText(DocStep step) const override;
};

class SalesBatchSplitModel : public CorrectionModel {
    Q_OBJECT
public:
    explicit SalesBatchSplitModel(Workstation env, QObject* parent = nullptr);

    SalesBatchSplit& split() const { return static_cast<SalesBatchSplit&>(*engine()); }

    QVector<FieldDef> headerFields() const override;
    QVariant headerValue(const QString& field) const override;
    void setHeaderValue(const QString& field, const QVariant& value) override;

    // "分批成功!新单号：" with the numbers of both parts; "你没有权限分批！".
    QString doneText(DocStep step) const override;
    QString noRightText(DocStep step) const override;
};

} // namespace sales
