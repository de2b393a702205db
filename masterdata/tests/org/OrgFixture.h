// The organisation's forms on a fresh database: the shell's services and the area's forms
// registered as at start-up, the operation log recorded, helpers for departments and staff,
// and modal forms driven through the dialog seam.
#pragma once

#include "ShellFixture.h"

#include "MasterdataForms.h"
#include "Seeds.h"
#include "ShellServices.h"
#include "TreeStore.h"
#include "db/DataSet.h"
#include "print/ReportPrint.h"
#include "ui/BaseForm.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <functional>

class OrgTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure()) return;
        InstallShellServices();
        RegisterMasterdataForms();
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
    }
    void TearDown() override
    {
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }

    int department(const QString& code, const QString& name, int parent = 0)
    {
        const Result<int> id = TreeStore(TreeTable::departments()).add(parent, {{QStringLiteral("DepartCode"), code}, {QStringLiteral("DepartName"), name}});
        EXPECT_TRUE(id.ok());
        return id.valueOr(0);
    }
    QString paths(int id)
    {
        return scalar(QStringLiteral("SELECT Paths FROM Department WHERE DepartID = :i"), {{QStringLiteral(":i"), id}}).toString();
    }
    // A member of staff (no operator account).
    void person(const QString& code, const QString& name, int departId, int roles = 0, bool onDuty = true)
    {
        seed::staff(db(), {.code = code, .name = name, .roles = roles, .depart = departId > 0 ? QVariant(departId) : QVariant(),
                           .onDuty = onDuty ? 1 : 0});
    }
    int count(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toInt(); }

    // The next modal form of class F is shown and handed to step; the dialog then ends as
    // the form leaves it.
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
    // Shows a form as its tab or launcher would (offscreen, active, first show done).
    void open(QWidget& f)
    {
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
    }
    // The shipped report templates in the workstation's Report folder.
    void installTemplates()
    {
        QDir report(ReportFolder());
        report.removeRecursively();
        QDir().mkpath(ReportFolder());
        const QDir source(QStringLiteral(BRIXEL_REPORT_SOURCE));
        for (const QString& f : source.entryList({QStringLiteral("*.brt")}, QDir::Files))
            QFile::copy(source.filePath(f), report.filePath(f));
    }

    QStringList log;
};
