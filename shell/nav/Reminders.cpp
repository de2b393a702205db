#include "nav/Reminders.h"

#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "nav/NavArt.h"
#include "nav/NavWidgets.h"

#include "Common.h"
#include "DataModule.h"
#include "LoginState.h"
#include "names/Documents.h"
#include "db/DataSet.h"
#include "ui/BtnImage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QThread>
#include <utility>

namespace nav {

namespace {

// The partner scope a reminder applies.
enum class Partner { None, Client, Supplier, Customer };
// How the reminder's date is compared with today + d days.
enum class Window { None, UpTo, Birthday };

struct ReminderDef {
    QString base;         // the count, every column qualified (a: the counted table, c: its goods)
    Window window;
    const char* dateColumn;
    int param;            // the system parameter that gives d
    bool depart;          // D
    bool store;           // S
    Partner partner;      // P
    const char* own;      // the own-records column, or null
    bool goodsFolder;     // G
};

// Printed and not approved yet: the orders and the stock documents a reminder counts.
QString orderPrintedNotApproved()
{
    return flagsCondition("a.InOutFlags", orderflag::Printed | orderflag::Approved, orderflag::Printed);
}
QString stockPrintedNotApproved()
{
    return flagsCondition("a.InOutFlags", stockflag::Printed | stockflag::Approved, stockflag::Printed);
}

// The twenty reminders in the order of their columns. Dates are compared as whole days from
// today, with the same boundary as the lists behind the "[查看]" links, so that a count and
// its list agree: "X <= d days from today" is "X before the start of day d + 1", so the date
// indexes serve the comparison. A date already past counts.
const ReminderDef kReminders[20] = {
    // 01 production orders falling due
    {"select count(1) from MadeInfoMaster a, GoodsInfoList c where a.MadeGoodscode = c.GoodsCode"
     " and a.SuccEndDate is null and a.EndDate is not null",
     Window::UpTo, "a.EndDate", 44, true, true, Partner::Client, "a.InputMan", true},
    // 02 safety inspections due
    {"select count(1) from MadeInfoMaster a, GoodsInfoList c where a.MadeGoodscode = c.GoodsCode"
     " and a.SuccEndDate is null and a.NexCkeckDate is not null and a.InOutType = 0",
     Window::UpTo, "a.NexCkeckDate", 13, true, true, Partner::Client, "a.InputMan", true},
    // 03 purchase plans printed, not approved
    {QStringLiteral("select count(1) from OrderInOut a where a.InOutType = %1 and %2")
         .arg(QString::number(int(OrderType::PurchasePlan)), orderPrintedNotApproved()),
     Window::None, nullptr, 0, true, true, Partner::Supplier, "a.ZDMan", false},
    // 04 production plans printed, not approved
    {QStringLiteral("select count(1) from OrderInOut a, GoodsInfoList c where a.PlanGoodscode = c.GoodsCode"
                    " and a.InOutType = %1 and %2")
         .arg(QString::number(int(OrderType::ProductionPlan)), orderPrintedNotApproved()),
     Window::None, nullptr, 0, true, true, Partner::Customer, "a.ZDMan", true},
    // 05 sales orders printed, not approved
    {QStringLiteral("select count(1) from OrderInOut a where a.InOutType = %1 and %2")
         .arg(QString::number(int(OrderType::SalesOrder)), orderPrintedNotApproved()),
     Window::None, nullptr, 0, true, true, Partner::Customer, "a.ZDMan", false},
    // 06 purchase receipts and returns printed, not approved
    {QStringLiteral("select count(1) from StoreGoodsInOut a where a.CheckDate is null and a.InOutType in (%1)"
                    " and %2")
         .arg(stockTypes({StockDocType::PurchaseReceipt, StockDocType::PurchaseReturn}), stockPrintedNotApproved()),
     Window::None, nullptr, 0, true, true, Partner::Supplier, "a.ZDMan", false},
    // 07 sales and returns printed, not approved, not superseded by a split
    {QStringLiteral("select count(1) from StoreGoodsInOut a where a.CheckDate is null and %1"
                    " and a.InOutType in (%2) and %3")
         .arg(flagsClear("a.InOutFlags", stockflag::SplitHidden), stockTypes({StockDocType::SalesOutbound, StockDocType::SalesReturn}),
              stockPrintedNotApproved()),
     Window::None, nullptr, 0, true, true, Partner::Customer, "a.ZDMan", false},
    // 08 transfers printed, not approved
    {QStringLiteral("select count(1) from StoreGoodsInOut a where a.CheckDate is null and a.InOutType = %1"
                    " and %2")
         .arg(QString::number(int(StockDocType::Transfer)),
              flagsCondition("a.InOutFlags", stockflag::Outbound | stockflag::Printed | stockflag::Approved,
                             stockflag::Outbound | stockflag::Printed)),
     Window::None, nullptr, 0, true, true, Partner::None, "a.ZDMan", false},
    // 09 agreed payments to suppliers
    {QStringLiteral("select count(1) from StoreGoodsInOut a where a.SYDate is null"
                    " and coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) <> 0 and a.InOutType in (%1)")
         .arg(stockTypes({StockDocType::PurchaseReceipt, StockDocType::PurchaseReturn, StockDocType::PurchasePriceChange})),
     Window::UpTo, "a.NextSkDate", 14, true, true, Partner::Supplier, "a.ZDMan", false},
    // 10 agreed receipts from customers (split parts only through their source)
    {QStringLiteral("select count(1) from StoreGoodsInOut a where a.SYDate is null"
                    " and coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) <> 0 and a.InOutType in (%1)"
                    " and (%2 or %3)")
         .arg(stockTypes({StockDocType::SalesOutbound, StockDocType::SalesReturn}), flagsClear("a.InOutFlags", stockflag::SplitPart),
              flagsSet("a.InOutFlags", stockflag::SplitSuperseded | stockflag::SplitHidden)),
     Window::UpTo, "a.NextSkDate", 14, true, true, Partner::Customer, "a.ZDMan", false},
    // 11 delivery appointments not dispatched yet
    {QStringLiteral("select count(1) from StoreGoodsInOut a where %1 and %2"
                    " and a.PrintDate is not null and a.SongHuoPdDate is null"
                    " and ((a.InOutType = %3 and %4) or (a.InOutType <> %3))")
         .arg(flagsSet("a.YewuFlag", yewuflag::NeedsDelivery), flagsClear("a.InOutFlags", stockflag::SplitHidden),
              QString::number(int(StockDocType::Transfer)), flagsClear("a.InOutFlags", stockflag::Outbound)),
     Window::UpTo, "a.SonghuoDate", 41, true, true, Partner::Client, "a.ZDMan", false},
    // 12 open delivery trips past their delivery date
    {QStringLiteral("select count(1) from StoreGoodsInOut a, CarDelivery b where %1"
                    " and %2 and a.InOutNo = b.InOutNo and b.ResultDate is null and (b.DelFlag & 2) = 0"
                    " and ((a.InOutType = %3 and %4) or (a.InOutType in (%5)))"
                    " and a.SonghuoDate is not null and a.SonghuoDate < getdate()")
         .arg(flagsSet("a.YewuFlag", yewuflag::NeedsDelivery), flagsClear("a.InOutFlags", stockflag::SplitHidden),
              QString::number(int(StockDocType::Transfer)), flagsClear("a.InOutFlags", stockflag::Outbound),
              stockTypes({StockDocType::PurchaseReceipt, StockDocType::PurchaseReturn, StockDocType::SalesOutbound,
                          StockDocType::SalesReturn})),
     Window::None, nullptr, 0, true, true, Partner::Client, "a.ZDMan", false},
    // 13 vehicle annual checks due
    {"select count(1) from CarListInfo a where (coalesce(a.CarFlag, 0) & 1) = 0 and a.YearCheckDaoqiDate is not null",
     Window::UpTo, "a.YearCheckDaoqiDate", 13, true, false, Partner::None, nullptr, false},
    // 14 asset inspections due
    {"select count(1) from FixedListInfo a where (coalesce(a.FixFlag, 0) & 1) = 0 and a.NextXunjianDate is not null",
     Window::UpTo, "a.NextXunjianDate", 13, true, false, Partner::None, nullptr, false},
    // 15 vehicle insurance due
    {"select count(1) from CarListInfo a where (coalesce(a.CarFlag, 0) & 1) = 0 and a.BaoxianDaoqiDate is not null",
     Window::UpTo, "a.BaoxianDaoqiDate", 13, true, false, Partner::None, nullptr, false},
    // 16 members' birthdays
    {"select count(1) from CustomInfo a where (a.CustomFlag & 1) = 0 and a.BirthDate is not null",
     Window::Birthday, "a.BirthDate", 12, true, false, Partner::None, nullptr, false},
    // 17 staff birthdays
    {"select count(1) from DepartPeson a where a.I_signed = 1 and a.DT_birthday is not null",
     Window::Birthday, "a.DT_birthday", 12, true, false, Partner::None, nullptr, false},
    // 18 sales not followed up (a recorded visit sets stockflag::FollowedUp): nearly every sale stays in
    // that set, so the database keeps the count per department, store, partner and clerk
    // (ReminderNotVisited, changed with the documents) and the scopes pick the rows
    {"select coalesce(sum(a.Cnt), 0)::bigint from ReminderNotVisited a where a.Cnt <> 0",
     Window::None, nullptr, 0, true, true, Partner::Client, "a.ZDMan", false},
    // 19 vehicle maintenance due
    {"select count(1) from CarListInfo a where (coalesce(a.CarFlag, 0) & 1) = 0 and a.NextBaoyangDate is not null",
     Window::UpTo, "a.NextBaoyangDate", 13, true, false, Partner::None, nullptr, false},
    // 20 asset maintenance due
    {"select count(1) from FixedListInfo a where (coalesce(a.FixFlag, 0) & 1) = 0 and a.BaoyangDate is not null",
     Window::UpTo, "a.BaoyangDate", 13, true, false, Partner::None, nullptr, false},
};

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The reminder lines: the text before and after the number.
struct LineText {
    const char* before;
    const char* after;
};
const LineText kLines[21] = {
    {"", ""},
    {"有", "条生产到期信息"},     {"有", "条需安全巡检信息"},   {"有", "条采购计划未审核"},
    {"有", "条生产计划未审核"},   {"有", "条销售订单未审核"},   {"有", "条采购入库未审核"},
    {"有", "条销售出库未审核"},   {"有", "条调拨单未审核"},     {"有", "条约定付款信息"},
    {"有", "条约定收款信息"},     {"有", "条预约配送信息"},     {"有", "条配送超时信息"},
    {"有", "条年检到期信息"},     {"有", "条巡检到期信息"},     {"有", "条保险到期信息"},
    {"有", "条客户生日信息"},     {"有", "条员工生日信息"},     {"有", "条未回访信息"},
    {"有", "条需车辆维保信息"},   {"有", "条需设备保养信息"},
};

struct BoxDef {
    const char* caption;
    int color;            // page colour of the box's sign
    int lines[3];         // reminder numbers, 0 ends
};
const BoxDef kBoxes[8] = {
    {"生产提醒", 2, {1, 2, 0}},        {"配送提醒", 5, {11, 12, 0}},
    {"计划订单审核", 1, {3, 4, 5}},    {"生日|回访", 6, {16, 17, 18}},
    {"出入库审核", 4, {6, 7, 8}},      {"需保养", 9, {19, 20, 0}},
    {"年检|巡检|保险", 8, {13, 14, 15}}, {"约定收付款", 7, {10, 9, 0}},
};

} // namespace

ReminderQuery BuildReminderQuery()
{
    ReminderQuery q;
    const TDM_data& dm = *DM_data;
    const QString today = QStringLiteral("CAST(getdate() AS date)");
    QStringList columns;
    bool ownBound = false;
    for (int i = 0; i < 20; ++i) {
        const int n = i + 1;
        const QString col = QStringLiteral("Tishi") + two(n);
        if (!dm.ShowTishi[size_t(n)]) {
            columns << QStringLiteral("(select '*') AS ") + col;
            continue;
        }
        const ReminderDef& r = kReminders[i];
        QString s = r.base;
        const QString w = QStringLiteral(":w") + two(n);
        const QString date = QString::fromLatin1(r.dateColumn ? r.dateColumn : "");
        switch (r.window) {
        case Window::None: break;
        case Window::UpTo:   // whole days from today <= d
            s += QStringLiteral(" and %1 < %2 + %3").arg(date, today, w);
            q.params.add(w, GetSysbaseValue(r.param) + 1);
            break;
        case Window::Birthday:   // the next birthday, this year's or next year's, within d days
            s += QStringLiteral(" and next_anniversary(%1, %2) <= %2 + %3").arg(date, today, w);
            q.params.add(w, GetSysbaseValue(r.param));
            break;
        }
        if (r.depart) s += dm.Scopes.departs.condition(QStringLiteral("a"));
        if (r.store) s += dm.Scopes.stores.condition(QStringLiteral("a"));
        const DataScope* partner = r.partner == Partner::Client     ? &dm.Scopes.clients
                                   : r.partner == Partner::Supplier ? &dm.Scopes.suppliers
                                   : r.partner == Partner::Customer ? &dm.Scopes.customers
                                                                    : nullptr;
        if (partner) s += partner->condition(QStringLiteral("a"));
        if (r.own && dm.Scopes.ownRecordsOnly) {
            s += QStringLiteral(" and ") + QString::fromLatin1(r.own) + QStringLiteral(" = :op");
            ownBound = true;
        }
        if (r.goodsFolder) s += dm.Scopes.goodsFolders.condition(QStringLiteral("c"));
        columns << QLatin1Char('(') + s + QStringLiteral(") AS ") + col;
    }
    if (ownBound) q.params.add(QStringLiteral(":op"), dm.OperatorID);
    q.sql = QStringLiteral("select ") + columns.join(QStringLiteral(",\n  "));
    return q;
}

ReminderPanel::ReminderPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelShow0"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(12);
    auto* title = new QLabel(HomePageCaption(0), this);
    title->setObjectName(QStringLiteral("LabPage0"));
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.5);
    tf.setBold(true);
    title->setFont(tf);
    grid->addWidget(title, 0, 0, 1, 2, Qt::AlignLeft);

    for (int b = 0; b < 8; ++b) {
        const BoxDef& def = kBoxes[b];
        const QString caption = QString::fromUtf8(def.caption);
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(QStringLiteral("GroupTishi%1").arg(b + 1));
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(8, 6, 8, 6);
        auto* sign = new TBtnImage(box);   // decorative, never clickable
        sign->setXDisablePicture(ReminderBoxPicture(caption, PageColor(def.color)));
        sign->SetPEnable(false);
        sign->setFixedSize(40, 40);
        sign->setAccessibleName(caption);
        sign->setFocusPolicy(Qt::NoFocus);
        h->addWidget(sign, 0, Qt::AlignTop);
        auto* lines = new QGridLayout;
        lines->setHorizontalSpacing(4);
        lines->setVerticalSpacing(4);
        for (int l = 0; l < 3 && def.lines[l] != 0; ++l) {
            const int n = def.lines[l];
            const QString nn = two(n);
            const QString after = QString::fromUtf8(kLines[n].after);
            auto* before = new QLabel(QString::fromUtf8(kLines[n].before), box);
            auto* num = new QLabel(QStringLiteral("0"), box);
            num->setObjectName(QStringLiteral("Tishi") + nn);
            num->setMinimumWidth(44);
            num->setAlignment(Qt::AlignCenter);
            num->setStyleSheet(QStringLiteral("color:#C0392B;font-weight:bold;"));
            num->setAccessibleName(after.mid(1));   // "生产到期信息"
            auto* text = new QLabel(after, box);
            num->setAccessibleDescription(QString::fromUtf8(kLines[n].before) + QStringLiteral(" … ") + after);
            auto* view = new NavLabel(QStringLiteral("[查看]"), box);
            view->setObjectName(QStringLiteral("Chakan") + nn);
            view->setAccessibleName(QStringLiteral("查看") + after.mid(1));
            view->setStyleSheet(QStringLiteral("QLabel{color:#1F5FA8;} QLabel:disabled{color:#9AA0A6;}"));
            auto* again = new NavLabel(QStringLiteral("[刷新]"), box);
            again->setObjectName(QStringLiteral("Shuaxin") + nn);
            again->setAccessibleName(QStringLiteral("刷新") + after.mid(1));
            again->setStyleSheet(QStringLiteral("QLabel{color:#1F5FA8;}"));
            lines->addWidget(before, l, 0);
            lines->addWidget(num, l, 1);
            lines->addWidget(text, l, 2);
            lines->addWidget(view, l, 4);
            lines->addWidget(again, l, 5);
            tishi_[size_t(n)] = num;
            chakan_[size_t(n)] = view;
            refresh_[size_t(n)] = again;
            connect(again, &NavLabel::clicked, this, &ReminderPanel::RefreshReminders);
        }
        lines->setColumnStretch(3, 1);
        h->addLayout(lines, 1);
        grid->addWidget(box, 1 + b / 2, b % 2);
    }
    for (const ReminderViewDef& v : ReminderViews()) {
        const QString command = QString::fromLatin1(v.command);
        chakan_[size_t(v.number)]->setProperty("command", command);
        connect(chakan_[size_t(v.number)], &NavLabel::clicked, this, [this, command] { Q_EMIT viewRequested(command); });
    }
}

void ReminderPanel::ApplyViewStates()
{
    for (const ReminderViewDef& v : ReminderViews()) {
        NavLabel* label = chakan_[size_t(v.number)];
        const CommandDef* cmd = FindCommand(QString::fromLatin1(v.command));
        const bool flag = DM_data && DM_data->ShowTishi[size_t(v.number)];
        const bool available = cmd && CommandAvailable(*cmd);
        label->setEnabled(flag && available);
        label->setToolTip(flag && !available && cmd ? UnavailableHint(*cmd) : QString());
    }
}

ReminderPanel::~ReminderPanel()
{
    if (!thread_) return;
    // A statement still running is cancelled on the server, so closing the window never
    // waits for it; the worker and its connection end in their own thread.
    if (running_) worker_->cancelRunning();
    thread_->quit();
    thread_->wait();
}

void ReminderPanel::startWorker()
{
    thread_ = new QThread(this);
    thread_->setObjectName(QStringLiteral("Reminders"));
    worker_ = new ReminderWorker(DM_data->connectionSettings());
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &ReminderWorker::counted, this, &ReminderPanel::showCounts, Qt::QueuedConnection);
    connect(worker_, &ReminderWorker::failed, this, &ReminderPanel::showFailure, Qt::QueuedConnection);
    thread_->start();
}

void ReminderPanel::RefreshReminders()
{
    if (!DM_data || !DM_data->ShowReminders) return;
    if (running_) {
        again_ = true;
        return;
    }
    // the statement is made here, from the login state; only its execution moves away
    const ReminderQuery rq = BuildReminderQuery();
    if (!thread_) startWorker();
    running_ = true;
    ReminderWorker* w = worker_;
    QMetaObject::invokeMethod(w, [w, rq] { w->count(rq); }, Qt::QueuedConnection);
}

void ReminderPanel::showCounts(const QStringList& values)
{
    running_ = false;
    for (int n = 1; n <= 20; ++n) tishi_[size_t(n)]->setText(values.value(n - 1));
    finishRun(true);
}

void ReminderPanel::showFailure(int kind, const QString& message, const QString& sqlState, const QString& sql)
{
    running_ = false;   // a "[刷新]" clicked while the error box is up starts a new run
    WriteErrorLog(DbError(DbError::Kind(kind), message, sqlState, sql), QStringLiteral("UntMain"),
                  QStringLiteral("RefreshReminders"), QStringLiteral("读取提醒信息错误！"));
    finishRun(false);
}

void ReminderPanel::finishRun(bool ok)
{
    Q_EMIT refreshed(ok);
    if (!running_ && std::exchange(again_, false)) RefreshReminders();
}

// ---- the worker

namespace {
constexpr int kCountLimitMs = 600000;
} // namespace

ReminderWorker::ReminderWorker(ConnectionSettings settings) : settings_(std::move(settings)) {}

ReminderWorker::~ReminderWorker() = default;   // the connection closes in the worker's thread

void ReminderWorker::openConnection()
{
    conn_.reset();
    auto c = std::make_unique<Connection>(QStringLiteral("brixel-reminders"));
    QString error;
    if (!c->open(settings_, &error)) throw DbError(DbError::NotConnected, error);
    {
        std::lock_guard<std::mutex> lock(cancelMutex_);
        canceller_ = c->canceller();
    }
    conn_ = std::move(c);
}

void ReminderWorker::cancelRunning()
{
    std::lock_guard<std::mutex> lock(cancelMutex_);
    if (canceller_) canceller_->cancel();
}

void ReminderWorker::count(const ReminderQuery& query)
{
    try {
        if (!conn_ || !conn_->isOpen()) openConnection();
        QStringList values;
        Transaction tx(*conn_);
        // twenty counts in one statement may take long on a big database; not for ever. The
        // longer limit is this transaction's own: it never outlives the count on the server
        // session, which a pooler may hand to another workstation next
        conn_->setTransactionStatementTimeout(kCountLimitMs);
        DataSet row(*conn_);
        row.open(query.sql, query.params);
        for (int c = 0; c < row.fieldCount(); ++c) values << (row.isEmpty() ? QString() : row.value(0, c).toString());
        tx.commit();
        Q_EMIT counted(values);
    } catch (const DbError& e) {
        Q_EMIT failed(int(e.kind()), e.message(), e.sqlState(), e.sql());
    }
}

} // namespace nav
