// The report engine: fills a template with data (expressions, totals, page numbers), breaks
// the master band across pages and paints the pages on any paint device.
#pragma once

#include "ReportTemplate.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QVariant>
#include <functional>

class Currency;
class DataSet;
class QPainter;
class QPrinter;

namespace report {

// The data a template is filled with: named datasets (not owned; the first row serves every
// band but the master band, which repeats per row of its dataset) and named values.
class DataBinding {
public:
    void setDataSet(const QString& name, const DataSet* ds);
    const DataSet* dataSet(const QString& name) const;   // case-insensitive; null when absent
    QStringList dataSetNames() const;
    void setVariable(const QString& name, const QVariant& value);
    bool hasVariable(const QString& name) const;
    QVariant variable(const QString& name) const;

private:
    QVector<std::pair<QString, const DataSet*>> sets_;
    QHash<QString, QVariant> vars_;   // lower-case names
};

struct RenderItem {
    ReportObject object;   // the template's object, placed
    QRectF rect;           // report units, from the sheet's top-left corner
    QString text;          // the text with its expressions filled in
    QImage image;
};

struct RenderedPage {
    QVector<RenderItem> items;
};

struct RenderedReport {
    PageSetup page;
    QString fontFamily;
    QVector<RenderedPage> pages;
    QStringList warnings;  // unknown datasets, fields, functions (each named once)
    // Set when the report is beyond what one printing may lay out (ReportLimits): the
    // operator's message; the pages are then incomplete and not to be used.
    QString refusal;
};

// What one printing may lay out. A template's work grows with its objects times the rows
// of its master band; without a bound a template of thousands of objects (or a huge text)
// filled with a few hundred rows would take gigabytes and minutes before anything printed.
// The bounds lie far above any real document: the largest shipped template holds 72
// objects, 12 in its master band, so a document of 3000 lines (the long document the
// benchmarks print) places some 35 000 objects and half a million characters of template
// text; the bounds allow more than ten times that, and keep the laid-out pages of the
// largest report allowed to a few hundred megabytes.
struct ReportLimits {
    // objects placed on all pages together (each object of a band, each time the band is placed)
    static constexpr qint64 MaxPlacedObjects = 500000;
    // characters of template text placed on all pages together
    static constexpr qint64 MaxPlacedText = 20000000;
};

// Why a template filled with data would be beyond ReportLimits (the operator's message), or
// empty when it is within them. Cheap: counts the bands placed, lays nothing out.
QString checkReportSize(const ReportTemplate& tpl, const DataBinding& data);

// A picture file of a template. Null when the path is not a regular file (a pipe, a device
// or a folder, whose reading could wait for ever or never end) or holds no readable picture.
QImage readImageFile(const QString& path);

// What a template cannot print as meant: a "[" without its "]", an expression naming a
// dataset, field or function that does not exist, a master band without a dataset. The
// datasets are those the template declares and those of data (may be null); a dataset
// declared without fields has its fields unchecked. One line per problem, naming its band
// and text; empty when all is well. (Printing such a template leaves those places empty.)
QStringList checkTemplate(const ReportTemplate& tpl, const DataBinding* data = nullptr);

// Told after each page laid out or painted: done of total pages. Returning false stops the
// work there (what was made so far is incomplete and is not to be used).
using PageProgress = std::function<bool(int done, int total)>;

// Lays the template out with the data. baseDir resolves relative image files. A report
// beyond ReportLimits is not laid out (or not further): its refusal says why.
RenderedReport renderReport(const ReportTemplate& tpl, const DataBinding& data, const QString& baseDir = QString(),
                            const PageProgress& progress = {});

// Paints one page; pixelsPerUnit maps report units to device pixels of the painter.
void paintPage(QPainter& painter, const RenderedReport& report, int pageIndex, double pixelsPerUnit);
// Paints one object at rect (report units) the way the pages show it (also the designer).
void paintItem(QPainter& painter, const RenderItem& item, const QString& fontFamily, double pixelsPerUnit);

// Sets paper size and orientation of a printer for the page, with the painter's origin at
// the sheet's corner.
void setupPrinter(QPrinter& printer, const PageSetup& page);
// Paints every page on an open printer (a real printer, a PDF file or a preview); false when
// the printer failed or progress stopped it.
bool paintToPrinter(QPrinter& printer, const RenderedReport& report, const PageProgress& progress = {});

// ---- value formatting shared with the designer and tests
// The value as text with a format: number masks ("#0.00", "#,##0.00"), date masks
// ("yyyy-mm-dd", "yyyy年m月d日"), "大写" for an amount in Chinese capital numerals.
// Dates before 1901-01-02 count as empty.
QString formatValue(const QVariant& value, const QString& format, int fieldType = -1);
// An amount in Chinese capital numerals, as cheques and receipts write it ("壹佰元整").
QString chineseMoney(const Currency& amount);

} // namespace report
