/*
 * Checks that the combo box fillers offer the right rows, in id, code and plain text form, and
 * that typed staff entries resolve to a person. The fixture seeds departments and staff, then logs
 * in an operator limited to two departments. The fillers take that scope and the staff parameter
 * from the shared dm object, so a test must set both before it fills. One combo is often filled
 * several times in a row, which also shows that a fill replaces the earlier items.
 */
#include "ListsFixture.h"

#include "Common.h"
#include "lists/ComboFillers.h"
#include "ui/IdComboBox.h"

#include <QComboBox>

namespace {

// Keeps the item order, so comparing with a list checks the sorting as well as the content.
QStringList texts(const QComboBox& c)
{
    QStringList out;
    for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
    return out;
}

QList<int> ids(const QComboBox& c)
{
    QList<int> out;
    for (int i = 0; i < c.count(); ++i) out << idcombo::itemId(&c, i);
    return out;
}

} // namespace

class CombosTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        // Department 9 lies outside the login below, so it is the one the limited lists must leave
        // out.
        for (const auto& [id, name] : {std::pair{3, "销售部"}, std::pair{7, "生产部"}, std::pair{9, "财务部"}})
            sql(QStringLiteral("INSERT INTO Department (DepartID, DepartCode, DepartName) VALUES (:i, :c, :n)"),
                {{QStringLiteral(":i"), id}, {QStringLiteral(":c"), QString::number(id)}, {QStringLiteral(":n"), QString::fromUtf8(name)}});
        // code, department (0: none), roles, on duty
        struct Person {
            const char* code;
            int depart, roles, signedOn;
        };
        // Each person tests one rule. Role n is bit 1 << n, so 2 is role 1 and 1 is role 0, while
        // boss with 16 has neither. s9 sits in a foreign department, sx in none, and s3b is off
        // duty.
        for (const Person& p : {Person{"s3", 3, 2, 1}, Person{"s7", 7, 1, 1}, Person{"s9", 9, 2, 1}, Person{"sx", 0, 2, 1},
                                Person{"s3b", 3, 2, 0}, Person{"boss", 3, 16, 1}})
            sql(QStringLiteral("INSERT INTO DepartPeson (C_code, C_name, DepartID, UserClass, I_signed) VALUES (:c, :n, :d, :r, :s)"),
                {{QStringLiteral(":c"), QString::fromLatin1(p.code)},
                 {QStringLiteral(":n"), p.code == QLatin1String("boss") ? QStringLiteral("管理员") : QString::fromLatin1(p.code) + QStringLiteral("名")},
                 {QStringLiteral(":d"), p.depart ? QVariant(p.depart) : QVariant()},
                 {QStringLiteral(":r"), p.roles},
                 {QStringLiteral(":s"), p.signedOn}});
        loginLimitedTo(QStringLiteral("op1"), {3, 7});
        // With 0 the roles count; a test that wants them ignored sets 1 before filling.
        dm->SysParams[int(SysParam::StaffPickIgnoresRoles)] = 0;
    }
};

TEST_F(CombosTest, DepartmentsAndStaffStayWithinTheOperatorsDepartments)
{
    QComboBox c;
    FillComboByKind(&c, ComboKind::Departments);
    EXPECT_EQ(texts(c), (QStringList{QStringLiteral("销售部"), QStringLiteral("生产部")}));
    EXPECT_EQ(ids(c), (QList<int>{3, 7}));
    EXPECT_EQ(c.currentIndex(), -1);
    // The extra condition works on top of the scope: DepartID > 3 leaves 7 and 9, and the scope
    // removes 9. The leading item carries id 0.
    FillComboByKind(&c, ComboKind::Departments, QStringLiteral(" and DepartID > :d"), QStringLiteral("全部"), {{QStringLiteral(":d"), 3}});
    EXPECT_EQ(texts(c), (QStringList{QStringLiteral("全部"), QStringLiteral("生产部")}));
    EXPECT_EQ(ids(c), (QList<int>{0, 7}));

    struct Case {
        int role;
        bool stopped, blank;
        int param3;
        QStringList codes;
    };
    const QString none;
    // In the first case s3, s9, sx and s3b hold role 1; s9 falls to the department limit and s3b
    // to duty, leaving s3 and sx. In the last case roles are ignored, yet s9 and s3b still stay
    // out.
    for (const Case& k : {Case{1, false, false, 0, {QStringLiteral("s3"), QStringLiteral("sx")}},   // salesmen; no department is no limit
                          Case{0, false, false, 0, {QStringLiteral("op1"), QStringLiteral("s7")}},  // drivers
                          Case{1, true, true, 0, {none, QStringLiteral("s3"), QStringLiteral("s3b"), QStringLiteral("sx")}},
                          Case{1, false, false, 1, {QStringLiteral("op1"), QStringLiteral("s3"), QStringLiteral("boss"), QStringLiteral("s7"), QStringLiteral("sx")}}}) {
        dm->SysParams[int(SysParam::StaffPickIgnoresRoles)] = k.param3;
        FillStaffCombo(&c, StaffRole(k.role), k.stopped, k.blank);
        QStringList codes;
        for (int i = 0; i < c.count(); ++i) codes << idcombo::itemCode(&c, i);
        // within a department by name: compare as sets where names tie in collation
        EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()), QSet<QString>(k.codes.begin(), k.codes.end())) << k.role;
        // The sets above swallow duplicates, so the size is what catches a person listed twice.
        EXPECT_EQ(codes.size(), k.codes.size());
        if (k.blank) {
            EXPECT_TRUE(c.itemText(0).isEmpty());
        }
        if (k.codes.contains(QStringLiteral("sx"))) {
            EXPECT_EQ(codes.last(), QStringLiteral("sx"));   // no department: last
        }
    }
}

TEST_F(CombosTest, AnAdministratorSeesEveryDepartment)
{
    sql(QStringLiteral("DELETE FROM DataGuanxia"));
    // The scope in dm was built at login, so deleting the rows is not enough and it has to be
    // built again. With no rows left it limits nothing, and department 9 appears too.
    dm->Scopes.departs = BuildDepartScope();
    QComboBox c;
    FillComboByKind(&c, ComboKind::Departments);
    EXPECT_EQ(c.count(), 3);
}

TEST_F(CombosTest, PartnersWarehousesAndTheSmallLists)
{
    // One row for each partner flag: Customers takes 1, SuppliersAndCustomers takes 0 and 1, and
    // the 5 shows up only through Partners.
    sql(QStringLiteral("INSERT INTO ClientInfo (ClientID, ClientCode, ClientName, LeixingFlag) VALUES "
                       "(11, 'K1', '甲客户', 1), (12, 'G1', '乙供应商', 0), (13, 'C1', '车管所', 5)"));
    sql(QStringLiteral("INSERT INTO YansecimaKf (StoreID, TypeCode, TypeName) VALUES (4, '01', '成品库')"));
    sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH, CarFlag) VALUES ('苏A001', 0), ('苏A002', 1)"));
    // Both lists read this table, the member types with TypeFlag 0 and the gifts with 1.
    sql(QStringLiteral("INSERT INTO CustomInfo_Type (CustomType, TypeName, TypeFlag) VALUES (5, '金卡', 0), (6, '毛巾', 1)"));
    QComboBox c;
    FillComboByKind(&c, ComboKind::Customers);
    EXPECT_EQ(texts(c), QStringList{QStringLiteral("甲客户")});
    FillComboByKind(&c, ComboKind::SuppliersAndCustomers);
    EXPECT_EQ(c.count(), 2);
    FillComboByKind(&c, ComboKind::Partners, QStringLiteral(" and LeixingFlag = :k"), QString(), {{QStringLiteral(":k"), 5}});
    EXPECT_EQ(ids(c), QList<int>{13});
    FillComboByKind(&c, ComboKind::Warehouses);
    EXPECT_EQ(ids(c), QList<int>{4});
    FillCarPlateCombo(&c);
    EXPECT_EQ(texts(c), QStringList{QStringLiteral("苏A001")});
    FillMemberTypeCombo(&c);
    EXPECT_EQ(ids(c), QList<int>{5});
    FillGiftCombo(&c);
    EXPECT_EQ(texts(c), QStringList{QStringLiteral("毛巾")});
    EXPECT_TRUE(messages->entries().isEmpty());
}

TEST_F(CombosTest, LookupListsInIdAndPlainMode)
{
    QComboBox c;
    FillComboFromDictionary(&c, 22, DictionaryMode::Values, QStringLiteral("全部"));
    EXPECT_EQ(texts(c), (QStringList{QStringLiteral("全部"), QStringLiteral("日常工作"), QStringLiteral("生产任务"), QStringLiteral("销售任务")}));
    c.setCurrentIndex(2);
    // The leading item takes index 0, so in this list the ids 1 to 3 happen to equal their
    // indexes.
    EXPECT_EQ(GetComboObjectId(&c), 2);
    EXPECT_EQ(IndexOfComboObject(&c, 3), 3);
    FillComboFromDictionary(&c, 7, DictionaryMode::Values, QStringLiteral("全部"));   // an empty list: nothing, not even the leading item
    EXPECT_EQ(c.count(), 0);
    FillComboFromDictionary(&c, 7, DictionaryMode::PlainTexts, QString());                // plain mode: one empty item
    EXPECT_EQ(texts(c), QStringList{QString()});
    FillComboFromDictionary(&c, 22, DictionaryMode::PlainTexts, QStringLiteral("无"));
    EXPECT_EQ(texts(c).first(), QStringLiteral("无"));
    EXPECT_EQ(c.count(), 4);
    EXPECT_EQ(GetComboObjectId(&c), -1);

    // a failure is no longer silent: the error log and its box, and an empty combo
    sql(QStringLiteral("ALTER TABLE SBItemValue RENAME TO SBItemValue_gone"));
    // The combo still holds four items from the plain fill, so a count of 0 proves that a failed
    // query clears it.
    FillComboFromDictionary(&c, 22, DictionaryMode::Values, QString());
    EXPECT_EQ(c.count(), 0);
    EXPECT_EQ(messages->last(), QStringLiteral("数据库操作错误"));
    EXPECT_TRUE(QFile::exists(ErrorLogPath(QDate::currentDate())));
}

TEST_F(CombosTest, StaffComboTakesANameOrACode)
{
    dm->SysParams[int(SysParam::StaffPickIgnoresRoles)] = 1;
    QComboBox c;
    // Qt ignores setEditText on a combo that is not editable.
    c.setEditable(true);
    FillStaffCombo(&c, StaffRole::Any, false, true);
    struct Case {
        QString typed;
        bool ok;
        QString shown, code;
    };
    // A code and a name both lead to the person. The typed admin is neither among the rows seeded
    // here, yet it lands on boss, who is named 管理员. An unknown entry is wiped and reported.
    for (const Case& k : {Case{QStringLiteral("s7"), true, QStringLiteral("s7名"), QStringLiteral("s7")},
                          Case{QStringLiteral("s3名"), true, QStringLiteral("s3名"), QStringLiteral("s3")},
                          Case{QStringLiteral("admin"), true, QStringLiteral("管理员"), QStringLiteral("boss")},
                          Case{QStringLiteral("nobody"), false, QString(), QString()}}) {
        messages->clear();
        // Clears the code left by the previous round, so the one checked below comes from this
        // entry.
        idcombo::setChosenCode(&c, QString());
        c.setEditText(k.typed);
        EXPECT_EQ(CheckStaffCombo(&c), k.ok) << k.typed.toStdString();
        EXPECT_EQ(c.currentText(), k.shown);
        EXPECT_EQ(idcombo::chosenCode(&c), k.code);
        EXPECT_EQ(GetComboCode(&c), k.code);
        EXPECT_EQ(messages->texts(), k.ok ? QStringList() : QStringList{QStringLiteral("此人员不存在!")});
    }
    EXPECT_EQ(messages->entries().last().caption, QStringLiteral("系统提示"));

    SelectComboByCode(&c, QStringLiteral("sx"));
    EXPECT_EQ(c.currentText(), QStringLiteral("sx名"));
    SelectComboByCode(&c, QStringLiteral("SX"));   // codes match exactly
    EXPECT_EQ(c.currentIndex(), -1);
    // Selects a person first, so that the empty code visibly removes a selection.
    SelectComboByCode(&c, QStringLiteral("s3"));
    SelectComboByCode(&c, QString());
    EXPECT_EQ(c.currentIndex(), -1);
}
