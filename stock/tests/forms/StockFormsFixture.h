// The stock forms on a fresh database: the shell's services and the area's forms registered
// as at start-up, the administrator (or an operator of chosen rights) logged in, a warehouse,
// a customer, a supplier, a storekeeper and a salesman, goods with stock, the shipped
// templates, printing to a PDF file, and modal forms driven through the dialog seam.
#pragma once

#include "ShellFixture.h"
#include "docs/LifeCycle.h"

#include "MasterPickers.h"
#include "Seeds.h"
#include "ShellServices.h"
#include "StockForms.h"
#include "StockKinds.h"
#include "StockTexts.h"
#include "db/DataSet.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "ui/BaseForm.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

class StockFormsTest : public ShellTest {
protected:
    // A stock document as a list or the approval form shows it now (its state, print count,
    // privileged edits and version): what its approval compares.
    lifecycle::SeenState listed(int InOutRecnum)
    {
        const int type = scalar(QStringLiteral("SELECT InOutType FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                {{QStringLiteral(":r"), InOutRecnum}})
                             .toInt();
        return lifecycle::seen(stock::stockDocumentLife(type), InOutRecnum, Connection::main());
    }

    static constexpr const char* Keeper = "K01";     // storekeeper
    static constexpr const char* Salesman = "S01";   // salesman

    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure()) return;
        InstallShellServices();
        RegisterStockForms();
        RegisterMasterPickers();
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        QDir report(ReportFolder());
        report.removeRecursively();
        QDir().mkpath(ReportFolder());
        const QDir source(QStringLiteral(BRIXEL_REPORT_SOURCE));
        for (const QString& f : source.entryList({QStringLiteral("*.brt")}, QDir::Files))
            QFile::copy(source.filePath(f), report.filePath(f));
        // the print dialog answers with a PDF file, one per print
        previousPrint = report::setPrintDialogHandler([this](QPrinter& p, QWidget*) {
            if (!printAnswer) return false;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(out.filePath(QStringLiteral("print%1.pdf").arg(++prints)));
            return true;
        });

        store = seed::warehouse(db(), {.code = QStringLiteral("01"), .name = u("成品库"), .kind = 2});
        customer = seed::partner(db(), {.code = QStringLiteral("C01"), .name = u("城东工地"), .kind = 1});
        supplier = seed::partner(db(), {.code = QStringLiteral("G01"), .name = u("煤矿"), .kind = 0});
        seed::staff(db(), {.code = QString::fromLatin1(Keeper), .name = u("库管老王"), .roles = staffrole::Storekeeper, .onDuty = 1});
        seed::staff(db(), {.code = QString::fromLatin1(Salesman), .name = u("业务小李"), .roles = staffrole::Salesman, .onDuty = 1});
        folder = scalar(QStringLiteral("INSERT INTO GoodsMulu (MuluName) VALUES ('成品') RETURNING MuluID")).toInt();
        sql(QStringLiteral("UPDATE GoodsMulu SET Paths = ',' || MuluID || ',' WHERE MuluID = :m"), {{QStringLiteral(":m"), folder}});
        brick = goods(QStringLiteral("B01"), QStringLiteral("标准砖"));
        tile = goods(QStringLiteral("B02"), QStringLiteral("空心砖"));
        receive(brick, "100");
    }
    void TearDown() override
    {
        SetShippedReportFolder(QString());
        report::setPrintDialogHandler(previousPrint);
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }

    // Goods in the folder at 0.3 (purchase) and 0.5 (list).
    int goods(const QString& code, const QString& name, int flag = 0)
    {
        return seed::goods(db(), {.code = code, .name = name, .flags = flag, .folder = folder, .buyPrice = QStringLiteral("0.3"),
                                  .salePrice = QStringLiteral("0.5"), .memo = u("备注")});
    }
    // An approved stock-in of qty, as another area's step would write it.
    void receive(int goodsCode, const char* qty)
    {
        seed::stockMove(db(), {.store = store, .goods = goodsCode, .qty = QString::fromLatin1(qty), .price = QStringLiteral("0.3"),
                               .number = QStringLiteral("QC") + QString::number(goodsCode), .sellMan = QString::fromLatin1(Keeper),
                               .stamped = true});
    }
    QString stockOf(int goodsCode)
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT dbo.fn_StoreNumber_DQ(:s, :g, '成品')"),
                                            {{QStringLiteral(":s"), store}, {QStringLiteral(":g"), goodsCode}}))
            .toString(0);
    }
    int count(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toInt(); }

    // Shows a form as its tab or launcher would (offscreen, active, first show done).
    static void open(QWidget& f)
    {
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
    }
    static void trigger(QWidget& form, const char* action)
    {
        auto* a = form.findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
        QApplication::processEvents();
    }
    static bool enabled(QWidget& form, const char* action)
    {
        auto* a = form.findChild<QAction*>(QLatin1String(action));
        return a && a->isEnabled();
    }
    static void choose(IdComboBox* combo, int id) { combo->setCurrentIndex(combo->indexOfId(id)); }
    static void chooseCode(IdComboBox* combo, const QString& code)
    {
        combo->setCurrentIndex(idcombo::indexOfCode(combo, code));
        idcombo::setChosenCode(combo, code);
    }

    // The next modal form of class F is shown and handed to step; the dialog then ends as
    // the form leaves it (Rejected when it stays open).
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

    int folder = 0, store = 0, customer = 0, supplier = 0, brick = 0, tile = 0;
    QStringList log;
    QTemporaryDir out;
    int prints = 0;
    bool printAnswer = true;
    report::PrintDialogHandler previousPrint;
};
