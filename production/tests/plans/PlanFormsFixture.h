// The plan fixture for form tests: the shell's services, the shipped print templates with
// printing to PDF, the administrator logged in, the plan forms registered, and the helpers
// that drive a form's commands and answer its modal dialogs.
#pragma once

#include "PlanFixture.h"

#include "DockUtils.h"
#include "Launchers.h"
#include "MasterPickers.h"
#include "plans/ProductionPlanForms.h"
#include "ShellServices.h"
#include "print/PrintData.h"
#include "print/Report.h"
#include "ui/BaseForm.h"
#include "ui/CodeLookupEdit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

// Sets up the program around a plan form and offers the helpers to work it. SetUp hangs two
// callbacks into global places, the form log and the print dialog, and both point back to this
// object, so TearDown takes them out before the fixture goes. A test can save a plan with
// programPlan, open a form and trigger its actions by name, with answers to modal dialogs queued
// beforehand; log and prints then tell what was recorded and printed.
class PlanFormsTest : public PlanTest {
protected:
    void SetUp() override
    {
        PlanTest::SetUp();
        // A fatal failure in the base SetUp ends only that function, so it is asked for here
        // before anything is built on it.
        if (HasFatalFailure()) return;
        InstallShellServices();
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        RegisterMasterPickers();
        RegisterProductionPlanForms();
        QDir report(ReportFolder());
        // QFile::copy neither overwrites nor creates folders, so old templates have to go first
        // and the folder must exist again before the copy.
        report.removeRecursively();
        QDir().mkpath(ReportFolder());
        const QDir source(QStringLiteral(BRIXEL_REPORT_SOURCE));
        QFile::copy(source.filePath(u("生产计划单.brt")), report.filePath(u("生产计划单.brt")));
        previousPrint = report::setPrintDialogHandler([this](QPrinter& p, QWidget*) {
            // Raising prints inside the name gives each printout its own file, plan1.pdf, then
            // plan2.pdf; returning true lets the print go ahead.
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(out.filePath(QStringLiteral("plan%1.pdf").arg(++prints)));
            return true;
        });
        loginAdmin();
        if (HasFatalFailure()) return;
        // the document date may be changed while editing
        params[int(SysParam::EditableDocumentDate)] = 1;
        dm->SysParams[int(SysParam::EditableDocumentDate)] = 1;
    }
    void TearDown() override
    {
        report::setPrintDialogHandler(previousPrint);
        BaseForm::setLogWriter(nullptr);
        PlanTest::TearDown();
    }

    // A saved plan made through the engine on the program's workstation.
    int programPlan(const char* qty = "5000", bool approved = false)
    {
        orders::OrderDocument d(orderKind(), Workstation::program());
        d.startNew();
        d.header().StoreID = Store;
        d.header().SellMan = QStringLiteral("0101");
        d.header().setExtra(production::plancol::PlanGoodscode, product);
        d.header().setExtra(production::plancol::PlanNumber, money(qty).toVariant());
        EXPECT_TRUE(d.putLine({QStringLiteral("FL01"), u("成品"), QStringLiteral("20"), QStringLiteral("3.5"), QString(), {}}).ok());
        EXPECT_TRUE(d.putLine({QStringLiteral("FL02"), u("成品"), QStringLiteral("2"), QStringLiteral("12"), QString(), {}}).ok());
        EXPECT_TRUE(d.save().ok());
        if (approved) {
            EXPECT_TRUE(d.approve().ok());
        }
        return d.header().OrderRecnum;
    }

    static void open(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }
    static void trigger(QWidget& form, const char* action)
    {
        // ASSERT_NE leaves only this helper, so the calling test goes on. A disabled QAction
        // ignores trigger, and then nothing happens.
        auto* a = form.findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
        QApplication::processEvents();
    }
    static void choose(IdComboBox* combo, int id) { combo->setCurrentIndex(combo->indexOfId(id)); }
    static void chooseStaff(IdComboBox* combo, const QString& code)
    {
        combo->setCurrentIndex(idcombo::indexOfCode(combo, code));
        idcombo::setChosenCode(combo, code);
    }
    // The form is looked for among the dialog's children, so F is the form inside and not the
    // QDialog itself. Its modalResult becomes the dialog's result; without it the test fails and
    // the dialog is rejected. What step captures by reference must live until the dialog has run.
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
            return f ? f->modalResult() : int(QDialog::Rejected);
        });
    }

    QStringList log;
    QTemporaryDir out;
    int prints = 0;
    report::PrintDialogHandler previousPrint;
};
