#include "SalesCorrection.h"

#include "DispatchedDocuments.h"
#include "GoodsLine.h"
#include "SalesKinds.h"
#include "SalesTexts.h"
#include "StockKind.h"
#include "StockRules.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlResult.h"
#include "docs/LifeCycle.h"
#include "lists/ListQuery.h"
#include "names/Documents.h"
#include "names/Rights.h"
#include "names/SysParams.h"

namespace sales {

namespace {

// The key class of the advisory lock that numbers the parts of one split family: two
// workstations splitting members of one family take turns from the highest sub-number on.
constexpr int kSplitFamilyLock = 0x53504C54;

QVariant idOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(); }
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }

Currency moneyOf(const DataSet& ds, int row, const QString& field)
{
    const QVariant v = ds.value(row, field);
    return v.isValid() && !v.isNull() ? Currency::fromVariant(v) : Currency();
}

// Computed line money Amount × SalePrice of every row.
void fillMoneys(DataSet& ds)
{
    ds.addCalculatedField(QStringLiteral("Moneys"), FieldType::Money);
    for (int row = 0; row < ds.recordCount(); ++row) {
        const auto m = stock::lineMoney(moneyOf(ds, row, QStringLiteral("Amount")), moneyOf(ds, row, QStringLiteral("SalePrice")));
        ds.setValue(row, QStringLiteral("Moneys"), m ? m->toVariant() : QVariant());
    }
    ds.first();
}

// Only the named columns of a line list are typed into.
void openColumns(DataSet& ds, const QStringList& editable)
{
    for (int c = 0; c < ds.fieldCount(); ++c) ds.field(c).readOnly = !editable.contains(ds.field(c).name, Qt::CaseInsensitive);
    ds.setEditable(true);
}

// An edit the grid left open goes into the list's memory (the list writes nowhere).
void settle(DataSet& ds)
{
    if (ds.state() == DataSet::State::Edit || ds.state() == DataSet::State::Insert) ds.post();
}

// The goods columns of a sale's lines as both corrections show them; the form binds its
// grid before the first document is read.
QVector<FieldDef> goodsFields()
{
    return {FieldDef::of("SelfCode", FieldType::String, 50), FieldDef::of("ChucangCode", FieldType::String, 50),
            FieldDef::of("GoodsName", FieldType::String, 100), FieldDef::of("Model", FieldType::String, 100),
            FieldDef::of("Style", FieldType::String, 100), FieldDef::of("Unit", FieldType::String, 10),
            FieldDef::of("GoodsState", FieldType::String, 20), FieldDef::of("Amount", FieldType::Money),
            FieldDef::of("SalePrice", FieldType::Money), FieldDef::of("Discount", FieldType::Money),
            FieldDef::of("OldSalePrice", FieldType::Money), FieldDef::of("Notes", FieldType::String, 255),
            FieldDef::of("GoodsCode", FieldType::Integer), FieldDef::of("MXRecNum", FieldType::Integer)};
}

std::unique_ptr<DataSet> newLineList(const Workstation& env, QVector<FieldDef> fields)
{
    auto lines = env.db ? std::make_unique<DataSet>(*env.db) : std::make_unique<DataSet>();
    fields << FieldDef::of("Moneys", FieldType::Money, 0, true);
    lines->createFields(fields);
    return lines;
}

ListQuery scoped(ListQuery q, const DataScopes& scopes)
{
    return q.departScope(scopes)
        .storeScope(scopes)
        .clientScope(scopes.customers)
        .ownRecords(scopes, QStringLiteral("ZDMan"))
        .orderBy(QStringLiteral("InOutRecnum"));
}

QString escapeLike(QString s)
{
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    s.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return s;
}


// The columns of a sale or return that the privileged edit shows and writes (and the sale a
// return is taken from): what its save compares with the form's reading.
QStringList editedColumns()
{
    return {QStringLiteral("ClientID"),    QStringLiteral("DepartID"),   QStringLiteral("SellMan"),    QStringLiteral("SellMan2"),
            QStringLiteral("UserName"),    QStringLiteral("UserTele"),   QStringLiteral("UserAddress"), QStringLiteral("Invoice"),
            QStringLiteral("Introducer"),  QStringLiteral("Note"),       QStringLiteral("YewuFlag"),    QStringLiteral("SonghuoDate"),
            QStringLiteral("ReceMoneys"),  QStringLiteral("TuiInOutNo")};
}

// What a batch split copies from the sale beside its lines' goods, quantities and prices:
// the header the parts start from and the lines' notes.
QStringList splitColumns()
{
    return {QStringLiteral("ClientID"),  QStringLiteral("DepartID"),    QStringLiteral("SellMan"),  QStringLiteral("SellMan2"),
            QStringLiteral("UserName"),  QStringLiteral("UserTele"),    QStringLiteral("UserAddress"), QStringLiteral("Invoice"),
            QStringLiteral("Note"),      QStringLiteral("YewuFlag"),    QStringLiteral("SonghuoDate"), QStringLiteral("StoreID"),
            QStringLiteral("CustomID"),  QStringLiteral("DJMoneys")};
}

// ---- the customer a sale's receivable follows

// A sale whose ledger rows (ClientYewu, by DanCode and InOutRecnum) and receipts (FinSyInfo,
// by CarCode and FixNum) go with its customer.
struct MoneyHolder {
    int recnum = 0;
    QString number;
    int client = 0;
    QString sellMan, sellMan2;   // a family's sale's salesmen (lockFamily)
};

// The sales of one batch-split family — the sale numbered base and every part numbered
// base-n, superseded or not — locked in the order of their records (two edits of the family
// never lock each other out, and a split or a receipt on a member holds one member only),
// and read again until no part split off meanwhile is missing.
QVector<MoneyHolder> lockFamily(Connection& c, const QString& base)
{
    QList<int> seen;
    for (int round = 0; round < 20; ++round) {
        SqlResult r = c.run(QStringLiteral("SELECT InOutRecnum, InOutNo, coalesce(ClientID, 0), coalesce(SellMan, ''),"
                                           " coalesce(SellMan2, '') FROM StoreGoodsInOut"
                                           " WHERE InOutType = :t AND (InOutNo = :base OR InOutNo LIKE :pattern)"
                                           " ORDER BY InOutRecnum FOR UPDATE"),
                            {{QStringLiteral(":t"), int(StockDocType::SalesOutbound)},
                             {QStringLiteral(":base"), base},
                             {QStringLiteral(":pattern"), escapeLike(base) + QStringLiteral("-%")}});
        QVector<MoneyHolder> family;
        QList<int> now;
        while (r.next()) {
            family.push_back({r.value(0).toInt(), r.value(1).toString().trimmed(), r.value(2).toInt(), r.value(3).toString().trimmed(),
                              r.value(4).toString().trimmed()});
            now << family.back().recnum;
        }
        if (now == seen) return family;
        seen = now;
    }
    throw DbError(DbError::Statement, QStringLiteral("the split family of %1 kept changing while it was locked").arg(base));
}

// The returns taken from the sale numbered number, or (family) from any sale of the split
// family numbered number and number-n, locked in the order of their records. A return's own
// save locks its sale before anything of the return, so the edit takes them after the sale
// (or the family): a return saved before is committed and found, and no further one can be
// saved until the edit commits.
QVector<MoneyHolder> lockReturns(Connection& c, const QString& number, bool family)
{
    if (number.isEmpty()) return {};
    // a family's numbers are found through the sales' own number index, each return through
    // the index of the number it names
    SqlResult r = c.run(family ? QStringLiteral("SELECT InOutRecnum, InOutNo, coalesce(ClientID, 0) FROM StoreGoodsInOut"
                                                " WHERE InOutType = :t AND TuiInOutNo IN (SELECT s.InOutNo FROM StoreGoodsInOut s"
                                                " WHERE s.InOutType = :s AND (s.InOutNo = :no OR s.InOutNo LIKE :pattern))"
                                                " ORDER BY InOutRecnum FOR UPDATE")
                               : QStringLiteral("SELECT InOutRecnum, InOutNo, coalesce(ClientID, 0) FROM StoreGoodsInOut"
                                                " WHERE InOutType = :t AND TuiInOutNo = :no ORDER BY InOutRecnum FOR UPDATE"),
                        family ? SqlParams{{QStringLiteral(":t"), int(StockDocType::SalesReturn)},
                                          {QStringLiteral(":s"), int(StockDocType::SalesOutbound)},
                                          {QStringLiteral(":no"), number},
                                          {QStringLiteral(":pattern"), escapeLike(number) + QStringLiteral("-%")}}
                               : SqlParams{{QStringLiteral(":t"), int(StockDocType::SalesReturn)}, {QStringLiteral(":no"), number}});
    QVector<MoneyHolder> returns;
    while (r.next()) returns.push_back({r.value(0).toInt(), r.value(1).toString().trimmed(), r.value(2).toInt(), {}, {}});
    return returns;
}

// The sale's postings and the receipts booked against it go to client; nothing of another
// document that happens to carry the same number.
void moveMoney(Connection& c, const MoneyHolder& sale, int client)
{
    const SqlParams p{{QStringLiteral(":client"), client}, {QStringLiteral(":no"), sale.number}, {QStringLiteral(":r"), sale.recnum}};
    c.execute(QStringLiteral("UPDATE ClientYewu SET ClientID = :client WHERE DanCode = :no AND InOutRecnum = :r"
                             " AND ClientID IS DISTINCT FROM :client"),
              p);
    c.execute(QStringLiteral("UPDATE FinSyInfo SET ClientID = :client WHERE CarCode = :no AND FixNum = :r"
                             " AND ClientID IS DISTINCT FROM :client"),
              p);
}

QString clientName(Connection& c, int id)
{
    if (id <= 0) return QString();
    const QVariant n = c.scalar(QStringLiteral("SELECT ClientName FROM ClientInfo WHERE ClientID = :c"), {{QStringLiteral(":c"), id}});
    return n.isValid() && !n.isNull() ? n.toString().trimmed() : QString::number(id);
}

// Whether the sale lies within the workstation's departments, warehouses and customers.
bool inScope(Connection& c, const DataScopes& scopes, int recnum)
{
    ListQuery q(QStringLiteral("select InOutRecnum from StoreGoodsInOut where 1 = 1"));
    q.equals(QStringLiteral("InOutRecnum"), recnum);
    q.departScope(scopes).storeScope(scopes).clientScope(scopes.customers);
    const QVariant id = c.scalar(q.sql(), q.params());
    return id.isValid() && !id.isNull();
}

// A line note typed into the grid that its column cannot keep: the line made current and
// refused by the grid, instead of a failing save that names no line.
StepResult checkLineNotes(DataSet& lines)
{
    for (int row = 0; row < lines.recordCount(); ++row)
        if (const QString tooLong = stock::lineNotesFault(lines, lines.value(row, QStringLiteral("Notes")).toString());
            !tooLong.isEmpty()) {
            lines.setCurrentRow(row);
            return StepResult::refuse(tooLong + QStringLiteral("！"), QStringLiteral("DBGrid1"));
        }
    return StepResult::done();
}

} // namespace

// ---------------------------------------------------------------- privileged edit

SalesPrivilegedEdit::SalesPrivilegedEdit(Workstation env, QObject* parent)
    : DocumentEngine(std::move(env), {QStringLiteral("StoreGoodsInOut"), QStringLiteral("InOutRecnum")}, parent),
      lines_(newLineList(this->env(), goodsFields()))
{
}

SalesPrivilegedEdit::~SalesPrivilegedEdit() = default;

QString SalesPrivilegedEdit::caption() const { return salestext::PrivilegedEditMenu; }

lifecycle::KindRights SalesPrivilegedEdit::rights() const
{
    lifecycle::KindRights r;
    r.edit = Right::SalesPrivilegedEdit;
    return r;
}

Result<int> SalesPrivilegedEdit::find(const QString& number) const
{
    const QString no = number.trimmed();
    if (no.isEmpty()) return Result<int>::refuse(salestext::PrivilegedEditNoDocument, QStringLiteral("InOutNoCode"));
    ListQuery q(QStringLiteral("select InOutRecnum from StoreGoodsInOut where InOutFlags & %1 = 0 and InOutType in (%2, %3)")
                    .arg(stockflag::SplitHidden)
                    .arg(int(StockDocType::SalesOutbound))
                    .arg(int(StockDocType::SalesReturn)));
    q.equals(QStringLiteral("InOutNo"), no);
    q = scoped(q, env().scopes);
    const QVariant id = db().scalar(q.sql(), q.params());
    if (!id.isValid() || id.isNull()) return Result<int>::refuse(salestext::PrivilegedEditNoDocument, QStringLiteral("InOutNoCode"));
    return id.toInt();
}

void SalesPrivilegedEdit::startNew(const QDateTime& date)
{
    header_ = PrivilegedEditHeader();
    header_.InOutDate = date.isValid() ? date : serverNow();
    shown_.clear();
    lines_->clearRows();
    Q_EMIT totalsChanged();
}

bool SalesPrivilegedEdit::load(int InOutRecnum)
{
    // what the save compares, read before what the form shows
    const QString shown = stock::correctionState(db(), InOutRecnum, editedColumns());
    DataSet h(db());
    // a source superseded by a batch split is corrected through its parts, never itself
    h.open(QStringLiteral("SELECT * FROM StoreGoodsInOut WHERE InOutRecnum = :r AND InOutType IN (:s, :t) AND InOutFlags & :h = 0"),
           {{QStringLiteral(":r"), InOutRecnum},
            {QStringLiteral(":h"), stockflag::SplitHidden},
            {QStringLiteral(":s"), int(StockDocType::SalesOutbound)},
            {QStringLiteral(":t"), int(StockDocType::SalesReturn)}});
    if (h.isEmpty()) return false;
    PrivilegedEditHeader x;
    x.InOutRecnum = h.asInteger(QStringLiteral("InOutRecnum"));
    x.InOutType = h.asInteger(QStringLiteral("InOutType"));
    x.InOutFlags = h.asInteger(QStringLiteral("InOutFlags"));
    x.InOutNo = h.asString(QStringLiteral("InOutNo"));
    x.InOutDate = h.asDateTime(QStringLiteral("InOutDate"));
    x.ClientID = h.asInteger(QStringLiteral("ClientID"));
    x.DepartID = h.asInteger(QStringLiteral("DepartID"));
    x.SellMan = h.asString(QStringLiteral("SellMan"));
    x.SellMan2 = h.asString(QStringLiteral("SellMan2"));
    x.UserName = h.asString(QStringLiteral("UserName"));
    x.UserTele = h.asString(QStringLiteral("UserTele"));
    x.UserAddress = h.asString(QStringLiteral("UserAddress"));
    x.Invoice = h.asString(QStringLiteral("Invoice"));
    x.Introducer = h.asString(QStringLiteral("Introducer"));
    x.Note = h.asString(QStringLiteral("Note"));
    x.needsDelivery = (h.asInteger(QStringLiteral("YewuFlag")) & yewuflag::NeedsDelivery) != 0;
    const QDateTime songhuo = h.asDateTime(QStringLiteral("SonghuoDate"));
    if (x.needsDelivery && songhuo.isValid() && songhuo.date() >= QDate(1901, 1, 2)) x.SonghuoDate = songhuo;
    if (!h.isNull(QStringLiteral("ReceMoneys"))) x.ReceMoneys = h.asCurrency(QStringLiteral("ReceMoneys"));
    x.ZDMan = h.asString(QStringLiteral("ZDMan"));
    x.PrintDate = h.asDateTime(QStringLiteral("PrintDate"));
    x.CheckDate = h.asDateTime(QStringLiteral("CheckDate"));

    lines_->open(QStringLiteral("SELECT a.MXRecNum, b.SelfCode, a.GoodsCode, b.ChucangCode, b.GoodsName, b.Model, b.Style, b.Unit,"
                                " a.GoodsState, a.Amount, a.OldSalePrice, a.Discount, a.SalePrice, a.Notes"
                                " FROM StoreGoodsInOutDetail a JOIN GoodsInfoList b ON b.GoodsCode = a.GoodsCode"
                                " WHERE a.InOutRecnum = :r ORDER BY a.MXRecNum"),
                 {{QStringLiteral(":r"), InOutRecnum}});
    fillMoneys(*lines_);
    openColumns(*lines_, {QStringLiteral("Notes")});
    header_ = x;
    shown_ = shown;
    Q_EMIT totalsChanged();
    return true;
}

DocTotals SalesPrivilegedEdit::totals() const { return DocumentCore::lineTotals(*lines_); }

StepResult SalesPrivilegedEdit::save()
{
    if (header_.InOutRecnum <= 0) return StepResult::refuse(salestext::PrivilegedEditNoDocument, QStringLiteral("InOutNoCode"));
    if (!env().right(Right::SalesPrivilegedEdit)) return StepResult::refuse(ordertext::NoRightEdit);
    if (header_.SellMan.trimmed().isEmpty())
        return StepResult::refuse(salestext::PrivilegedEditNoSalesman, QStringLiteral("CMBSellMan"));
    if (header_.ClientID <= 0) return StepResult::refuse(ordertext::NoCustomer, QStringLiteral("CMBClientID"));
    // the amount received keeps the bound the sale itself keeps, whoever hands it over
    if (StepResult r = CheckTypedAmount(header_.ReceMoneys, salestext::ReceivedCaption, salescol::ReceMoneys, AmountSign::AnySign); !r)
        return r;
    settle(*lines_);
    if (StepResult r = checkLineNotes(*lines_); !r) return r;

    Connection& c = db();
    Transaction t(c);
    alsoChanged_.clear();
    returnsChanged_.clear();
    salesmenChanged_.clear();
    QStringList alsoChanged, salesmenChanged;
    // A part of a batch split shares one receivable with its family: the split left the
    // posting (made at print) and the receipts on the sale it was split from, and receipts
    // are still booked there. They can follow only a customer that the whole family names,
    // so the family changes customer as one, locked first, the edited part among it.
    // Its salesmen go with the family as well: the commission lists count the sale the parts
    // came from, the wage run the parts; with one salesmen for the whole family both pay each
    // salesman the same.
    const bool isSale = header_.InOutType == int(StockDocType::SalesOutbound);
    const bool splitPart = isSale && (header_.InOutFlags & stockflag::SplitPart);
    // The sales are locked before their returns, in the order a return's own save takes
    // them (its sale, then itself): a return's sale first, a part's whole family first.
    const QVector<MoneyHolder> family =
        splitPart ? lockFamily(c, SalesBatchSplit::familyBase(header_.InOutNo)) : QVector<MoneyHolder>();
    std::optional<MoneyHolder> saleOfReturn;
    if (!isSale) {
        SqlResult source = c.run(QStringLiteral("SELECT InOutRecnum, InOutNo, coalesce(ClientID, 0) FROM StoreGoodsInOut"
                                                " WHERE InOutType = :s AND InOutNo = (SELECT TuiInOutNo FROM StoreGoodsInOut"
                                                " WHERE InOutRecnum = :r) ORDER BY InOutRecnum LIMIT 1 FOR SHARE"),
                                 {{QStringLiteral(":s"), int(StockDocType::SalesOutbound)}, {QStringLiteral(":r"), header_.InOutRecnum}});
        if (source.next())
            saleOfReturn = MoneyHolder{source.value(0).toInt(), source.value(1).toString().trimmed(), source.value(2).toInt(), {}, {}};
    }
    // the row as it stands now: its number and customer, whatever the form read earlier
    SqlResult row = c.run(QStringLiteral("SELECT InOutNo, coalesce(ClientID, 0), coalesce(SellMan, ''), coalesce(SellMan2, ''),"
                                         " coalesce(YewuFlag, 0) FROM StoreGoodsInOut"
                                         " WHERE InOutRecnum = :r AND InOutType IN (:s, :t) AND InOutFlags & :h = 0 FOR UPDATE"),
                          {{QStringLiteral(":r"), header_.InOutRecnum},
                           {QStringLiteral(":h"), stockflag::SplitHidden},
                           {QStringLiteral(":s"), int(StockDocType::SalesOutbound)},
                           {QStringLiteral(":t"), int(StockDocType::SalesReturn)}});
    if (!row.next()) return StepResult::refuse(salestext::PrivilegedEditNoDocument, QStringLiteral("InOutNoCode"));
    const QString number = row.value(0).toString().trimmed();
    const int oldClient = row.value(1).toInt();
    const bool otherSalesmen = row.value(2).toString().trimmed() != header_.SellMan.trimmed()
                               || row.value(3).toString().trimmed() != header_.SellMan2.trimmed();
    const bool hadDelivery = (row.value(4).toInt() & yewuflag::NeedsDelivery) != 0;
    // Everything the form showed is written back: a salesman, customer, note or line note
    // another workstation changed since it was read (its edit, the move of a family or a
    // sale's returns, a save of the unprinted document) is not undone unseen.
    if (stock::correctionState(c, header_.InOutRecnum, editedColumns()) != shown_)
        return StepResult::refuse(salestext::PrivilegedEditChanged, QStringLiteral("InOutNoCode"));
    const QString newMan = header_.SellMan.trimmed(), newMan2 = header_.SellMan2.trimmed();
    const auto otherMen = [&](const MoneyHolder& sale) { return sale.sellMan != newMan || sale.sellMan2 != newMan2; };
    for (const MoneyHolder& part : family) {
        if (part.recnum == header_.InOutRecnum || inScope(c, env().scopes, part.recnum)) continue;
        if (part.client != header_.ClientID)
            return StepResult::refuse(salestext::PrivilegedEditFamilyOutOfScope.arg(part.number), QStringLiteral("CMBClientID"));
        if (otherMen(part))
            return StepResult::refuse(salestext::PrivilegedEditFamilySalesmenOutOfScope.arg(part.number), QStringLiteral("CMBSellMan"));
    }
    // The returns of a sale are credits against the goods the sale bills: they follow the
    // sale's customer (and so the family's), with their postings and receipts, or the old
    // customer would keep a credit for goods billed to the new one. A return saved from now
    // on waits for the sale; one saved before is found here.
    const QVector<MoneyHolder> returns =
        isSale ? lockReturns(c, splitPart ? SalesBatchSplit::familyBase(number) : number, splitPart) : QVector<MoneyHolder>();
    for (const MoneyHolder& r : returns)
        if (r.client != header_.ClientID && !inScope(c, env().scopes, r.recnum))
            return StepResult::refuse(salestext::PrivilegedEditReturnOutOfScope.arg(r.number), QStringLiteral("CMBClientID"));
    // A return taken from a sale is the sale's customer's: it changes customer with its sale,
    // never on its own.
    if (saleOfReturn && header_.ClientID != oldClient && saleOfReturn->client != header_.ClientID)
        return StepResult::refuse(salestext::PrivilegedEditReturnFollowsSale.arg(saleOfReturn->number, clientName(c, saleOfReturn->client)),
                                  QStringLiteral("CMBClientID"));
    // the salesmen stay until the edit commits
    if (StepResult r = stock::keepPersons(c, {{header_.SellMan, QStringLiteral("销售人员"), QStringLiteral("CMBSellMan")},
                                              {header_.SellMan2, QStringLiteral("销售员二"), QStringLiteral("CMBSellMan2")}});
        !r)
        return r;

    const Currency received = header_.ReceMoneys.value_or(totals().money);
    const bool delivery = header_.needsDelivery;
    // unticked, the trips that name it would drop out of every delivery list
    if (hadDelivery && !delivery)
        if (StepResult r = stock::refuseWhileDispatched(c, header_.InOutRecnum, stock::DispatchedChange::DropTransport); !r) return r;
    c.execute(QStringLiteral("UPDATE StoreGoodsInOut SET ClientID = :client, DepartID = :depart, SellMan = :man, SellMan2 = :man2,"
                             " UserName = :name, UserTele = :tele, UserAddress = :address, Invoice = :invoice,"
                             " Introducer = :introducer, Note = :note, YewuFlag = :yewu, SonghuoDate = :songhuo,"
                             " ReceMoneys = :received, EditNum = EditNum + 1 WHERE InOutRecnum = :r"),
              {{QStringLiteral(":client"), header_.ClientID},
               {QStringLiteral(":depart"), idOrNull(header_.DepartID)},
               {QStringLiteral(":man"), header_.SellMan.trimmed()},
               {QStringLiteral(":man2"), textOrNull(header_.SellMan2)},
               {QStringLiteral(":name"), header_.UserName.trimmed()},
               {QStringLiteral(":tele"), header_.UserTele.trimmed()},
               {QStringLiteral(":address"), header_.UserAddress.trimmed()},
               {QStringLiteral(":invoice"), header_.Invoice.trimmed()},
               {QStringLiteral(":introducer"), header_.Introducer.trimmed()},
               {QStringLiteral(":note"), header_.Note.trimmed()},
               {QStringLiteral(":yewu"), delivery ? yewuflag::NeedsDelivery : 0},
               {QStringLiteral(":songhuo"), delivery && header_.SonghuoDate.isValid() ? QVariant(header_.SonghuoDate) : QVariant()},
               {QStringLiteral(":received"), received.toVariant()},
               {QStringLiteral(":r"), header_.InOutRecnum}});
    // The lines' commission was worked out for the salesmen the save named: other salesmen
    // are paid theirs, worked out as the save works it out, never the old ones'.
    if (otherSalesmen)
        rewriteCommission(c, header_.InOutRecnum, header_.SellMan, header_.SellMan2, header_.ClientID,
                          env().parameter(SysParam::CommissionMode));
    for (int i = 0; i < lines_->recordCount(); ++i)
        c.execute(QStringLiteral("UPDATE StoreGoodsInOutDetail SET Notes = :n WHERE MXRecNum = :m AND InOutRecnum = :r"),
                  {{QStringLiteral(":n"), lines_->value(i, QStringLiteral("Notes")).toString()},
                   {QStringLiteral(":m"), lines_->value(i, QStringLiteral("MXRecNum")).toInt()},
                   {QStringLiteral(":r"), header_.InOutRecnum}});

    auto logChange = [&](const QString& no, int from) {
        if (env().log)
            env().log(salestext::PrivilegedEditMenu,
                      salestext::LogCustomerChange.arg(no, clientName(c, from), clientName(c, header_.ClientID)));
    };
    if (!family.isEmpty()) {
        // every sale of the family and its money take the customer, and every sale the
        // salesmen with its lines' commission worked out for them, also where an earlier edit
        // left the family parted
        for (const MoneyHolder& sale : family) {
            const bool edited = sale.recnum == header_.InOutRecnum;
            if (!edited && otherMen(sale)) {
                c.execute(QStringLiteral("UPDATE StoreGoodsInOut SET SellMan = :man, SellMan2 = :man2, EditNum = EditNum + 1"
                                         " WHERE InOutRecnum = :r"),
                          {{QStringLiteral(":man"), newMan}, {QStringLiteral(":man2"), textOrNull(newMan2)},
                           {QStringLiteral(":r"), sale.recnum}});
                rewriteCommission(c, sale.recnum, newMan, newMan2, header_.ClientID, env().parameter(SysParam::CommissionMode));
                salesmenChanged << sale.number;
            }
            if (!edited)
                c.execute(QStringLiteral("UPDATE StoreGoodsInOut SET ClientID = :client, EditNum = EditNum + 1 WHERE InOutRecnum = :r"
                                         " AND ClientID IS DISTINCT FROM :client"),
                          {{QStringLiteral(":client"), header_.ClientID}, {QStringLiteral(":r"), sale.recnum}});
            moveMoney(c, sale, header_.ClientID);
            const int from = edited ? oldClient : sale.client;
            if (from == header_.ClientID) continue;
            logChange(sale.number, from);
            if (!edited) alsoChanged << sale.number;
        }
    } else if (header_.ClientID != oldClient && !number.isEmpty()) {
        moveMoney(c, {header_.InOutRecnum, number, oldClient, {}, {}}, header_.ClientID);
        logChange(number, oldClient);
    }
    // the returns of the sale or its family, and their money, take the customer too; also
    // where an earlier edit left one behind
    QStringList returnsChanged;
    for (const MoneyHolder& r : returns) {
        c.execute(QStringLiteral("UPDATE StoreGoodsInOut SET ClientID = :client, EditNum = EditNum + 1 WHERE InOutRecnum = :r"
                                 " AND ClientID IS DISTINCT FROM :client"),
                  {{QStringLiteral(":client"), header_.ClientID}, {QStringLiteral(":r"), r.recnum}});
        moveMoney(c, r, header_.ClientID);
        if (r.client == header_.ClientID) continue;
        if (env().log)
            env().log(salestext::PrivilegedEditMenu,
                      salestext::LogReturnCustomerChange.arg(r.number, clientName(c, r.client), clientName(c, header_.ClientID)));
        returnsChanged << r.number;
    }
    // the form shows what it wrote: a second save compares with that
    const QString written = stock::correctionState(c, header_.InOutRecnum, editedColumns());
    t.commit();
    shown_ = written;
    header_.ReceMoneys = received;
    header_.InOutNo = number;
    alsoChanged_ = alsoChanged;
    returnsChanged_ = returnsChanged;
    salesmenChanged_ = salesmenChanged;
    return StepResult::done();
}

// ---------------------------------------------------------------- batch split

SalesBatchSplit::SalesBatchSplit(Workstation env, QObject* parent)
    : DocumentEngine(std::move(env), {QStringLiteral("StoreGoodsInOut"), QStringLiteral("InOutRecnum")}, parent),
      lines_(newLineList(this->env(), goodsFields() << FieldDef::of("CBPrice", FieldType::Money) << FieldDef::of("BCAmount", FieldType::Money)))
{
}

SalesBatchSplit::~SalesBatchSplit() = default;

QString SalesBatchSplit::caption() const { return salestext::SplitMenu; }

lifecycle::KindRights SalesBatchSplit::rights() const
{
    lifecycle::KindRights r;
    r.edit = Right::SalesBatchSplit;
    return r;
}

QString SalesBatchSplit::familyBase(const QString& number)
{
    const QString no = number.trimmed();
    const int dash = no.indexOf(QLatin1Char('-'));
    return dash < 0 ? no : no.left(dash);
}

Result<int> SalesBatchSplit::find(const QString& number) const
{
    const QString no = number.trimmed();
    if (no.isEmpty()) return Result<int>::refuse(salestext::SplitNotFound, QStringLiteral("InOutNoCode"));
    ListQuery q(QStringLiteral("select InOutRecnum from StoreGoodsInOut where InOutFlags & %1 = 0 and InOutType = %2"
                               " and InOutFlags & %3 = %4")
                    .arg(stockflag::SplitSuperseded | stockflag::SplitHidden)
                    .arg(int(StockDocType::SalesOutbound))
                    .arg(stockflag::Printed | stockflag::Approved)
                    .arg(stockflag::Printed));
    q.equals(QStringLiteral("InOutNo"), no);
    q = scoped(q, env().scopes);
    const QVariant id = db().scalar(q.sql(), q.params());
    if (!id.isValid() || id.isNull()) return Result<int>::refuse(salestext::SplitNotFound, QStringLiteral("InOutNoCode"));
    return id.toInt();
}

void SalesBatchSplit::startNew(const QDateTime& date)
{
    source_ = SplitSource();
    source_.InOutDate = date.isValid() ? date : serverNow();
    shown_.clear();
    batch_ = rest_ = SplitPartInput();
    lines_->clearRows();
    newNumbers_.clear();
    Q_EMIT totalsChanged();
}

bool SalesBatchSplit::load(int InOutRecnum)
{
    // what the save compares, read before what the form shows
    const QString shown = stock::correctionState(db(), InOutRecnum, splitColumns());
    DataSet h(db());
    h.open(QStringLiteral("SELECT * FROM StoreGoodsInOut WHERE InOutRecnum = :r AND InOutType = :t"),
           {{QStringLiteral(":r"), InOutRecnum}, {QStringLiteral(":t"), int(StockDocType::SalesOutbound)}});
    if (h.isEmpty()) return false;
    SplitSource s;
    s.InOutRecnum = h.asInteger(QStringLiteral("InOutRecnum"));
    s.InOutNo = h.asString(QStringLiteral("InOutNo"));
    s.InOutFlags = h.asInteger(QStringLiteral("InOutFlags"));
    s.InOutDate = h.asDateTime(QStringLiteral("InOutDate"));
    s.StoreID = h.asInteger(QStringLiteral("StoreID"));
    s.ClientID = h.asInteger(QStringLiteral("ClientID"));
    s.DepartID = h.asInteger(QStringLiteral("DepartID"));
    s.SellMan = h.asString(QStringLiteral("SellMan"));
    s.SellMan2 = h.asString(QStringLiteral("SellMan2"));
    s.UserName = h.asString(QStringLiteral("UserName"));
    s.UserTele = h.asString(QStringLiteral("UserTele"));
    s.UserAddress = h.asString(QStringLiteral("UserAddress"));
    s.Note = h.asString(QStringLiteral("Note"));
    s.YewuFlag = h.asInteger(QStringLiteral("YewuFlag"));
    const QDateTime songhuo = h.asDateTime(QStringLiteral("SonghuoDate"));
    if (songhuo.isValid() && songhuo.date() >= QDate(1901, 1, 2)) s.SonghuoDate = songhuo;
    s.DJMoneys = h.asCurrency(QStringLiteral("DJMoneys"));
    s.ZDMan = h.asString(QStringLiteral("ZDMan"));
    s.PrintDate = h.asDateTime(QStringLiteral("PrintDate"));
    s.CheckDate = h.asDateTime(QStringLiteral("CheckDate"));

    lines_->open(QStringLiteral("SELECT b.SelfCode, b.ChucangCode, b.GoodsName, b.Model, b.Style, b.Unit, a.GoodsState,"
                                " a.Amount, a.SalePrice, a.Discount, a.OldSalePrice, a.CBPrice, a.BCAmount, a.Notes,"
                                " a.GoodsCode, a.MXRecNum"
                                " FROM StoreGoodsInOutDetail a JOIN GoodsInfoList b ON b.GoodsCode = a.GoodsCode"
                                " WHERE a.InOutRecnum = :r ORDER BY a.MXRecNum"),
                 {{QStringLiteral(":r"), InOutRecnum}});
    fillMoneys(*lines_);
    openColumns(*lines_, {QStringLiteral("BCAmount"), QStringLiteral("Notes")});
    source_ = s;
    // both parts start as the sale is: its warehouse, delivery and note
    const bool delivery = (s.YewuFlag & yewuflag::NeedsDelivery) != 0;
    batch_ = {s.StoreID, delivery, delivery ? s.SonghuoDate : QDateTime(), s.Note};
    rest_ = batch_;
    shown_ = shown;
    newNumbers_.clear();
    Q_EMIT totalsChanged();
    return true;
}

DocTotals SalesBatchSplit::totals() const { return DocumentCore::lineTotals(*lines_); }

StepResult SalesBatchSplit::save(const SplitPartInput& batch, const SplitPartInput& rest)
{
    batch_ = batch;
    rest_ = rest;
    return save();
}

StepResult SalesBatchSplit::save()
{
    const SplitPartInput batch = batch_, rest = rest_;
    newNumbers_.clear();
    if (source_.InOutRecnum <= 0) return StepResult::refuse(salestext::SplitNotFound, QStringLiteral("InOutNoCode"));
    if (!env().right(Right::SalesBatchSplit)) return StepResult::refuse(salestext::SplitNoRight);
    if (batch.StoreID <= 0) return StepResult::refuse(salestext::SplitNoBatchStore, QStringLiteral("CMBStore1"));
    if (rest.StoreID <= 0) return StepResult::refuse(salestext::SplitNoRestStore, QStringLiteral("CMBStore2"));
    settle(*lines_);
    if (StepResult r = checkLineNotes(*lines_); !r) return r;

    DataSet& l = *lines_;
    Currency batchTotal, restTotal, batchMoney;
    for (int row = 0; row < l.recordCount(); ++row) {
        const Currency bc = moneyOf(l, row, QStringLiteral("BCAmount"));
        batchTotal += bc;
        restTotal += moneyOf(l, row, QStringLiteral("Amount")) - bc;
    }
    if (batchTotal.isZero()) return StepResult::refuse(salestext::SplitBatchZero, QStringLiteral("DBGrid1"));
    for (int row = 0; row < l.recordCount(); ++row) {
        const Currency bc = moneyOf(l, row, QStringLiteral("BCAmount"));
        const auto money = stock::lineMoney(bc, moneyOf(l, row, QStringLiteral("SalePrice")));
        if (bc.isNegative() || bc > moneyOf(l, row, QStringLiteral("Amount")) || !money) {
            l.setCurrentRow(row);
            return StepResult::refuse(salestext::SplitBatchOutOfRange + l.value(row, QStringLiteral("SelfCode")).toString().trimmed(),
                                      QStringLiteral("DBGrid1"));
        }
        batchMoney += *money;
    }
    if (restTotal.isZero()) return StepResult::refuse(salestext::SplitNothingLeft, QStringLiteral("DBGrid1"));

    Connection& c = db();
    Transaction t(c);
    // the sale as it stands now, locked as the life cycle locks it: another workstation may
    // have approved or split it
    lifecycle::DocKind sale = stock::stockDocumentLife(int(StockDocType::SalesOutbound));
    sale.rowColumns << QStringLiteral("DJMoneys");
    const std::optional<lifecycle::KindRow> row = lifecycle::lockRow(sale, source_.InOutRecnum, c);
    if (!row) return StepResult::refuse(salestext::SplitNotFound, QStringLiteral("InOutNoCode"));
    const QString number = row->number;
    const Currency saleMoney = Currency::fromVariant(row->value(sale, QStringLiteral("DJMoneys")));
    if (row->has(sale.bits.approved)) return StepResult::refuse(salestext::SplitApproved);
    if ((row->flags & sale.bits.superseded) || !row->has(sale.bits.printed) || number.isEmpty())
        return StepResult::refuse(salestext::SplitNotFound, QStringLiteral("InOutNoCode"));
    // the trips that name the sale stay on its number: the parts would be dispatched again
    if (StepResult r = stock::refuseWhileDispatched(c, source_.InOutRecnum, stock::DispatchedChange::Split); !r) return r;
    // the parts take the lines' notes and the header the form showed: a privileged edit of
    // the sale since (a note, a line's note, the customer) is not lost to them unseen
    if (stock::correctionState(c, source_.InOutRecnum, splitColumns()) != shown_)
        return StepResult::refuse(salestext::SplitChanged, QStringLiteral("InOutNoCode"));

    // one family numbers one split at a time, from the highest sub-number stored
    const QString base = familyBase(number);
    c.run(QStringLiteral("SELECT pg_advisory_xact_lock(:k, hashtext(:base))"),
             {{QStringLiteral(":k"), kSplitFamilyLock}, {QStringLiteral(":base"), base}});
    const int highest = c.scalar(QStringLiteral("SELECT coalesce(max(CASE WHEN s ~ '^[0-9]{1,9}$' THEN s::integer END), 0)"
                                                " FROM (SELECT substring(InOutNo FROM char_length(:base) + 2) AS s"
                                                " FROM StoreGoodsInOut WHERE InOutNo LIKE :pattern) x"),
                                 {{QStringLiteral(":base"), base}, {QStringLiteral(":pattern"), escapeLike(base) + QStringLiteral("-%")}})
                            .toInt();
    const QString first = base + QLatin1Char('-') + QString::number(highest + 1);
    const QString second = base + QLatin1Char('-') + QString::number(highest + 2);

    const int batchPart = insertPart(batch, first, batchMoney);
    for (int i = 0; i < l.recordCount(); ++i) {
        const Currency bc = moneyOf(l, i, QStringLiteral("BCAmount"));
        if (bc > Currency()) insertLine(batchPart, i, bc);
    }
    const int restPart = insertPart(rest, second, saleMoney - batchMoney);
    for (int i = 0; i < l.recordCount(); ++i) {
        const Currency left = moneyOf(l, i, QStringLiteral("Amount")) - moneyOf(l, i, QStringLiteral("BCAmount"));
        if (left > Currency()) insertLine(restPart, i, left);
    }
    // the sale superseded by its parts, as the life cycle marks it
    if (!lifecycle::setSuperseded(sale, *row, env())) throw DbError(DbError::Statement, QStringLiteral("the sale being split changed state"));
    env().writeLog(salestext::SplitMenu, salestext::LogSplit + number);
    t.commit();
    newNumbers_ = {first, second};
    return StepResult::done();
}

int SalesBatchSplit::insertPart(const SplitPartInput& part, const QString& number, Currency amount)
{
    const bool delivery = part.needsDelivery;
    // a part stands as the sale stood, printed by its printer, and is marked as a part
    return db()
        .scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, ClientID, DepartID,"
                               " SellMan, SellMan2, CustomCode, CustomID, Invoice, OldInOutNo, PrintMan, PrintDate, PrintNum,"
                               " UserName, UserTele, UserAddress, YewuFlag, SonghuoDate, Note, DJMoneys, ZDMan)"
                               " SELECT :no, InOutType, InOutFlags | :part, InOutDate, :store, ClientID, DepartID, SellMan, SellMan2,"
                               " CustomCode, CustomID, Invoice, OldInOutNo, PrintMan, PrintDate, PrintNum, UserName, UserTele,"
                               " UserAddress, :yewu, :songhuo, :note, :money, :op"
                               " FROM StoreGoodsInOut WHERE InOutRecnum = :r RETURNING InOutRecnum"),
                {{QStringLiteral(":no"), number},
                 {QStringLiteral(":part"), stockflag::SplitPart},
                 {QStringLiteral(":store"), part.StoreID},
                 {QStringLiteral(":yewu"), delivery ? yewuflag::NeedsDelivery : 0},
                 {QStringLiteral(":songhuo"), delivery && part.SonghuoDate.isValid() ? QVariant(part.SonghuoDate) : QVariant()},
                 {QStringLiteral(":note"), part.Note.trimmed()},
                 {QStringLiteral(":money"), amount.toVariant()},
                 {QStringLiteral(":op"), env().operatorId},
                 {QStringLiteral(":r"), source_.InOutRecnum}})
        .toInt();
}

void SalesBatchSplit::insertLine(int part, int row, Currency amount)
{
    // goods, state, prices and the salesmen's commission (per unit, so each part's quantity
    // pays its share and the parts together what the sale paid) from the sale's own line;
    // quantity and note from the list
    const int n = db().execute(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice,"
                                              " Notes, CBPrice, OldSalePrice, Discount, TcMoney, TcMoney2)"
                                              " SELECT :part, GoodsCode, GoodsState, :amount, SalePrice, :notes, CBPrice, OldSalePrice,"
                                              " Discount, TcMoney, TcMoney2 FROM StoreGoodsInOutDetail WHERE MXRecNum = :m AND InOutRecnum = :r"),
                               {{QStringLiteral(":part"), part},
                                {QStringLiteral(":amount"), amount.toVariant()},
                                {QStringLiteral(":notes"), lines_->value(row, QStringLiteral("Notes")).toString()},
                                {QStringLiteral(":m"), lines_->value(row, QStringLiteral("MXRecNum")).toInt()},
                                {QStringLiteral(":r"), source_.InOutRecnum}});
    if (n != 1) throw DbError(DbError::Statement, QStringLiteral("a line of the sale being split is gone"));
}

} // namespace sales
