// The purchase fixture for form tests: the shell's services, the shipped print templates
// with printing to PDF, a raw-material warehouse, a storekeeper, the administrator logged in,
// and the helpers that drive a form's commands and answer its modal dialogs.
#pragma once

#include "PurchaseFixture.h"

#include "AccountsForms.h"
#include "FrmStoreInDetail.h"
#include "MasterPickers.h"
#include "PurchaseForms.h"
#include "ShellServices.h"
#include "ui/BaseForm.h"
#include "print/PrintData.h"
#include "print/Report.h"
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

// Drives purchase forms on a seeded database and records what they send out. SetUp installs
// handlers that write into the fixture itself: a log entry lands in log as menu/remark, and a
// print job becomes a numbered PDF in out, so a test reads these members after working a form. A
// step for a modal dialog has to be queued with onModal before the action that opens the dialog,
// because that action does not return until the dialog is closed.
class PurchaseFormsTest : public PurchaseTest {
protected:
    void SetUp() override
    {
        PurchaseTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function; without this check
        // the rest would run on a half-made database.
        if (HasFatalFailure()) return;
        InstallShellServices();
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        RegisterAccountsForms();
        RegisterPurchaseForms();
        RegisterMasterPickers();
        QDir report(ReportFolder());
        // QFile::copy does not overwrite, so a template left by an earlier run would win over the
        // source's; the folder is therefore emptied first.
        report.removeRecursively();
        QDir().mkpath(ReportFolder());
        const QDir source(QStringLiteral(BRIXEL_REPORT_SOURCE));
        for (const QString& f : source.entryList({QStringLiteral("*.brt")}, QDir::Files))
            QFile::copy(source.filePath(f), report.filePath(f));
        // The counter goes up before it is used: the first job is print1.pdf, the second
        // print2.pdf, and neither overwrites the other.
        previousPrint = report::setPrintDialogHandler([this](QPrinter& p, QWidget*) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(out.filePath(QStringLiteral("print%1.pdf").arg(++prints)));
            return true;
        });
        sql(QStringLiteral("INSERT INTO YansecimaKf (StoreID, TypeCode, TypeName, TypeFlags) VALUES (:s, '01', '原料库', 2)"
                           " ON CONFLICT DO NOTHING"),
            {{QStringLiteral(":s"), Store}});
        seed::staff(db(), {.code = QStringLiteral("K01"), .name = u("库管老王"), .roles = staffrole::Storekeeper, .onDuty = 1});
        // the engine's documents are made by 0101, a storekeeper too
        sql(QStringLiteral("UPDATE DepartPeson SET UserClass = UserClass | 8, I_signed = 1 WHERE C_code = '0101'"));
        // the administrator: every right and scope
        loginAdmin();
        if (HasFatalFailure()) return;
        for (const auto& [id, value] : {std::pair{SysParam::ReceiptChecksVouchers, 0},
                {SysParam::PurchasePaymentToLedger, 0}, {SysParam::PurchasePaymentFormMoment, 0},
                {SysParam::SeparateApprovalStep, 1}, {SysParam::SalesReceiptToLedger, 0},
                {SysParam::SalesReceiptFormMoment, 0}}) param(id, value);
        dm->OperatorDepartID = Depart;
        // the goods in a folder: the lists show goods within the folder scope
        const int folder = scalar(QStringLiteral("INSERT INTO GoodsMulu (MuluName) VALUES ('原料') RETURNING MuluID")).toInt();
        // The path contains the row's own id, known only after the insert, hence a second
        // statement; id 7 gives ",7,".
        sql(QStringLiteral("UPDATE GoodsMulu SET Paths = ',' || MuluID || ',' WHERE MuluID = :m"), {{QStringLiteral(":m"), folder}});
        // Without a WHERE it reaches the goods that exist by now, brick included; goods a test
        // adds later are not touched by it.
        sql(QStringLiteral("UPDATE GoodsInfoList SET MuluID = :m"), {{QStringLiteral(":m"), folder}});
    }
    void TearDown() override
    {
        // The handler set in SetUp captures this fixture, so it must be replaced before the
        // fixture is destroyed.
        report::setPrintDialogHandler(previousPrint);
        PurchaseTest::TearDown();
    }

    static void trigger(QWidget& form, const char* action)
    {
        auto* a = form.findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
        QApplication::processEvents();
    }
    static void choose(IdComboBox* combo, int id) { combo->setCurrentIndex(combo->indexOfId(id)); }
    template <class F>
    void onModal(testsupport::ModalScript& script, std::function<void(F*)> step)
    {
        // step is captured by value because it runs later, when the dialog is up. findChild looks
        // only below the dialog, so F must be embedded in it; if it is not, the test fails and
        // Rejected is returned, as there is no modalResult to pass on.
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
    static void typeLine(TFrmStoreInDetail* d, const QString& code, const QString& qty)
    {
        d->EDSelfCode->setText(code);
        // Setting the text from code is not the same as typing it, so the lookup is run explicitly
        // before the line is saved.
        d->EDSelfCode->lookUp();
        d->EDAmount->setText(qty);
        d->BtnSave->click();
    }

    QStringList log;
    QTemporaryDir out;
    int prints = 0;
    report::PrintDialogHandler previousPrint;
};
