// The purchase forms fixture (sales, purchases, accounts, the administrator logged in) with
// what the approval lists need: printed documents of every family made through their own
// engines, orders and plans waiting for approval, and the lists registered.
#pragma once

#include "PurchaseFormsFixture.h"

#include "DockUtils.h"
#include "Launchers.h"
#include "SalesDocument.h"
#include "approvals/ApprovalListForms.h"
#include "approvals/InPlaceApproval.h"

#include <initializer_list>
#include <utility>

class ApprovalsTest : public PurchaseFormsTest {
protected:
    using Lines = std::initializer_list<std::pair<const char*, const char*>>;

    void SetUp() override
    {
        PurchaseFormsTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterApprovalListForms();
        // a goods that may be saved short of stock, never approved short
        shortGoods = addGoods(QStringLiteral("S01"), 2);
        sql(QStringLiteral("UPDATE GoodsInfoList SET MuluID = (SELECT MuluID FROM GoodsInfoList WHERE GoodsCode = :b)"
                           " WHERE GoodsCode = :s"),
            {{QStringLiteral(":b"), brick}, {QStringLiteral(":s"), shortGoods}});
        receive(Store, brick, "100");
    }

    // A saved and printed document of kind with these lines (goods code, quantity), made
    // through the kind's own engine by workstation 0101.
    int printedDoc(const stock::StockKind& kind, Lines lines, Connection* c = nullptr)
    {
        std::unique_ptr<stock::StockDocument> d;
        const int type = kind.inOutType();
        if (type == 16 || type == 17) {
            d = newSale(c, static_cast<const sales::SalesOutKind&>(kind));
        } else {
            d = newDoc(kind, type == 11 || type == 12 || type == 0 ? Supplier : type == 1 ? Client : 0, c);
        }
        d->header().DepartID = Depart;
        for (const auto& [code, qty] : lines) line(*d, QString::fromLatin1(code), qty);
        expectDone(d->save());
        expectDone(d->print());
        return d->header().InOutRecnum;
    }
    QVariant doc(int recnum, const char* column) { return value("StoreGoodsInOut", "InOutRecnum", recnum, column); }
    int ledgerRows(int recnum)
    {
        return count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE DanCode = (SELECT InOutNo FROM StoreGoodsInOut"
                                    " WHERE InOutRecnum = :r)"),
                     {{QStringLiteral(":r"), recnum}});
    }

    // An order of type (0 purchase plan, 1 sales order, 2 production plan) with one line of
    // goods (0: the brick), printed and not approved, written as its own area's steps leave it.
    int waitingOrder(int type, const QString& number, int goods = 0)
    {
        if (goods == 0) goods = brick;
        const int r = scalar(QStringLiteral("INSERT INTO OrderInOut (InOutType, InOutNo, InOutFlags, InOutDate, StoreID, ClientID,"
                                            " DepartID, SellMan, ZDMan, PlanGoodscode, PlanNumber, PrintDate)"
                                            " VALUES (:t, :no, 2, localtimestamp, :s, :c, :d, '0101', '0101', :g, 50, localtimestamp)"
                                            " RETURNING OrderRecnum"),
                             {{QStringLiteral(":t"), type}, {QStringLiteral(":no"), number}, {QStringLiteral(":s"), Store},
                              {QStringLiteral(":c"), type == 0 ? Supplier : Client}, {QStringLiteral(":d"), Depart},
                              {QStringLiteral(":g"), goods}})
                          .toInt();
        sql(QStringLiteral("INSERT INTO OrderInOutDetail (OrderRecnum, GoodsCode, GoodsState, Amount, SalePrice)"
                           " VALUES (:r, :g, '成品', 20, 4)"),
            {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), goods}});
        return r;
    }

    int shortGoods = 0;
};
