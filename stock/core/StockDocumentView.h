// A stock document of any kind, for reading only (the document viewer "单据详情"): the
// header row as it is stored, the lines as the document forms list them, the totals and the
// display state. It offers no step (the model's defaults refuse them); nothing is written.
#pragma once

#include "docs/DocumentModel.h"

#include <memory>

class Connection;

namespace stock {

// The name the viewer shows for a kind: "其他入库单", …, "调拨单-出库"/"调拨单-入库" by the
// row's bit 1 on the paired kinds; empty for an unknown kind.
QString stockTypeName(int inOutType, int inOutFlags);

class StockDocumentView : public DocumentModel {
    Q_OBJECT
public:
    explicit StockDocumentView(Workstation env, QObject* parent = nullptr);
    ~StockDocumentView() override;

    QString caption() const override { return QStringLiteral("单据详情"); }
    QString keyField() const override { return QStringLiteral("InOutRecnum"); }
    int documentId() const override;
    QString documentNumber() const override;

    // Every column of StoreGoodsInOut.
    QVector<FieldDef> headerFields() const override;
    QVariant headerValue(const QString& field) const override;
    void setHeaderValue(const QString&, const QVariant&) override {}

    DataSet* lineList() override { return lines_.get(); }
    DocTotals totals() const override { return totals_; }

    DocState state() const override;
    QString stateText() const override;
    QString makerName() const override;
    // The approver's name and the approval date ("yyyy-MM-dd"), empty when not approved.
    QString checkerName() const;
    QString checkDateText() const;
    // The kind's name (stockTypeName) and the kind.
    QString typeName() const;
    int inOutType() const;

    DocCommands commands(bool) const override { return {}; }

    void startNew(const QDateTime& date = QDateTime()) override;
    bool load(int documentId) override;

private:
    void recalc();

    Connection& db_;
    std::unique_ptr<DataSet> header_;
    std::unique_ptr<DataSet> lines_;
    DocTotals totals_;
};

} // namespace stock
