/*
 * Keeps, in an ini file, which workbook column feeds each field of an import, with one section for
 * each kind of import. The key lists drive everything else: ReadImportColumns() returns an entry
 * for each key of the kind, ImportColumnsComplete() looks at the required ones, and
 * SaveImportColumns() writes nothing until that test passes.
 */
#include "ImportColumns.h"

#include "ini/IniFile.h"

namespace {

// The key whose column every saved mapping holds (both imports need the goods code), so
// a mapping without it was never saved.
const QString kGoodsCodeKey = QStringLiteral("CMBSelfCode");

} // namespace

// The kinds share keys such as CMBAmount; separate sections keep one import's mapping from
// overwriting another's. Renaming a section leaves the mappings saved under the old name unread.
QString ImportColumnsSection(ImportColumnsKind Kind)
{
    switch (Kind) {
    case ImportColumnsKind::Lines: return QStringLiteral("GoodMxInputQuery");
    case ImportColumnsKind::Sales: return QStringLiteral("SetSellInfoQuery");
    case ImportColumnsKind::Goods: return QStringLiteral("GoodsInfoInputQuery");
    }
    return QString();
}

QStringList ImportColumnKeys(ImportColumnsKind Kind)
{
    // Only Lines and Goods are tested, and whatever is left gets the sales list; a new kind needs
    // a branch of its own here and in RequiredImportColumnKeys().
    if (Kind == ImportColumnsKind::Lines)
        return {QStringLiteral("CMBSelfCode"), QStringLiteral("CMBAmount"), QStringLiteral("CMBSalePrice"),
                QStringLiteral("CMBGoodsState"), QStringLiteral("CMBNote")};
    if (Kind == ImportColumnsKind::Goods)
        return {QStringLiteral("CMBSelfCode"),    QStringLiteral("CMBGoodsName"),      QStringLiteral("CMBSPType"),
                QStringLiteral("CMBStyle"),       QStringLiteral("CMBChucangCode"),    QStringLiteral("CMBChucangCode2"),
                QStringLiteral("CMBUnit"),        QStringLiteral("CMBChangjia"),       QStringLiteral("CMBModel"),
                QStringLiteral("CMBGoodsNameMin"), QStringLiteral("CMBTiji"),          QStringLiteral("CMBBuyPrice"),
                QStringLiteral("CMBSalePrice"),   QStringLiteral("CMBSalePrice2"),     QStringLiteral("CMBTiaoma"),
                QStringLiteral("CMBTichengFee"),  QStringLiteral("CMBShihePmxh"),      QStringLiteral("CMBGoodsJifen"),
                QStringLiteral("CMBGoodsBanyunFee"), QStringLiteral("CMBGoodsYunFee"), QStringLiteral("CMBMemos")};
    return {QStringLiteral("CMBInOutNo"),     QStringLiteral("CMBInOutDate"),  QStringLiteral("CMBClientID"),
            QStringLiteral("CMBUserName"),    QStringLiteral("CMBUserTele"),   QStringLiteral("CMBDepartID"),
            QStringLiteral("CMBUserAddress"), QStringLiteral("CMBInvoice"),    QStringLiteral("CMBSonghuoDate"),
            QStringLiteral("CMBSellMan"),     QStringLiteral("CMBMemos"),      QStringLiteral("CMBSelfCode"),
            QStringLiteral("CMBAmount"),      QStringLiteral("CMBSalePrice"),  QStringLiteral("CMBGoodsState"),
            QStringLiteral("CMBNotes"),       QStringLiteral("CMBFixOrderDate")};
}

QStringList RequiredImportColumnKeys(ImportColumnsKind Kind)
{
    // Each key here must also be in ImportColumnKeys(). One that is not would never be read back,
    // and a mapping just read could not count as complete.
    if (Kind == ImportColumnsKind::Lines)
        return {QStringLiteral("CMBSelfCode"), QStringLiteral("CMBAmount"), QStringLiteral("CMBSalePrice")};
    if (Kind == ImportColumnsKind::Goods) return {QStringLiteral("CMBSelfCode"), QStringLiteral("CMBGoodsName")};
    return {QStringLiteral("CMBInOutDate"), QStringLiteral("CMBClientID"), QStringLiteral("CMBSelfCode"),
            QStringLiteral("CMBAmount"), QStringLiteral("CMBSalePrice")};
}

QMap<QString, QString> ReadImportColumns(IniFile& Ini, ImportColumnsKind Kind)
{
    const QString section = ImportColumnsSection(Kind);
    const QStringList keys = ImportColumnKeys(Kind);
    QMap<QString, QString> columns;
    // Reading can write: without a goods code column, the kind's keys are all blanked in the file,
    // so leftovers of a partial mapping are dropped and the section lists its keys.
    if (Ini.readString(section, kGoodsCodeKey).trimmed().isEmpty()) {
        for (const QString& key : keys) {
            Ini.writeString(section, key, QString());
            columns.insert(key, QString());
        }
        return columns;
    }
    for (const QString& key : keys) columns.insert(key, Ini.readString(section, key).trimmed());
    return columns;
}

bool ImportColumnsComplete(ImportColumnsKind Kind, const QMap<QString, QString>& Columns)
{
    // A key absent from the map yields an empty string and so counts as missing, like a blank one.
    // Optional keys are not looked at.
    for (const QString& key : RequiredImportColumnKeys(Kind))
        if (Columns.value(key).trimmed().isEmpty()) return false;
    return true;
}

bool SaveImportColumns(IniFile& Ini, ImportColumnsKind Kind, const QMap<QString, QString>& Columns)
{
    // Refused before the first write, so an incomplete mapping leaves the saved one as it was.
    // False can also mean a failed write below; ImportColumnsComplete() tells the two apart.
    if (!ImportColumnsComplete(Kind, Columns)) return false;
    const QString section = ImportColumnsSection(Kind);
    bool ok = true;
    // The write stands before "&& ok", so one failure does not skip the remaining keys. An
    // optional key missing from Columns is written empty, which clears its former column; entries
    // under unknown keys are ignored.
    for (const QString& key : ImportColumnKeys(Kind))
        ok = Ini.writeString(section, key, Columns.value(key).trimmed()) && ok;
    return ok;
}
