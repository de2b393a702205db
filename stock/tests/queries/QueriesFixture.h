// The stock fixture with two warehouses, a goods folder, the shell's services for forms
// and the operation log recorded; goods with limits and prices in that folder.
#pragma once

#include "StockFixture.h"

#include "MasterPickers.h"
#include "ShellServices.h"
#include "TestSupport.h"
#include "db/DataSet.h"
#include "ui/BaseForm.h"

#include <QApplication>

// Every test starts with two enabled warehouses, the folder bricks and a recorded operation log.
// Tests add goods and documents with the helpers, run a query or drive a form, then read list
// cells with rowOf and at, or the stored stock value with value. Documents made by a bare update
// need stampApprovals before a query that goes by approval date.
class QueriesTest : public StockTest {
protected:
    void SetUp() override
    {
        // The base comes first, because the warehouses and the folder below are written through
        // its connection.
        StockTest::SetUp();
        InstallShellServices();
        RegisterMasterPickers();
        // The writer is shared by all forms and captures this fixture, so TearDown must remove it
        // before the fixture is destroyed.
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        warehouse(Store, u("成品库"));
        warehouse(OtherStore, u("原料库"));
        bricks = folder(u("砖"));
    }
    void TearDown() override
    {
        BaseForm::setLogWriter(nullptr);
        StockTest::TearDown();
    }

    void warehouse(int id, const QString& name, int stopped = 0)
    {
        // An explicit id does not advance the sequence. With ids up to 3 stored, the setval below
        // makes the next generated one 4 instead of a duplicate.
        seed::warehouse(db(), {.id = id, .code = QString::number(id), .name = name, .kind = 2, .status = stopped});
        // the forms' new warehouses take the ids after it
        sql(QStringLiteral("SELECT setval(pg_get_serial_sequence('yansecimakf', 'storeid'), (SELECT max(StoreID) FROM YansecimaKf))"));
    }
    int folder(const QString& name, int parent = 0)
    {
        // Inserted first and given its path afterwards, because the path contains the folder's own
        // new id.
        const int id = scalar(QStringLiteral("INSERT INTO GoodsMulu (MuluName, ParentID) VALUES (:n, :p) RETURNING MuluID"),
                              {{QStringLiteral(":n"), name}, {QStringLiteral(":p"), parent}})
                           .toInt();
        // A path lists the ids from the top down, each between commas: folder 8 under folder 5
        // gets ",5,8,", and a top folder 5 gets ",5,". The parent must therefore exist with its
        // path already set.
        const QString parentPaths = parent > 0 ? scalar(QStringLiteral("SELECT Paths FROM GoodsMulu WHERE MuluID = :p"),
                                                        {{QStringLiteral(":p"), parent}})
                                                     .toString()
                                               : QStringLiteral(",");
        sql(QStringLiteral("UPDATE GoodsMulu SET Paths = :p WHERE MuluID = :i"),
            {{QStringLiteral(":p"), parentPaths + QString::number(id) + QLatin1Char(',')}, {QStringLiteral(":i"), id}});
        return id;
    }
    // A goods in a folder (the bricks by default), with a model and stock limits (0: none).
    int goods(const QString& code, const char* buyPrice = "0", int maxNumber = 0, int minNumber = 0, int inFolder = 0)
    {
        // Folder 0 means bricks, so a goods in no folder needs an UPDATE of its own afterwards.
        // Code A01 gets the model M-A01, which the model filters rely on.
        const int g = addGoods(code, 0, buyPrice);
        sql(QStringLiteral("UPDATE GoodsInfoList SET MuluID = :m, Model = :mo, MaxNumber = :x, MinNumber = :n WHERE GoodsCode = :g"),
            {{QStringLiteral(":m"), inFolder > 0 ? inFolder : bricks}, {QStringLiteral(":mo"), QStringLiteral("M-") + code},
             {QStringLiteral(":x"), maxNumber}, {QStringLiteral(":n"), minNumber}, {QStringLiteral(":g"), g}});
        return g;
    }
    // An approved other stock-out.
    int issue(int store, int goods, const char* qty, const QString& state = u("成品"))
    {
        return addApproved(1, 1, store, goods, qty, "0", state);
    }
    // The documents approved by a bare update get their approval time.
    void stampApprovals()
    {
        // Bit 4 marks approval, so flags 6 and 7 both match. Times already set are kept, which
        // lets a test move a document to yesterday after this call.
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET CheckDate = localtimestamp, CheckMan = '0101'"
                           " WHERE InOutFlags & 4 = 4 AND CheckDate IS NULL"));
    }
    // The money of one state's stock, not its quantity: 12 pieces at 2 give 24.
    Currency value(int store, int goods, const QString& state = u("成品"))
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT SPMoney FROM StoreGoodsShu WHERE StoreID = :s AND GoodsCode = :g"
                                                           " AND GoodsState = :st"),
                                            {{QStringLiteral(":s"), store}, {QStringLiteral(":g"), goods},
                                             {QStringLiteral(":st"), state}}));
    }
    // The shown row of a list whose fields equal the values (-1: none).
    static int rowOf(const DataSet& ds, const QString& selfCode, const QString& field = QString(), const QVariant& v = QVariant())
    {
        // Only rows the current filter shows are searched, and the first match wins. For a goods
        // with several rows, pass a field such as GoodsState; a row number found before a filter
        // change must be looked up again.
        for (int r = 0; r < ds.recordCount(); ++r)
            if (ds.value(r, QStringLiteral("SelfCode")).toString() == selfCode
                && (field.isEmpty() || ds.value(r, field).toString() == v.toString()))
                return r;
        return -1;
    }
    static Currency at(const DataSet& ds, int row, const char* field)
    {
        return Currency::fromVariant(ds.value(row, QString::fromLatin1(field)));
    }
    static void open(QWidget& w)
    {
        // Shown, activated and its events processed, so the form has finished its opening work
        // before a test clicks anything.
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }

    // Set in SetUp from the id the database gave; goods() falls back on it.
    int bricks = 0;
    QStringList log;
};
