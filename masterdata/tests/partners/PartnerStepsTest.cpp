// The partner steps: the editor's checks, moving partners between categories, deleting.
#include "PartnersFixture.h"

#include "names/Rights.h"

using PartnerStepsTest = PartnersTest;

// Feeds checkPartner a table of inputs with the expected message and the box to focus. The check
// ignores surrounding blanks in the code as well as letter case, and it stops at the first fault,
// so a row whose code and name are both taken reports the code.
TEST_F(PartnerStepsTest, CodesAndNamesAreUniqueWithoutRegardToLetterCase)
{
    const int cat = category(QStringLiteral("客户"));
    const int a = partner(QStringLiteral("KH001"), QStringLiteral("红星建材"), 1, cat);
    partner(QStringLiteral("KH002"), QStringLiteral("Blue Stone"), 1, cat);
    const struct {
        const char* code;
        const char* name;
        // 0 for a new partner, otherwise the id of the partner being edited, whose own row does
        // not count as a duplicate. With KH001 as self, "kh001" passes while "KH002" is refused as
        // another partner's code.
        int self;
        const char* message;   // empty: accepted
        const char* focus;
    } cases[] = {
        {"  ", "新客户", 0, "单位编号不能为空!", "ClientCode"},
        {"kh001", "新客户", 0, "单位编号重复!", "ClientCode"},
        {" KH002 ", "新客户", 0, "单位编号重复!", "ClientCode"},
        {"KH003", "", 0, "单位名称不能为空!", "ClientName"},
        {"KH003", "blue stone", 0, "单位名称重复!", "ClientName"},
        {"KH003", "新客户", 0, "", ""},
        // a partner keeps its own code and name, in any letter case
        {"kh001", "红星建材", a, "", ""},
        {"KH002", "红星建材", a, "单位编号重复!", "ClientCode"},
        // the code is checked before the name
        {"KH002", "Blue Stone", 0, "单位编号重复!", "ClientCode"},
    };
    for (const auto& c : cases) {
        const StepResult r = PartnerSteps::checkPartner(QString::fromUtf8(c.code), QString::fromUtf8(c.name), c.self == 0 ? 0 : a, db());
        EXPECT_EQ(r.message(), QString::fromUtf8(c.message)) << c.code << " " << c.name;
        EXPECT_EQ(r.focus(), QString::fromUtf8(c.focus)) << c.code << " " << c.name;
    }
    // the database holds the same rule, whoever writes
    EXPECT_THROW(partner(QStringLiteral("kh002"), QStringLiteral("另一个"), 1, cat), DbError);
}

TEST_F(PartnerStepsTest, PartnersMoveToAnotherCategoryAllOrNone)
{
    const int from = category(QStringLiteral("本地"));
    const int to = category(QStringLiteral("外地"));
    const int p1 = partner(QStringLiteral("C1"), QStringLiteral("甲"), 1, from);
    const int p2 = partner(QStringLiteral("C2"), QStringLiteral("乙"), 1, from);
    const int p3 = partner(QStringLiteral("C3"), QStringLiteral("丙"), 1, from);

    // the second of three is gone meanwhile: none of them moves
    sql(QStringLiteral("DELETE FROM ClientInfo WHERE ClientID = :i"), {{QStringLiteral(":i"), p2}});
    // The missing p2 stands between p1 and p3, so their unchanged categories show that neither the
    // id before the failing one nor the one after it was moved.
    EXPECT_EQ(PartnerSteps::movePartners({p1, p2, p3}, to, Workstation{&db()}).message(), QStringLiteral("类别更换失败!"));
    EXPECT_EQ(typeOf(p1), from);
    EXPECT_EQ(typeOf(p3), from);

    // nor into a category that was deleted meanwhile
    const int gone = category(QStringLiteral("临时"));
    // Created and deleted at once, so the id was a real one but no longer names a category.
    ASSERT_TRUE(PartnerSteps::deleteCategory(gone, Workstation{&db()}).ok());
    EXPECT_TRUE(PartnerSteps::movePartners({p1}, gone, Workstation{&db()}).refused());
    EXPECT_EQ(typeOf(p1), from);

    // The same move without p2 goes through, which shows that the missing partner was what stopped
    // it above.
    EXPECT_TRUE(PartnerSteps::movePartners({p1, p3}, to, Workstation{&db()}).ok());
    EXPECT_EQ(typeOf(p1), to);
    EXPECT_EQ(typeOf(p3), to);
}

// Each partner stands for one situation: used is on a stock document, ledger has an entry in
// ClientYewu, and free is named by neither and is the one that can be deleted.
TEST_F(PartnerStepsTest, APartnerIsDeletedOnlyUnderTheRightAndWhileNothingNamesIt)
{
    const int cat = category(QStringLiteral("客户"));
    const int used = partner(QStringLiteral("C1"), QStringLiteral("甲"), 1, cat);
    const int ledger = partner(QStringLiteral("C2"), QStringLiteral("乙"), 1, cat);
    const int free = partner(QStringLiteral("C3"), QStringLiteral("丙"), 1, cat);
    // The stock document below names StoreID 1, so the warehouse row goes in first.
    sql(QStringLiteral("INSERT INTO YansecimaKf (StoreID, TypeCode, TypeName) VALUES (1, '01', '成品库')"));
    sql(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, ClientID) VALUES ('QTCK00000001', 1, 1, 1, :c)"),
        {{QStringLiteral(":c"), used}});
    sql(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwMoney, DataType) VALUES ('期初', :c, 100, '期初')"),
        {{QStringLiteral(":c"), ledger}});
    const auto exists = [this](int id) {
        return scalar(QStringLiteral("SELECT count(*) FROM ClientInfo WHERE ClientID = :i"), {{QStringLiteral(":i"), id}}).toInt() == 1;
    };

    loginOperator({int(Right::Partners)});   // without 104050
    // Nothing refers to free, so this refusal can come from the missing right alone.
    EXPECT_EQ(PartnerSteps::deletePartner(free, Workstation::program()).message(), QStringLiteral("没有删除基础资料权限！"));
    EXPECT_TRUE(exists(free));

    // The administrator has the right, so the refusals for used and ledger come from their data.
    loginAdmin();
    EXPECT_EQ(PartnerSteps::deletePartner(used, Workstation::program()).message(), QStringLiteral("该单位已有业务数据，不能删除！"));
    EXPECT_EQ(PartnerSteps::deletePartner(ledger, Workstation::program()).message(), QStringLiteral("该单位已有业务数据，不能删除！"));
    EXPECT_TRUE(PartnerSteps::deletePartner(free, Workstation::program()).ok());
    EXPECT_FALSE(exists(free));
    EXPECT_TRUE(exists(used));
    // A second delete of the same id finds no partner and is refused rather than reported as done.
    EXPECT_TRUE(PartnerSteps::deletePartner(free, Workstation::program()).refused());
}
