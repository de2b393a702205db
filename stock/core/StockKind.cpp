#include "StockKind.h"

#include "db/SqlText.h"
#include "docs/LifeCycle.h"

#include "StockDocument.h"
#include "StockTexts.h"

#include "KeptRows.h"
#include "LoginState.h"
#include "db/Connection.h"
#include "db/SqlResult.h"
#include "docs/DocumentCore.h"

#include <QSet>

namespace stock {

QStringList personsToKeep(const QVector<NamedPerson>& persons)
{
    QStringList codes;
    // the administrator's account has no staff row and is never deleted: nothing to keep
    for (const NamedPerson& p : persons)
        if (const QString c = p.code.trimmed(); !c.isEmpty() && !codes.contains(c) && !IsAdminAccount(c)) codes << c;
    return codes;
}

QString keptPersonsText(int codes)
{
    struct Shape {
        int codes = 0;
        bool operator==(const Shape& o) const { return codes == o.codes; }
    };
    thread_local SqlTextMemo<Shape> texts;
    return texts.text(Shape{codes}, [](const Shape& s) {
        QStringList names;
        for (int i = 0; i < s.codes; ++i) names << SqlParams::numbered("kp", i);
        return QStringLiteral("(SELECT string_agg(C_code, chr(31)) FROM (SELECT C_code FROM DepartPeson WHERE C_code IN (")
               + names.join(QLatin1String(", ")) + QStringLiteral(") FOR KEY SHARE) kp)");
    });
}

void keptPersonsParams(const QStringList& codes, SqlParams& params)
{
    for (int i = 0; i < codes.size(); ++i) params.add(SqlParams::numbered("kp", i), codes[i]);
}

QString keptPersonsItem(const QStringList& codes, SqlParams& params)
{
    keptPersonsParams(codes, params);
    return keptPersonsText(int(codes.size()));
}

StepResult judgeKeptPersons(const QVector<NamedPerson>& persons, const QStringList& codes, const QString& kept)
{
    const QStringList found = kept.split(keptPersonsSeparator, Qt::SkipEmptyParts);
    for (const NamedPerson& p : persons)
        if (const QString c = p.code.trimmed(); codes.contains(c) && !found.contains(c))
            return StepResult::refuse(goneChoiceText(p.caption, c), p.field);
    return StepResult::done();
}

StepResult keepPersons(Connection& db, const QVector<NamedPerson>& persons)
{
    const QStringList codes = personsToKeep(persons);
    if (codes.isEmpty()) return StepResult::done();
    SqlParams params;
    const QString item = keptPersonsItem(codes, params);
    return judgeKeptPersons(persons, codes, db.scalar(QStringLiteral("SELECT ") + item, params).toString());
}

QString correctionState(Connection& db, int InOutRecnum, const QStringList& columns)
{
    QStringList cols{QStringLiteral("h.EditNum")};
    for (const QString& c : columns) cols << QStringLiteral("h.") + c;   // the correction's own column names
    const QVariant state = db.scalar(
        QStringLiteral("SELECT md5(row(") + cols.join(QLatin1String(", "))
            + QStringLiteral(", (SELECT array_agg(row(d.MXRecNum, d.Notes)::text ORDER BY d.MXRecNum) FROM StoreGoodsInOutDetail d"
                             " WHERE d.InOutRecnum = h.InOutRecnum))::text) FROM StoreGoodsInOut h WHERE h.InOutRecnum = :r"),
        {{QStringLiteral(":r"), InOutRecnum}});
    return state.isValid() ? state.toString() : QString();
}

void StepContext::followUp(const QString& launcher, const QVariantList& args) { doc.core().followUp(launcher, args); }

bool StepContext::markPrintedAndApproved()
{
    const lifecycle::DocKind& life = *doc.life();
    StockHeader& h = doc.header();
    // the rows were written by this save, in this transaction: they are the save's already
    lifecycle::KindRow row;
    row.id = h.InOutRecnum;
    if (h.InRecnum > 0) row.pairId = h.InRecnum;
    row.number = h.InOutNo;
    lifecycle::setPrinted(life, row, env, false);
    if (!lifecycle::setApproved(life, row, env, false)) return false;
    h.InOutFlags |= life.bits.printed | life.bits.approved;
    return true;
}

namespace {

// The two rows of a pair share type and number and differ in their direction bit (one row
// each way under a number, as the number index keeps it); the out row is locked first.
lifecycle::DocKind::PairedRows pairRows()
{
    return {QStringLiteral("InOutNo <> '' AND InOutNo = (SELECT p.InOutNo FROM StoreGoodsInOut p WHERE p.InOutRecnum = :id)"),
            QStringLiteral("InOutFlags & %1 DESC").arg(stockflag::Outbound)};
}

} // namespace

lifecycle::DocKind stockDocumentLife(int type)
{
    lifecycle::DocKind k;
    k.table = QStringLiteral("StoreGoodsInOut");
    k.key = QStringLiteral("InOutRecnum");
    k.kindColumn = QStringLiteral("InOutType");
    k.kindValue = type;
    k.numberColumn = QStringLiteral("InOutNo");
    k.flagsColumn = QStringLiteral("InOutFlags");
    k.bits.printed = stockflag::Printed;
    k.bits.approved = stockflag::Approved;
    k.bits.superseded = stockflag::SplitSuperseded | stockflag::SplitHidden;
    // a printed or superseded document is not saved again; a re-save starts it over as
    // its kind starts one, keeping only its direction
    k.saveRefuses = stockflag::Printed | k.bits.superseded;
    k.editClears = ~stockflag::Outbound;
    // the bit alone tells (the display state counts the dates of older versions too); every
    // print writes its printer, time and count; a printed document prints again only as a
    // privileged print
    k.printMarks = lifecycle::PrintMarks::EachWritten;
    k.printAgain = lifecycle::PrintAgain::Never;
    // a privileged edit changes a printed document without a save: it counts, so that an
    // approval of what was shown before it is refused, while a receipt that settles it is not
    k.changeCountColumn = QStringLiteral("EditNum");
    // what the steps of the engine need of the row beside its state
    k.rowColumns = {QStringLiteral("StoreID"), QStringLiteral("ClientID"), QStringLiteral("OldInOutNo")};
    if (IsPairedStockDoc(StockDocType(type))) k.pairedRows = pairRows();
    k.rights.reprint = Right::StockMovementQueryPrivilegedPrint;
    // the scopes its lists keep (the partner scope is the form's, by the kind's partners)
    k.departColumn = QStringLiteral("DepartID");
    k.storeColumn = QStringLiteral("StoreID");
    k.makerColumn = QStringLiteral("ZDMan");
    k.ownLockWait = false;
    lifecycle::KindTexts& t = k.texts;
    t.gone = stocktext::NoDocument;
    // an approved document is a printed one: the save says so for both
    t.approvedNoChange = t.printedNoChange = stocktext::PrintedNoChange;
    t.approvedAlready = stocktext::AlreadyApproved;
    t.notPrinted = t.notPrintedReprint = stocktext::NotPrinted;
    t.approvedNoDelete = stocktext::ApprovedNoDelete;
    t.printedReprintOnly = stocktext::PrintedOnlyPrivileged;
    t.superseded = stocktext::Superseded;
    t.changedBeforePrint = doctext::ChangedSinceShown;
    t.noRightEdit = stocktext::NoRightEdit;
    t.noRightRemove = stocktext::NoRightDelete;
    t.noRightPrint = t.noRightReprint = stocktext::NoRightPrint;
    t.noRightApprove = t.noRightReject = stocktext::NoRightApprove;
    return k;
}

lifecycle::DocKind StockKind::life() const
{
    lifecycle::DocKind k = stockDocumentLife(inOutType());
    k.numbering = numberingKind();
    k.pairedRows = paired() ? pairRows() : lifecycle::DocKind::PairedRows();
    k.rights.edit = editRight();
    k.rights.remove = deleteRight();
    k.rights.print = printRight();
    k.rights.approve = approveRight();
    k.rights.reprint = privilegedPrintRight();
    k.caption = caption();
    k.printLog = stocktext::LogPrint + numberLabel();
    k.approveLog = stocktext::LogApprove + numberLabel();
    k.removeLog = stocktext::LogDelete + numberLabel();
    return k;
}

QVariant StockKind::headerValue(const StockDocument& doc, const QString& column) const
{
    return doc.header().extra(column);
}

StepResult StockKind::checkHeader(const StockDocument& doc) const
{
    const StockHeader& h = doc.header();
    if (h.StoreID <= 0) return StepResult::refuse(stocktext::NoWarehouse, QStringLiteral("CMBStore"));
    if (h.SellMan.trimmed().isEmpty()) return StepResult::refuse(stocktext::NoPerson, QStringLiteral("CMBSellMan"));
    if (doc.lines().isEmpty()) return StepResult::refuse(stocktext::NoLines);
    return StepResult::done();
}

QVector<NamedPerson> StockKind::persons(const StockDocument& doc) const
{
    return {{doc.header().SellMan, QStringLiteral("责任人"), QStringLiteral("CMBSellMan")},
            {doc.header().ShiyongMan, QStringLiteral("领用人"), QStringLiteral("ShiyongMan")}};
}

StepResult StockKind::takeLineInput(const LineInput& in, LineFields& fields) const
{
    for (const FieldDef& f : extraLineFields()) {
        if (f.calculated) continue;
        for (auto it = in.extra.begin(); it != in.extra.end(); ++it)
            if (it.key().compare(f.name, Qt::CaseInsensitive) == 0) fields.insert(f.name, it.value());
    }
    return StepResult::done();
}

QString StockKind::saveTestShortText() const { return stocktext::NegativeAtSave; }

StepResult StockKind::checkLine(const StockDocument&, int) const { return StepResult::done(); }

void StockKind::lineValues(StepContext& ctx, int row, LineValues& line) const
{
    for (const QString& c : lineColumns()) line.extra.push_back({c, ctx.doc.lines().value(row, c)});
}

QVector<LineValues> StockKind::inLines(const StockDocument& doc) const
{
    return doc.inList() ? linesOf(*doc.inList()) : QVector<LineValues>();
}

void StockKind::takeInLines(StockDocument& doc, const DataSet& stored) const
{
    DataSet* l = doc.inList();
    if (!l) return;
    l->appendRowsFrom(stored);
}

} // namespace stock
