// The order fixture with what the production floor adds: a second goods folder, process
// steps, approved production orders, stock documents of an order and helpers that read
// what the steps wrote.
#pragma once

#include "MadeOrderFixture.h"

class FloorTest : public MadeOrderTest {
protected:
    void SetUp() override
    {
        MadeOrderTest::SetUp();
        if (HasFatalFailure()) return;
        otherFolder = scalar(QStringLiteral("INSERT INTO GoodsMulu (MuluName) VALUES ('瓦') RETURNING MuluID")).toInt();
        sql(QStringLiteral("UPDATE GoodsMulu SET Paths = ',' || MuluID || ',' WHERE MuluID = :m"), {{QStringLiteral(":m"), otherFolder}});
    }

    int addStep(int folderId, const QString& code, const char* share, const QString& person = QStringLiteral("0101"))
    {
        return scalar(QStringLiteral("INSERT INTO MadeTypeSet (MuluID, MadeTypeCode, MadeTypeName, SetMixOf, SellMan, InputMan)"
                                     " VALUES (:f, :c, :n, :s, :p, '0101') RETURNING SetID"),
                      {{QStringLiteral(":f"), folderId}, {QStringLiteral(":c"), code}, {QStringLiteral(":n"), code + u("工序")},
                       {QStringLiteral(":s"), money(share).toVariant()}, {QStringLiteral(":p"), person}})
            .toInt();
    }
    // An approved production order of the product; its record number.
    int approvedMade(const char* qty = "100")
    {
        auto d = newMade(qty);
        expectDone(d->save());
        expectDone(d->print());
        expectDone(d->approve());
        return d->header().ScRecNum;
    }
    int stepsOf(int folderId)
    {
        return count(QStringLiteral("SELECT count(*) FROM MadeTypeSet WHERE MuluID = :f"), {{QStringLiteral(":f"), folderId}});
    }
    // A printed and approved stock document of the order with one line per (state, qty,
    // price); its record number.
    int stockDocument(int type, int flags, const QString& orderNo, std::initializer_list<std::tuple<const char*, const char*, const char*>> lines,
                      int goods = 0)
    {
        addNamedRows();
        const int r = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, YewuCode, ZDMan,"
                                            " DJMoneys) VALUES (:no, :t, :f, localtimestamp, :s, :y, '0101', 0) RETURNING InOutRecnum"),
                             {{QStringLiteral(":no"), QStringLiteral("SC%1").arg(++docs)}, {QStringLiteral(":t"), type},
                              {QStringLiteral(":f"), flags}, {QStringLiteral(":s"), Store}, {QStringLiteral(":y"), orderNo}})
                          .toInt();
        for (const auto& [state, qty, price] : lines)
            sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice, CBPrice)"
                               " VALUES (:r, :g, :st, :q, :p, 1)"),
                {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), goods ? goods : product}, {QStringLiteral(":st"), u(state)},
                 {QStringLiteral(":q"), money(qty).toVariant()}, {QStringLiteral(":p"), money(price).toVariant()}});
        return r;
    }

    int otherFolder = 0;
    int docs = 0;
};
