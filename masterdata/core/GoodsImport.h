// Goods from a worksheet into a folder of the catalogue ("商品信息导入"). Each row of the
// chosen range becomes one goods record: the mapped columns give its fields (ImportColumns.h,
// kind Goods), the goods number and name are required, a type other than "辅料" is "商品".
// A row is not imported when its number is missing, already in the catalogue (letter case
// ignored) or repeated further up the sheet, when its name is missing, when a text is longer
// than its column or a number column holds something that is not a number ≥ 0 with at most
// the four decimals the program keeps; the report
// names each such row. The rows that pass are written in one transaction.
#pragma once

#include "Workstation.h"
#include "db/Connection.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace sheet {
class Workbook;
}

struct GoodsImportReport {
    int imported = 0;
    int failed = 0;
    QStringList lines;   // one per row not imported
    QString refusal;     // why nothing was imported (the folder gone); empty otherwise
    // "数据导入完成! 成功导入数据:" + imported + "条," + failed + "条数据未能导入", or the refusal
    QString summary() const;
};

struct GoodsImportField {
    QString key;       // the mapping key ("CMBSelfCode")
    QString caption;   // the field as the dialog names it ("商品编号")
    QString column;    // GoodsInfoList column
    enum Kind { Text, Number, Type } kind = Text;
};

// The fields in the dialog's order.
const QVector<GoodsImportField>& GoodsImportFields();

// Reads rows first … last of the workbook's active worksheet with columns (key → column
// letters; a key without letters is not imported) into folder muluId (folderName as the tree
// shows it), which is kept until the rows are in: a folder deleted meanwhile imports nothing
// (refusal "商品目录“…”已不存在，请重新选择商品目录！"). On ws's connection, under the right of
// 商品资料, the command that offers the catalogue and its import (refusal "你没有权限添加！").
// Throws DbError (nothing written then).
GoodsImportReport ImportGoods(const sheet::Workbook& book, int first, int last, const QMap<QString, QString>& columns,
                              int muluId, const QString& folderName, const Workstation& ws);
