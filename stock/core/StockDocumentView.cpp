/*
 * Reads one stored stock document of whatever type into two data sets, header_ and lines_, and
 * answers state, names and totals from them, sending only SELECT statements. An empty header_
 * stands for no document, so the accessors test for it before reading a column. load() and
 * startNew() replace the rows and then call recalc(), which rebuilds totals_ and tells listeners.
 */
#include "StockDocumentView.h"

#include "LoginState.h"
#include "StockRules.h"
#include "StockTexts.h"
#include "db/Connection.h"

namespace stock {

namespace {
// The left join keeps a line whose goods are no longer in GoodsInfoList; its name columns are then
// null. Moneys is computed here, rounded to four decimals, and is what recalc() adds up.
const QString kLines = QStringLiteral(
    "SELECT b.SelfCode, a.GoodsCode, b.ChucangCode, b.GoodsName, b.Model, b.Style, b.Unit, a.GoodsState, a.Amount,"
    " a.SalePrice, round(a.Amount * a.SalePrice, 4) AS Moneys, a.Notes"
    " FROM StoreGoodsInOutDetail a LEFT JOIN GoodsInfoList b ON b.GoodsCode = a.GoodsCode"
    " WHERE a.InOutRecnum = :r ORDER BY a.MXRecNum");
} // namespace

// The lowest bit of flags marks the out row and matters only for types 2, 4 and 5. Type 2 with
// flags 3 gives 3 & 1 = 1, hence 调拨单-出库; with flags 2 it gives 调拨单-入库. An unknown type yields an
// empty name.
QString stockTypeName(int type, int flags)
{
    const bool out = (flags & 1) != 0;
    switch (type) {
    case 0: return QStringLiteral("其他入库单");
    case 1: return QStringLiteral("其他出库单");
    case 2: return out ? QStringLiteral("调拨单-出库") : QStringLiteral("调拨单-入库");
    case 3: return QStringLiteral("盘点单");
    case 4: return out ? QStringLiteral("组装拆分单-出库") : QStringLiteral("组装拆分单-入库");
    case 5: return out ? QStringLiteral("调价单-出库") : QStringLiteral("调价单-入库");
    case 11: return QStringLiteral("采购入库单");
    case 12: return QStringLiteral("采购退货单");
    case 13: return QStringLiteral("采购调价单");
    case 16: return QStringLiteral("销售出库单");
    case 17: return QStringLiteral("销售退货单");
    case 18: return QStringLiteral("生产材料入库");
    case 19: return QStringLiteral("生产材料单");
    case 20: return QStringLiteral("生产入库单");
    default: return QString();
    }
}

StockDocumentView::StockDocumentView(Workstation env, QObject* parent)
    : DocumentModel(env, parent),
      db_(env.connection()),
      header_(std::make_unique<DataSet>(db_)),
      lines_(std::make_unique<DataSet>(db_))
{
    // Opened without rows so that headerFields() can describe the columns before a document is
    // loaded.
    header_->open(QStringLiteral("SELECT * FROM StoreGoodsInOut WHERE false"));
    lines_->open(kLines, {{QStringLiteral(":r"), 0}});
}

StockDocumentView::~StockDocumentView() = default;

int StockDocumentView::documentId() const { return header_->isEmpty() ? 0 : header_->asInteger(QStringLiteral("InOutRecnum")); }

QString StockDocumentView::documentNumber() const
{
    return header_->isEmpty() ? QString() : header_->asString(QStringLiteral("InOutNo"));
}

QVector<FieldDef> StockDocumentView::headerFields() const
{
    QVector<FieldDef> f;
    for (int c = 0; c < header_->fieldCount(); ++c) f << header_->field(c);
    return f;
}

QVariant StockDocumentView::headerValue(const QString& field) const
{
    return header_->isEmpty() ? QVariant() : header_->value(field);
}

DocState StockDocumentView::state() const
{
    if (header_->isEmpty()) return DocState::New;
    // Approval is tested before printing, because a document carrying both dates must show as
    // approved.
    if (!header_->isNull(QStringLiteral("CheckDate"))) return DocState::Approved;
    if (!header_->isNull(QStringLiteral("PrintDate"))) return DocState::Printed;
    return DocState::Saved;
}

QString StockDocumentView::stateText() const
{
    switch (state()) {
    case DocState::New: return QString();
    case DocState::Approved: return stocktext::StateApproved;
    case DocState::Printed: return stocktext::StatePrinted;
    case DocState::Saved: break;
    }
    return stocktext::StateOpen;
}

QString StockDocumentView::makerName() const
{
    const QString code = header_->isEmpty() ? QString() : header_->asString(QStringLiteral("ZDMan"));
    return code.isEmpty() ? QString() : GetOperatorName(code);
}

QString StockDocumentView::checkerName() const
{
    const QString code = header_->isEmpty() ? QString() : header_->asString(QStringLiteral("CheckMan"));
    return code.isEmpty() ? QString() : GetOperatorName(code);
}

QString StockDocumentView::checkDateText() const
{
    if (header_->isEmpty() || header_->isNull(QStringLiteral("CheckDate"))) return QString();
    return header_->asDateTime(QStringLiteral("CheckDate")).toString(QStringLiteral("yyyy-MM-dd"));
}

// No document gives -1, since 0 is a real type (其他入库单).
int StockDocumentView::inOutType() const { return header_->isEmpty() ? -1 : header_->asInteger(QStringLiteral("InOutType")); }

QString StockDocumentView::typeName() const
{
    return header_->isEmpty() ? QString() : stockTypeName(inOutType(), header_->asInteger(QStringLiteral("InOutFlags")));
}

// The date is ignored: a view only goes blank here, with zero totals.
void StockDocumentView::startNew(const QDateTime&)
{
    header_->clearRows();
    lines_->clearRows();
    recalc();
}

bool StockDocumentView::load(int documentId)
{
    header_->open(QStringLiteral("SELECT * FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), documentId}});
    // The header must be read first: when it is missing, key 0 is asked for instead, so lines
    // stored under documentId do not appear without their header. recalc() runs in that case too,
    // so listeners drop the previous document's totals.
    lines_->open(kLines, {{QStringLiteral(":r"), header_->isEmpty() ? 0 : documentId}});
    recalc();
    return !header_->isEmpty();
}

void StockDocumentView::recalc()
{
    DocTotals t;
    for (int row = 0; row < lines_->recordCount(); ++row) {
        ++t.count;
        addMoney(t.quantity, Currency::fromVariant(lines_->value(row, QStringLiteral("Amount"))));
        // Adds the rounded line amounts, so the total agrees with the lines shown. Two lines of
        // 0.2 at 0.3333 are 0.0667 each and total 0.1334, where rounding the exact sum 0.13332
        // would give 0.1333.
        addMoney(t.money, Currency::fromVariant(lines_->value(row, QStringLiteral("Moneys"))));
    }
    // Stored before the signal, so a listener reading the totals gets the finished ones.
    totals_ = t;
    Q_EMIT totalsChanged();
}

} // namespace stock
