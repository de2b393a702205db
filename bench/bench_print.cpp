// Figures of printing a long document, offscreen and without a database: the shipped sales
// out template (销售出库单) filled with BRIXEL_BENCH_LINES lines (3000), timed as the
// operator meets it: the pages laid out, a PDF file written, the document printed on a
// printer chosen in the print dialog (a PDF file here, answered through the dialog's seam),
// and the preview's pages. Times are the median of BRIXEL_BENCH_RUNS runs (5).
//   bench_print [TEMPLATE.brt]     (default: Report/销售出库单.brt of the source tree)
#include "bench_timing.h"
#include "core/Currency.h"
#include "core/ProcessSetup.h"
#include "db/DataSet.h"
#include "print/Report.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

FieldDef field(const QString& name, FieldType type)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    return f;
}

// Every field the template declares, as text unless the name says money or a date.
void fill(DataSet& ds, const QStringList& names, int rows)
{
    static const QStringList money = {QStringLiteral("Amount"), QStringLiteral("SalePrice"), QStringLiteral("Moneys"),
                                      QStringLiteral("ReceMoneys"), QStringLiteral("DJMoneys"), QStringLiteral("SumAmount")};
    QVector<FieldDef> defs;
    for (const QString& n : names)
        defs << field(n, money.contains(n, Qt::CaseInsensitive) ? FieldType::Money
                         : n.endsWith(QLatin1String("Date"), Qt::CaseInsensitive) ? FieldType::DateTime
                                                                                   : FieldType::String);
    ds.createFields(defs);
    for (int r = 1; r <= rows; ++r) {
        QVariantList row;
        for (const FieldDef& d : defs) {
            switch (d.type) {
            case FieldType::Money: row << (Currency::fromInt(r % 97 + 1) * Currency::fromRaw(35000)).toVariant(); break;
            case FieldType::DateTime: row << QDateTime(QDate(2024, 3, 6), QTime(9, 30)); break;
            default: row << QStringLiteral("%1%2").arg(d.name == QLatin1String("GoodsName") ? QStringLiteral("标准红砖") : d.name).arg(r);
            }
        }
        ds.appendRow(row);
    }
}

} // namespace

int main(int argc, char** argv)
{
    setUpProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(BRIXEL_SOURCE_DIR "/Report/销售出库单.brt");
    const int lines = envInt("BRIXEL_BENCH_LINES", 3000);
    const int runs = envInt("BRIXEL_BENCH_RUNS", 5);

    report::Report r;
    r.load(path);
    std::vector<std::unique_ptr<DataSet>> sets;
    for (const report::DatasetDecl& d : r.templ().datasets) {
        sets.push_back(std::make_unique<DataSet>());
        fill(*sets.back(), d.fields, d.name.compare(QLatin1String("Lines"), Qt::CaseInsensitive) == 0 ? lines : 1);
        r.setDataSet(d.name, sets.back().get());
    }
    QWidget form;   // the form the operator prints from
    form.resize(800, 600);
    form.show();
    form.activateWindow();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    report::setPrintDialogHandler([&](QPrinter& p, QWidget*) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    int previewPages = 0;
    setModalHandler([&](QDialog* d) {
        if (auto* w = d->findChild<QPrintPreviewWidget*>()) {
            w->updatePreview();
            previewPages = w->pageCount();
        }
        return int(QDialog::Rejected);
    });

    std::vector<double> render, exported, printed, preview;
    int pages = 0;
    for (int i = 0; i < runs; ++i) {
        Timer t0;
        pages = int(r.render().pages.size());
        render.push_back(t0.ms());
        Timer t1;
        r.exportPdf(pdf);
        exported.push_back(t1.ms());
        Timer t2;
        r.print(&form);
        printed.push_back(t2.ms());
        Timer t3;
        r.preview(&form);
        preview.push_back(t3.ms());
    }
    std::printf("%s, %d lines, %d pages (preview %d), median of %d runs\n", qPrintable(path), lines, pages, previewPages,
                runs);
    std::printf("  %-28s %9.1f ms\n", "pages laid out", median(render));
    std::printf("  %-28s %9.1f ms\n", "PDF file (exportPdf)", median(exported));
    std::printf("  %-28s %9.1f ms\n", "print (dialog, to PDF)", median(printed));
    std::printf("  %-28s %9.1f ms\n", "preview (all pages)", median(preview));
    return 0;
}
