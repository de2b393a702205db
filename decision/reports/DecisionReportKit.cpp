/*
 * Gives the decision report forms their common steps between panel, query and grid. The panel's
 * filter is copied into the filter of the sales or production queries, the opened result gets its
 * display masks, and result columns are summed for the status bar. The functions keep no state and
 * work on the data set, grid or widget handed to them.
 */
#include "DecisionReportKit.h"

#include "core/Currency.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/FormStyle.h"

#include <QLabel>
#include <algorithm>
#include <QWidget>

namespace decisionkit {

// The ranges are filled by position, so the order on, kind, from, to must match the target struct.
// The production-only texts, such as the design number, are not carried over.
decisionreports::SalesLineFilter salesFilter(const decision::PeriodReportFilter& f)
{
    decisionreports::SalesLineFilter s;
    s.range1 = {f.range1.on, f.range1.kind, f.range1.from, f.range1.to};
    s.range2 = {f.range2.on, f.range2.kind, f.range2.from, f.range2.to};
    s.storeId = f.storeId;
    s.clientId = f.clientId;
    s.departId = f.departId;
    s.selfCode = f.selfCode;
    s.goodsName = f.goodsName;
    s.model = f.model;
    s.goodsState = f.goodsState;
    s.folderId = f.folderId;
    s.userName = f.userName;
    s.userTele = f.userTele;
    s.userAddress = f.userAddress;
    s.oldInOutNo = f.oldInOutNo;
    s.inOutNo = f.inOutNo;
    s.note = f.note;
    s.notes = f.notes;
    s.delivery = f.delivery;
    s.check = f.checkState;
    s.print = f.printState;
    s.typeItem = f.docType;
    s.person = f.person;
    s.personRole = f.personRole;
    return s;
}

// Goods state, delivery and the general notes have no counterpart here. The text about auxiliary
// materials travels in stuffNotes, where the production panel's filter puts it.
decisionreports::ProductionFilter productionFilter(const decision::PeriodReportFilter& f)
{
    decisionreports::ProductionFilter p;
    p.range1 = {f.range1.on, f.range1.kind, f.range1.from, f.range1.to};
    p.range2 = {f.range2.on, f.range2.kind, f.range2.from, f.range2.to};
    p.storeId = f.storeId;
    p.clientId = f.clientId;
    p.departId = f.departId;
    p.selfCode = f.selfCode;
    p.goodsName = f.goodsName;
    p.model = f.model;
    p.folderId = f.folderId;
    p.userName = f.userName;
    p.userTele = f.userTele;
    p.userAddress = f.userAddress;
    p.inOutNo = f.inOutNo;
    p.madeBaoCode = f.madeBaoCode;
    p.designCode = f.designCode;
    p.oldInOutNo = f.oldInOutNo;
    p.note = f.note;
    p.otherNotes = f.otherNotes;
    p.otherKind = f.otherNotesKind;
    p.stuffNotes = f.stuffNotes;
    p.check = f.checkState;
    p.print = f.printState;
    p.typeItem = f.docType;
    p.person = f.person;
    p.personRole = f.personRole;
    return p;
}

// Needs an open result, because it goes by the fields present. The general masks come first and
// the count columns are then cleared; in the reverse order the general masks would overwrite the
// exceptions.
void reportFormats(DataSet& ds)
{
    SetFieldDisplayFormats(ds, 0);
    for (const char* f : {"SumDan", "DanjuNumber", "HuifangNumber", "NoHuifangNumber", "MadeWT"})
        if (ds.hasField(QLatin1String(f))) ds.setDisplayFormat(QLatin1String(f), QString());
    // the counts of the turnover and profit totals (笔数, 次数)
    for (const QString& f : ds.fieldNames())
        if ((f.endsWith(QLatin1String("sum"), Qt::CaseInsensitive) || f.endsWith(QLatin1String("cs"), Qt::CaseInsensitive))
            && f.compare(QLatin1String("AddNumberCs"), Qt::CaseInsensitive) != 0)
            ds.setDisplayFormat(f, QString());
}

// Empty parts are kept, so a leading comma yields a blank first entry: ",成品,半成品,样品" gives four
// items with the blank one at index 0.
QStringList items(const char* list) { return QString::fromUtf8(list).split(QLatin1Char(',')); }

Columns goodsColumns()
{
    return {{QStringLiteral("MuluName"), QStringLiteral("商品类别")}, {QStringLiteral("LSelfCode"), QStringLiteral("商品编号")},
            {QStringLiteral("LGoodsName"), QStringLiteral("商品名称")}, {QStringLiteral("LModel"), QStringLiteral("型号")},
            {QStringLiteral("LStyle"), QStringLiteral("规格")},         {QStringLiteral("LUnit"), QStringLiteral("单位")}};
}

QString money(double v) { return QString::number(v, 'f', 2); }
// A negative id, as for no choice, becomes 0, which is how these filters express no restriction.
int chosenId(const QComboBox* box) { return std::max(0, GetComboObjectId(box)); }

void addColumns(DataGrid* grid, const Columns& columns, int width)
{
    for (const auto& [field, title] : columns) grid->addColumn(field, title, field == QLatin1String("mc") ? 40 : width);
}

// Adds in Currency and converts to double once at the end. A column missing from the result counts
// as 0, so sumText shows "0.00" for it.
double sumOf(const DataSet& ds, const QString& field)
{
    if (!ds.hasField(field)) return 0;
    Currency sum;
    for (int row = 0; row < ds.recordCount(); ++row) sum += Currency::fromVariant(ds.value(row, field));
    return sum.toDouble();
}

QString sumText(const DataSet& ds, const QString& field) { return QString::number(sumOf(ds, field), 'f', 2); }

// Accepts null. The label is found by its buddy link among the parent's descendants, so a label
// without that link stays visible.
void hideWithLabel(QWidget* box)
{
    if (!box) return;
    box->setVisible(false);
    if (QWidget* parent = box->parentWidget())
        for (QLabel* l : parent->findChildren<QLabel*>())
            if (l->buddy() == box) l->setVisible(false);
}

} // namespace decisionkit
