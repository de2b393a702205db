#include "PurchaseCorrection.h"

#include "DispatchedDocuments.h"
#include "PurchaseKinds.h"
#include "PurchaseTexts.h"
#include "StockRules.h"
#include "StockTexts.h"

#include "LoginState.h"
#include "core/Characters.h"
#include "db/Connection.h"
#include "db/SqlResult.h"
#include "lists/ListQuery.h"
#include "names/Documents.h"
#include "names/NumberingKinds.h"
#include "names/Rights.h"
#include "names/SysParams.h"

namespace purchase {

namespace {

bool is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
QVariant idOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(); }
int idOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toInt() : 0; }
QString textOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString(); }

// The lines of a stored purchase document with their goods, in line order.
const QString kSourceLines = QStringLiteral(
    "SELECT a.MXRecNum, b.SelfCode, a.GoodsCode, b.ChucangCode, b.GoodsName, b.Model, b.Style, b.Unit, a.Amount,"
    " a.SalePrice, a.GoodsState, a.Notes FROM StoreGoodsInOutDetail a JOIN GoodsInfoList b ON b.GoodsCode = a.GoodsCode"
    " WHERE a.InOutRecnum = :r ORDER BY a.MXRecNum");

// The goods fields both line lists share, as the source lines name them.
const char* const kGoodsFields[] = {"MXRecNum", "SelfCode", "GoodsCode", "ChucangCode", "GoodsName", "Model", "Style", "Unit",
                                    "GoodsState", "Notes"};

QVector<FieldDef> goodsFields()
{
    return {FieldDef::of(QStringLiteral("MXRecNum"), FieldType::Integer),
            FieldDef::of(QStringLiteral("SelfCode"), FieldType::String, 50),
            FieldDef::of(QStringLiteral("GoodsCode"), FieldType::Integer),
            FieldDef::of(QStringLiteral("ChucangCode"), FieldType::String, 50),
            FieldDef::of(QStringLiteral("GoodsName"), FieldType::String, 100),
            FieldDef::of(QStringLiteral("Model"), FieldType::String, 100),
            FieldDef::of(QStringLiteral("Style"), FieldType::String, 100),
            FieldDef::of(QStringLiteral("Unit"), FieldType::String, 10),
            FieldDef::of(QStringLiteral("GoodsState"), FieldType::String, 20),
            FieldDef::of(QStringLiteral("Notes"), FieldType::String, 255)};
}

// Copies the stored lines of a document into an in-memory list; fields the query lacks
// are filled by fill(row values by name).
void takeLines(Connection& db, int InOutRecnum, DataSet& into, const std::function<void(const DataSet&, QVariantHash&)>& fill)
{
    DataSet src(db);
    src.open(kSourceLines, {{QStringLiteral(":r"), InOutRecnum}});
    into.disableControls();
    into.clearRows();
    for (int row = 0; row < src.recordCount(); ++row) {
        src.setCurrentRow(row);
        QVariantHash byName;
        for (const char* f : kGoodsFields) byName.insert(QString::fromLatin1(f).toLower(), src.value(row, QLatin1String(f)));
        fill(src, byName);
        QVariantList values;
        for (int c = 0; c < into.fieldCount(); ++c) values << byName.value(into.field(c).name.toLower());
        into.appendRow(values);
    }
    into.first();
    into.enableControls();
}

// The ledger texts of a purchase document and its price change: goods postings and the
// payments recorded against them (with their reversal copies, which keep the text).
const char* const kPurchaseLedgerTexts[] = {"采购入库货款", "采购退货货款", "采购调价货款", "采购付款"};

// The columns of a purchase receipt or return that the privileged edit shows and writes (and
// the receipt a return is taken from): what its save compares with the form's reading.
QStringList editedColumns()
{
    return {QStringLiteral("ClientID"), QStringLiteral("DepartID"),    QStringLiteral("SellMan"),     QStringLiteral("Note"),
            QStringLiteral("UserName"), QStringLiteral("UserTele"),    QStringLiteral("YewuFlag"),    QStringLiteral("SonghuoDate"),
            QStringLiteral("UserAddress"), QStringLiteral("TuiInOutNo")};
}

const DocumentTable kDocuments{QStringLiteral("StoreGoodsInOut"), QStringLiteral("InOutRecnum")};

// The columns of its source that a price change shows and takes over (its supplier and
// department among them): what its save compares with the form's reading.
QStringList sourceColumns()
{
    return {QStringLiteral("StoreID"), QStringLiteral("ClientID"), QStringLiteral("DepartID"), QStringLiteral("SellMan"),
            QStringLiteral("UserName"), QStringLiteral("UserTele")};
}

Result<int> findPurchaseDocument(const Workstation& ws, const QString& base, const QString& number, const QString& missing)
{
    const QString no = number.trimmed();
    if (no.isEmpty()) return Result<int>::refuse(missing, QStringLiteral("InOutNoCode"));
    ListQuery q(base);
    q.equals(QStringLiteral("InOutNo"), no);
    q.departScope(ws.scopes).storeScope(ws.scopes).clientScope(ws.scopes.suppliers);
    q.ownRecords(ws.scopes, QStringLiteral("ZDMan"));
    q.orderBy(QStringLiteral("InOutRecnum"));
    const int id = ws.connection().scalar(q.sql(), q.params()).toInt();
    if (id <= 0) return Result<int>::refuse(missing, QStringLiteral("InOutNoCode"));
    return id;
}

} // namespace

// ---------------------------------------------------------------- the price change kind

const PurchasePriceChangeKind& PurchasePriceChangeKind::instance()
{
    static const PurchasePriceChangeKind kind;
    return kind;
}

int PurchasePriceChangeKind::inOutType() const { return int(StockDocType::PurchasePriceChange); }
int PurchasePriceChangeKind::numberingKind() const { return int(NumberingKind::PurchasePriceChange); }
QString PurchasePriceChangeKind::caption() const { return purchasetext::PriceChangeDocument; }
QString PurchasePriceChangeKind::numberLabel() const { return QStringLiteral("采购调价单号："); }
QString PurchasePriceChangeKind::postingText() const { return purchasetext::PriceChangePosting; }

QStringList PurchasePriceChangeKind::headerColumns() const { return {purchasecol::TuiInOutNo, purchasecol::TuiInOutRecnum}; }

StepResult PurchasePriceChangeKind::checkHeader(const stock::StockDocument& doc) const
{
    if (doc.lines().isEmpty()) return StepResult::refuse(purchasetext::NoPriceChanged);
    return StepResult::done();
}

QVector<FieldDef> PurchasePriceChangeKind::extraLineFields() const
{
    return {FieldDef::of(QStringLiteral("MXFlag"), FieldType::Integer), FieldDef::of(QStringLiteral("CBPrice"), FieldType::Money)};
}

QStringList PurchasePriceChangeKind::lineColumns() const { return {QStringLiteral("MXFlag"), QStringLiteral("CBPrice")}; }

void PurchasePriceChangeKind::lineValues(stock::StepContext& ctx, int row, stock::LineValues& line) const
{
    const QVariant flag = ctx.doc.lines().value(row, QStringLiteral("MXFlag"));
    line.extra.push_back({QStringLiteral("MXFlag"), flag.isNull() ? 0 : flag.toInt()});
    line.extra.push_back({QStringLiteral("CBPrice"), ctx.doc.lines().value(row, QStringLiteral("CBPrice"))});
}

StepResult PurchasePriceChangeKind::saved(stock::StepContext& ctx) const
{
    stock::StockHeader& h = ctx.doc.header();
    const QString op = ctx.env.operatorId;
    const int source = idOf(h.extra(purchasecol::TuiInOutRecnum));

    // The source is marked first and only while it is approved and not repriced: a second
    // workstation waits for this row and then finds it repriced, and its change is undone.
    const QVariant flags = ctx.db.scalar(
        QStringLiteral("UPDATE StoreGoodsInOut SET ChangePriceDate = getdate(), ChangePriceMan = :op"
                       " WHERE InOutRecnum = :s AND InOutType IN (:receipt, :return) AND InOutFlags & %1 = %1 AND ChangePriceDate IS NULL"
                       " RETURNING InOutFlags")
            .arg(stockflag::Approved),
        {{QStringLiteral(":op"), op}, {QStringLiteral(":s"), source}, {QStringLiteral(":receipt"), int(StockDocType::PurchaseReceipt)},
         {QStringLiteral(":return"), int(StockDocType::PurchaseReturn)}});
    if (!flags.isValid() || flags.isNull()) return StepResult::refuse(purchasetext::RepricedMeanwhile);

    // Goods go the way of its source's (a return's out), and the change is printed and
    // approved at once by the life cycle's marks: the database moves the value of the lines
    // in this transaction as the approval bit is set, their quantities cancel out.
    ctx.db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | :dir WHERE InOutRecnum = :r"),
                   {{QStringLiteral(":dir"), flags.toInt() & stockflag::Outbound}, {QStringLiteral(":r"), h.InOutRecnum}});
    if (!ctx.markPrintedAndApproved()) return StepResult::refuse(purchasetext::RepricedMeanwhile);

    // The difference owed to the supplier, once per document.
    if (h.ClientID > 0) {
        const int posted = ctx.db.execute(
            QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, InOutRecnum, InputDate, DataType, ZDMan)"
                           " SELECT g.InOutNo, g.ClientID, getdate(), g.DJMoneys, g.InOutRecnum, getdate(), CAST(:t AS varchar), :op"
                           " FROM StoreGoodsInOut g WHERE g.InOutRecnum = :r AND g.ClientID > 0 AND g.DJMoneys <> 0"
                           " AND NOT EXISTS (SELECT 1 FROM ClientYewu y WHERE y.DanCode = g.InOutNo AND y.DataType = CAST(:t AS varchar)"
                           " AND y.InOutRecnum = g.InOutRecnum)"),
            {{QStringLiteral(":t"), postingText()}, {QStringLiteral(":op"), op}, {QStringLiteral(":r"), h.InOutRecnum}});
        if (posted > 0 && ctx.env.log) ctx.env.log(purchasetext::PriceChangeDocument, purchasetext::PriceChangePostingLabel + h.InOutNo);
    }

    // The payment opens once the change has committed, in a transaction of its own; without
    // a payment form the change goes on as if system parameter 22 were off.
    const int moment = ctx.env.parameter(SysParam::PurchasePaymentFormMoment);
    const Currency change = Currency::fromVariant(ctx.db.scalar(
        QStringLiteral("SELECT DJMoneys FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), h.InOutRecnum}}));
    if ((moment == 1 || moment == 2) && !change.isZero()) ctx.followUp(PaymentLauncher, {h.InOutRecnum, 11, QString(), 0});

    DataSet m(ctx.db);
    m.open(QStringLiteral("SELECT InOutFlags, PrintMan, PrintNum, PrintDate, CheckMan, CheckDate FROM StoreGoodsInOut"
                          " WHERE InOutRecnum = :r"),
           {{QStringLiteral(":r"), h.InOutRecnum}});
    if (!m.isEmpty()) {
        h.InOutFlags = m.asInteger(QStringLiteral("InOutFlags"));
        h.PrintMan = m.asString(QStringLiteral("PrintMan"));
        h.PrintNum = m.asInteger(QStringLiteral("PrintNum"));
        h.PrintDate = m.asDateTime(QStringLiteral("PrintDate"));
        h.CheckMan = m.asString(QStringLiteral("CheckMan"));
        h.CheckDate = m.asDateTime(QStringLiteral("CheckDate"));
    }
    return StepResult::done();
}


// ---------------------------------------------------------------- the price change

PurchasePriceChange::PurchasePriceChange(Workstation env, QObject* parent)
    : DocumentEngine(std::move(env), kDocuments, parent), lines_(std::make_unique<DataSet>(this->db()))
{
    QVector<FieldDef> fields = goodsFields();
    fields << FieldDef::of(QStringLiteral("OldAmount"), FieldType::Money) << FieldDef::of(QStringLiteral("OldSalePrice"), FieldType::Money)
           << FieldDef::of(QStringLiteral("OldMoneys"), FieldType::Money, 0, true) << FieldDef::of(QStringLiteral("Amount"), FieldType::Money)
           << FieldDef::of(QStringLiteral("SalePrice"), FieldType::Money) << FieldDef::of(QStringLiteral("Moneys"), FieldType::Money, 0, true);
    lines_->createFields(fields);
    connect(lines_.get(), &QAbstractItemModel::dataChanged, this, &PurchasePriceChange::lineChanged);
    for (auto signal : {&DataSet::afterPost, &DataSet::afterDelete}) connect(lines_.get(), signal, this, [this] { recalc(); });
}

PurchasePriceChange::~PurchasePriceChange() = default;

QString PurchasePriceChange::caption() const { return purchasetext::PriceChange; }

lifecycle::KindRights PurchasePriceChange::rights() const
{
    lifecycle::KindRights r;
    r.edit = Right::PurchasePriceChange;
    return r;
}

DocTotals PurchasePriceChange::lineTotals() const
{
    DocTotals t;
    t.count = totals_.count;
    t.quantity = totals_.quantity;
    t.money = totals_.money;
    return t;
}

Result<int> PurchasePriceChange::find(const QString& number) const
{
    return findPurchaseDocument(env(),
                                QStringLiteral("select InOutRecnum from StoreGoodsInOut where %1"
                                               " and InOutType in (11, 12) and ChangePriceDate is null")
                                                   .arg(flagsSet("InOutFlags", stockflag::Approved)),
                                number, purchasetext::NotFoundOrRepriced);
}

void PurchasePriceChange::startNew(const QDateTime&)
{
    sourceId_ = changeId_ = 0;
    changeNo_.clear();
    shown_.clear();
    source_ = DocumentHeader();
    lines_->clearRows();
    recalc();
}

bool PurchasePriceChange::load(int InOutRecnum)
{
    // what the save compares, read before what the form shows
    const QString shown = stock::correctionState(db(), InOutRecnum, sourceColumns());
    DataSet src(db());
    src.open(QStringLiteral("SELECT * FROM StoreGoodsInOut WHERE InOutRecnum = :r AND InOutType IN (11, 12)"),
             {{QStringLiteral(":r"), InOutRecnum}});
    if (src.isEmpty()) return false;
    recalculating_ = true;
    takeLines(db(), InOutRecnum, *lines_, [](const DataSet& s, QVariantHash& v) {
        v.insert(QStringLiteral("amount"), s.value(QStringLiteral("Amount")));
        v.insert(QStringLiteral("saleprice"), s.value(QStringLiteral("SalePrice")));
        v.insert(QStringLiteral("oldamount"), s.value(QStringLiteral("Amount")));
        v.insert(QStringLiteral("oldsaleprice"), s.value(QStringLiteral("SalePrice")));
    });
    recalculating_ = false;
    DocumentHeader h;
    h.InOutNo = src.asString(QStringLiteral("InOutNo"));
    h.InOutFlags = src.asInteger(QStringLiteral("InOutFlags"));
    h.InOutDate = src.asDateTime(QStringLiteral("InOutDate"));
    h.StoreID = src.asInteger(QStringLiteral("StoreID"));
    h.ClientID = src.asInteger(QStringLiteral("ClientID"));
    h.DepartID = src.asInteger(QStringLiteral("DepartID"));
    h.SellMan = src.asString(QStringLiteral("SellMan"));
    h.UserName = src.asString(QStringLiteral("UserName"));
    h.UserTele = src.asString(QStringLiteral("UserTele"));
    // the change's note starts as the source's
    h.Note = src.asString(QStringLiteral("Note"));
    h.ZDMan = src.asString(QStringLiteral("ZDMan"));
    h.PrintDate = src.asDateTime(QStringLiteral("PrintDate"));
    h.CheckDate = src.asDateTime(QStringLiteral("CheckDate"));
    source_ = h;
    sourceId_ = InOutRecnum;
    shown_ = shown;
    changeId_ = 0;
    changeNo_.clear();
    recalc();
    return true;
}

void PurchasePriceChange::lineChanged(const QModelIndex& from, const QModelIndex& to)
{
    if (recalculating_) return;
    for (int row = from.row(); row <= to.row(); ++row) {
        if (row < 0 || row >= lines_->recordCount()) continue;
        recalculating_ = true;
        const auto money = stock::lineMoney(Currency::fromVariant(lines_->value(row, QStringLiteral("Amount"))),
                                            Currency::fromVariant(lines_->value(row, QStringLiteral("SalePrice"))));
        lines_->setValue(row, QStringLiteral("Moneys"), money ? money->toVariant() : QVariant());
        recalculating_ = false;
    }
    recalc();
}

void PurchasePriceChange::recalc()
{
    if (recalculating_) return;
    recalculating_ = true;
    Totals t;
    for (int row = 0; row < lines_->recordCount(); ++row) {
        const Currency oldAmount = Currency::fromVariant(lines_->value(row, QStringLiteral("OldAmount")));
        const Currency oldPrice = Currency::fromVariant(lines_->value(row, QStringLiteral("OldSalePrice")));
        const Currency amount = Currency::fromVariant(lines_->value(row, QStringLiteral("Amount")));
        const Currency price = Currency::fromVariant(lines_->value(row, QStringLiteral("SalePrice")));
        const auto oldMoney = stock::lineMoney(oldAmount, oldPrice);
        const auto money = stock::lineMoney(amount, price);
        lines_->setValue(row, QStringLiteral("OldMoneys"), oldMoney ? oldMoney->toVariant() : QVariant());
        lines_->setValue(row, QStringLiteral("Moneys"), money ? money->toVariant() : QVariant());
        ++t.count;
        stock::addMoney(t.oldQuantity, oldAmount);
        stock::addMoney(t.quantity, amount);
        if (oldMoney) stock::addMoney(t.oldMoney, *oldMoney);
        if (money) stock::addMoney(t.money, *money);
    }
    totals_ = t;
    recalculating_ = false;
    Q_EMIT totalsChanged();
}

StepResult PurchasePriceChange::save()
{
    core().clearFollowUps();
    if (sourceId_ <= 0 || changeId_ > 0) return StepResult::refuse(purchasetext::NotFoundOrRepriced);
    if (!env().right(Right::PurchasePriceChange)) return StepResult::refuse(stocktext::NoRightEdit);
    if (lines_->state() == DataSet::State::Edit || lines_->state() == DataSet::State::Insert) lines_->post();
    recalc();
    Connection& db = this->db();
    Transaction t(db);

    // The source as it is stored now, locked until the change commits: still approved and not
    // repriced, and still the supplier's and department's the form showed. A privileged edit
    // that moved it meanwhile has carried its money, not this change; one that comes later
    // waits, and then finds the change and carries it along.
    DataSet src(db);
    src.open(QStringLiteral("SELECT InOutNo, InOutDate, StoreID, ClientID, DepartID, SellMan, UserName, UserTele FROM StoreGoodsInOut"
                            " WHERE InOutRecnum = :r AND InOutType IN (11, 12) AND %1 AND ChangePriceDate IS NULL FOR UPDATE")
                                .arg(flagsSet("InOutFlags", stockflag::Approved)),
             {{QStringLiteral(":r"), sourceId_}});
    if (src.isEmpty()) return StepResult::refuse(purchasetext::RepricedMeanwhile);
    if (stock::correctionState(db, sourceId_, sourceColumns()) != shown_)
        return StepResult::refuse(purchasetext::PriceChangeSourceChanged.arg(src.asString(QStringLiteral("InOutNo"))),
                                  QStringLiteral("InOutNoCode"));

    stock::StockDocument doc(PurchasePriceChangeKind::instance(), env());
    doc.startNew(src.asDateTime(QStringLiteral("InOutDate")));
    stock::StockHeader& h = doc.header();
    h.StoreID = src.asInteger(QStringLiteral("StoreID"));
    h.ClientID = src.asInteger(QStringLiteral("ClientID"));
    h.DepartID = src.asInteger(QStringLiteral("DepartID"));
    h.SellMan = src.asString(QStringLiteral("SellMan"));
    h.UserName = src.asString(QStringLiteral("UserName"));
    h.UserTele = src.asString(QStringLiteral("UserTele"));
    h.Note = source_.Note;
    h.setExtra(purchasecol::TuiInOutNo, src.asString(QStringLiteral("InOutNo")));
    h.setExtra(purchasecol::TuiInOutRecnum, sourceId_);

    // every repriced line twice: taken back at the old price, put in at the new one
    DataSet& l = doc.lines();
    doc.setTotalsSuspended(true);
    for (int row = 0; row < lines_->recordCount(); ++row) {
        const Currency oldPrice = Currency::fromVariant(lines_->value(row, QStringLiteral("OldSalePrice")));
        const Currency price = Currency::fromVariant(lines_->value(row, QStringLiteral("SalePrice")));
        if (price == oldPrice) continue;
        const Currency amount = Currency::fromVariant(lines_->value(row, QStringLiteral("Amount")));
        for (int flag : {0, 1}) {
            QVariantList values;
            for (int c = 0; c < l.fieldCount(); ++c) {
                const QString& name = l.field(c).name;
                if (is(name, "Amount")) values << (flag == 0 ? -amount : amount).toVariant();
                else if (is(name, "SalePrice")) values << (flag == 0 ? oldPrice : price).toVariant();
                else if (is(name, "CBPrice")) values << (flag == 0 ? price : oldPrice).toVariant();
                else if (is(name, "MXFlag")) values << flag;
                else if (is(name, "Moneys")) values << QVariant();
                else values << lines_->value(row, name);
            }
            l.appendRow(values);
        }
    }
    doc.setTotalsSuspended(false);
    if (l.isEmpty()) return StepResult::refuse(purchasetext::NoPriceChanged);

    const StepResult r = doc.save();
    if (!r) return r;
    t.commit();
    changeId_ = doc.header().InOutRecnum;
    changeNo_ = doc.header().InOutNo;
    // the payment the change's own kind asks for, to open once the form has the result
    for (const FollowUp& f : doc.takeFollowUps()) core().followUp(f.launcher, f.args);
    return StepResult::done();
}


// ---------------------------------------------------------------- the privileged edit

PurchasePrivilegedEdit::PurchasePrivilegedEdit(Workstation env, QObject* parent)
    : DocumentEngine(std::move(env), kDocuments, parent), lines_(std::make_unique<DataSet>(this->db()))
{
    QVector<FieldDef> fields = goodsFields();
    fields << FieldDef::of(QStringLiteral("Amount"), FieldType::Money) << FieldDef::of(QStringLiteral("SalePrice"), FieldType::Money)
           << FieldDef::of(QStringLiteral("Moneys"), FieldType::Money, 0, true);
    lines_->createFields(fields);
}

PurchasePrivilegedEdit::~PurchasePrivilegedEdit() = default;

QString PurchasePrivilegedEdit::caption() const { return purchasetext::PrivilegedEdit; }

lifecycle::KindRights PurchasePrivilegedEdit::rights() const
{
    lifecycle::KindRights r;
    r.edit = Right::PurchasePrivilegedEdit;
    return r;
}

Result<int> PurchasePrivilegedEdit::find(const QString& number) const
{
    return findPurchaseDocument(env(), QStringLiteral("select InOutRecnum from StoreGoodsInOut where InOutType in (11, 12)"), number,
                                purchasetext::ReceiptMissing);
}

void PurchasePrivilegedEdit::startNew(const QDateTime& date)
{
    id_ = 0;
    shown_.clear();
    header_ = PurchaseEditHeader();
    header_.InOutDate = date.isValid() ? date : serverNow();
    lines_->clearRows();
    totals_ = DocTotals();
    Q_EMIT totalsChanged();
}

bool PurchasePrivilegedEdit::load(int InOutRecnum)
{
    // what the save compares, read before what the form shows
    const QString shown = stock::correctionState(db(), InOutRecnum, editedColumns());
    DataSet h(db());
    h.open(QStringLiteral("SELECT * FROM StoreGoodsInOut WHERE InOutRecnum = :r AND InOutType IN (11, 12)"),
           {{QStringLiteral(":r"), InOutRecnum}});
    if (h.isEmpty()) return false;
    PurchaseEditHeader x;
    x.InOutNo = h.asString(QStringLiteral("InOutNo"));
    x.InOutFlags = h.asInteger(QStringLiteral("InOutFlags"));
    x.InOutDate = h.asDateTime(QStringLiteral("InOutDate"));
    x.StoreID = h.asInteger(QStringLiteral("StoreID"));
    x.ClientID = h.asInteger(QStringLiteral("ClientID"));
    x.DepartID = h.asInteger(QStringLiteral("DepartID"));
    x.SellMan = h.asString(QStringLiteral("SellMan"));
    x.UserName = h.asString(QStringLiteral("UserName"));
    x.UserTele = h.asString(QStringLiteral("UserTele"));
    x.Note = h.asString(QStringLiteral("Note"));
    x.ZDMan = h.asString(QStringLiteral("ZDMan"));
    x.PrintDate = h.asDateTime(QStringLiteral("PrintDate"));
    x.CheckDate = h.asDateTime(QStringLiteral("CheckDate"));
    // the pick-up address and date show only with the pick-up request, the date only a real one
    x.needsPickUp = idOf(h.value(QStringLiteral("YewuFlag"))) & yewuflag::NeedsDelivery;
    const QDateTime songhuo = h.asDateTime(QStringLiteral("SonghuoDate"));
    if (x.needsPickUp && songhuo.isValid() && songhuo >= QDateTime(QDate(1901, 1, 2), QTime(0, 0))) x.SonghuoDate = songhuo;
    if (x.needsPickUp) x.UserAddress = h.asString(QStringLiteral("UserAddress"));
    takeLines(db(), InOutRecnum, *lines_, [](const DataSet& s, QVariantHash& v) {
        v.insert(QStringLiteral("amount"), s.value(QStringLiteral("Amount")));
        v.insert(QStringLiteral("saleprice"), s.value(QStringLiteral("SalePrice")));
        const auto money = stock::lineMoney(Currency::fromVariant(s.value(QStringLiteral("Amount"))),
                                            Currency::fromVariant(s.value(QStringLiteral("SalePrice"))));
        v.insert(QStringLiteral("moneys"), money ? money->toVariant() : QVariant());
    });
    DocTotals t;
    for (int row = 0; row < lines_->recordCount(); ++row) {
        ++t.count;
        stock::addMoney(t.quantity, Currency::fromVariant(lines_->value(row, QStringLiteral("Amount"))));
        stock::addMoney(t.money, Currency::fromVariant(lines_->value(row, QStringLiteral("Moneys"))));
    }
    header_ = x;
    id_ = InOutRecnum;
    shown_ = shown;
    totals_ = t;
    Q_EMIT totalsChanged();
    return true;
}

namespace {

// A name for the log: the row's name column, else the id or code itself.
QString nameFor(Connection& db, const char* sql, const QVariant& key)
{
    if (!key.isValid() || key.isNull() || key.toString().trimmed().isEmpty()) return QString();
    const QString name = db.scalar(QLatin1String(sql), {{QStringLiteral(":k"), key}}).toString().trimmed();
    return name.isEmpty() ? key.toString().trimmed() : name;
}

QString dateText(const QVariant& v)
{
    const QDateTime d = v.toDateTime();
    return v.isNull() || !d.isValid() ? QString() : d.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A receipt or one of its returns, locked by the edit.
struct Family {
    int recnum = 0;
    QString number;
    int client = 0;
};

// Whether the document lies within the workstation's departments, warehouses and suppliers.
bool inSupplierScope(Connection& db, const DataScopes& scopes, int recnum)
{
    ListQuery q(QStringLiteral("select InOutRecnum from StoreGoodsInOut where 1 = 1"));
    q.equals(QStringLiteral("InOutRecnum"), recnum);
    q.departScope(scopes).storeScope(scopes).clientScope(scopes.suppliers);
    const QVariant id = db.scalar(q.sql(), q.params());
    return id.isValid() && !id.isNull();
}

// What moving a document's money to another supplier moved.
struct Moved {
    int ledger = 0, money = 0, changes = 0;
};

// The document's ledger rows (its goods posting, its payments and those of its price
// change) and money rows go to client, and its price change with them: found by their
// documents' records and purchase kinds, not by a number that another document may carry.
Moved moveMoney(Connection& db, int recnum, int client)
{
    SqlParams p{{QStringLiteral(":c"), client}, {QStringLiteral(":r"), recnum}};
    QStringList texts;
    int i = 0;
    for (const char* text : kPurchaseLedgerTexts) {
        const QString name = QStringLiteral(":t%1").arg(i++);
        texts << name;
        p.add(name, QString::fromUtf8(text));
    }
    const QString ofDocuments = QStringLiteral(" IN (SELECT CAST(:r AS integer) UNION ALL SELECT InOutRecnum FROM StoreGoodsInOut"
                                               " WHERE InOutType = 13 AND TuiInOutRecnum = :r)");
    Moved m;
    m.ledger = db.execute(QStringLiteral("UPDATE ClientYewu SET ClientID = :c WHERE InOutRecnum") + ofDocuments
                              + QStringLiteral(" AND DataType IN (") + texts.join(QLatin1String(", ")) + QLatin1Char(')'),
                          p);
    m.money = db.execute(QStringLiteral("UPDATE FinSyInfo SET ClientID = :c WHERE SyType = 11 AND FixNum") + ofDocuments,
                         {{QStringLiteral(":c"), client}, {QStringLiteral(":r"), recnum}});
    m.changes = db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET ClientID = :c, EditNum = EditNum + 1 WHERE InOutType = 13"
                                          " AND TuiInOutRecnum = :r"),
                           {{QStringLiteral(":c"), client}, {QStringLiteral(":r"), recnum}});
    return m;
}

} // namespace

StepResult PurchasePrivilegedEdit::save()
{
    if (id_ <= 0) return StepResult::refuse(purchasetext::ReceiptMissing);
    if (!env().right(Right::PurchasePrivilegedEdit)) return StepResult::refuse(stocktext::NoRightEdit);
    const QString sellMan = header_.SellMan.trimmed();
    if (sellMan.isEmpty()) return StepResult::refuse(stocktext::NoPerson, QStringLiteral("CMBSellMan"));
    const int client = header_.ClientID;
    if (client <= 0) return StepResult::refuse(purchasetext::NoSupplier, QStringLiteral("CMBClientID"));
    if (lines_->state() == DataSet::State::Edit || lines_->state() == DataSet::State::Insert) lines_->post();

    const int depart = header_.DepartID;
    const bool lahuo = header_.needsPickUp;
    const QVariant songhuoValue = lahuo && header_.SonghuoDate.isValid() ? QVariant(header_.SonghuoDate) : QVariant();
    const QVariant address = lahuo ? QVariant(header_.UserAddress.trimmed()) : QVariant();
    const QString note = header_.Note.trimmed();
    const QString userName = header_.UserName.trimmed();
    const QString userTele = header_.UserTele.trimmed();

    Connection& db = this->db();
    Transaction t(db);
    // A return's receipt is locked before the return, as the return's own save takes them
    // (and the edit of a receipt takes the receipt, then its returns).
    std::optional<Family> receiptOfReturn;
    {
        SqlResult r = db.run(QStringLiteral("SELECT InOutRecnum, InOutNo, coalesce(ClientID, 0) FROM StoreGoodsInOut"
                                            " WHERE InOutType = 11 AND InOutNo = (SELECT TuiInOutNo FROM StoreGoodsInOut"
                                            " WHERE InOutRecnum = :r AND InOutType = 12) ORDER BY InOutRecnum LIMIT 1 FOR SHARE"),
                             {{QStringLiteral(":r"), id_}});
        if (r.next()) receiptOfReturn = Family{r.value(0).toInt(), r.value(1).toString().trimmed(), r.value(2).toInt()};
    }
    DataSet old(db);
    old.open(QStringLiteral("SELECT InOutNo, InOutType, ClientID, DepartID, SellMan, UserName, UserTele, Note, YewuFlag, SonghuoDate,"
                            " UserAddress FROM StoreGoodsInOut WHERE InOutRecnum = :r AND InOutType IN (11, 12) FOR UPDATE"),
             {{QStringLiteral(":r"), id_}});
    if (old.isEmpty()) return StepResult::refuse(purchasetext::ReceiptMissing);
    const QString number = old.asString(QStringLiteral("InOutNo"));
    const bool receipt = old.asInteger(QStringLiteral("InOutType")) == int(StockDocType::PurchaseReceipt);
    const int oldClient = idOf(old.value(QStringLiteral("ClientID")));
    // what the form showed is what it writes back: a change another workstation made since
    // (its edit, a save of the unprinted document, the move of a receipt's returns) is not
    // undone unseen
    if (stock::correctionState(db, id_, editedColumns()) != shown_)
        return StepResult::refuse(purchasetext::PrivilegedEditChanged, QStringLiteral("InOutNoCode"));
    // The returns of a receipt are credits against the goods it bills: they follow the
    // receipt's supplier, with their postings, payments and price changes, or the old supplier
    // would keep a credit for goods the new one is owed for. A return saved from now on waits
    // for the receipt; one saved before is found here.
    QVector<Family> returns;
    if (receipt && !number.isEmpty()) {
        SqlResult r = db.run(QStringLiteral("SELECT InOutRecnum, InOutNo, coalesce(ClientID, 0) FROM StoreGoodsInOut"
                                            " WHERE InOutType = 12 AND TuiInOutNo = :no ORDER BY InOutRecnum FOR UPDATE"),
                             {{QStringLiteral(":no"), number}});
        while (r.next()) returns.push_back({r.value(0).toInt(), r.value(1).toString().trimmed(), r.value(2).toInt()});
    }
    for (const Family& r : returns)
        if (r.client != client && !inSupplierScope(db, env().scopes, r.recnum))
            return StepResult::refuse(purchasetext::PrivilegedEditReturnOutOfScope.arg(r.number), QStringLiteral("CMBClientID"));
    // a return taken from a receipt is the receipt's supplier's: it changes supplier with it
    if (receiptOfReturn && client != oldClient && receiptOfReturn->client != client)
        return StepResult::refuse(purchasetext::PrivilegedEditReturnFollowsReceipt.arg(receiptOfReturn->number,
                                                                                      nameFor(db, "SELECT ClientName FROM ClientInfo WHERE ClientID = :k",
                                                                                              receiptOfReturn->client)),
                                  QStringLiteral("CMBClientID"));
    // unticked, the trips that name it would drop out of every pick-up list
    if ((idOf(old.value(QStringLiteral("YewuFlag"))) & yewuflag::NeedsDelivery) && !lahuo)
        if (StepResult r = stock::refuseWhileDispatched(db, id_, stock::DispatchedChange::DropTransport); !r) return r;
    // the person responsible stays until the edit commits
    if (StepResult r = stock::keepPersons(db, {{sellMan, QStringLiteral("责任人"), QStringLiteral("CMBSellMan")}}); !r) return r;

    db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET ClientID = :c, DepartID = :d, SellMan = :s, Note = :n, UserName = :un,"
                              " UserTele = :ut, YewuFlag = :y, SonghuoDate = :sd, UserAddress = :ua, EditNum = EditNum + 1 WHERE InOutRecnum = :r"),
               {{QStringLiteral(":c"), client},
                {QStringLiteral(":d"), idOrNull(depart)},
                {QStringLiteral(":s"), sellMan},
                {QStringLiteral(":n"), note},
                {QStringLiteral(":un"), userName},
                {QStringLiteral(":ut"), userTele},
                {QStringLiteral(":y"), lahuo ? 1 : 0},
                {QStringLiteral(":sd"), songhuoValue},
                {QStringLiteral(":ua"), address},
                {QStringLiteral(":r"), id_}});

    // what changed, old → new, for the log
    QStringList changes;
    auto change = [&changes](const QString& what, const QString& before, const QString& after) {
        if (before != after) changes << what + QLatin1Char(':') + before + QStringLiteral("→") + after;
    };
    const char* const clientName = "SELECT ClientName FROM ClientInfo WHERE ClientID = :k";
    const char* const departName = "SELECT DepartName FROM Department WHERE DepartID = :k";
    const char* const staffName = "SELECT C_name FROM DepartPeson WHERE C_code = :k";
    if (oldClient != client)
        change(QStringLiteral("供应商"), nameFor(db, clientName, idOrNull(oldClient)), nameFor(db, clientName, client));
    if (idOf(old.value(QStringLiteral("DepartID"))) != depart)
        change(QStringLiteral("部门"), nameFor(db, departName, idOrNull(idOf(old.value(QStringLiteral("DepartID"))))),
               nameFor(db, departName, idOrNull(depart)));
    if (old.asString(QStringLiteral("SellMan")) != sellMan)
        change(QStringLiteral("责任人"), nameFor(db, staffName, old.asString(QStringLiteral("SellMan"))), nameFor(db, staffName, sellMan));
    change(QStringLiteral("联系人"), old.asString(QStringLiteral("UserName")), userName);
    change(QStringLiteral("联系电话"), old.asString(QStringLiteral("UserTele")), userTele);
    change(QStringLiteral("需拉货"), (idOf(old.value(QStringLiteral("YewuFlag"))) & yewuflag::NeedsDelivery) ? QStringLiteral("是") : QStringLiteral("否"),
           lahuo ? QStringLiteral("是") : QStringLiteral("否"));
    change(QStringLiteral("拉货日期"), dateText(old.value(QStringLiteral("SonghuoDate"))), dateText(songhuoValue));
    change(QStringLiteral("拉货地址"), old.asString(QStringLiteral("UserAddress")), textOf(address));
    change(QStringLiteral("备注"), old.asString(QStringLiteral("Note")), note);

    // A new supplier takes the document's ledger and money rows with it, and its price
    // change with the change's own rows: found by their documents' records and purchase
    // kinds, not by a number that another document may carry.
    if (client != oldClient) {
        const Moved m = moveMoney(db, id_, client);
        changes << QStringLiteral("转移往来%1行、收付款%2行、调价单%3张").arg(m.ledger).arg(m.money).arg(m.changes);
    }
    // The price change reprices the document's goods: it belongs to the document's department
    // as it belongs to its supplier, and a department's purchases count it where they count
    // the document.
    if (idOf(old.value(QStringLiteral("DepartID"))) != depart) {
        const int moved = db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET DepartID = :d, EditNum = EditNum + 1 WHERE InOutType = 13"
                                                    " AND TuiInOutRecnum = :r AND DepartID IS DISTINCT FROM :d"),
                                     {{QStringLiteral(":d"), idOrNull(depart)}, {QStringLiteral(":r"), id_}});
        if (moved > 0) changes << QStringLiteral("调价单%1张转部门").arg(moved);
    }
    // the receipt's returns, and their money, take the supplier too; also where an earlier
    // edit left one behind
    for (const Family& r : returns) {
        if (r.client == client) continue;
        db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET ClientID = :c, EditNum = EditNum + 1 WHERE InOutRecnum = :r"),
                   {{QStringLiteral(":c"), client}, {QStringLiteral(":r"), r.recnum}});
        const Moved m = moveMoney(db, r.recnum, client);
        changes << QStringLiteral("退货单%1转移往来%2行、收付款%3行、调价单%4张").arg(r.number).arg(m.ledger).arg(m.money).arg(m.changes);
    }

    // the line notes, each only on a line of this document
    DataSet storedLines(db);
    storedLines.open(QStringLiteral("SELECT MXRecNum, Notes FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"),
                     {{QStringLiteral(":r"), id_}});
    QHash<int, QString> storedNotes;
    for (int row = 0; row < storedLines.recordCount(); ++row)
        storedNotes.insert(storedLines.value(row, QStringLiteral("MXRecNum")).toInt(),
                           textOf(storedLines.value(row, QStringLiteral("Notes"))));
    for (int row = 0; row < lines_->recordCount(); ++row) {
        const int mx = lines_->value(row, QStringLiteral("MXRecNum")).toInt();
        const QString notes = textOf(lines_->value(row, QStringLiteral("Notes")));
        if (!storedNotes.contains(mx) || storedNotes.value(mx) == notes) continue;
        db.execute(QStringLiteral("UPDATE StoreGoodsInOutDetail SET Notes = :n WHERE MXRecNum = :m AND InOutRecnum = :r"),
                   {{QStringLiteral(":n"), notes}, {QStringLiteral(":m"), mx}, {QStringLiteral(":r"), id_}});
        change(QStringLiteral("说明(") + textOf(lines_->value(row, QStringLiteral("SelfCode"))) + QLatin1Char(')'),
               storedNotes.value(mx), notes);
    }

    if (env().log) {
        QString remark = purchasetext::PrivilegedEditLabel + number;
        if (!changes.isEmpty()) remark += QLatin1Char(' ') + changes.join(QStringLiteral("；"));
        env().log(purchasetext::PrivilegedEdit, firstCharacters(remark, 2000));
    }
    // the form shows what it wrote: a second save compares with that
    const QString written = stock::correctionState(db, id_, editedColumns());
    t.commit();
    shown_ = written;
    return StepResult::done();
}


} // namespace purchase
