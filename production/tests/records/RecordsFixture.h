// Quotations and designs on a fresh database: the shell's services and the production
// records' forms registered as at start-up, the operation log recorded, a department with a
// salesman and a production worker, two products and a customer, the shipped templates and
// a print dialog that writes PDF files and counts how often it was asked.
#pragma once

#include "ShellFixture.h"

#include "records/ProductionRecordForms.h"
#include "Seeds.h"
#include "ShellServices.h"
#include "TreeStore.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "ui/BaseForm.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>

class RecordsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure()) return;
        InstallShellServices();
        RegisterProductionRecordForms();
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        depart = TreeStore(TreeTable::departments())
                     .add(0, {{QStringLiteral("DepartCode"), QStringLiteral("05")}, {QStringLiteral("DepartName"), QStringLiteral("生产部")}})
                     .valueOr(0);
        seed::staff(db(), {.code = QStringLiteral("S01"), .name = QStringLiteral("业务小李"), .roles = staffrole::Salesman, .depart = depart});
        seed::staff(db(), {.code = QStringLiteral("W01"), .name = QStringLiteral("技工老王"), .roles = staffrole::ProductionWorker, .depart = depart});
        brick = seed::goods(db(), {.code = QStringLiteral("ZB01"), .name = QStringLiteral("标准砖"), .model = QStringLiteral("240x115")});
        tile = seed::goods(db(), {.code = QStringLiteral("MW02"), .name = QStringLiteral("琉璃瓦")});
        customer = seed::partner(db(), {.code = QStringLiteral("C01"), .name = QStringLiteral("城东工地")});
    }
    void TearDown() override
    {
        report::setPrintDialogHandler({});
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }

    // Shows a form as its tab or launcher would (offscreen, active, first show done).
    void open(QWidget& f)
    {
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
    }
    // The next modal form of class F is shown and handed to step; the dialog then ends.
    template <class F>
    void onModal(testsupport::ModalScript& script, std::function<void(F*)> step)
    {
        script.then([step](QDialog* d) {
            d->show();
            QApplication::setActiveWindow(d);
            QApplication::processEvents();
            F* f = d->findChild<F*>();
            EXPECT_NE(f, nullptr) << d->objectName().toStdString();
            if (f) step(f);
            QApplication::processEvents();
            return int(QDialog::Rejected);
        });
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
    int depart = 0, brick = 0, tile = 0, customer = 0;
};
