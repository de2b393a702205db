/*
 * Lays a report template out over bound datasets and paints the result, and also checks a template
 * without printing it. Rendering works in three steps: the pages are planned as bands at fixed
 * heights on the page, then bracketed expressions and pictures are resolved band by band, then the
 * finished items are painted at a given number of pixels per report unit. Planning comes first
 * because the page total and each page's row range must be known before text is expanded. The
 * planner counts its work and stops once limits are passed, so a partial plan has to be refused
 * and not printed. The template checker reads the same expression syntax separately, so a change
 * to one must be matched in the other.
 */
#include "ReportEngine.h"
#include "core/SiteClock.h"

#include "core/Characters.h"
#include "core/Currency.h"
#include "db/DataSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QSet>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace report {

// ---------------------------------------------------------------- data binding

void DataBinding::setDataSet(const QString& name, const DataSet* ds)
{
    // Binding a name again, in whatever letter case, replaces the pointer in place, so a name
    // occurs once and keeps its position in the list. Only the pointer is stored, so the dataset
    // must stay alive while this binding is used.
    for (auto& [n, d] : sets_) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            d = ds;
            return;
        }
    }
    sets_.push_back({name, ds});
}

const DataSet* DataBinding::dataSet(const QString& name) const
{
    for (const auto& [n, d] : sets_)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return d;
    // Null stands for an unknown name; a name bound to null looks the same to the caller.
    return nullptr;
}

QStringList DataBinding::dataSetNames() const
{
    QStringList out;
    // Names come out in the order they were first bound and in the letter case used then.
    for (const auto& [n, d] : sets_) out << n;
    return out;
}

// Keys are stored in lower case and looked up the same way, so [Shop] and [SHOP] find one
// variable. An unknown name gives an invalid QVariant, which formatValue() prints as nothing.
void DataBinding::setVariable(const QString& name, const QVariant& value) { vars_.insert(name.toLower(), value); }
bool DataBinding::hasVariable(const QString& name) const { return vars_.contains(name.toLower()); }
QVariant DataBinding::variable(const QString& name) const { return vars_.value(name.toLower()); }

// ---------------------------------------------------------------- formatting

namespace {

// Guesses the field type of a value that comes without one, such as a variable. Types not listed
// here are treated as text.
FieldType inferType(const QVariant& v)
{
    const int id = v.metaType().id();
    // Compared before the switch because a custom metatype gets its id at run time and cannot be a
    // case label.
    if (id == qMetaTypeId<Currency>()) return FieldType::Money;
    switch (id) {
    case QMetaType::Double:
    case QMetaType::Float: return FieldType::Float;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort: return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong: return FieldType::LargeInt;
    case QMetaType::QDate: return FieldType::Date;
    case QMetaType::QDateTime: return FieldType::DateTime;
    case QMetaType::QTime: return FieldType::Time;
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::QByteArray: return FieldType::Blob;
    default: return FieldType::String;
    }
}

bool isNumeric(FieldType t)
{
    return t == FieldType::Money || t == FieldType::Float || t == FieldType::Integer || t == FieldType::LargeInt;
}

// Converts by the field's own type, so whole numbers do not pass through a double. Text that does
// not parse as an amount counts as zero, which lets a sum over a text column go on.
Currency toCurrency(const QVariant& v, FieldType t)
{
    switch (t) {
    case FieldType::Money: return Currency::fromVariant(v);
    case FieldType::Float: return Currency::fromDouble(v.toDouble());
    case FieldType::Integer:
    case FieldType::LargeInt: return Currency::fromInt(v.toLongLong());
    default: return Currency::parse(v.toString()).value_or(Currency());
    }
}

// Indexed by the digit itself, 0 to 9.
const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

// Spells one group of four digits, 0 to 9999. A run of zeros between digits gives a single 零 and
// trailing zeros give none: 1005 becomes 壹仟零伍 and 1200 becomes 壹仟贰佰. Leading zeros are left out
// here, and integerChinese() adds the 零 for them.
QString fourDigits(int g)
{
    static const QString units[4] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟")};
    QString out;
    bool zero = false;
    for (int pos = 3; pos >= 0; --pos) {
        int p10 = 1;
        for (int i = 0; i < pos; ++i) p10 *= 10;
        const int d = (g / p10) % 10;
        if (d == 0) {
            // The zero is only remembered here; it is written when a later digit follows, which is
            // why trailing zeros vanish.
            if (!out.isEmpty()) zero = true;
            continue;
        }
        if (zero) out += kDigits[0];
        out += kDigits[d];
        out += units[pos];
        zero = false;
    }
    return out;
}

// Spells a non-negative whole number by cutting it into groups of four digits, lowest group first,
// and reading them back from the highest. A negative number would leave the list of groups empty
// and give an empty string, so chineseMoney() strips the sign beforehand.
QString integerChinese(qint64 n)
{
    if (n == 0) return QString(kDigits[0]);
    static const QString sections[4] = {QString(), QStringLiteral("万"), QStringLiteral("亿"), QStringLiteral("兆")};
    QVector<int> groups;
    while (n > 0) {
        groups.push_back(int(n % 10000));
        n /= 10000;
    }
    QString out;
    bool zero = false;
    for (int i = int(groups.size()) - 1; i >= 0; --i) {
        const int g = groups[i];
        if (g == 0) {
            if (!out.isEmpty()) zero = true;
            continue;
        }
        // A 零 joins two groups when a whole group between them is zero or when this one has fewer
        // than four digits. 10005 has the groups 1 and 5 and gives 壹万零伍; 100002000 has 1, 0 and
        // 2000 and gives 壹亿零贰仟.
        if (!out.isEmpty() && (zero || g < 1000)) out += kDigits[0];
        out += fourDigits(g) + sections[std::min(i, 3)];
        zero = false;
    }
    return out;
}

} // namespace

QString chineseMoney(const Currency& amount)
{
    // Rounding comes before the sign and the parts are taken, so an amount that rounds to zero
    // prints 零元整 without 负.
    const Currency r = amount.rounded(2);
    const bool negative = r.isNegative();
    // The raw value counts ten-thousandths, so dividing by 100 gives fen. 1005.06 has the raw
    // value 10050600, hence 100506 fen: 1005 yuan, 0 jiao, 6 fen, printed as 壹仟零伍元零陆分.
    const qint64 fen100 = (negative ? -r.raw() : r.raw()) / 100;   // whole fen
    const qint64 yuan = fen100 / 100;
    const int jiao = int((fen100 / 10) % 10);
    const int fen = int(fen100 % 10);
    if (yuan == 0 && jiao == 0 && fen == 0) return QStringLiteral("零元整");
    QString out = negative ? QStringLiteral("负") : QString();
    if (yuan > 0) out += integerChinese(yuan) + QStringLiteral("元");
    // 整 closes an amount only when it has neither jiao nor fen: 10.00 gives 壹拾元整, 10.50 gives
    // 壹拾元伍角.
    if (jiao == 0 && fen == 0) return out + QStringLiteral("整");
    // A missing jiao is marked by 零 only after a yuan part, so 0.06 is plain 陆分.
    if (jiao > 0) out += kDigits[jiao] + QStringLiteral("角");
    else if (yuan > 0) out += kDigits[0];
    if (fen > 0) out += kDigits[fen] + QStringLiteral("分");
    return out;
}

// Turns a value into printed text. A negative fieldType means the type is inferred from the value,
// and null or invalid values print as nothing. The special format and the empty-date rule are
// handled here; ordinary masks go on to DataSet::formatValue().
QString formatValue(const QVariant& value, const QString& format, int fieldType)
{
    if (!value.isValid() || value.isNull()) return QString();
    const FieldType t = fieldType >= 0 ? FieldType(fieldType) : inferType(value);
    const QString f = format.trimmed();
    if (f == QStringLiteral("大写")) {
        // Text that holds a number is spelled out too, so "12.5" gives 壹拾贰元伍角, while text that is
        // no number is returned as it is.
        if (!isNumeric(t) && !Currency::parse(value.toString())) return value.toString();
        return chineseMoney(toCurrency(value, t));
    }
    if (t == FieldType::Date || t == FieldType::DateTime) {
        // a stored date before 1901-01-02 stands for "no date"
        const QDate d = t == FieldType::Date ? value.toDate() : value.toDateTime().date();
        if (!d.isValid() || d < QDate(1901, 1, 2)) return QString();
    }
    if (t == FieldType::String && !f.isEmpty()) {
        // numbers and dates handed over as text still take their masks
        const QString s = value.toString();
        if (f.contains(QLatin1Char('0')) || f.contains(QLatin1Char('#'))) {
            // Text that does not parse, such as a remark in a column with a number mask, falls
            // through and prints unchanged.
            if (const auto c = Currency::parse(s)) return DataSet::formatValue(c->toVariant(), FieldType::Money, f);
        }
        return s;
    }
    if (t == FieldType::Blob) return QString();
    return DataSet::formatValue(value, t, f);
}

// ---------------------------------------------------------------- expressions and layout

namespace {

// One band at one position. y is in report units from the top of the page, and row is the master
// row it prints, or -1 for other bands. The band pointer leads into the template, so the
// template's bands must not change while a plan is in use.
struct Placed {
    const Band* band = nullptr;
    int y = 0;
    int row = -1;
};

struct PagePlan {
    QVector<Placed> placed;
    // The master rows on this page, both ends included; both stay -1 on a page without any, such
    // as one started just for the summary.
    int firstRow = -1, lastRow = -1;
};

// Expands template text for one placement at a time. The caller sets the public members before
// each band, because the same text gives another result on another page or row. The clock is read
// once at construction, so all pages carry the same date and time.
class Evaluator {
public:
    Evaluator(const ReportTemplate& t, const DataBinding& d, QStringList& warnings)
        : data_(d), warnings_(warnings), now_(site::now())   // [DATE] and [TIME] print the site's date and time
    {
        if (const Band* m = t.band(BandType::MasterData)) masterName_ = m->dataset;
    }

    // per placement
    int page = 0, pages = 0;
    int masterRow = -1;           // the row of the master band being filled, -1 elsewhere
    int pageFirstRow = -1, pageLastRow = -1;
    bool pageBand = false;        // page header, column header or page footer

    // Replaces each [expression] in one pass from left to right. Doubled brackets stand for
    // themselves, so "[[PAGE]]" prints "[PAGE]", while "[PAGE]" prints the page number. Results
    // are appended and not scanned again, so brackets inside data stay plain text.
    QString expand(const QString& text, const QString& defaultFormat)
    {
        QString out;
        const int n = int(text.size());
        for (int i = 0; i < n; ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('[')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('[')) {
                    out += QLatin1Char('[');
                    ++i;
                    continue;
                }
                const int end = text.indexOf(QLatin1Char(']'), i + 1);
                // Without a closing bracket the rest of the text is printed literally.
                if (end < 0) {
                    out += text.mid(i);
                    break;
                }
                out += evaluate(text.mid(i + 1, end - i - 1), defaultFormat);
                // Goes on behind the closing bracket; the loop's own increment steps over it.
                i = end;
            } else if (c == QLatin1Char(']') && i + 1 < n && text[i + 1] == QLatin1Char(']')) {
                out += QLatin1Char(']');
                ++i;
            } else {
                out += c;
            }
        }
        return out;
    }

    // The value of "Dataset.Field" for the current placement.
    QVariant fieldValue(const QString& ref, int* type)
    {
        // The name is split at the first dot, so a dataset name cannot contain one. A reference
        // without a dot, or starting with one, gives an invalid value.
        const int dot = ref.indexOf(QLatin1Char('.'));
        if (dot <= 0) return QVariant();
        const QString dsName = ref.left(dot).trimmed();
        const QString field = ref.mid(dot + 1).trimmed();
        const DataSet* ds = data_.dataSet(dsName);
        if (!ds) {
            warn(QStringLiteral("没有数据集 ") + dsName);
            return QVariant();
        }
        const int col = ds->fieldIndex(field);
        if (col < 0) {
            warn(QStringLiteral("数据集 ") + dsName + QStringLiteral(" 没有字段 ") + field);
            return QVariant();
        }
        // Set before the row is chosen, so the caller knows the type even when the dataset has no
        // rows.
        if (type) *type = int(ds->field(col).type);
        // Datasets other than the master are read at their first row. For the master it depends on
        // the band: on a page holding rows 20 to 39, a master band reads its own row, the page
        // header reads row 20, and the title or summary reads row 0.
        int row = 0;
        if (isMaster(dsName)) {
            if (masterRow >= 0) row = masterRow;
            else if (pageBand && pageFirstRow >= 0) row = pageFirstRow;
        }
        // Covers an empty dataset, where even row 0 does not exist.
        if (row >= ds->recordCount()) return QVariant();
        return ds->value(row, col);
    }

private:
    bool isMaster(const QString& ds) const
    {
        return !masterName_.isEmpty() && masterName_.compare(ds, Qt::CaseInsensitive) == 0;
    }

    void warn(const QString& w)
    {
        // The same text is expanded for row after row, so each message is kept once.
        if (!warnings_.contains(w)) warnings_ << w;
    }

    // Evaluates what stands between the brackets. The order of the tests is the order of
    // precedence: fixed words, then functions, then fields, then variables, so a variable called
    // "page" cannot be reached. The part after the first bar is the format: [A.B|0.00] prints
    // field B of A with the mask 0.00.
    QString evaluate(const QString& expr, const QString& defaultFormat)
    {
        QString body = expr;
        QString format;
        const int bar = expr.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            body = expr.left(bar);
            format = expr.mid(bar + 1).trimmed();
        }
        body = body.trimmed();
        // A format inside the expression wins over the object's own; the field's display format is
        // asked last, further down.
        if (format.isEmpty()) format = defaultFormat;
        const QString up = body.toUpper();
        if (up == QLatin1String("PAGE")) return QString::number(page);
        if (up == QLatin1String("PAGES")) return QString::number(pages);
        if (up == QLatin1String("DATE")) return formatValue(now_.date(), format.isEmpty() ? QStringLiteral("yyyy-mm-dd") : format);
        if (up == QLatin1String("TIME")) return formatValue(now_.time(), format.isEmpty() ? QStringLiteral("hh:nn:ss") : format);
        // Counts on from page to page, as it is taken from the dataset row; outside the master
        // band it is empty.
        if (up == QLatin1String("LINE")) return masterRow >= 0 ? QString::number(masterRow + 1) : QString();
        const int open = body.indexOf(QLatin1Char('('));
        if (open > 0 && body.endsWith(QLatin1Char(')'))) {
            const QString fn = body.left(open).trimmed().toUpper();
            // The two subtracted are the parentheses. SUM(A.B) has 8 characters with the opening
            // one at 3, so 3 characters are taken: A.B.
            const QString arg = body.mid(open + 1, body.size() - open - 2).trimmed();
            return aggregate(fn, arg, format);
        }
        if (body.contains(QLatin1Char('.'))) {
            int type = -1;
            const QVariant v = fieldValue(body, &type);
            // Only a field without a format from the expression or the object uses the one stored
            // in its dataset.
            if (format.isEmpty()) format = displayFormatOf(body);
            return formatValue(v, format, type);
        }
        if (data_.hasVariable(body)) return formatValue(data_.variable(body), format);
        warn(QStringLiteral("无法识别的表达式 [") + expr + QLatin1Char(']'));
        return QString();
    }

    QString displayFormatOf(const QString& ref) const
    {
        const int dot = ref.indexOf(QLatin1Char('.'));
        const DataSet* ds = data_.dataSet(ref.left(dot).trimmed());
        if (!ds) return QString();
        const int col = ds->fieldIndex(ref.mid(dot + 1).trimmed());
        return col < 0 ? QString() : ds->field(col).displayFormat;
    }

    // Works out SUM, PAGESUM and COUNT. The argument is Dataset.Field, though COUNT also takes a
    // bare dataset name and counts all its records. PAGESUM narrows the range only for the master
    // dataset; for another one it sums all rows, as SUM does.
    QString aggregate(const QString& fn, const QString& arg, const QString& format)
    {
        const int dot = arg.indexOf(QLatin1Char('.'));
        const QString dsName = (dot < 0 ? arg : arg.left(dot)).trimmed();
        const QString field = dot < 0 ? QString() : arg.mid(dot + 1).trimmed();
        if (fn != QLatin1String("SUM") && fn != QLatin1String("PAGESUM") && fn != QLatin1String("COUNT")) {
            warn(QStringLiteral("未知的函数 ") + fn);
            return QString();
        }
        const DataSet* ds = data_.dataSet(dsName);
        if (!ds) {
            warn(QStringLiteral("没有数据集 ") + dsName);
            return QString();
        }
        int from = 0, to = ds->recordCount() - 1;
        if (fn == QLatin1String("PAGESUM") && isMaster(dsName)) {
            from = pageFirstRow;
            // On a page without master rows the range ends at -1, so the loop below does not run
            // and the sum is zero.
            to = pageFirstRow < 0 ? -1 : pageLastRow;
        }
        // Returns before the field is looked up, since a count needs none.
        if (fn == QLatin1String("COUNT")) return formatValue(ds->recordCount(), format);
        const int col = ds->fieldIndex(field);
        if (col < 0) {
            warn(QStringLiteral("数据集 ") + dsName + QStringLiteral(" 没有字段 ") + field);
            return QString();
        }
        const FieldType t = ds->field(col).type;
        // Summed as Currency rather than double, so adding 0.10 ten times gives exactly 1.00. That
        // is why the result is formatted as money whatever the column's type.
        Currency sum;
        for (int r = std::max(0, from); r <= to && r < ds->recordCount(); ++r) {
            const QVariant v = ds->value(r, col);
            // A null adds nothing and is not reported.
            if (!v.isNull()) sum += toCurrency(v, t);
        }
        QString f = format;
        if (f.isEmpty()) f = ds->field(col).displayFormat;
        return formatValue(sum.toVariant(), f, int(FieldType::Money));
    }

    const DataBinding& data_;
    QStringList& warnings_;
    QDateTime now_;
    QString masterName_;
};

// What laying a report out places: objects and characters of template text, against
// ReportLimits.
struct WorkCount {
    qint64 objects = 0, text = 0;
    // Reaching a limit exactly is still allowed.
    bool over() const { return objects > ReportLimits::MaxPlacedObjects || text > ReportLimits::MaxPlacedText; }
    void add(const Band* b)
    {
        // Null is accepted so that an absent footer can be passed without a test.
        if (!b) return;
        objects += b->objects.size();
        // Counts the template's text as written, not the expanded text, so no data has to be read.
        for (const ReportObject& ob : b->objects) text += ob.text.size();
    }
};

// Plans the pages; stops planning as soon as work passes the limits (work.over()).
QVector<PagePlan> planPages(const ReportTemplate& tpl, const DataBinding& data, QStringList& warnings, WorkCount& work)
{
    const PageSetup& pg = tpl.page;
    const int top = pg.marginTop;
    const Band* title = tpl.band(BandType::ReportTitle);
    const Band* header = tpl.band(BandType::PageHeader);
    const Band* colHeader = tpl.band(BandType::ColumnHeader);
    const Band* master = tpl.band(BandType::MasterData);
    const Band* summary = tpl.band(BandType::Summary);
    const Band* footer = tpl.band(BandType::PageFooter);
    // The lowest point that rows and summary may reach, and also where the footer starts. With a
    // height of 297000, a bottom margin of 10000 and a footer of 8000 it is 279000. From a top of
    // 10000 and without headers, rows 6000 high fit 44 times; the 45th would end at 280000.
    const int limit = pg.height - pg.marginBottom - (footer ? footer->height : 0);

    QVector<PagePlan> pages;
    int y = top;
    int rowsOnPage = 0;
    // Puts a band at the current height on the last page and moves down by its height. It needs a
    // page, so startPage() has to run first.
    auto place = [&](const Band* b, int row = -1) {
        pages.last().placed.push_back({b, y, row});
        y += b->height;
        work.add(b);
    };
    // Resets the height and the row count, which the page break tests rely on. On the first page
    // the title stands above the page header, and the header may be switched off there.
    auto startPage = [&](bool first) {
        pages.push_back({});
        y = top;
        rowsOnPage = 0;
        work.add(footer);   // placed on every page once the pages are known
        if (first && title) place(title);
        if (header && (!first || header->printOnFirstPage)) place(header);
    };

    // One page exists even without data, so a template with no master band still prints its title,
    // headers and summary.
    startPage(true);
    if (master) {
        int rows = 0;
        if (!master->dataset.isEmpty()) {
            // A missing dataset leaves zero rows and a warning; the rest of the report is still
            // laid out.
            if (const DataSet* ds = data.dataSet(master->dataset)) rows = ds->recordCount();
            else warnings << QStringLiteral("没有数据集 ") + master->dataset;
        }
        // Printed once even when there are no rows, so an empty list still shows its headings.
        if (colHeader) place(colHeader);
        // The limit is tested at each row, so a huge dataset stops early and does not fill memory
        // with pages. A page is broken only when it already holds a row; without that condition a
        // band that is too tall would start new pages without being placed.
        for (int r = 0; r < rows && !work.over(); ++r) {
            // a band taller than an empty page is placed anyway rather than never
            if (y + master->height > limit && rowsOnPage > 0) {
                startPage(false);
                if (colHeader) place(colHeader);
            }
            place(master, r);
            PagePlan& p = pages.last();
            // Records the page's row range, which PAGESUM and the fields in page headers and
            // footers use.
            if (p.firstRow < 0) p.firstRow = r;
            p.lastRow = r;
            ++rowsOnPage;
        }
    }
    // The plan is incomplete here, without summary and footers; callers test work.over() and drop
    // it.
    if (work.over()) return pages;
    if (summary) {
        // A page started for the summary gets the page header but no column header.
        if (y + summary->height > limit && rowsOnPage > 0) startPage(false);
        place(summary);
    }
    if (footer) {
        // Added last and at a fixed height, below whatever the page holds. The work was already
        // counted when each page started.
        for (PagePlan& p : pages) p.placed.push_back({footer, limit, -1});
    }
    return pages;
}

QString reportName(const ReportTemplate& tpl)
{
    return tpl.title.trimmed().isEmpty() ? QStringLiteral("报表") : QStringLiteral("报表“%1”").arg(tpl.title.trimmed());
}

// The operator's message for a report whose work passed the limits.
QString tooMuchWork(const ReportTemplate& tpl, const DataBinding& data, const WorkCount& work)
{
    // These totals describe the template itself, to set beside the row count: few objects and many
    // rows point to the data, many objects to the template.
    qint64 objects = 0, text = 0;
    for (const Band& b : tpl.bands) {
        objects += b.objects.size();
        for (const ReportObject& ob : b.objects) text += ob.text.size();
    }
    qint64 rows = 0;
    if (const Band* m = tpl.band(BandType::MasterData))
        if (const DataSet* ds = m->dataset.isEmpty() ? nullptr : data.dataSet(m->dataset)) rows = ds->recordCount();
    // Called only once a limit is passed, so when the objects are within theirs it must be the
    // text. If both are over, the objects are reported.
    if (work.objects > ReportLimits::MaxPlacedObjects)
        return QStringLiteral("%1太大，没有打印：模板有 %2 个对象，要打印 %3 行数据，排版超过了一次打印的上限（%4 个对象）。"
                              "请在“报表设计”中检查这个报表。")
            .arg(reportName(tpl)).arg(objects).arg(rows).arg(ReportLimits::MaxPlacedObjects);
    return QStringLiteral("%1的文字太多，没有打印：模板有 %2 个字，要打印 %3 行数据，排版超过了一次打印的上限（%4 个字）。"
                          "请在“报表设计”中检查这个报表。")
        .arg(reportName(tpl)).arg(text).arg(rows).arg(ReportLimits::MaxPlacedText);
}

QString resolveFile(const QString& file, const QString& baseDir)
{
    // Without a base folder a relative name is left alone, and the system then takes it from the
    // working directory.
    if (file.isEmpty() || QFileInfo(file).isAbsolute() || baseDir.isEmpty()) return file;
    return QDir(baseDir).filePath(file);
}

} // namespace

// Plans the pages without expanding text or reading pictures, so the size can be tested before the
// costly part. An empty string means the report fits; planning warnings are dropped because
// rendering collects them again.
QString checkReportSize(const ReportTemplate& tpl, const DataBinding& data)
{
    QStringList warnings;
    WorkCount work;
    planPages(tpl, data, warnings, work);
    return work.over() ? tooMuchWork(tpl, data, work) : QString();
}

// Reads a picture, or returns a null image for anything that fails: an empty name, a missing file,
// something other than a regular file, or contents that are no picture.
QImage readImageFile(const QString& path)
{
    if (path.isEmpty()) return QImage();
    const QByteArray name = QFile::encodeName(path);
    // a pipe, a device or a folder is never opened: opening or reading one may not end
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return QImage();
    // and the file opened is the one looked at: replaced by a pipe in between, the open
    // does not wait and the check below refuses it
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // From here until QFile takes it over, the descriptor has to be closed by hand on each way
    // out.
    if (fd < 0) return QImage();
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return QImage();
    }
    QFile f;
    // With AutoCloseHandle the QFile closes the descriptor when it is destroyed, but only if this
    // open succeeds, so the failing branch closes it here.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QImage();
    }
    // Declared after the file it reads from, so it is destroyed first.
    QImageReader reader(&f);
    return reader.read();
}

namespace {

// The datasets a template may name, by lower-case name: their fields (lower case), or no
// list when the fields cannot be known.
using KnownSets = QHash<QString, std::optional<QSet<QString>>>;

// Merges the datasets declared in the template with those bound now. If both list fields for one
// name, either list will do: declared x and bound y allow x and y.
KnownSets knownDatasets(const ReportTemplate& tpl, const DataBinding* data)
{
    KnownSets known;
    auto add = [&known](const QString& name, const QStringList& fields, bool fieldsKnown) {
        const QString key = name.trimmed().toLower();
        if (key.isEmpty()) return;
        auto it = known.find(key);
        if (!fieldsKnown) {
            // A dataset declared without fields is marked as unknown and stays so, even if bound
            // data could list them. Its field names are then not questioned.
            known.insert(key, std::nullopt);
            return;
        }
        if (it != known.end() && !it->has_value()) return;
        QSet<QString> set = it != known.end() ? **it : QSet<QString>();
        for (const QString& f : fields) set.insert(f.trimmed().toLower());
        known.insert(key, set);
    };
    for (const DatasetDecl& d : tpl.datasets) add(d.name, d.fields, !d.fields.isEmpty());
    if (data) {
        for (const QString& n : data->dataSetNames())
            if (const DataSet* ds = data->dataSet(n)) add(n, ds->fieldNames(), true);
    }
    return known;
}

// Collects the problems of one template without evaluating any data. where_ holds the place put in
// front of each message, so it is set before a check and put back after it. One object serves one
// run, as the list of problems is not cleared.
class TemplateChecker {
public:
    TemplateChecker(const ReportTemplate& tpl, const DataBinding* data) : data_(data), known_(knownDatasets(tpl, data)) {}

    QStringList run(const ReportTemplate& tpl)
    {
        for (const Band& b : tpl.bands) {
            where_ = bandTypeCaption(b.type);
            // Only the master band repeats over a dataset, so the other bands need none.
            if (b.type == BandType::MasterData) {
                if (b.dataset.trimmed().isEmpty())
                    problem(QStringLiteral("没有选择数据集，不会打印任何行"));
                else if (!known_.contains(b.dataset.trimmed().toLower()))
                    problem(QStringLiteral("数据集 %1 不存在，不会打印任何行").arg(b.dataset));
            }
            for (const ReportObject& ob : b.objects) {
                if (ob.type == ObjectType::Text) text(ob.text);
                if (ob.type == ObjectType::Image && !ob.imageField.trimmed().isEmpty()) {
                    // The picture's field is named in the place, as fieldRef() adds no expression
                    // text when called for a picture.
                    where_ = bandTypeCaption(b.type) + QStringLiteral("：图片 ") + ob.imageField;
                    fieldRef(ob.imageField, false);
                    where_ = bandTypeCaption(b.type);
                }
            }
        }
        return problems_;
    }

private:
    void problem(const QString& what) { problems_ << where_ + QStringLiteral("：") + what; }

    // Finds expressions by the same bracket rules as Evaluator::expand(). Doubled closing brackets
    // need no handling, as they only affect what is printed.
    void text(const QString& t)
    {
        // The start of the text, with line breaks turned into spaces, shows the operator which
        // object is meant while keeping the message on one line.
        const QString head = firstCharacters(t, 40);
        const QString shown = head.size() < t.size() ? head + QStringLiteral("…") : t;
        const QString band = where_;
        where_ = band + QStringLiteral("：文本“") + QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' '))
                 + QStringLiteral("”");
        const int n = int(t.size());
        for (int i = 0; i < n; ++i) {
            if (t[i] != QLatin1Char('[')) continue;
            if (i + 1 < n && t[i + 1] == QLatin1Char('[')) {
                ++i;
                continue;
            }
            const int end = t.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0) {
                // Positions are counted from 1: in "ab[x" the bracket is reported as character 3.
                // The search ends here because printing treats the rest as plain text.
                problem(QStringLiteral("第 %1 个字符的“[”没有对应的“]”（要打印“[”本身请写“[[”）").arg(i + 1));
                break;
            }
            expression(t.mid(i + 1, end - i - 1));
            i = end;
        }
        where_ = band;
    }

    // Sorts an expression in the same order as Evaluator::evaluate(), but only asks whether its
    // names exist. The format after the bar is not checked.
    void expression(const QString& expr)
    {
        const QString body = expr.section(QLatin1Char('|'), 0, 0).trimmed();
        const QString up = body.toUpper();
        if (body.isEmpty()) {
            problem(QStringLiteral("空的表达式 []"));
            return;
        }
        for (const char* b : {"PAGE", "PAGES", "DATE", "TIME", "LINE"})
            if (up == QLatin1String(b)) return;
        const int open = body.indexOf(QLatin1Char('('));
        if (open > 0 && body.endsWith(QLatin1Char(')'))) {
            const QString fn = body.left(open).trimmed().toUpper();
            const QString arg = body.mid(open + 1, body.size() - open - 2).trimmed();
            if (fn != QLatin1String("SUM") && fn != QLatin1String("PAGESUM") && fn != QLatin1String("COUNT")) {
                problem(QStringLiteral("[%1]：没有函数 %2（可用 SUM、PAGESUM、COUNT）").arg(expr, body.left(open).trimmed()));
                return;
            }
            // A bare dataset name is enough for COUNT; with a dot, the field is checked as well.
            if (fn == QLatin1String("COUNT") && !arg.contains(QLatin1Char('.'))) {
                dataset(arg, expr);
                return;
            }
            fieldRef(arg, true, expr);
            return;
        }
        if (body.contains(QLatin1Char('.'))) {
            fieldRef(body, true, expr);
            return;
        }
        // Variables are known only from bound data, so without data a bare name is reported.
        if (data_ && data_->hasVariable(body)) return;
        problem(QStringLiteral("无法识别的表达式 [%1]").arg(expr));
    }

    bool dataset(const QString& name, const QString& expr)
    {
        if (known_.contains(name.trimmed().toLower())) return true;
        problem(QStringLiteral("[%1]：没有数据集 %2").arg(expr, name.trimmed()));
        return false;
    }

    void fieldRef(const QString& ref, bool inText, const QString& expr = QString())
    {
        const QString shown = inText ? QStringLiteral("[%1]：").arg(expr) : QString();
        const int dot = ref.indexOf(QLatin1Char('.'));
        const QString ds = (dot < 0 ? ref : ref.left(dot)).trimmed();
        const QString field = dot < 0 ? QString() : ref.mid(dot + 1).trimmed();
        // Catches a missing dot, dataset or field, as in SUM(A), A. or .B, before the names are
        // looked up.
        if (dot <= 0 || field.isEmpty()) {
            problem(shown + QStringLiteral("应写成“数据集.字段”：%1").arg(ref.trimmed()));
            return;
        }
        const auto it = known_.constFind(ds.toLower());
        if (it == known_.constEnd()) {
            problem(shown + QStringLiteral("没有数据集 %1").arg(ds));
            return;
        }
        // A dataset whose fields are unknown passes here whatever the field is called.
        if (it->has_value() && !(*it)->contains(field.toLower()))
            problem(shown + QStringLiteral("数据集 %1 没有字段 %2").arg(ds, field));
    }

    const DataBinding* data_;
    KnownSets known_;
    QString where_;
    QStringList problems_;
};

} // namespace

QStringList checkTemplate(const ReportTemplate& tpl, const DataBinding* data)
{
    // A fresh checker for each call, so problems of an earlier run do not come back.
    return TemplateChecker(tpl, data).run(tpl);
}

// Produces the pages ready for painting. A report over the limits comes back with refusal set and
// no pages. If progress returns false, rendering stops and the pages finished so far are returned,
// so the caller has to remember that it cancelled.
RenderedReport renderReport(const ReportTemplate& tpl, const DataBinding& data, const QString& baseDir,
                            const PageProgress& progress)
{
    RenderedReport out;
    out.page = tpl.page;
    out.fontFamily = tpl.fontFamily.isEmpty() ? ReportTemplate::defaultFontFamily() : tpl.fontFamily;
    WorkCount work;
    const QVector<PagePlan> plans = planPages(tpl, data, out.warnings, work);
    if (work.over()) {
        out.refusal = tooMuchWork(tpl, data, work);
        return out;
    }
    Evaluator ev(tpl, data, out.warnings);
    // The planned total, so [PAGES] is right from the first page on.
    ev.pages = int(plans.size());
    QHash<QString, QImage> fileImages;   // by the file's canonical path: each file read once
    for (int i = 0; i < plans.size(); ++i) {
        const PagePlan& plan = plans[i];
        RenderedPage page;
        ev.page = i + 1;
        ev.pageFirstRow = plan.firstRow;
        ev.pageLastRow = plan.lastRow;
        for (const Placed& pl : plan.placed) {
            // Set for each band before its objects are expanded. Outside the master band the row
            // must be -1, or a header would print the row of the band before it.
            ev.masterRow = pl.band->type == BandType::MasterData ? pl.row : -1;
            ev.pageBand = pl.band->type == BandType::PageHeader || pl.band->type == BandType::ColumnHeader
                || pl.band->type == BandType::PageFooter;
            for (const ReportObject& ob : pl.band->objects) {
                RenderItem item;
                item.object = ob;
                // Report units from the paper's corner: the left margin is added here, while the
                // top margin is already part of the band's height on the page.
                item.rect = QRectF(tpl.page.marginLeft + ob.x, pl.y + ob.y, ob.width, ob.height);
                if (ob.type == ObjectType::Text) {
                    item.text = ev.expand(ob.text, ob.format);
                } else if (ob.type == ObjectType::Image) {
                    if (!ob.imageField.isEmpty()) {
                        const QVariant v = ev.fieldValue(ob.imageField, nullptr);
                        // Only binary fields are decoded; for a value of another type the image
                        // stays null and paintItem() draws just the frame, if there is one.
                        if (v.metaType().id() == QMetaType::QByteArray) item.image = QImage::fromData(v.toByteArray());
                    } else if (!ob.imageFile.isEmpty()) {
                        const QString path = resolveFile(ob.imageFile, baseDir);
                        const QString canonical = QFileInfo(path).canonicalFilePath();
                        // The canonical path is empty for a file that does not exist, so the plain
                        // path takes its place as the key.
                        const QString key = canonical.isEmpty() ? path : canonical;
                        auto it = fileImages.find(key);
                        if (it == fileImages.end()) {
                            const QImage img = readImageFile(path);
                            if (img.isNull()) out.warnings << QStringLiteral("无法读取图片 ") + ob.imageFile;
                            // A failed read is stored too, so a missing logo on 50 pages is tried
                            // and reported once.
                            it = fileImages.insert(key, img);
                        }
                        item.image = *it;
                    }
                }
                page.items.push_back(std::move(item));
            }
        }
        out.pages.push_back(std::move(page));
        // Called after the page is complete, so the page just counted is part of the result.
        if (progress && !progress(i + 1, int(plans.size()))) break;
    }
    return out;
}

// ---------------------------------------------------------------- painting

namespace {

QFont makeFont(const FontSpec& f, const QString& family, double fontScale)
{
    QFont font(f.family.isEmpty() ? family : f.family);
    // Held at 1 point or more, since Qt accepts only sizes above zero and a small zoom could come
    // close to it.
    font.setPointSizeF(std::max(1.0, f.size * fontScale));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QPen makePen(const ReportObject& ob, double ppu)
{
    QPen pen(ob.color.isValid() ? ob.color : QColor(Qt::black));
    // A width of 0 is Qt's hairline, one pixel at any scale. Other widths do not go below one
    // pixel: 200 units are 4.7 pixels at 600 dpi, but 0.76 at 96 dpi, which is raised to 1.
    pen.setWidthF(ob.lineWidth > 0 ? std::max(1.0, ob.lineWidth * ppu) : 0.0);
    // Borders are drawn as separate lines; the square ends make them meet at the corners without a
    // gap.
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

} // namespace

// Draws one item at ppu pixels per report unit, so screen and printer share the same code. The
// painter's state is saved and restored, so pens, brushes and fonts do not leak into the next
// item.
void paintItem(QPainter& painter, const RenderItem& item, const QString& fontFamily, double ppu)
{
    const ReportObject& ob = item.object;
    const QRectF r(item.rect.x() * ppu, item.rect.y() * ppu, item.rect.width() * ppu, item.rect.height() * ppu);
    painter.save();
    switch (ob.type) {
    case ObjectType::Text: {
        // The order matters: background first, then borders, then text, or the fill would cover
        // the others.
        if (ob.fill.isValid()) painter.fillRect(r, ob.fill);
        if (!ob.borders.isEmpty()) {
            painter.setPen(makePen(ob, ppu));
            if (ob.borders.contains(QLatin1Char('L'))) painter.drawLine(r.topLeft(), r.bottomLeft());
            if (ob.borders.contains(QLatin1Char('T'))) painter.drawLine(r.topLeft(), r.topRight());
            if (ob.borders.contains(QLatin1Char('R'))) painter.drawLine(r.topRight(), r.bottomRight());
            if (ob.borders.contains(QLatin1Char('B'))) painter.drawLine(r.bottomLeft(), r.bottomRight());
        }
        const QPaintDevice* dev = painter.device();
        const double dpi = dev ? dev->logicalDpiY() : 96.0;
        // Qt turns points into pixels by the device's dpi, so only the zoom beyond real size is
        // passed on. A 600 dpi printer with ppu 600/25400 gives 1, and a 96 dpi screen at double
        // size gives 2.
        painter.setFont(makeFont(ob.font, fontFamily, ppu * 25400.0 / dpi));
        painter.setPen(ob.color.isValid() ? ob.color : QColor(Qt::black));
        // Keeps the text off the borders by 0.5 mm at the sides and 0.2 mm above and below, as
        // 1000 units are one millimetre.
        const double padX = 500 * ppu, padY = 200 * ppu;
        const QRectF tr = r.adjusted(padX, padY, -padX, -padY);
        int flags = ob.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
        flags |= ob.hAlign == HAlign::Center ? Qt::AlignHCenter : ob.hAlign == HAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
        flags |= ob.vAlign == VAlign::Top ? Qt::AlignTop : ob.vAlign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
        painter.drawText(tr, flags, item.text);
        break;
    }
    case ObjectType::Line:
        painter.setPen(makePen(ob, ppu));
        // Runs from the top left to the bottom right corner, so a height of 0 gives a level line
        // and a width of 0 an upright one.
        painter.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.bottom()));
        break;
    case ObjectType::Box:
        if (ob.fill.isValid()) painter.fillRect(r, ob.fill);
        painter.setPen(makePen(ob, ppu));
        // The fill is already painted; without this, drawRect() would also fill with whatever
        // brush the painter holds.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        break;
    case ObjectType::Image: {
        if (!item.image.isNull()) {
            QRectF target = r;
            if (ob.keepAspect) {
                // Fits the picture inside the rectangle and centres it: a 400 by 200 picture in a
                // 100 by 100 area becomes 100 by 50 with 25 free above and below. Without
                // keepAspect it is stretched to the full area.
                QSizeF s = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(), s.height());
            }
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, item.image);
        }
        // For a picture, any border letter gives the whole frame, and it is drawn even when there
        // is no image.
        if (!ob.borders.isEmpty()) {
            painter.setPen(makePen(ob, ppu));
            painter.drawRect(r);
        }
        break;
    }
    }
    painter.restore();
}

void paintPage(QPainter& painter, const RenderedReport& report, int pageIndex, double ppu)
{
    // An index outside the report draws nothing, so a preview may ask while the report is empty.
    if (pageIndex < 0 || pageIndex >= report.pages.size()) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Items are painted in the order they were rendered, so a later object covers an earlier one.
    for (const RenderItem& item : report.pages[pageIndex].items) paintItem(painter, item, report.fontFamily, ppu);
}

// Sets the paper to the template's page. Call it before painting starts, since paintToPrinter()
// takes the layout as it finds it.
void setupPrinter(QPrinter& printer, const PageSetup& page)
{
    QSizeF mm(page.width / double(UnitsPerMm), page.height / double(UnitsPerMm));
    QPageLayout::Orientation o = QPageLayout::Portrait;
    if (mm.width() > mm.height()) {
        // QPageSize describes upright paper and the orientation turns it, so a page of 297 by 210
        // mm is passed as 210 by 297 with Landscape.
        mm.transpose();
        o = QPageLayout::Landscape;
    }
    const QPageSize size(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    // Margins are zero and the full page is used because the item positions already contain the
    // template's margins; printer margins would shift everything by a second offset.
    printer.setPageLayout(QPageLayout(size, o, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFullPage(true);
}

// Paints all pages in one print job. It returns false both for a printer failure and when progress
// asks to stop, so a caller that must tell them apart has to note the cancellation itself.
bool paintToPrinter(QPrinter& printer, const RenderedReport& report, const PageProgress& progress)
{
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // There are 25400 report units to the inch, so at 600 dpi one unit is about 0.024 pixels.
    const double ppu = printer.resolution() / 25400.0;
    const int pages = int(report.pages.size());
    for (int i = 0; i < pages; ++i) {
        // begin() has already opened the first page; asking for a new one there would print a
        // blank sheet in front.
        if (i > 0 && !printer.newPage()) return false;
        paintPage(painter, report, i, ppu);
        if (progress && !progress(i + 1, pages)) {
            painter.end();
            return false;
        }
    }
    return painter.end();
}

} // namespace report
