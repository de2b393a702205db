/*
 * Turns a report template into JSON and back, reads and writes it as a file, and edits its bands
 * and dataset declarations in memory. Loading runs from load through fromJson, which checks the
 * document before it fills a new template, to objectFromJson for each object; save goes through
 * toJson and objectToJson. The writers leave out a number of values that equal what the readers
 * put in for a missing key, so such a default has to change on both sides together. The bands stay
 * in enum order with at most one of each type: fromJson and ensureBand see to that, and code that
 * appends to bands itself must do the same and call sortBands.
 */
#include "ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

namespace report {

namespace {

// Indexed by the integer value of BandType, so the order here must follow the enum exactly. The
// strings are stored in template files: renaming one makes fromJson refuse the files written with
// the old name.
const char* const kBandKeys[BandTypeCount] = {"reportTitle", "pageHeader", "columnHeader",
                                              "masterData", "summary", "pageFooter"};

QString hKey(HAlign a)
{
    switch (a) {
    case HAlign::Center: return QStringLiteral("center");
    case HAlign::Right: return QStringLiteral("right");
    default: return QStringLiteral("left");
    }
}
// An unknown or missing key falls back to Left instead of failing, and Left is also what hKey
// writes for anything that is neither Center nor Right.
HAlign hFromKey(const QString& k)
{
    if (k == QLatin1String("center")) return HAlign::Center;
    if (k == QLatin1String("right")) return HAlign::Right;
    return HAlign::Left;
}
QString vKey(VAlign a)
{
    switch (a) {
    case VAlign::Top: return QStringLiteral("top");
    case VAlign::Bottom: return QStringLiteral("bottom");
    default: return QStringLiteral("center");
    }
}
// Falls back to Center, the default of ReportObject, where the horizontal counterpart falls back
// to Left.
VAlign vFromKey(const QString& k)
{
    if (k == QLatin1String("top")) return VAlign::Top;
    if (k == QLatin1String("bottom")) return VAlign::Bottom;
    return VAlign::Center;
}

// Unlike the alignment keys, an unknown type has no fallback: the empty result makes
// objectFromJson fail, and with it the whole load. The keys must match those objectTypeKey writes,
// in exact case.
std::optional<ObjectType> objectFromKey(const QString& k)
{
    if (k == QLatin1String("text")) return ObjectType::Text;
    if (k == QLatin1String("line")) return ObjectType::Line;
    if (k == QLatin1String("box")) return ObjectType::Box;
    if (k == QLatin1String("image")) return ObjectType::Image;
    return std::nullopt;
}

// Brings the sides into the one order L, T, R, B, in upper case, each at most once, and drops
// other characters: "bTxb" becomes "TB". Two spellings of the same frame therefore compare equal
// after loading.
QString normBorders(const QString& s)
{
    QString out;
    for (QChar c : {QLatin1Char('L'), QLatin1Char('T'), QLatin1Char('R'), QLatin1Char('B')})
        if (s.contains(c, Qt::CaseInsensitive)) out += c;
    return out;
}

// Rounds a fractional number to the nearest unit, so 199.6 gives 200. A missing key and a value of
// another kind, such as the string "200", both give def.
int intOf(const QJsonObject& o, const char* key, int def)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? int(qRound64(v.toDouble())) : def;
}

// Optional keys are written only when they differ from what objectFromJson assumes without them,
// which keeps the files short. Text properties are written for Text objects only, and the
// picture's source for images only.
QJsonObject objectToJson(const ReportObject& ob)
{
    QJsonObject o;
    o.insert(QStringLiteral("type"), objectTypeKey(ob.type));
    if (!ob.name.isEmpty()) o.insert(QStringLiteral("name"), ob.name);
    o.insert(QStringLiteral("x"), ob.x);
    o.insert(QStringLiteral("y"), ob.y);
    o.insert(QStringLiteral("width"), ob.width);
    o.insert(QStringLiteral("height"), ob.height);
    if (ob.type == ObjectType::Text) {
        o.insert(QStringLiteral("text"), ob.text);
        if (!ob.format.isEmpty()) o.insert(QStringLiteral("format"), ob.format);
        QJsonObject f;
        if (!ob.font.family.isEmpty()) f.insert(QStringLiteral("family"), ob.font.family);
        f.insert(QStringLiteral("size"), ob.font.size);
        if (ob.font.bold) f.insert(QStringLiteral("bold"), true);
        if (ob.font.italic) f.insert(QStringLiteral("italic"), true);
        if (ob.font.underline) f.insert(QStringLiteral("underline"), true);
        o.insert(QStringLiteral("font"), f);
        o.insert(QStringLiteral("align"), hKey(ob.hAlign));
        o.insert(QStringLiteral("valign"), vKey(ob.vAlign));
        if (!ob.wordWrap) o.insert(QStringLiteral("wordWrap"), false);
        if (!ob.borders.isEmpty()) o.insert(QStringLiteral("borders"), ob.borders);
    }
    // An image with no borders and a width of 200 omits the key, and reading puts the 200 back; a
    // line, box or text always states its width, even at 200.
    if (ob.type != ObjectType::Image || !ob.borders.isEmpty() || ob.lineWidth != 200)
        o.insert(QStringLiteral("lineWidth"), ob.lineWidth);
    // Black and an invalid colour are both left out, and both read back as black.
    if (ob.color.isValid() && ob.color != QColor(Qt::black)) o.insert(QStringLiteral("color"), ob.color.name());
    if (ob.fill.isValid()) o.insert(QStringLiteral("fill"), ob.fill.name());
    if (ob.type == ObjectType::Image) {
        if (!ob.imageFile.isEmpty()) o.insert(QStringLiteral("file"), ob.imageFile);
        if (!ob.imageField.isEmpty()) o.insert(QStringLiteral("field"), ob.imageField);
        if (!ob.keepAspect) o.insert(QStringLiteral("keepAspect"), false);
    }
    return o;
}

// Fills *ob key by key; only an unknown type fails, and other missing or mistyped values take
// defaults. A missing width or height becomes 0 here, not the 20000 and 5000 of a freshly made
// ReportObject. error must not be null: fromJson passes its own string when its caller gave none.
bool objectFromJson(const QJsonObject& o, ReportObject* ob, QString* error)
{
    const auto t = objectFromKey(o.value(QStringLiteral("type")).toString());
    if (!t) {
        *error = QStringLiteral("未知的对象类型：") + o.value(QStringLiteral("type")).toString();
        return false;
    }
    ob->type = *t;
    ob->name = o.value(QStringLiteral("name")).toString();
    ob->x = intOf(o, "x", 0);
    ob->y = intOf(o, "y", 0);
    ob->width = intOf(o, "width", 0);
    ob->height = intOf(o, "height", 0);
    ob->text = o.value(QStringLiteral("text")).toString();
    ob->format = o.value(QStringLiteral("format")).toString();
    const QJsonObject f = o.value(QStringLiteral("font")).toObject();
    ob->font.family = f.value(QStringLiteral("family")).toString();
    ob->font.size = f.value(QStringLiteral("size")).toDouble(10);
    if (ob->font.size <= 0) ob->font.size = 10;
    ob->font.bold = f.value(QStringLiteral("bold")).toBool(false);
    ob->font.italic = f.value(QStringLiteral("italic")).toBool(false);
    ob->font.underline = f.value(QStringLiteral("underline")).toBool(false);
    ob->hAlign = hFromKey(o.value(QStringLiteral("align")).toString());
    ob->vAlign = vFromKey(o.value(QStringLiteral("valign")).toString());
    ob->wordWrap = o.value(QStringLiteral("wordWrap")).toBool(true);
    ob->borders = normBorders(o.value(QStringLiteral("borders")).toString());
    ob->lineWidth = std::max(0, intOf(o, "lineWidth", 200));
    const QString color = o.value(QStringLiteral("color")).toString();
    ob->color = color.isEmpty() ? QColor(Qt::black) : QColor(color);
    // A colour name that Qt cannot parse gives an invalid QColor, replaced by black here. The fill
    // below needs no such step, because an invalid fill already means not filled.
    if (!ob->color.isValid()) ob->color = Qt::black;
    const QString fill = o.value(QStringLiteral("fill")).toString();
    ob->fill = fill.isEmpty() ? QColor() : QColor(fill);
    ob->imageFile = o.value(QStringLiteral("file")).toString();
    ob->imageField = o.value(QStringLiteral("field")).toString();
    ob->keepAspect = o.value(QStringLiteral("keepAspect")).toBool(true);
    return true;
}

} // namespace

// Reads the table without a bounds check, so t must be one of the six enumerators.
QString bandTypeKey(BandType t) { return QString::fromLatin1(kBandKeys[int(t)]); }

std::optional<BandType> bandTypeFromKey(const QString& key)
{
    for (int i = 0; i < BandTypeCount; ++i)
        if (key == QLatin1String(kBandKeys[i])) return BandType(i);
    return std::nullopt;
}

// The switch has no default case, so a compiler can warn when a new enumerator lacks its caption.
// The empty string is returned only for a value outside the enum.
QString bandTypeCaption(BandType t)
{
    switch (t) {
    case BandType::ReportTitle: return QStringLiteral("报表标题");
    case BandType::PageHeader: return QStringLiteral("页眉");
    case BandType::ColumnHeader: return QStringLiteral("栏目标题");
    case BandType::MasterData: return QStringLiteral("主数据");
    case BandType::Summary: return QStringLiteral("报表合计");
    case BandType::PageFooter: return QStringLiteral("页脚");
    }
    return QString();
}

QString objectTypeKey(ObjectType t)
{
    switch (t) {
    case ObjectType::Text: return QStringLiteral("text");
    case ObjectType::Line: return QStringLiteral("line");
    case ObjectType::Box: return QStringLiteral("box");
    case ObjectType::Image: return QStringLiteral("image");
    }
    return QString();
}

QString objectTypeCaption(ObjectType t)
{
    switch (t) {
    case ObjectType::Text: return QStringLiteral("文本");
    case ObjectType::Line: return QStringLiteral("线条");
    case ObjectType::Box: return QStringLiteral("方框");
    case ObjectType::Image: return QStringLiteral("图片");
    }
    return QString();
}

// The choice is made on the first call and kept for the life of the process, so fonts installed
// later are not noticed. QFontDatabase needs the QGuiApplication to exist by then. The preferred
// names are tried in order, then the first family that supports simplified Chinese.
QString ReportTemplate::defaultFontFamily()
{
    // A family that carries Chinese: the one the workstation has, else the one we install.
    static const QString family = [] {
        const QStringList cjk = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        for (const char* pref : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Source Han Sans SC", "SimSun"})
            if (cjk.contains(QLatin1String(pref))) return QString::fromLatin1(pref);
        return cjk.isEmpty() ? QStringLiteral("WenQuanYi Micro Hei") : cjk.first();
    }();
    return family;
}

// QJsonObject keeps its keys sorted, so the order of the insert calls does not affect the output,
// while datasets, bands and objects keep their order as arrays.
QByteArray ReportTemplate::toJson() const
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), QStringLiteral("brixel-report"));
    root.insert(QStringLiteral("version"), FormatVersion);
    root.insert(QStringLiteral("title"), title);
    if (!fontFamily.isEmpty()) root.insert(QStringLiteral("fontFamily"), fontFamily);
    QJsonObject pg;
    pg.insert(QStringLiteral("width"), page.width);
    pg.insert(QStringLiteral("height"), page.height);
    pg.insert(QStringLiteral("marginLeft"), page.marginLeft);
    pg.insert(QStringLiteral("marginTop"), page.marginTop);
    pg.insert(QStringLiteral("marginRight"), page.marginRight);
    pg.insert(QStringLiteral("marginBottom"), page.marginBottom);
    root.insert(QStringLiteral("page"), pg);
    QJsonArray ds;
    for (const DatasetDecl& d : datasets) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), d.name);
        o.insert(QStringLiteral("fields"), QJsonArray::fromStringList(d.fields));
        ds.append(o);
    }
    root.insert(QStringLiteral("datasets"), ds);
    QJsonArray bs;
    for (const Band& b : bands) {
        QJsonObject o;
        o.insert(QStringLiteral("type"), bandTypeKey(b.type));
        o.insert(QStringLiteral("height"), b.height);
        // A dataset name held by another kind of band is not saved, and printOnFirstPage is saved
        // only for a page header that turns it off.
        if (b.type == BandType::MasterData) o.insert(QStringLiteral("dataset"), b.dataset);
        if (b.type == BandType::PageHeader && !b.printOnFirstPage) o.insert(QStringLiteral("printOnFirstPage"), false);
        QJsonArray objs;
        for (const ReportObject& ob : b.objects) objs.append(objectToJson(ob));
        o.insert(QStringLiteral("objects"), objs);
        bs.append(o);
    }
    root.insert(QStringLiteral("bands"), bs);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Builds a separate template and returns it only when everything was accepted; each failing path
// sets err first, which load relies on when it puts the file name before the message.
std::optional<ReportTemplate> ReportTemplate::fromJson(const QByteArray& json, QString* error)
{
    QString dummy;
    QString& err = error ? *error : dummy;
    // Tested before parsing so that an empty file gets a message of its own instead of a parse
    // position.
    if (json.trimmed().isEmpty()) {
        err = QStringLiteral("报表文件格式错误：文件是空的");
        return std::nullopt;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (doc.isNull()) {
        err = QStringLiteral("报表文件格式错误：第 %1 个字符附近不是有效的 JSON 文本").arg(pe.offset);
        return std::nullopt;
    }
    if (!doc.isObject()) {
        err = QStringLiteral("报表文件格式错误：文件内容应是一个报表（以“{”开始的 JSON 对象），不是数组或单个的值");
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String("brixel-report")) {
        err = QStringLiteral("不是本系统的报表文件");
        return std::nullopt;
    }
    // Older versions are accepted, and so is a file without a version, which counts as 0. With
    // FormatVersion 1, a file of version 2 is refused.
    if (root.value(QStringLiteral("version")).toInt(0) > FormatVersion) {
        err = QStringLiteral("报表文件的版本较新，本程序无法读取");
        return std::nullopt;
    }
    ReportTemplate t;
    t.title = root.value(QStringLiteral("title")).toString();
    t.fontFamily = root.value(QStringLiteral("fontFamily")).toString();
    const QJsonObject pg = root.value(QStringLiteral("page")).toObject();
    t.page.width = intOf(pg, "width", 210000);
    t.page.height = intOf(pg, "height", 297000);
    t.page.marginLeft = intOf(pg, "marginLeft", 10000);
    t.page.marginTop = intOf(pg, "marginTop", 10000);
    t.page.marginRight = intOf(pg, "marginRight", 10000);
    t.page.marginBottom = intOf(pg, "marginBottom", 10000);
    // Only the page size is checked; the margins are taken as they are read.
    if (t.page.width <= 0 || t.page.height <= 0) {
        err = QStringLiteral("报表的页面尺寸无效");
        return std::nullopt;
    }
    for (const QJsonValue& v : root.value(QStringLiteral("datasets")).toArray()) {
        const QJsonObject o = v.toObject();
        DatasetDecl d;
        d.name = o.value(QStringLiteral("name")).toString();
        for (const QJsonValue& f : o.value(QStringLiteral("fields")).toArray()) d.fields << f.toString();
        // A dataset without a name is skipped silently, since it could not be looked up by name.
        if (!d.name.isEmpty()) t.datasets.push_back(d);
    }
    for (const QJsonValue& v : root.value(QStringLiteral("bands")).toArray()) {
        const QJsonObject o = v.toObject();
        const auto type = bandTypeFromKey(o.value(QStringLiteral("type")).toString());
        if (!type) {
            err = QStringLiteral("未知的区域类型：") + o.value(QStringLiteral("type")).toString();
            return std::nullopt;
        }
        // Looks among the bands read so far. A second band of one type is refused because band()
        // finds only the first, and the other could never be reached through it.
        if (t.band(*type)) {
            err = QStringLiteral("区域重复：") + bandTypeCaption(*type);
            return std::nullopt;
        }
        Band b;
        b.type = *type;
        b.height = std::max(0, intOf(o, "height", 6000));
        b.dataset = o.value(QStringLiteral("dataset")).toString();
        b.printOnFirstPage = o.value(QStringLiteral("printOnFirstPage")).toBool(true);
        for (const QJsonValue& ov : o.value(QStringLiteral("objects")).toArray()) {
            ReportObject ob;
            if (!objectFromJson(ov.toObject(), &ob, &err)) return std::nullopt;
            b.objects.push_back(ob);
        }
        t.bands.push_back(b);
    }
    // The file may list its bands in any order; from here on they follow the enum.
    t.sortBands();
    return t;
}

bool ReportTemplate::load(const QString& path, QString* error)
{
    // Existence is asked separately so that a missing file and an unreadable one get different
    // messages.
    const QFileInfo info(path);
    QFile f(path);
    if (!info.exists()) {
        if (error) *error = QStringLiteral("报表文件不存在：") + QDir::toNativeSeparators(path);
        return false;
    }
    // a pipe or a device named like a template would never end reading
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("无法读取报表文件：") + QDir::toNativeSeparators(path);
        return false;
    }
    // read no more than a template can be: a huge file is refused before it costs memory
    const QByteArray json = f.read(MaxFileSize + 1);
    // One byte beyond the limit was requested, so a file of exactly 2097152 bytes passes and a
    // longer one shows itself by that extra byte. The message takes the real size from info, as
    // json holds only the beginning, and inserts the path last, so that a "%1" in a file name is
    // not taken for a placeholder.
    if (json.size() > MaxFileSize) {
        if (error)
            *error = QStringLiteral("报表文件过大（%1 MB），不是本系统的报表（报表文件最大 %2 MB）：%3")
                         .arg(QString::number(double(info.size()) / (1024 * 1024), 'f', 1))
                         .arg(MaxFileSize / (1024 * 1024))
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    // The current template is replaced only after parsing succeeds, so a failed load leaves it
    // unchanged.
    auto t = fromJson(json, error);
    if (!t) {
        if (error) *error = QFileInfo(path).fileName() + QStringLiteral("：") + *error;
        return false;
    }
    *this = std::move(*t);
    return true;
}

bool ReportTemplate::save(const QString& path, QString* error) const
{
    // written whole or not at all: a failed save leaves the former file as it was
    QSaveFile f(path);
    // The order matters: commit, which puts the new content in place of the old file, is reached
    // only after open and write succeeded. Otherwise the QSaveFile is destroyed uncommitted and
    // drops what it wrote.
    if (!f.open(QIODevice::WriteOnly) || f.write(toJson()) < 0 || !f.commit()) {
        if (error) *error = QStringLiteral("无法保存报表文件：") + QDir::toNativeSeparators(path) + QStringLiteral(" (")
                            + f.errorString() + QLatin1Char(')');
        return false;
    }
    return true;
}

// The pointer leads into the vector itself and holds only until bands is changed by adding,
// removing or sorting. Null when the template has no such band.
Band* ReportTemplate::band(BandType type)
{
    for (Band& b : bands)
        if (b.type == type) return &b;
    return nullptr;
}

const Band* ReportTemplate::band(BandType type) const
{
    for (const Band& b : bands)
        if (b.type == type) return &b;
    return nullptr;
}

// A new master band is 6000 high and any other 10000, whereas fromJson gives 6000 to every band
// that states no height.
Band& ReportTemplate::ensureBand(BandType type)
{
    if (Band* b = band(type)) return *b;
    Band nb;
    nb.type = type;
    nb.height = type == BandType::MasterData ? 6000 : 10000;
    bands.push_back(nb);
    sortBands();
    // Looked up again because push_back may move the elements and the sort puts the new band in
    // its place; the reference is good until bands next changes.
    return *band(type);
}

// Does nothing when there is no such band; its objects go with it.
void ReportTemplate::removeBand(BandType type)
{
    bands.erase(std::remove_if(bands.begin(), bands.end(), [type](const Band& b) { return b.type == type; }),
                bands.end());
}

// Compares the enumerators' values, so the order in which BandType declares them is the order of
// the bands: PageFooter (5) and MasterData (3) end as MasterData, PageFooter.
void ReportTemplate::sortBands()
{
    std::stable_sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.type < b.type; });
}

// Names match without regard to case, and the first match wins; null when none does.
const DatasetDecl* ReportTemplate::dataset(const QString& name) const
{
    for (const DatasetDecl& d : datasets)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

// Replaces the whole field list of a dataset already declared and keeps its first spelling:
// declaring "doc" after "Doc" updates "Doc" and adds no second entry.
void ReportTemplate::declareDataset(const QString& name, const QStringList& fields)
{
    for (DatasetDecl& d : datasets) {
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) {
            d.fields = fields;
            return;
        }
    }
    datasets.push_back({name, fields});
}

// With a page of 297000, a bottom margin of 10000 and h = 140000, the margin becomes 10000 +
// 157000 = 167000. The page height itself stays, so the result is meant for one application per
// loaded template: a second call with the same h adds 157000 again. A page of 296999 or less, or
// an h of zero, below zero or not below the page height, changes nothing.
bool ReportTemplate::applyPageHeight(int h)
{
    if (page.height > 296999 && h > 0 && h < page.height) {
        page.marginBottom += page.height - h;
        return true;
    }
    return false;
}

} // namespace report
