// A report template of our own format (".brt", a JSON document; FORMAT.md beside this file
// describes it): a page with its size and margins, bands stacked on the page, objects in
// the bands. Lengths are report units, thousandths of a millimetre (297 mm = 297000).
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace report {

// Report units per millimetre.
constexpr int UnitsPerMm = 1000;

enum class BandType {
    ReportTitle,    // once, at the top of the first page
    PageHeader,     // at the top of every page (below the title on the first page)
    ColumnHeader,   // above the rows of the master band, on every page that holds rows
    MasterData,     // once per row of its dataset
    Summary,        // once, after the last row
    PageFooter,     // at the bottom of every page
};
constexpr int BandTypeCount = 6;

enum class ObjectType { Text, Line, Box, Image };

struct FontSpec {
    QString family;          // empty: the template's default family
    double size = 10;        // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct ReportObject {
    ObjectType type = ObjectType::Text;
    QString name;
    // Position in the band and size, report units. A line runs from (x, y) to
    // (x + width, y + height): a horizontal line has height 0.
    int x = 0, y = 0, width = 20000, height = 5000;

    // Text: literal text with embedded expressions in brackets ("单号：[Doc.InOutNo]").
    QString text;
    QString format;          // format of expressions that name none of their own
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Center;
    bool wordWrap = true;
    QString borders;         // the framed sides of a text: any of "L", "T", "R", "B"

    // Lines, boxes and frames.
    int lineWidth = 200;     // report units (0.2 mm)
    QColor color = Qt::black;
    QColor fill;             // invalid: not filled

    // Images: a file (relative to the template's folder, or absolute) or a dataset field
    // holding the picture's bytes ("Dataset.Field").
    QString imageFile;
    QString imageField;
    bool keepAspect = true;

    bool operator==(const ReportObject&) const = default;
};

struct Band {
    BandType type = BandType::MasterData;
    int height = 6000;
    QString dataset;              // the master band's dataset
    bool printOnFirstPage = true; // page header only
    QVector<ReportObject> objects;
    bool operator==(const Band&) const = default;
};

// A dataset the template expects, with its fields: the designer's field picker offers
// them; the data itself is handed over by the program when it prints.
struct DatasetDecl {
    QString name;
    QStringList fields;
    bool operator==(const DatasetDecl&) const = default;
};

struct PageSetup {
    int width = 210000, height = 297000;
    int marginLeft = 10000, marginTop = 10000, marginRight = 10000, marginBottom = 10000;
    bool operator==(const PageSetup&) const = default;
};

class ReportTemplate {
public:
    static constexpr int FormatVersion = 1;
    // The largest template file that is read (the largest shipped one has some 30 KB).
    static constexpr qint64 MaxFileSize = qint64(2) << 20;
    static QString defaultFontFamily();

    QString title;                 // what the template prints ("送货单")
    QString fontFamily;            // default family of the template's texts
    PageSetup page;
    QVector<DatasetDecl> datasets;
    QVector<Band> bands;           // in the order of BandType, at most one of each

    // ---- files
    // Throws nothing: false with the reason in *error (in Chinese, for the operator).
    bool load(const QString& path, QString* error = nullptr);
    bool save(const QString& path, QString* error = nullptr) const;
    QByteArray toJson() const;
    static std::optional<ReportTemplate> fromJson(const QByteArray& json, QString* error = nullptr);

    // ---- bands
    Band* band(BandType type);
    const Band* band(BandType type) const;
    // The band of that type, created (empty) when the template has none.
    Band& ensureBand(BandType type);
    void removeBand(BandType type);
    // Keeps the bands in their printing order.
    void sortBands();

    // ---- fields for the designer
    const DatasetDecl* dataset(const QString& name) const;
    void declareDataset(const QString& name, const QStringList& fields);

    // The page-height rule: a template whose page is 297 mm or taller prints only the
    // top h units of the sheet (its bottom margin grows by page height - h) when h > 0.
    // Returns true when the margin changed.
    bool applyPageHeight(int h);

    bool operator==(const ReportTemplate&) const = default;
};

QString bandTypeKey(BandType t);                 // "reportTitle", …
std::optional<BandType> bandTypeFromKey(const QString& key);
QString bandTypeCaption(BandType t);             // "报表标题", …
QString objectTypeKey(ObjectType t);
QString objectTypeCaption(ObjectType t);         // "文本", …

} // namespace report
