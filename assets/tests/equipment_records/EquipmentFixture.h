// The equipment records and check items on a fresh database: the shell's services and the
// equipment forms registered as at start-up, the operation log recorded, two departments
// with a member of staff each, the asset class tree 生产设备 > 窑炉设备 (and 办公设备), and
// helpers that write assets, check items and records directly.
#pragma once

#include "ShellFixture.h"

#include "EquipmentCheckItems.h"
#include "EquipmentForms.h"
#include "FrmFixedCheckClass.h"
#include "Seeds.h"
#include "ShellServices.h"
#include "TreeStore.h"
#include "print/PrintData.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "ui/BaseForm.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

class EquipmentTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure()) return;
        InstallShellServices();
        RegisterEquipmentForms();
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        TreeStore departs(TreeTable::departments());
        works = departs.add(0, {{QStringLiteral("DepartCode"), QStringLiteral("11")}, {QStringLiteral("DepartName"), QStringLiteral("设备科")}})
                    .valueOr(0);
        office = departs.add(0, {{QStringLiteral("DepartCode"), QStringLiteral("12")}, {QStringLiteral("DepartName"), QStringLiteral("办公室")}})
                     .valueOr(0);
        seed::staff(db(), {.code = QStringLiteral("E01"), .name = QStringLiteral("设备老李"), .roles = 16, .depart = works, .onDuty = 1});
        seed::staff(db(), {.code = QStringLiteral("E02"), .name = QStringLiteral("文员小王"), .roles = 16, .depart = office, .onDuty = 1});
        TreeStore classes(equipment::assetClassTree());
        production = classes.add(0, {{QStringLiteral("FixClassName"), QStringLiteral("生产设备")}}).valueOr(0);
        kilns = classes.add(production, {{QStringLiteral("FixClassName"), QStringLiteral("窑炉设备")}}).valueOr(0);
        offices = classes.add(0, {{QStringLiteral("FixClassName"), QStringLiteral("办公设备")}}).valueOr(0);
    }
    void TearDown() override
    {
        report::setPrintDialogHandler({});
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }

    // An asset of the register; its FixID.
    int asset(const QString& code, const QString& name, int classId, int flag = 0, const QVariant& depart = QVariant())
    {
        return scalar(QStringLiteral("INSERT INTO FixedListInfo (FixCode, FixName, FixModel, FixClassID, FixFlag, DepartID) "
                                     "VALUES (:c, :n, 'M1', :k, :f, :d) RETURNING FixID"),
                      {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), name}, {QStringLiteral(":k"), classId},
                       {QStringLiteral(":f"), flag}, {QStringLiteral(":d"), depart}})
            .toInt();
    }
    // A check item of a class; its CheckID.
    int item(int classId, const QString& type, const QString& sub = QString())
    {
        return scalar(QStringLiteral("INSERT INTO FixedCheckClass (FixClassID, TypeName, MinTypeName, SuccessName, ErrorName) "
                                     "VALUES (:c, :t, :m, '正常', '异常') RETURNING CheckID"),
                      {{QStringLiteral(":c"), classId}, {QStringLiteral(":t"), type}, {QStringLiteral(":m"), sub}})
            .toInt();
    }
    int count(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toInt(); }
    QString text(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toString(); }

    // Shows a form as its tab or launcher would (offscreen, active, first show done).
    void open(QWidget& f)
    {
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
    }

    // An equipment record as the editors leave it; its Recnum.
    struct Rec {
        int kind = 1;
        int fixId = 0;
        QString number;
        int flags = 0;             // DanjuFlag
        QVariant next;             // NextDate
        QVariant depart;
        QString inputMan = QStringLiteral("admin");
    };
    int record(const Rec& r)
    {
        return scalar(QStringLiteral("INSERT INTO Fixed_FuzhuInfo (DanjuType, Danhao, FixID, DanDate, BeginDate, NextDate, DepartID, "
                                     "JsMan, InputMan, DanjuFlag, PrintDate, CheckDate, FixNote) "
                                     "VALUES (:k, :n, :f, localtimestamp, localtimestamp, :next, :d, 'E01', :in, :fl, "
                                     "CASE WHEN :fl & 1 = 1 THEN localtimestamp END, CASE WHEN :fl & 2 = 2 THEN localtimestamp END, "
                                     "'记录') RETURNING Recnum"),
                      {{QStringLiteral(":k"), r.kind}, {QStringLiteral(":n"), r.number}, {QStringLiteral(":f"), r.fixId},
                       {QStringLiteral(":next"), r.next}, {QStringLiteral(":d"), r.depart}, {QStringLiteral(":in"), r.inputMan},
                       {QStringLiteral(":fl"), r.flags}})
            .toInt();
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

    QStringList log;
    QTemporaryDir out;
    int printDialogs = 0;
    int works = 0, office = 0;
    int production = 0, kilns = 0, offices = 0;
};
