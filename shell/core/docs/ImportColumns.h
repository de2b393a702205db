// The worksheet columns that the two spreadsheet imports remember on each workstation, in
// SYS.INI: which column (its letters, "A", "AB") feeds which field. Keys are the names of
// the imports' column boxes.
//   [GoodMxInputQuery]  the document line import: CMBSelfCode, CMBAmount, CMBSalePrice,
//                       CMBGoodsState, CMBNote
//   [SetSellInfoQuery]  the sales document import: its seventeen header and line columns
//   [GoodsInfoInputQuery] the goods import of the catalogue: CMBSelfCode, CMBGoodsName and
//                       the further goods columns
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class IniFile;

enum class ImportColumnsKind {
    Lines,   // [GoodMxInputQuery]
    Sales,   // [SetSellInfoQuery]
    Goods,   // [GoodsInfoInputQuery]
};

QString ImportColumnsSection(ImportColumnsKind Kind);
// Every key of the kind, in the order of the import dialog.
QStringList ImportColumnKeys(ImportColumnsKind Kind);
// The keys that must hold a column before a mapping can be saved: goods code, quantity and
// price; for a sales import also the sales date and the customer; for the goods import the
// goods number and name.
QStringList RequiredImportColumnKeys(ImportColumnsKind Kind);

// The saved mapping, key → column letters (trimmed; "" for a field without a column).
// While no mapping has been saved (the goods-code key missing or empty) every key of the
// section is (re)written empty and every value is "".
QMap<QString, QString> ReadImportColumns(IniFile& Ini, ImportColumnsKind Kind);

// True when every required key of Columns holds a text.
bool ImportColumnsComplete(ImportColumnsKind Kind, const QMap<QString, QString>& Columns);

// Saves a complete mapping: every key of the kind, trimmed ("" for a key not in Columns).
// An incomplete mapping writes nothing and gives false; so does a SYS.INI that cannot be
// written.
bool SaveImportColumns(IniFile& Ini, ImportColumnsKind Kind, const QMap<QString, QString>& Columns);
