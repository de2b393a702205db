// Money settles only what its operator was shown and may reach: a step refuses a document
// another workstation changed since its dialog, list or grid read it, one outside the
// operator's scopes whatever number he typed, and a payment whose commit answer was lost is
// told done and never paid twice.
#include "SettleFixture.h"

#include "Relay.h"
#include "RowScope.h"
#include "cash/AccountBox.h"
#include "ledger/FrmKehuInit.h"
#include "ledger/FrmShoukuanSell.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "PurchaseTexts.h"
#include "StockTexts.h"
#include "cash/MoneyTexts.h"

using accounts::LedgerSide;
using accounts::MoneyDirection;
using accounts::MoneyRow;

namespace {

class SettleStepsTest : public SettleTest {
protected:
    void SetUp() override
    {
        SettleTest::SetUp();
        if (HasFatalFailure()) return;
        dm->RightSet.insert(int(Right::ReceivableOpening));
        InstallShellServices();
    }
};

// Workstation A reads (a dialog, the settlement list, the openings grid), workstation B then
// commits through the step on its own connection, and A saves what it read: refused, naming
// what changed, and B's work kept — or, where A asked for nothing B changed, done.
TEST_F(SettleStepsTest, AStepRefusesWhatChangedSinceItsFormReadIt)
{
    auto other = otherWorkstation(QStringLiteral("wsB"));
    const Workstation a = ledgerEnv(), b = ledgerEnv(other.get());
    struct Case {
        std::string name;
        std::function<void()> aReads;
        std::function<StepResult()> bCommits;   // none: B does nothing
        std::function<StepResult()> aSaves;
        QString answer;                         // A's refusal; empty: done
        std::function<void()> then;
    };
    std::vector<Case> cases;
    int n = 0;

    for (const Kind& k : kinds()) {
        // two dialogs open on one document, both showing 100 open: the second to save pays nothing
        {
            const QString no = QStringLiteral("DOC%1").arg(++n);
            const int id = k.document(no, "100", Depart, Store);
            auto shownA = std::make_shared<MoneyRow>();
            cases.push_back({k.name + std::string(": two dialogs paying the same open amount"),
                             [=, this] { *shownA = shownRow(k, a, id, no, "100"); },
                             [=, this] { return asStep(pay(k, b, shownRow(k, b, id, no, "100"))); },
                             [=, this] { return asStep(pay(k, a, *shownA)); },
                             accounts::MoneyOpenChanged(k.direction, money("100"), money("0")),
                             [=, this] {
                                 EXPECT_EQ(k.paid(id), money("100"));
                                 EXPECT_EQ(moneyRows(k, id), 1);
                             }});
        }
        // a clerk who types more than is open pays it; reopened, the dialog shows what is open
        // (less than nothing) and he may pay beyond it again
        {
            const QString no = QStringLiteral("DOC%1").arg(++n);
            const int id = k.document(no, "100", Depart, Store);
            auto shownA = std::make_shared<MoneyRow>();
            cases.push_back({k.name + std::string(": a deliberate overpayment"),
                             [=, this] { *shownA = shownRow(k, a, id, no, "150"); },
                             nullptr,
                             [=, this] { return asStep(pay(k, a, *shownA)); },
                             QString(),
                             [=, this] {
                                 EXPECT_EQ(k.paid(id), money("150"));
                                 const MoneyRow reopened = shownRow(k, a, id, no, "10");
                                 EXPECT_EQ(reopened.shownOpen, money("-50"));
                                 EXPECT_EQ(pay(k, a, reopened), QString());
                                 EXPECT_EQ(k.paid(id), money("160"));
                             }});
        }
    }

    // the receipt dialog itself, opened on a sale and filled as a clerk does: it carries the
    // open amount it showed, and stays open with the refusal
    {
        const Kind receipt = kinds().at(0);
        const int id = receipt.document(QStringLiteral("DOCR"), "100", Depart, Store);
        auto dialog = std::make_shared<std::unique_ptr<TFrmShoukuanSell>>();
        cases.push_back({"two sales receipt dialogs on one sale",
                         [=] {
                             dialog->reset(new TFrmShoukuanSell);
                             TFrmShoukuanSell& f = **dialog;
                             f.setSource(id, accounts::moneysource::Sales, QString(), Currency());
                             open(f);
                             EXPECT_EQ(f.SumMoneys->value(), money("100"));
                             f.InputMan->setCurrentIndex(f.InputMan->findText(u("出纳")));
                             f.CashID->setAccount(CashAccount, u("XJ01-公司现金"));
                             f.CashMoney->setValue(money("100"));
                         },
                         [=, this] { return asStep(pay(receipt, b, shownRow(receipt, b, id, QStringLiteral("DOCR"), "100"))); },
                         [=, this] {
                             messages->clear();
                             (*dialog)->BtnSave->click();
                             return (*dialog)->isClosed() ? StepResult::done() : StepResult::refuse(messages->last());
                         },
                         accounts::MoneyOpenChanged(MoneyDirection::Receipt, money("100"), money("0")),
                         [=, this] {
                             EXPECT_FALSE((*dialog)->isClosed());
                             EXPECT_EQ(receipt.paid(id), money("100"));
                             EXPECT_EQ(moneyRows(receipt, id), 1);
                         }});
    }

    // the settlement list shows a document under a customer; a privileged edit moves it
    {
        const int newCustomer = seed::partner(db(), {.code = QStringLiteral("KH02"), .name = u("城西工地"), .kind = 1});
        const int doc = approved(QStringLiteral("QT1"), "100", 1, Client);
        auto listed = std::make_shared<accounts::SettlementInput>();
        cases.push_back({"settlement of a document moved to another partner",
                         [=, this] { *listed = documents({{doc, QStringLiteral("QT1"), money("100")}}); },
                         [=, &other] {
                             other->execute(QStringLiteral("UPDATE StoreGoodsInOut SET ClientID = :c, EditNum = coalesce(EditNum, 0) + 1"
                                                           " WHERE InOutRecnum = :r"),
                                            {{QStringLiteral(":c"), newCustomer}, {QStringLiteral(":r"), doc}});
                             return StepResult::done();
                         },
                         [=, this] { return settle(LedgerSide::Receivable, *listed).refusal(); },
                         accounts::SettlementPartnerChanged(LedgerSide::Receivable, QStringLiteral("QT1"), u("城西工地")),
                         [=, this] {
                             EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), doc}}), 0);
                             EXPECT_EQ(column(doc, "SKMoneys"), money("0"));
                         }});
    }

    // the openings grid of a category; B saves another customer's opening meanwhile
    {
        sql(QStringLiteral("INSERT INTO TYClient (TypeID, ParentID, TypeName, Paths) VALUES (50, 0, '建材商', ',')"));
        const int second = seed::partner(db(), {.code = QStringLiteral("KH03"), .name = u("东郊工地"), .kind = 1});
        sql(QStringLiteral("UPDATE ClientInfo SET TypeID = 50 WHERE ClientID IN (:a, :b)"), {{QStringLiteral(":a"), Client}, {QStringLiteral(":b"), second}});
        auto form = std::make_shared<TFrmKehuInit>();
        auto typed = [form, this](int client, const char* amount) {
            DataSet* ds = form->ADOQuery1;
            const int row = ds->findRow(QStringLiteral("ClientID"), client);
            EXPECT_GE(row, 0);
            EXPECT_TRUE(ds->setData(ds->index(row, ds->fieldIndex(QStringLiteral("OpenMoney"))), QString::fromLatin1(amount), Qt::EditRole));
            messages->clear();
            return form->save() ? StepResult::done() : StepResult::refuse(messages->last());
        };
        auto opening = [this](int client) {
            return Currency::fromVariant(scalar(QStringLiteral("SELECT YwMoney FROM ClientYewu WHERE ClientID = :c AND DataType = '期初'"),
                                                {{QStringLiteral(":c"), client}}));
        };
        cases.push_back({"an openings grid read before another workstation's save",
                         [=] {
                             open(*form);
                             ASSERT_TRUE(form->TreeViewBM->selectId(50));
                             ASSERT_EQ(form->ADOQuery1->recordCount(), 2);
                         },
                         [=] { return accounts::SaveOpenings(b, LedgerSide::Receivable, {{second, u("东郊工地"), money("5000"), QString()}}); },
                         [=] { return typed(Client, "100"); },
                         QString(),
                         [=] {
                             EXPECT_EQ(opening(second), money("5000"));
                             EXPECT_EQ(opening(Client), money("100"));
                             // the stale row typed over is refused by name; B's amount stays
                             EXPECT_EQ(typed(second, "7").message(), accounts::OpeningChanged(u("东郊工地"), money("5000")));
                             EXPECT_EQ(opening(second), money("5000"));
                         }});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.aReads();
        if (c.bCommits) expectDone(c.bCommits());
        const StepResult r = c.aSaves();
        EXPECT_EQ(r.message(), c.answer);
        c.then();
    }
}

// An operator limited to his department and warehouse reaches no document of another by the
// number he types or the record a stale dialog names: the look-up finds nothing and the save
// settles nothing. The settlement of the ledger likewise, whatever its list showed.
TEST_F(SettleStepsTest, ADocumentOutsideTheOperatorsScopesIsNeitherFoundNorSettled)
{
    const int otherDepart = scalar(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('02', '生产部') RETURNING DepartID")).toInt();
    Workstation ws = ledgerEnv();
    ws.scopes.departs = DataScope::departments({Depart});
    ws.scopes.stores = DataScope::warehouses({Store});

    // each way of reaching a document: its record, its number typed, and its settlement
    struct Reach {
        std::string name;
        std::function<std::pair<int, QString>(int depart, int store)> document;
        std::function<bool(int id, const QString& no)> found;
        std::function<QString(int id, const QString& no)> settle;   // the refusal; empty: settled
        std::function<Currency(int id)> paid;
    };
    std::vector<Reach> reaches;
    int n = 0;
    for (const Kind& k : kinds())
        reaches.push_back({k.name,
                           [=, &n](int depart, int store) {
                               const QString no = QStringLiteral("DOC%1").arg(++n);
                               return std::pair{k.document(no, "100", depart, store), no};
                           },
                           [=](int id, const QString& no) {
                               const bool byId = k.byId(ws, id).has_value(), byNumber = k.byNumber(ws, no).has_value();
                               EXPECT_EQ(byId, byNumber);
                               return byId && byNumber;
                           },
                           [=, this](int id, const QString& no) {
                               MoneyRow r = k.row(id, no, "100");
                               r.shownOpen = money("100");   // as a dialog opened on it before the operator's scopes changed
                               return pay(k, ws, r);
                           },
                           k.paid});
    reaches.push_back({"ledger settlement",
                       [=, this, &n](int depart, int store) {
                           const QString no = QStringLiteral("QT%1").arg(++n);
                           const int id = approved(no, "100", 1, Client);
                           placed("StoreGoodsInOut", "InOutRecnum", id, depart, store);
                           return std::pair{id, no};
                       },
                       [=, this](int id, const QString&) {
                           const ListQuery q = accounts::settlementQuery(LedgerSide::Receivable, {}, ws.scopes);
                           DataSet list(db());
                           list.open(q.sql(), q.params());
                           return list.findRow(QStringLiteral("InOutRecnum"), id) >= 0;
                       },
                       [=, this](int id, const QString& no) {
                           return accounts::settle(ws, LedgerSide::Receivable, documents({{id, no, money("100")}})).message();
                       },
                       [=, this](int id) { return column(id, "SKMoneys"); }});

    struct Place {
        const char* name;
        int depart, store;
        bool reached;
    };
    const Place places[] = {{"its own department and warehouse", Depart, Store, true},
                            {"another department", otherDepart, Store, false},
                            {"another warehouse", Depart, OtherStore, false}};
    for (const Reach& r : reaches)
        for (const Place& p : places) {
            SCOPED_TRACE(r.name + std::string(" in ") + p.name);
            const auto [id, no] = r.document(p.depart, p.store);
            EXPECT_EQ(r.found(id, no), p.reached);
            const QString answer = r.settle(id, no);
            if (p.reached) {
                EXPECT_EQ(answer, QString());
                EXPECT_EQ(r.paid(id), money("100"));
            } else {
                EXPECT_TRUE(answer.endsWith(OutsideScopeText)) << answer.toStdString();
                EXPECT_EQ(r.paid(id), money("0"));
            }
        }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo")), 3);
}

// A sales receipt or purchase payment goes with its commit in one round trip once its
// connection has committed so before. What its statements then find refused (paid, moved or
// removed meanwhile, not printed, an account that is not there) is rolled back whole, nothing
// of it stays, and it is refused in the words of the usual save.
TEST_F(SettleStepsTest, AMoneyRowGoesWithItsCommitInOneRoundTripAndItsRefusalsStayWhole)
{
    testsupport::Relay relay(testsupport::TestDatabase::instance().settings().port);
    ConnectionSettings settings = testsupport::TestDatabase::instance().settings();
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = relay.port();
    Connection relayed(QStringLiteral("relayed"));
    QString error;
    ASSERT_TRUE(relayed.open(settings, &error)) << error.toStdString();
    const Workstation ws = moneyEnv(&relayed);
    const int other = seed::partner(db(), {.code = QStringLiteral("KH09"), .name = u("北站工地"), .kind = 3});
    int n = 0;
    for (const Kind& k : {kinds().at(0), kinds().at(1)}) {
        SCOPED_TRACE(k.name);
        auto save = [&](const MoneyRow& row) {
            const Result<accounts::SavedMoney> saved = k.steps(ws)->save({row, QDateTime()});
            return saved ? QString() : saved.message();
        };
        auto document = [&] {
            const QString no = QStringLiteral("TRIP%1").arg(++n);
            return std::make_pair(k.document(no, "100", Depart, Store), no);
        };
        const auto [first, firstNo] = document();
        EXPECT_EQ(save(shownRow(k, ws, first, firstNo, "10")), QString());
        const auto [next, nextNo] = document();
        const MoneyRow shown = shownRow(k, ws, next, nextNo, "10");
        const int before = relay.roundTrips();
        EXPECT_EQ(save(shown), QString());
        EXPECT_EQ(relay.roundTrips() - before, 1);
        EXPECT_EQ(k.paid(next), money("10"));
        EXPECT_EQ(moneyRows(k, next), 1);

        struct Refusal {
            const char* name;
            std::function<void(int id, MoneyRow& row)> meanwhile;
            QString answer;
        };
        auto change = [this](const QString& set, int id) {
            sql(QStringLiteral("UPDATE StoreGoodsInOut SET %1 WHERE InOutRecnum = %2").arg(set).arg(id));
        };
        std::vector<Refusal> refusals = {
            {"paid in part meanwhile", [&](int id, MoneyRow&) { change(QStringLiteral("SYmoneys = 50"), id); },
             accounts::MoneyOpenChanged(k.direction, money("100"), money("50"))},
            {"removed meanwhile", [&](int id, MoneyRow&) { change(QStringLiteral("InOutType = 2"), id); }, stocktext::NoDocument},
            {"moved to another partner", [&](int id, MoneyRow&) { change(QStringLiteral("ClientID = %1").arg(other), id); },
             accounts::MoneyPartnerChanged(k.direction, u("北站工地"))},
            {"a cash account that is not there", [](int, MoneyRow& row) { row.Cash.accountId = 987654; }, moneytext::NoCashAccount},
        };
        if (k.direction == MoneyDirection::Payment)
            refusals.push_back({"not printed", [&](int id, MoneyRow&) { change(QStringLiteral("InOutFlags = 0"), id); },
                                purchasetext::PaymentNotPrinted});
        for (const Refusal& r : refusals) {
            const auto [id, no] = document();
            MoneyRow row = shownRow(k, ws, id, no, "10");
            r.meanwhile(id, row);
            const Currency paid = k.paid(id);
            EXPECT_EQ(save(row), r.answer) << r.name;
            EXPECT_EQ(moneyRows(k, id), 0) << r.name;
            EXPECT_EQ(k.paid(id), paid) << r.name;
            EXPECT_FALSE(relayed.InTransaction()) << r.name;
        }

        // the connection breaks in that round trip: told exactly whether it was paid, and the
        // same dialog saving again pays once in all
        for (const bool committed : {true, false}) {
            const auto [id, no] = document();
            const MoneyRow shown = shownRow(k, ws, id, no, "10");
            relay.cutAt(committed ? testsupport::Relay::Cut::AfterCommit : testsupport::Relay::Cut::BeforeCommit);
            try {
                save(shown);
                ADD_FAILURE() << "the answer cannot have arrived";
            } catch (const DbError& e) {
                EXPECT_EQ(e.kind(), committed ? DbError::CommittedUnanswered : DbError::ConnectionLost) << e.message().toStdString();
                EXPECT_EQ(e.nothingSaved(), !committed);
            }
            EXPECT_EQ(moneyRows(k, id), committed ? 1 : 0);
            EXPECT_EQ(save(shown), committed ? accounts::MoneyOpenChanged(k.direction, money("100"), money("90")) : QString());
            EXPECT_EQ(moneyRows(k, id), 1);
            EXPECT_EQ(k.paid(id), money("10"));
        }
    }
}

// The connection of an outsourcing payment breaks at its commit: told done exactly when the
// payment and its log line are stored, once; the clerk who saves again then pays nothing
// more (what the dialog showed open is paid), while one told "not saved" pays once.
TEST_F(SettleStepsTest, AnOutsourcingPaymentWhoseConnectionBreaksAtItsCommitIsToldWhetherItWasPaid)
{
    const Kind outsourcing = kinds().at(2);
    testsupport::Relay relay(testsupport::TestDatabase::instance().settings().port);
    ConnectionSettings s = testsupport::TestDatabase::instance().settings();
    s.host = QStringLiteral("127.0.0.1");
    s.port = relay.port();
    struct Case {
        const char* name;
        testsupport::Relay::Cut cut;
        bool stored;
    };
    const Case cases[] = {{"the answer to COMMIT is lost", testsupport::Relay::Cut::AfterCommit, true},
                          {"COMMIT does not reach the server", testsupport::Relay::Cut::BeforeCommit, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString no = QStringLiteral("WT%1").arg(++n);
        const int order = outsourcing.document(no, "100", Depart, Store);
        Connection relayed(QStringLiteral("relayed"));
        QString error;
        ASSERT_TRUE(relayed.open(s, &error)) << error.toStdString();
        const Workstation ws = moneyEnv(&relayed);
        const MoneyRow shown = shownRow(outsourcing, ws, order, no, "10");
        auto logLines = [&] {
            return count(QStringLiteral("SELECT count(*) FROM MadeInfo_Log WHERE ScRecNum = :r AND LogNote = :t"),
                         {{QStringLiteral(":r"), order}, {QStringLiteral(":t"), u("委托付款 金额：10.00")}});
        };

        relay.cutAt(c.cut);
        QString told;
        try {
            told = pay(outsourcing, ws, shown);
        } catch (const DbError& e) {
            EXPECT_TRUE(e.nothingSaved()) << e.message().toStdString();
            told = e.userText();
        }
        EXPECT_EQ(relay.cuts(), n);
        EXPECT_EQ(told, c.stored ? QString() : u("与数据库服务器的连接已中断，本次操作没有保存，请检查网络后重试。"));
        EXPECT_EQ(moneyRows(outsourcing, order), c.stored ? 1 : 0);
        EXPECT_EQ(outsourcing.paid(order), money(c.stored ? "10" : "0"));
        EXPECT_EQ(logLines(), c.stored ? 1 : 0);

        // saved again from the same dialog
        EXPECT_EQ(pay(outsourcing, ws, shown),
                  c.stored ? accounts::MoneyOpenChanged(MoneyDirection::Payment, money("100"), money("90")) : QString());
        EXPECT_EQ(moneyRows(outsourcing, order), 1);
        EXPECT_EQ(outsourcing.paid(order), money("10"));
        EXPECT_EQ(logLines(), 1);
    }
}

} // namespace
