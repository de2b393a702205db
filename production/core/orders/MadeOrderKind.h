// What sets one kind of order of MadeInfoMaster apart from the other: the production order
// (生产单, InOutType 0) made in the factory and the outsourcing order (委托加工单, InOutType 1)
// made by a contractor share the table, the material lines, the log and every step; a kind
// states its type, numbering, texts, rights and partners. MadeOrderDocument runs the steps
// and asks its kind where the kinds differ.
#pragma once

#include "Scopes.h"
#include "names/Rights.h"

#include <QString>

namespace lifecycle {
struct DocKind;
} // namespace lifecycle

namespace production {

// MadeInfoMaster.InOutFlags: every save writes 0.
namespace madeflag {
constexpr int Printed = 2;
constexpr int Approved = 4;
} // namespace madeflag

enum class MadeType : int { Production = 0, Outsourcing = 1 };

class MadeOrderKind {
public:
    virtual ~MadeOrderKind() = default;

    virtual MadeType type() const = 0;
    int inOutType() const { return int(type()); }
    // The series GetDocumentNumber draws from (5 production order, 49 outsourcing order).
    virtual int numberingKind() const = 0;
    // The kind's name: the menu of its log entries ("生产单").
    virtual QString caption() const = 0;
    // The log entries of the steps: caption + "号：" + number, with the step's word before it
    // ("生产单号：", "打印生产单号：", "审核生产单号：", "删除生产单号：").
    QString numberLabel() const { return caption() + QStringLiteral("号："); }
    // The order's own log (MadeInfo_Log): "建立生产单", "更新生产单", "打印生产单", "审核生产单".
    virtual QString logName() const { return caption(); }
    QString createdEntry() const { return QStringLiteral("建立") + logName(); }
    QString updatedEntry() const { return QStringLiteral("更新") + logName(); }
    QString printedEntry() const { return QStringLiteral("打印") + logName(); }
    QString approvedEntry() const { return QStringLiteral("审核") + logName(); }
    // The note an approval writes into the quotation it books: "生产单：" + number.
    QString quotationNote(const QString& number) const { return caption() + QStringLiteral("：") + number; }

    virtual Right editRight() const = 0;
    virtual Right deleteRight() const = 0;
    virtual Right printRight() const = 0;
    virtual Right approveRight() const = 0;
    // 特权打印 of the hub: a printed order printed again, under the print right.
    Right privilegedPrintRight() const { return printRight(); }
    virtual Right trackingRight() const = 0;
    virtual Right picturesRight() const = 0;

    // The partners of the kind's orders (customers; the contractors of outsourcing orders).
    virtual PartnerKind partners() const = 0;
    // The refusal when no partner is chosen; empty: the partner is optional.
    virtual QString noPartnerText() const { return QString(); }
    // Whether the kind has process steps, progress and dispatched hours.
    virtual bool hasProcess() const { return true; }

    // The kind as the shared steps live it (docs/LifeCycle.h): MadeInfoMaster by ScRecNum and
    // InOutType, the order bits, the rights, log texts and refusals above, and the columns an
    // approval books from (MadeNumber, MadePrice, MadeGoodscode, OldInOutNo, MadeBaoCode).
    lifecycle::DocKind life() const;
};

class ProductionOrderKind : public MadeOrderKind {
public:
    static const ProductionOrderKind& instance();

    MadeType type() const override { return MadeType::Production; }
    int numberingKind() const override;
    QString caption() const override { return QStringLiteral("生产单"); }
    Right editRight() const override { return Right::ProductionOrderEdit; }
    Right deleteRight() const override { return Right::ProductionOrderDelete; }
    Right printRight() const override { return Right::ProductionOrderPrint; }
    Right approveRight() const override { return Right::ProductionOrderApprove; }
    Right trackingRight() const override { return Right::ProductionOrderTracking; }
    Right picturesRight() const override { return Right::ProductionOrderPictures; }
    PartnerKind partners() const override { return PartnerKind::Customer; }
};

// The kind of an order type (0 or 1); null for any other type.
const MadeOrderKind* madeOrderKind(int inOutType);

} // namespace production
