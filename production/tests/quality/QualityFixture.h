// Quality and safety on a fresh database: the shell's services and the quality and safety
// forms registered as at start-up, the operation log recorded, a department with a worker, a
// folder tree 砖类 > 实心砖 with a brick in the lower folder and a tile without folder, a
// warehouse, two safety inspection types, and helpers that write check items and production
// orders directly.
#pragma once

#include "ShellFixture.h"

#include "quality/QualitySafetyForms.h"
#include "Seeds.h"
#include "ShellServices.h"
#include "TreeStore.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "ui/BaseForm.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>

class QualityTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure()) return;
        InstallShellServices();
        RegisterQualitySafetyForms();
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        depart = TreeStore(TreeTable::departments())
                     .add(0, {{QStringLiteral("DepartCode"), QStringLiteral("07")}, {QStringLiteral("DepartName"), QStringLiteral("质检部")}})
                     .valueOr(0);
        seed::staff(db(), {.code = QStringLiteral("Q01"), .name = QStringLiteral("质检小张"), .roles = staffrole::ProductionWorker, .depart = depart});
        TreeStore folders(TreeTable::goodsFolders());
        bricks = folders.add(0, {{QStringLiteral("MuluName"), QStringLiteral("砖类")}}).valueOr(0);
        solid = folders.add(bricks, {{QStringLiteral("MuluName"), QStringLiteral("实心砖")}}).valueOr(0);
        tiles = folders.add(0, {{QStringLiteral("MuluName"), QStringLiteral("瓦类")}}).valueOr(0);
        brick = seed::goods(db(), {.code = QStringLiteral("ZB01"), .name = QStringLiteral("标准砖"), .folder = solid,
                                   .model = QStringLiteral("240x115")});
        tile = seed::goods(db(), {.code = QStringLiteral("MW02"), .name = QStringLiteral("琉璃瓦"), .folder = tiles});
        store = seed::warehouse(db(), {.code = QStringLiteral("K1"), .name = QStringLiteral("成品库"), .kind = 2, .status = 0});
    }
    void TearDown() override
    {
        report::setPrintDialogHandler({});
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }

    // A quality item of a folder; its CheckID.
    int massItem(int folder, const QString& type, const QString& sub = QString())
    {
        return scalar(QStringLiteral("INSERT INTO MadeMassClass (MuluID, TypeName, MinTypeName, SuccessName, ErrorName) "
                                     "VALUES (:f, :t, :m, '合格', '不合格') RETURNING CheckID"),
                      {{QStringLiteral(":f"), folder}, {QStringLiteral(":t"), type}, {QStringLiteral(":m"), sub}})
            .toInt();
    }
    int safeItem(const QString& type, const QString& sub = QString())
    {
        return scalar(QStringLiteral("INSERT INTO MadeSafeClass (TypeName, MinTypeName, SuccessName, ErrorName) "
                                     "VALUES (:t, :m, '正常', '异常') RETURNING CheckID"),
                      {{QStringLiteral(":t"), type}, {QStringLiteral(":m"), sub}})
            .toInt();
    }
    // A production order (type 0) or outsourcing order (1) as the order forms leave it;
    // its ScRecNum.
    struct Order {
        QString number;
        int goods = 0;                // 0: none (NULL)
        int flags = 4;                // approved
        int type = 0;
        QVariant nextCheck;           // NexCkeckDate
        QVariant completed;           // SuccEndDate
        QVariant depart;
    };
    int order(const Order& o)
    {
        return scalar(QStringLiteral("INSERT INTO MadeInfoMaster (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, DepartID, "
                                     "SellMan, InputMan, MadeGoodscode, MadeNumber, NexCkeckDate, SuccEndDate) "
                                     "VALUES (:n, :t, :f, localtimestamp, :s, :d, 'Q01', 'admin', :g, 1000, :next, :done) RETURNING ScRecNum"),
                      {{QStringLiteral(":n"), o.number}, {QStringLiteral(":t"), o.type}, {QStringLiteral(":f"), o.flags},
                       {QStringLiteral(":s"), store}, {QStringLiteral(":d"), o.depart}, {QStringLiteral(":g"), o.goods > 0 ? QVariant(o.goods) : QVariant()},
                       {QStringLiteral(":next"), o.nextCheck}, {QStringLiteral(":done"), o.completed}})
            .toInt();
    }
    QDate today() { return scalar(QStringLiteral("SELECT CAST(getdate() AS date)")).toDate(); }

    // Shows a form as its tab or launcher would (offscreen, active, first show done).
    void open(QWidget& f)
    {
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
    }
    // The shipped templates in the workstation's Report folder, and a print dialog that
    // prints into PDF files and counts its calls.
    void printToFiles()
    {
        QDir report(ReportFolder());
        report.removeRecursively();
        QDir().mkpath(ReportFolder());
        const QDir source(QStringLiteral(BRIXEL_REPORT_SOURCE));
        for (const QString& f : source.entryList({QStringLiteral("*.brt")}, QDir::Files))
            QFile::copy(source.filePath(f), report.filePath(f));
        report::setPrintDialogHandler([this](QPrinter& p, QWidget*) {
            ++printDialogs;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(out.filePath(QStringLiteral("print%1.pdf").arg(printDialogs)));
            return true;
        });
    }
    int count(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toInt(); }
    QString text(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toString(); }

    QStringList log;
    QTemporaryDir out;
    int printDialogs = 0;
    int depart = 0, bricks = 0, solid = 0, tiles = 0, brick = 0, tile = 0, store = 0;
};
