// A row never names a warehouse, partner, member or cash or bank account that is gone:
// every column that stores one refers to its row, a row naming one that is not there is
// refused with a sentence that says which kind is gone, and the master row's own delete still
// refuses by its sentence while anything names it. With two workstations, a save and a delete
// of the row it names take turns: the one that comes second finds what the first did.
#include "MemberRecordsFixture.h"

#include "KeptRows.h"
#include "MemberRecords.h"
#include "PartnerSteps.h"
#include "Seeds.h"
#include "StockDocument.h"
#include "StockKinds.h"
#include "TwoWorkstations.h"
#include "WarehouseSteps.h"
#include "cash/CashBankAccounts.h"
#include "cash/MoneyTexts.h"
#include "db/DbError.h"

#include <functional>

namespace {

QString goneText(const QString& what)
{
    return QStringLiteral("所选的%1已被删除，数据没有保存，请刷新后重新选择%1。").arg(what);
}

class MasterRowKeysTest : public MemberRecordsTest {
protected:
    int count(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toInt(); }
    int warehouse(const QString& code, const QString& name)
    {
        return seed::warehouse(db(), {.code = code, .name = name, .kind = 2});
    }
    // A goods receipt of one line into store, built as the stock-in form would hand it over.
    std::unique_ptr<stock::StockDocument> receipt(const Workstation& ws, int store, const QString& goods)
    {
        auto d = std::make_unique<stock::StockDocument>(stock::OtherStockInKind::instance(), ws);
        d->startNew();
        d->header().StoreID = store;
        d->header().SellMan = QStringLiteral("admin");
        const StepResult r = d->putLine({goods, QStringLiteral("成品"), QStringLiteral("10"), QStringLiteral("5"), QString(), {}});
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        return d;
    }
};

// Each kind: a row naming one that is not there is refused and says which kind is gone; the
// row naming one that is there is kept, and the master row's delete refuses while it is.
TEST_F(MasterRowKeysTest, EachKindOfMasterRowIsNamedOnlyWhileItIsThere)
{
    loginAdmin();
    struct Kind {
        const char* what;                                   // as the refusal names it
        std::function<int()> add;                           // the master row; its id
        const char* naming;                                 // a row naming :id
        std::function<StepResult(int)> remove;              // the master row's delete
        QString inUse;                                      // its refusal while named
    };
    const Kind kinds[] = {
        {"库房", [&] { return warehouse(QStringLiteral("K1"), QStringLiteral("成品库")); },
         "INSERT INTO StoreGoodsInOut (InOutNo, InOutType, StoreID) VALUES ('X1', 1, :id)",
         [](int id) { return WarehouseSteps::remove(id, Workstation{&Connection::main()}); }, QStringLiteral("该库房已有业务数据,不能删除!")},
        {"往来单位", [&] { return seed::partner(db(), {.code = QStringLiteral("C1"), .name = QStringLiteral("城东工地")}); },
         "INSERT INTO ClientYewu (ClientID, DataType, DanCode) VALUES (:id, '销售货款', 'X2')",
         [&](int id) { return PartnerSteps::deletePartner(id, workstation()); }, QStringLiteral("该单位已有业务数据，不能删除！")},
        {"会员", [&] { return member({.code = QStringLiteral("M1"), .name = QStringLiteral("王五")}); },
         "INSERT INTO CustomInfo_Hf (CustomID, HuifangFlag) VALUES (:id, 1)",
         [&](int id) { return members::removeMember(workstation(), id); }, members::membertext::InUse},
        {"现金账户",
         [&] { return count(QStringLiteral("INSERT INTO CanshuInit (KemuCode, KemuName, KemuFlag) VALUES ('01', '现金', 2) RETURNING KemuID")); },
         "INSERT INTO FinSyInfo (SyInout, SyType, CashID) VALUES (0, 100, :id)",
         [&](int id) { return accounts::DeleteAccount(workstation(), id); }, moneytext::AccountInUse},
        {"银行账户",
         [&] { return count(QStringLiteral("INSERT INTO CanshuInit (KemuCode, KemuName, KemuFlag) VALUES ('02', '工行', 3) RETURNING KemuID")); },
         "INSERT INTO FinSyInfo (SyInout, SyType, BankID2) VALUES (0, 100, :id)",
         [&](int id) { return accounts::DeleteAccount(workstation(), id); }, moneytext::AccountInUse},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        const int id = k.add();
        ASSERT_GT(id, 0);
        const QString naming = QString::fromUtf8(k.naming);
        try {
            sql(naming, {{QStringLiteral(":id"), id + 1000}});
            ADD_FAILURE() << "a row named one that is not there";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isForeignKeyViolation());
            EXPECT_EQ(goneRowText(e), goneText(QString::fromUtf8(k.what)));
        }
        sql(naming, {{QStringLiteral(":id"), id}});
        EXPECT_EQ(k.remove(id).message(), k.inUse);
    }

    // every column of the program's tables that stores one of these kinds refers to it (the
    // totals the database keeps from the documents are derived and left out)
    const QString unreferenced = testsupport::columnsWithoutKey(
        db(), QStringLiteral("lower(c.column_name) ~ '^(storeid|clientid|customid|cashid|bankid[23]?)$'"
                             " AND c.table_name NOT IN ('remindernotvisited', 'partnerledgertotal')"
                             " AND NOT (c.table_name, c.column_name) IN (('yansecimakf', 'storeid'), ('clientinfo', 'clientid'),"
                             "   ('custominfo', 'customid'), ('custominfo_hmd', 'customid'))"));
    EXPECT_EQ(unreferenced, QString());
}

// A warehouse deleted on one workstation while another saves a document into it: the save
// waits for the delete, then is refused, says the warehouse is gone and writes nothing. A
// delete begun while a save holds the warehouse waits, then finds the document and refuses.
TEST_F(MasterRowKeysTest, ASaveAndADeleteOfTheWarehouseItNamesTakeTurns)
{
    loginAdmin();
    seed::goods(db(), {.code = QStringLiteral("B1"), .name = QStringLiteral("标准砖")});
    seed::staff(db(), {.code = QStringLiteral("admin"), .name = QStringLiteral("管理员")});   // the receipts' person responsible
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));

    {
        const int store = warehouse(QStringLiteral("K1"), QStringLiteral("成品库"));
        auto doc = receipt(workstation(b.get()), store, QStringLiteral("B1"));
        testsupport::TwoWorkstations race;
        const auto [removed, saved] = race.run(race.heldOpen(*a, [&] { return WarehouseSteps::remove(store, Workstation{&*a}); }), [&] {
            try {
                return doc->save();
            } catch (const DbError& e) {
                return StepResult::refuse(goneRowText(e));   // as the document form adds it to its failure
            }
        });
        EXPECT_TRUE(race.secondWaited());
        EXPECT_TRUE(removed.done()) << removed.answer.toStdString() << removed.error.toStdString();
        EXPECT_EQ(saved.answer, goneText(QStringLiteral("库房")));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut")), 0);
    }
    {
        const int store = warehouse(QStringLiteral("K2"), QStringLiteral("半成品库"));
        auto doc = receipt(workstation(a.get()), store, QStringLiteral("B1"));
        testsupport::TwoWorkstations race;
        const auto [saved, removed] =
            race.run(race.heldOpen(*a, [&] { return doc->save(); }), [&] { return WarehouseSteps::remove(store, Workstation{&*b}); });
        EXPECT_TRUE(race.secondWaited());
        EXPECT_TRUE(saved.done()) << saved.answer.toStdString() << saved.error.toStdString();
        EXPECT_EQ(removed.answer, QStringLiteral("该库房已有业务数据,不能删除!"));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE StoreID = :s"), {{QStringLiteral(":s"), store}}), 1);
    }
}

} // namespace
