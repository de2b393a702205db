#include "PurchaseCorrection.h"

#include "PurchaseKinds.h"
#include "PurchaseTexts.h"
#include "StockRules.h"
#include "StockTexts.h"

#include "LoginState.h"
#include "DataModule.h"
#include "db/Connection.h"
#include "lists/ListQuery.h"
#include "names/Documents.h"
#include "names/NumberingKinds.h"
#include "names/Rights.h"
#include "names/SysParams.h"

namespace purchase {

namespace {

FieldDef fieldOf(const QString& name, FieldType type, int size = 0, bool calculated = false)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.calculated = calculated;
    return f;
}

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
    return {fieldOf(QStringLiteral("MXRecNum"), FieldType::Integer),
            fieldOf(QStringLiteral("SelfCode"), FieldType::String, 50),
            fieldOf(QStringLiteral("GoodsCode"), FieldType::Integer),
            fieldOf(QStringLiteral("ChucangCode"), FieldType::String, 50),
            fieldOf(QStringLiteral("GoodsName"), FieldType::String, 100),
            fieldOf(QStringLiteral("Model"), FieldType::String, 100),
            fieldOf(QStringLiteral("Style"), FieldType::String, 100),
            fieldOf(QStringLiteral("Unit"), FieldType::String, 10),
            fieldOf(QStringLiteral("GoodsState"), FieldType::String, 20),
            fieldOf(QStringLiteral("Notes"), FieldType::String, 255)};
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

QString stateTextOf(const QDateTime& printDate, const QDateTime& checkDate)
{
    if (checkDate.isValid()) return stocktext::StateApproved;
    if (printDate.isValid()) return stocktext::StatePrinted;
    return stocktext::StateOpen;
}

// The ledger texts of a purchase document and its price change: goods postings and the
// payments recorded against them (with their reversal copies, which keep the text).
const char* const kPurchaseLedgerTexts[] = {"采购入库货款", "采购退货货款", "采购调价货款", "采购付款"};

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
    return {fieldOf(QStringLiteral("MXFlag"), FieldType::Integer), fieldOf(QStringLiteral("CBPrice"), FieldType::Money)};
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
                       " WHERE InOutRecnum = :s AND InOutType IN (11, 12) AND InOutFlags & 4 = 4 AND ChangePriceDate IS NULL"
                       " RETURNING InOutFlags"),
        {{QStringLiteral(":op"), op}, {QStringLiteral(":s"), source}});
    if (!flags.isValid() || flags.isNull()) return StepResult::refuse(purchasetext::RepricedMeanwhile);

    // Born with the source's flags (printed and approved) and stamped now: the database
    // moves the value of the lines in this transaction, their quantities cancel out.
    ctx.db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = :f, PrintMan = :op, CheckMan = :op, PrintNum = 1,"
                                  " PrintDate = getdate(), CheckDate = getdate() WHERE InOutRecnum = :r"),
                   {{QStringLiteral(":f"), flags.toInt()}, {QStringLiteral(":op"), op}, {QStringLiteral(":r"), h.InOutRecnum}});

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

// ---------------------------------------------------------------- look-ups

namespace {

int findPurchaseDocument(const Workstation& ws, const QString& base, const QString& number)
{
    const QString no = number.trimmed();
    if (no.isEmpty()) return 0;
    ListQuery q(base);
    q.equals(QStringLiteral("InOutNo"), no);
    q.departScope(ws.scopes).storeScope(ws.scopes).clientScope(ws.scopes.suppliers);
    q.ownRecords(ws.scopes, QStringLiteral("ZDMan"));
    q.orderBy(QStringLiteral("InOutRecnum"));
    return ws.connection().scalar(q.sql(), q.params()).toInt();
}

} // namespace

int FindRepriceableDocument(const Workstation& ws, const QString& number)
{
    return findPurchaseDocument(ws,
                                QStringLiteral("select InOutRecnum from StoreGoodsInOut where InOutFlags & 4 = 4"
                                               " and InOutType in (11, 12) and ChangePriceDate is null"),
                                number);
}

int FindEditableDocument(const Workstation& ws, const QString& number)
{
    return findPurchaseDocument(ws, QStringLiteral("select InOutRecnum from StoreGoodsInOut where InOutType in (11, 12)"), number);
}

// ---------------------------------------------------------------- the price change model

PurchasePriceChangeModel::PurchasePriceChangeModel(Workstation env, QObject* parent)
    : DocumentModel(env, parent), env_(std::move(env))
{
    lines_ = std::make_unique<DataSet>(*env_.db);
    QVector<FieldDef> fields = goodsFields();
    fields << fieldOf(QStringLiteral("OldAmount"), FieldType::Money) << fieldOf(QStringLiteral("OldSalePrice"), FieldType::Money)
           << fieldOf(QStringLiteral("OldMoneys"), FieldType::Money, 0, true) << fieldOf(QStringLiteral("Amount"), FieldType::Money)
           << fieldOf(QStringLiteral("SalePrice"), FieldType::Money) << fieldOf(QStringLiteral("Moneys"), FieldType::Money, 0, true);
    lines_->createFields(fields);
    connect(lines_.get(), &QAbstractItemModel::dataChanged, this, &PurchasePriceChangeModel::lineChanged);
    for (auto signal : {&DataSet::afterPost, &DataSet::afterDelete}) connect(lines_.get(), signal, this, [this] { recalc(); });
    source_ = std::make_unique<DataSet>(*env_.db);
}

PurchasePriceChangeModel::~PurchasePriceChangeModel() = default;

QString PurchasePriceChangeModel::caption() const { return purchasetext::PriceChange; }
QString PurchasePriceChangeModel::keyField() const { return QStringLiteral("InOutRecnum"); }
int PurchasePriceChangeModel::documentId() const { return sourceId_; }
QString PurchasePriceChangeModel::documentNumber() const
{
    if (!changeNo_.isEmpty()) return changeNo_;
    return source_->isActive() && !source_->isEmpty() ? source_->asString(QStringLiteral("InOutNo")) : QString();
}

QVector<FieldDef> PurchasePriceChangeModel::headerFields() const
{
    return {fieldOf(QStringLiteral("InOutNo"), FieldType::String, 50), fieldOf(QStringLiteral("InOutDate"), FieldType::Date),
            fieldOf(QStringLiteral("StoreID"), FieldType::Integer),    fieldOf(QStringLiteral("ClientID"), FieldType::Integer),
            fieldOf(QStringLiteral("DepartID"), FieldType::Integer),   fieldOf(QStringLiteral("SellMan"), FieldType::String, 50),
            fieldOf(QStringLiteral("Note"), FieldType::String, 1024)};
}

QVariant PurchasePriceChangeModel::headerValue(const QString& field) const
{
    if (is(field, "Note")) return note_;
    if (is(field, "InOutNo")) return documentNumber();
    if (!source_->isActive() || source_->isEmpty()) return QVariant();
    if (is(field, "StoreID") || is(field, "ClientID") || is(field, "DepartID")) return idOrNull(source_->asInteger(field));
    if (is(field, "InOutDate")) return source_->value(QStringLiteral("InOutDate"));
    if (is(field, "SellMan")) return source_->value(QStringLiteral("SellMan"));
    return QVariant();
}

void PurchasePriceChangeModel::setHeaderValue(const QString& field, const QVariant& value)
{
    // only the note is the operator's; the rest is the source's as stored
    if (is(field, "Note")) note_ = textOf(value);
}

DocTotals PurchasePriceChangeModel::totals() const
{
    DocTotals t;
    t.count = totals_.count;
    t.quantity = totals_.quantity;
    t.money = totals_.money;
    return t;
}

DocState PurchasePriceChangeModel::state() const { return sourceId_ > 0 ? DocState::Approved : DocState::New; }

QString PurchasePriceChangeModel::stateText() const
{
    if (!source_->isActive() || source_->isEmpty()) return QString();
    return stateTextOf(source_->asDateTime(QStringLiteral("PrintDate")), source_->asDateTime(QStringLiteral("CheckDate")));
}

QString PurchasePriceChangeModel::makerName() const
{
    const QString maker = source_->isActive() && !source_->isEmpty() ? source_->asString(QStringLiteral("ZDMan")) : QString();
    return maker.isEmpty() ? QString() : GetOperatorName(maker);
}

DocCommands PurchasePriceChangeModel::commands(bool editing) const
{
    DocCommands c;
    c.save = editing && sourceId_ > 0 && changeId_ <= 0;
    return c;
}

Right PurchasePriceChangeModel::rightOf(DocStep step) const
{
    return step == DocStep::Save ? Right::PurchasePriceChange : Right{};
}


void PurchasePriceChangeModel::startNew(const QDateTime&)
{
    sourceId_ = changeId_ = 0;
    changeNo_.clear();
    note_.clear();
    source_->close();
    lines_->clearRows();
    recalc();
}

bool PurchasePriceChangeModel::load(int documentId)
{
    auto src = std::make_unique<DataSet>(*env_.db);
    src->open(QStringLiteral("SELECT * FROM StoreGoodsInOut WHERE InOutRecnum = :r AND InOutType IN (11, 12)"),
              {{QStringLiteral(":r"), documentId}});
    if (src->isEmpty()) return false;
    recalculating_ = true;
    takeLines(*env_.db, documentId, *lines_, [](const DataSet& s, QVariantHash& v) {
        v.insert(QStringLiteral("amount"), s.value(QStringLiteral("Amount")));
        v.insert(QStringLiteral("saleprice"), s.value(QStringLiteral("SalePrice")));
        v.insert(QStringLiteral("oldamount"), s.value(QStringLiteral("Amount")));
        v.insert(QStringLiteral("oldsaleprice"), s.value(QStringLiteral("SalePrice")));
    });
    recalculating_ = false;
    source_ = std::move(src);
    sourceId_ = documentId;
    changeId_ = 0;
    changeNo_.clear();
    note_ = source_->asString(QStringLiteral("Note"));
    recalc();
    return true;
}

void PurchasePriceChangeModel::lineChanged(const QModelIndex& from, const QModelIndex& to)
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

void PurchasePriceChangeModel::recalc()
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

StepResult PurchasePriceChangeModel::save()
{
    if (sourceId_ <= 0 || changeId_ > 0) return StepResult::refuse(purchasetext::NotFoundOrRepriced);
    if (!hasRight(Right::PurchasePriceChange)) return StepResult::refuse(noRightText(DocStep::Save));
    if (lines_->state() == DataSet::State::Edit || lines_->state() == DataSet::State::Insert) lines_->post();
    recalc();
    Connection& db = *env_.db;

    // the source as it is stored now: still approved and not repriced
    DataSet src(db);
    src.open(QStringLiteral("SELECT InOutNo, InOutDate, StoreID, ClientID, DepartID, SellMan, UserName, UserTele FROM StoreGoodsInOut"
                            " WHERE InOutRecnum = :r AND InOutType IN (11, 12) AND InOutFlags & 4 = 4 AND ChangePriceDate IS NULL"),
             {{QStringLiteral(":r"), sourceId_}});
    if (src.isEmpty()) return StepResult::refuse(purchasetext::RepricedMeanwhile);

    stock::StockDocument doc(PurchasePriceChangeKind::instance(), env_);
    doc.startNew(src.asDateTime(QStringLiteral("InOutDate")));
    stock::StockHeader& h = doc.header();
    h.StoreID = src.asInteger(QStringLiteral("StoreID"));
    h.ClientID = src.asInteger(QStringLiteral("ClientID"));
    h.DepartID = src.asInteger(QStringLiteral("DepartID"));
    h.SellMan = src.asString(QStringLiteral("SellMan"));
    h.UserName = src.asString(QStringLiteral("UserName"));
    h.UserTele = src.asString(QStringLiteral("UserTele"));
    h.Note = note_;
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
    changeId_ = doc.header().InOutRecnum;
    changeNo_ = doc.header().InOutNo;
    return StepResult::done();
}


QString PurchasePriceChangeModel::doneText(DocStep step) const
{
    return step == DocStep::Save ? purchasetext::PriceChangeOk : DocumentModel::doneText(step);
}

QString PurchasePriceChangeModel::failedText(DocStep step) const
{
    return step == DocStep::Save ? purchasetext::PriceChangeFailed : DocumentModel::failedText(step);
}

// ---------------------------------------------------------------- the privileged edit model

namespace {

const char* const kEditColumns[] = {"InOutNo", "InOutDate", "StoreID", "ClientID", "DepartID", "SellMan", "UserName",
                                    "UserTele", "YewuFlag", "SonghuoDate", "UserAddress", "Note"};

} // namespace

PurchaseEditModel::PurchaseEditModel(Workstation env, QObject* parent) : DocumentModel(env, parent), env_(std::move(env))
{
    lines_ = std::make_unique<DataSet>(*env_.db);
    QVector<FieldDef> fields = goodsFields();
    fields << fieldOf(QStringLiteral("Amount"), FieldType::Money) << fieldOf(QStringLiteral("SalePrice"), FieldType::Money)
           << fieldOf(QStringLiteral("Moneys"), FieldType::Money, 0, true);
    lines_->createFields(fields);
    header_ = std::make_unique<DataSet>(*env_.db);
    header_->createFields(headerFields());
    header_->appendRow(QVariantList(header_->fieldCount()));
}

PurchaseEditModel::~PurchaseEditModel() = default;

QString PurchaseEditModel::caption() const { return purchasetext::PrivilegedEdit; }
QString PurchaseEditModel::keyField() const { return QStringLiteral("InOutRecnum"); }
QString PurchaseEditModel::documentNumber() const { return textOf(header_->value(0, QStringLiteral("InOutNo"))); }

QVector<FieldDef> PurchaseEditModel::headerFields() const
{
    return {fieldOf(QStringLiteral("InOutNo"), FieldType::String, 50),
            fieldOf(QStringLiteral("InOutDate"), FieldType::Date),
            fieldOf(QStringLiteral("StoreID"), FieldType::Integer),
            fieldOf(QStringLiteral("ClientID"), FieldType::Integer),
            fieldOf(QStringLiteral("DepartID"), FieldType::Integer),
            fieldOf(QStringLiteral("SellMan"), FieldType::String, 50),
            fieldOf(QStringLiteral("UserName"), FieldType::String, 100),
            fieldOf(QStringLiteral("UserTele"), FieldType::String, 100),
            fieldOf(QStringLiteral("YewuFlag"), FieldType::Integer),
            fieldOf(QStringLiteral("SonghuoDate"), FieldType::DateTime),
            fieldOf(QStringLiteral("UserAddress"), FieldType::String, 255),
            fieldOf(QStringLiteral("Note"), FieldType::String, 1024)};
}

QVariant PurchaseEditModel::headerValue(const QString& field) const { return header_->value(0, field); }

void PurchaseEditModel::setHeaderValue(const QString& field, const QVariant& value)
{
    // number, date and warehouse stay as stored
    if (is(field, "InOutNo") || is(field, "InOutDate") || is(field, "StoreID")) return;
    header_->setValue(0, field, value);
}

DocTotals PurchaseEditModel::totals() const { return totals_; }
DocState PurchaseEditModel::state() const
{
    if (id_ <= 0) return DocState::New;
    return (flags_ & 4) ? DocState::Approved : (flags_ & 2) ? DocState::Printed : DocState::Saved;
}

QString PurchaseEditModel::stateText() const
{
    if (id_ <= 0) return QString();
    return stateText_;
}

QString PurchaseEditModel::makerName() const { return maker_.isEmpty() ? QString() : GetOperatorName(maker_); }

DocCommands PurchaseEditModel::commands(bool editing) const
{
    DocCommands c;
    c.save = editing && id_ > 0;
    return c;
}

Right PurchaseEditModel::rightOf(DocStep step) const { return step == DocStep::Save ? Right::PurchasePrivilegedEdit : Right{}; }

void PurchaseEditModel::startNew(const QDateTime& date)
{
    id_ = flags_ = 0;
    maker_.clear();
    stateText_.clear();
    for (int c = 0; c < header_->fieldCount(); ++c) header_->setValue(0, header_->field(c).name, QVariant());
    header_->setValue(0, QStringLiteral("InOutDate"), date.isValid() ? QVariant(date) : QVariant());
    lines_->clearRows();
    totals_ = DocTotals();
    Q_EMIT totalsChanged();
}

bool PurchaseEditModel::load(int documentId)
{
    DataSet h(*env_.db);
    h.open(QStringLiteral("SELECT * FROM StoreGoodsInOut WHERE InOutRecnum = :r AND InOutType IN (11, 12)"),
           {{QStringLiteral(":r"), documentId}});
    if (h.isEmpty()) return false;
    for (const char* c : kEditColumns) {
        const QString name = QLatin1String(c);
        QVariant v = h.value(name);
        if (is(name, "StoreID") || is(name, "ClientID") || is(name, "DepartID")) v = idOrNull(idOf(v));
        if (is(name, "YewuFlag")) v = idOf(v) & yewuflag::NeedsDelivery;
        header_->setValue(0, name, v);
    }
    // the pick-up date shows only with the pick-up request, and only a real one
    const QDateTime songhuo = h.asDateTime(QStringLiteral("SonghuoDate"));
    const bool lahuo = idOf(h.value(QStringLiteral("YewuFlag"))) & yewuflag::NeedsDelivery;
    header_->setValue(0, QStringLiteral("SonghuoDate"),
                      lahuo && songhuo.isValid() && songhuo >= QDateTime(QDate(1901, 1, 2), QTime(0, 0)) ? QVariant(songhuo) : QVariant());
    if (!lahuo) header_->setValue(0, QStringLiteral("UserAddress"), QVariant());
    id_ = documentId;
    flags_ = h.asInteger(QStringLiteral("InOutFlags"));
    maker_ = h.asString(QStringLiteral("ZDMan"));
    stateText_ = stateTextOf(h.asDateTime(QStringLiteral("PrintDate")), h.asDateTime(QStringLiteral("CheckDate")));
    takeLines(*env_.db, documentId, *lines_, [](const DataSet& s, QVariantHash& v) {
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

} // namespace

StepResult PurchaseEditModel::save()
{
    if (id_ <= 0) return StepResult::refuse(purchasetext::ReceiptMissing);
    if (!hasRight(Right::PurchasePrivilegedEdit)) return StepResult::refuse(noRightText(DocStep::Save));
    const QString sellMan = textOf(header_->value(0, QStringLiteral("SellMan")));
    if (sellMan.isEmpty()) return StepResult::refuse(stocktext::NoPerson, QStringLiteral("CMBSellMan"));
    const int client = idOf(header_->value(0, QStringLiteral("ClientID")));
    if (client <= 0) return StepResult::refuse(purchasetext::NoSupplier, QStringLiteral("CMBClientID"));
    if (lines_->state() == DataSet::State::Edit || lines_->state() == DataSet::State::Insert) lines_->post();

    const int depart = idOf(header_->value(0, QStringLiteral("DepartID")));
    const bool lahuo = idOf(header_->value(0, QStringLiteral("YewuFlag"))) & yewuflag::NeedsDelivery;
    const QDateTime songhuo = header_->value(0, QStringLiteral("SonghuoDate")).toDateTime();
    const QVariant songhuoValue = lahuo && songhuo.isValid() ? QVariant(songhuo) : QVariant();
    const QVariant address = lahuo ? QVariant(textOf(header_->value(0, QStringLiteral("UserAddress")))) : QVariant();
    const QString note = textOf(header_->value(0, QStringLiteral("Note")));
    const QString userName = textOf(header_->value(0, QStringLiteral("UserName")));
    const QString userTele = textOf(header_->value(0, QStringLiteral("UserTele")));

    Connection& db = *env_.db;
    Transaction t(db);
    DataSet old(db);
    old.open(QStringLiteral("SELECT InOutNo, ClientID, DepartID, SellMan, UserName, UserTele, Note, YewuFlag, SonghuoDate, UserAddress"
                            " FROM StoreGoodsInOut WHERE InOutRecnum = :r AND InOutType IN (11, 12) FOR UPDATE"),
             {{QStringLiteral(":r"), id_}});
    if (old.isEmpty()) return StepResult::refuse(purchasetext::ReceiptMissing);
    const QString number = old.asString(QStringLiteral("InOutNo"));
    const int oldClient = idOf(old.value(QStringLiteral("ClientID")));

    db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET ClientID = :c, DepartID = :d, SellMan = :s, Note = :n, UserName = :un,"
                              " UserTele = :ut, YewuFlag = :y, SonghuoDate = :sd, UserAddress = :ua WHERE InOutRecnum = :r"),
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
        SqlParams p{{QStringLiteral(":c"), client}, {QStringLiteral(":r"), id_}};
        QStringList texts;
        int i = 0;
        for (const char* text : kPurchaseLedgerTexts) {
            const QString name = QStringLiteral(":t%1").arg(i++);
            texts << name;
            p.add(name, QString::fromUtf8(text));
        }
        const QString ofDocuments = QStringLiteral(" IN (SELECT CAST(:r AS integer) UNION ALL SELECT InOutRecnum FROM StoreGoodsInOut"
                                                   " WHERE InOutType = 13 AND TuiInOutRecnum = :r)");
        const int ledger = db.execute(QStringLiteral("UPDATE ClientYewu SET ClientID = :c WHERE InOutRecnum") + ofDocuments
                                          + QStringLiteral(" AND DataType IN (") + texts.join(QLatin1String(", ")) + QLatin1Char(')'),
                                      p);
        const int money = db.execute(QStringLiteral("UPDATE FinSyInfo SET ClientID = :c WHERE SyType = 11 AND FixNum") + ofDocuments,
                                     {{QStringLiteral(":c"), client}, {QStringLiteral(":r"), id_}});
        const int changesMoved = db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET ClientID = :c WHERE InOutType = 13 AND TuiInOutRecnum = :r"),
                                            {{QStringLiteral(":c"), client}, {QStringLiteral(":r"), id_}});
        changes << QStringLiteral("转移往来%1行、收付款%2行、调价单%3张").arg(ledger).arg(money).arg(changesMoved);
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

    if (env_.log) {
        QString remark = purchasetext::PrivilegedEditLabel + number;
        if (!changes.isEmpty()) remark += QLatin1Char(' ') + changes.join(QStringLiteral("；"));
        env_.log(purchasetext::PrivilegedEdit, remark.left(2000));
    }
    t.commit();
    return StepResult::done();
}


QString PurchaseEditModel::doneText(DocStep step) const
{
    return step == DocStep::Save ? purchasetext::PrivilegedEditOk : DocumentModel::doneText(step);
}

QString PurchaseEditModel::failedText(DocStep step) const
{
    return step == DocStep::Save ? purchasetext::PrivilegedEditFailed : DocumentModel::failedText(step);
}

} // namespace purchase
