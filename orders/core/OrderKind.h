// What sets one kind of order apart from the others (sales orders, purchase plans,
// production plans share OrderInOut and OrderInOutDetail): its type, numbering, starting
// flags, texts, rights, its own header columns and the checks before a save. OrderDocument
// runs the steps every kind shares and asks its kind where kinds differ.
//
// A kind is a small class without state; one instance serves every order of its kind.
// Each area derives its own from OrderKind (sales::SalesOrderKind, purchase::PurchasePlanKind,
// production::ProductionPlanKind); this area knows none of them.
#pragma once

#include "Scopes.h"
#include "core/Step.h"
#include "names/Rights.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace lifecycle {
struct DocKind;
} // namespace lifecycle

namespace orders {

class OrderDocument;

class OrderKind {
public:
    virtual ~OrderKind() = default;

    // ---- identity
    virtual int inOutType() const = 0;          // OrderType
    virtual int numberingKind() const = 0;      // the series GetDocumentNumber draws from
    // InOutFlags written whole at every save: 0 purchase plan, 1 sales order, 2 production
    // plan (saved counts as printed). A re-save therefore clears the printed and rejected
    // bits of the other kinds.
    virtual int startFlags() const = 0;
    // The menu of the log entries ("销售订单").
    virtual QString caption() const = 0;
    // The number label of the save's log entry ("销售订单号：").
    virtual QString numberLabel() const = 0;
    // The texts of the other log entries: by default the step's word + the number label
    // ("打印销售订单号：", "审核销售订单号：", "拒审销售订单号：", "删除销售订单号：").
    virtual QString printLabel() const;
    virtual QString approveLabel() const;
    virtual QString rejectLabel() const;
    virtual QString deleteLabel() const;

    // ---- rights of the commands (0: not governed by a right)
    virtual Right editRight() const { return Right{}; }
    virtual Right deleteRight() const { return Right{}; }
    virtual Right printRight() const { return Right{}; }
    virtual Right privilegedPrintRight() const { return Right{}; }
    // Approval and rejection forms are governed by the right of their command only.
    virtual Right approveRight() const { return Right{}; }

    // ---- approval
    // Whether a rejected order (bit 128) may still be approved as it stands. A sales order
    // may; a purchase plan has to be changed, saved and printed again first.
    virtual bool approvesRejected() const { return true; }
    // The refusal of a rejected order where approvesRejected() is false: what the operator
    // has to do first.
    virtual QString rejectedText() const;

    // ---- the life cycle
    // The kind as the shared steps live it (docs/LifeCycle.h): OrderInOut by OrderRecnum and
    // InOutType, the order bits, the rights, log texts and refusals above. Built from the
    // virtual functions; an order engine keeps one.
    lifecycle::DocKind life() const;

    // ---- header
    // The kind's orders plan one product (a production plan: PlanGoodscode, the planned
    // quantity PlanNumber): the kind's lists and look-ups join the product, keep within the
    // operator's goods folders and leave out an order whose product left the catalogue.
    virtual bool hasProduct() const { return false; }
    // UserAddress is written by sales orders and production plans.
    virtual bool writesUserAddress() const { return true; }
    // The kind's own columns of OrderInOut (a production plan's product and quantity),
    // written from OrderHeader::extra at every save and read back by load.
    virtual QStringList headerColumns() const { return {}; }
    virtual QVariant headerValue(const OrderDocument& doc, const QString& column) const;
    // The refusal when no partner is chosen; empty: the kind's orders need none.
    virtual QString noPartnerText() const { return {}; }
    // The checks before a save with the control to focus: warehouse, the partner where the
    // kind needs one, person responsible and a non-empty line list.
    virtual StepResult checkHeader(const OrderDocument& doc) const;
    // The partners of the kind's lists and look-ups (customers or suppliers), whose scope
    // limits them.
    virtual PartnerKind partners() const;
};

} // namespace orders
