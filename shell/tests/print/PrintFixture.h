// The shell fixture with the shipped templates in the workstation's Report folder, an
// administrator logged in, the enterprise's name set, and builders for the rows that
// printed documents read.
#pragma once

#include "PdfProbe.h"
#include "Seeds.h"
#include "ShellFixture.h"

#include "print/ReportPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

// Rows are built from the outside in: store() and client() first, then stockDoc() with their ids,
// then line() with the InOutRecnum that stockDoc() returned.
class PrintTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so without this
        // check the steps below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        QDir report(ReportFolder());
        // QFile::copy() does not overwrite, so a template that an earlier test had edited would
        // stay in place if the folder were not emptied first.
        report.removeRecursively();
        QDir().mkpath(ReportFolder());
        const QDir source(QStringLiteral(BRIXEL_REPORT_SOURCE));
        for (const QString& f : source.entryList({QStringLiteral("*.brt")}, QDir::Files))
            QFile::copy(source.filePath(f), report.filePath(f));
        dm->OperatorID = QStringLiteral("admin");
        dm->OperatorName = QStringLiteral("管理员");
        dm->RightSet.insert(102070);
        // BRIXEL_KEEP_PDF=1 keeps the printed files for a look (their folder is printed)
        if (qEnvironmentVariableIsSet("BRIXEL_KEEP_PDF")) {
            // QTemporaryDir deletes its folder when the fixture is destroyed; the printed files
            // outlive the test only with this turned off.
            out.setAutoRemove(false);
            std::fprintf(stderr, "PDF folder: %s\n", qPrintable(out.path()));
        }
        sql(QStringLiteral("UPDATE sysinfo SET COMname = '鑫达砖厂', tel = '0571-88886666', adder = '工业路1号'"));
    }

    QString pdf(const QString& name) const { return out.filePath(name + QStringLiteral(".pdf")); }

    // The statement has to end in a RETURNING clause, as the value it yields is the result.
    int insertId(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toInt(); }

    int store(const QString& name) { return seed::warehouse(db(), {.code = name, .name = name, .kind = 2}); }
    int client(const QString& name, int kind = 1)
    {
        return seed::partner(db(), {.code = name, .name = name, .kind = kind, .phone = QStringLiteral("13900001111"),
                                    .connector = QStringLiteral("王经理"), .address = QStringLiteral("城东路8号")});
    }
    int goods(const QString& code, const QString& name)
    {
        return seed::goods(db(), {.code = code, .name = name, .model = QStringLiteral("240×115×53"), .style = QStringLiteral("标准"),
                                  .unit = QStringLiteral("块")});
    }
    void staff(const QString& code, const QString& name)
    {
        seed::staff(db(), {.code = code, .name = name, .phone = QStringLiteral("13800002222")});
    }
    // Adds a document head with a fixed date and fixed contact texts, so that printed output can
    // be compared. A clientId of 0 is stored as NULL, not as a reference to client 0.
    int stockDoc(int type, const QString& number, int flags, int storeId, int clientId = 0)
    {
        return insertId(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, ClientID, "
                                       "SellMan, ZDMan, UserName, UserTele, UserAddress, Note, DJMoneys) "
                                       "VALUES (:no, :t, :f, '2024-03-06 09:30', :s, :c, 'S01', 'admin', '李四', '13700003333', "
                                       "'新区建设路18号工地', '轻放', 0) RETURNING InOutRecnum"),
                        {{QStringLiteral(":no"), number}, {QStringLiteral(":t"), type}, {QStringLiteral(":f"), flags},
                         {QStringLiteral(":s"), storeId}, {QStringLiteral(":c"), clientId > 0 ? QVariant(clientId) : QVariant()}});
    }
    // Amounts and prices come as text and are cast to numeric by the database, so a decimal never
    // passes through a double. An empty cost becomes NULL, because casting an empty string to
    // numeric would fail.
    void line(int recnum, int goodsCode, const QString& amount, const QString& price, int mxFlag = 0,
              const QString& cost = QString())
    {
        sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice, MXFlag, CBPrice) "
                           "VALUES (:r, :g, '成品', CAST(:a AS numeric), CAST(:p AS numeric), :m, CAST(:cb AS numeric))"),
            {{QStringLiteral(":r"), recnum}, {QStringLiteral(":g"), goodsCode}, {QStringLiteral(":a"), amount},
             {QStringLiteral(":p"), price}, {QStringLiteral(":m"), mxFlag},
             {QStringLiteral(":cb"), cost.isEmpty() ? QVariant() : QVariant(cost)}});
    }

    // GoogleTest builds a new fixture object for each test, so two tests may use the same PDF name
    // without meeting in one folder.
    QTemporaryDir out;
};
