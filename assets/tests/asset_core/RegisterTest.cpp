// The class tree and the register: classes added from two workstations at once, moves of
// several assets all or none, the deletes the register refuses, the card's checks and
// previews, disposal and restore, and the change.
#include "AssetFixture.h"

#include "AssetPreview.h"
#include "db/DataSet.h"
#include "db/DbError.h"

namespace {

// Decodes UTF-8, for names going into the database and for the messages the steps are expected to
// return.
QString Rg(const char* s) { return QString::fromUtf8(s); }

class RegisterTest : public AssetTest {
protected:
    // The stored path lists the ids from the top class down to the class itself, with a comma
    // before and after each, as in ",1,4,".
    QString paths(int id)
    {
        return scalar(QStringLiteral("SELECT Paths FROM FixedClass WHERE FixClassID = :i"), {{QStringLiteral(":i"), id}}).toString();
    }
};

} // namespace

// The second workstation cannot see the first one's uncommitted class, so an id taken from the
// classes it can see might be given out twice.
TEST_F(RegisterTest, TwoWorkstationsAddingClassesAtOnceEachGetTheirOwnIdAndPath)
{
    loginAdmin();
    const int top = assetClass(Rg("设备"));
    // A top class's path holds its own id, and its parent is NULL.
    EXPECT_EQ(paths(top), QStringLiteral(",%1,").arg(top));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ParentID FROM FixedClass WHERE FixClassID = :i"), {{QStringLiteral(":i"), top}}).isNull());

    // the first workstation's class is not committed yet when the second adds its own
    auto other = otherWorkstation();
    // Keeps the first class uncommitted until both additions are through.
    db().BeginTrans();
    const Result<int> a = AssetSteps::addClass(top, Rg("车床"), Workstation{&db()});
    // A parent of -1 asks for a top class. Both calls run on the same thread, so this one has to
    // finish without waiting for the commit that follows it.
    const Result<int> b = AssetSteps::addClass(-1, Rg("办公"), Workstation{&*other});
    db().CommitTrans();
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    EXPECT_NE(*a, *b);
    // The path is the parent's path with the new id added, which is why the id must be settled
    // before the path can be written.
    EXPECT_EQ(paths(*a), QStringLiteral(",%1,%2,").arg(top).arg(*a));
    EXPECT_EQ(paths(*b), QStringLiteral(",%1,").arg(*b));
    // a blank name is refused and adds nothing; renaming keeps the place in the tree
    EXPECT_FALSE(AssetSteps::addClass(top, QStringLiteral("  "), Workstation{&db()}).ok());
    // Paths are made of ids and not of names, so a rename has nothing to change in them.
    ASSERT_TRUE(AssetSteps::renameClass(*a, Rg("数控车床"), Workstation{&db()}).ok());
    EXPECT_EQ(paths(*a), QStringLiteral(",%1,%2,").arg(top).arg(*a));
    // The top class and the two added under way; the blank name left no row behind.
    EXPECT_EQ(count(QStringLiteral("FixedClass")), 3);
}

// Follows three assets through a failed move, a good one and the deletes. Each refusal is told by
// its own message, so the test also shows which rule stopped the step.
TEST_F(RegisterTest, AMoveOfSeveralAssetsIsAllOrNoneAndClassesInUseStay)
{
    loginAdmin();
    // The target lies under the source, which later gives the source a class below it when its
    // removal is tried.
    const int from = assetClass(Rg("设备")), to = assetClass(Rg("车床"), from);
    const int a = asset({.code = QStringLiteral("M1"), .classId = from, .depart = 1});
    const int b = asset({.code = QStringLiteral("M2"), .classId = from, .depart = 1});
    const int c = asset({.code = QStringLiteral("M3"), .classId = from, .depart = 1});
    // one of them went meanwhile: none moves
    sql(QStringLiteral("DELETE FROM FixedListInfo WHERE FixID = :i"), {{QStringLiteral(":i"), c}});
    // Two of the three ids still exist. The step must fail as a whole, and the two are checked to
    // be in their old class.
    const StepResult failed = AssetSteps::moveAssets({a, b, c}, to, Workstation{&db()});
    EXPECT_EQ(failed.message(), Rg("资产目录移动失败!"));
    EXPECT_EQ(field(a, QStringLiteral("FixClassID")).toInt(), from);
    EXPECT_EQ(field(b, QStringLiteral("FixClassID")).toInt(), from);
    ASSERT_TRUE(AssetSteps::moveAssets({a, b}, to, Workstation{&db()}).ok());
    EXPECT_EQ(field(a, QStringLiteral("FixClassID")).toInt(), to);
    EXPECT_EQ(field(b, QStringLiteral("FixClassID")).toInt(), to);

    // The assets have moved out by now, so the class below is what keeps this one.
    EXPECT_EQ(AssetSteps::removeClass(from, workstation()).message(), Rg("该目录下还有下级目录，不能删除！"));
    EXPECT_EQ(AssetSteps::removeClass(to, workstation()).message(), Rg("该目录下还有资产，不能删除！"));
    // an asset with a booked month stays; one without records goes with its empty rows
    sql(QStringLiteral("INSERT INTO Fixed_DepValue (FixID, LYear, LMonth, DepValue) VALUES (:a, 2025, 1, 10), (:b, 2025, 1, NULL)"),
        {{QStringLiteral(":a"), a}, {QStringLiteral(":b"), b}});
    // A booked amount of 10 is a record and keeps the asset. The other asset's row has a NULL
    // amount, which does not count as one.
    EXPECT_EQ(AssetSteps::deleteAsset(a, workstation()).message(), Rg("该资产已有折旧记录，不能删除！"));
    ASSERT_TRUE(AssetSteps::deleteAsset(b, workstation()).ok());
    // Only the booked row is left; the empty one went together with its asset.
    EXPECT_EQ(count(QStringLiteral("Fixed_DepValue")), 1);
}

// Starts from a card that passes and spoils one or two fields per case, comparing both the message
// and the field the focus goes to.
TEST_F(RegisterTest, TheCardChecksInItsOrderAndCodesAreUniqueWhateverTheirCase)
{
    loginAdmin();
    // Stored in lower case, while the cases below type the code in capitals.
    const int a = asset({.code = QStringLiteral("fx-01"), .depart = 1});
    struct Case {
        AssetSteps::CardInput in;
        // The asset the card belongs to, or 0 for a new one. The asset's own code must not count
        // as a duplicate, or no existing card could be saved again.
        int fixId;
        const char* message;
        const char* focus;
    };
    // Filled by position: code, name, department, original value, depreciated value, total months,
    // used months, residual rate. A new field in the middle of CardInput would shift the ones
    // after it.
    const AssetSteps::CardInput ok{QStringLiteral("FX-02"), Rg("车床"), Rg("设备部"), QStringLiteral("12000"), QStringLiteral("2000"),
                                   QStringLiteral("60"), QStringLiteral("12"), QStringLiteral("5")};
    // Changes a copy, so the good card stays as it is and no case inherits the change of another.
    auto with = [&](auto change) {
        AssetSteps::CardInput c = ok;
        change(c);
        return c;
    };
    // The limits are tried just past the edge: 12000.01 depreciated of 12000, 13 months used of
    // 12, a residual rate of 101. An empty message with an empty focus stands for a card that
    // passes.
    const Case cases[] = {
        {with([](auto& c) { c.code = QStringLiteral("  "); }), 0, "资产编号不能为空!", "FixCode"},
        {with([](auto& c) { c.code = QStringLiteral("FX-01"); }), 0, "资产编号重复!", "FixCode"},
        {with([](auto& c) { c.code = QStringLiteral("FX-01"); }), a, "", ""},   // its own code
        {with([](auto& c) { c.name = QString(); }), 0, "资产名称不能为空!", "FixName"},
        {with([](auto& c) { c.department = QString(); }), 0, "部门不能为空!", "DepartID"},
        {with([](auto& c) { c.yiZheMoneys = QStringLiteral("12000.01"); }), 0, "已折旧金额不能大于资产金额!", "YiZheMoneys"},
        {with([](auto& c) { c.sumMonth = QStringLiteral("12"); c.yiMonth = QStringLiteral("13"); }), 0, "已折月份不能大于总折月份!", "YiMonth"},
        {with([](auto& c) { c.canzhiLv = QStringLiteral("101"); }), 0, "残值率不能大于100%!", "CanzhiLV"},
        // figures as typed, or refused by their boxes before they are compared
        {with([](auto& c) { c.sumMoneys = QStringLiteral("12,000.5.0"); }), 0, "资产金额输入错误！", "SumMoneys"},
        {with([](auto& c) { c.yiZheMoneys = QStringLiteral("-1"); }), 0, "已折金额不能为负数！", "YiZheMoneys"},
        {with([](auto& c) { c.sumMonth = QStringLiteral("5.5"); }), 0, "总折月份输入错误！（只能输入整数）", "SumMonth"},
        {with([](auto& c) { c.canzhiLv = QStringLiteral("5e0"); }), 0, "残值率(%)输入错误！", "CanzhiLV"},
        // a figure as typed or its refusal by name: never stored as none, nor as another figure
        {with([](auto& c) { c.sumMoneys = QStringLiteral("1e5"); }), 0, "资产金额输入错误！", "SumMoneys"},
        {with([](auto& c) { c.yiZheMoneys = QStringLiteral("12,5"); }), 0,
         "已折金额输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）", "YiZheMoneys"},
        {with([](auto& c) { c.sumMoneys = QStringLiteral("1000000000000"); }), 0,
         "资产金额超出范围（金额的绝对值须小于1,000,000,000,000）！", "SumMoneys"},
        {with([](auto& c) { c.yiZheMoneys = QStringLiteral("-5"); }), 0, "已折金额不能为负数！", "YiZheMoneys"},
        {with([](auto& c) { c.sumMonth = QStringLiteral("60.5"); }), 0, "总折月份输入错误！（只能输入整数）", "SumMonth"},
        {with([](auto& c) { c.canzhiLv = QStringLiteral("1.2.3"); }), 0, "残值率(%)输入错误！", "CanzhiLV"},
        {with([](auto& c) { c.canzhiLv = QStringLiteral("5.00001"); }), 0, "残值率(%)输入错误！（小数点后最多4位数字）", "CanzhiLV"},
        {ok, 0, "", ""}};
    for (const Case& c : cases) {
        const StepResult r = AssetSteps::checkCard(c.in, c.fixId, db());
        EXPECT_EQ(r.message(), Rg(c.message)) << c.message;
        EXPECT_EQ(r.focus(), QString::fromLatin1(c.focus)) << c.message;
    }
    // the database keeps the codes unique too
    EXPECT_THROW(asset({.code = QStringLiteral("FX-01"), .depart = 1}), DbError);
}

// The previews work on the text of the card's boxes and give text back; a figure that cannot be
// worked out yet gives an empty one.
TEST_F(RegisterTest, ThePreviewsOfTheCard)
{
    struct Case {
        const char *sum, *done, *months, *residual;
        const char *net, *rate, *monthly;
    };
    // The monthly amount is worked out from the rate as shown, rounded to two decimals: 100 / 60
    // gives 1.67, and 12000 x 1.67% x 95% = 190.38. The unrounded rate would give 190.00. For 48
    // months, 2.08 gives 249.60 and not 250.
    const Case cases[] = {{"12000", "", "60", "5", "12000", "1.67", "190.38"},
                          {"12000", "", "60", "", "12000", "1.67", "200.40"},
                          {"12000", "2000", "60", "5", "10000.00", "1.67", "190.38"},
                          {"12000", "", "", "5", "12000", "", ""},
                          {"12000", "", "48", "0", "12000", "2.08", "249.60"},
                          {"12000", "", "0", "0", "12000", "", ""},
                          {"", "100", "60", "0", "", "1.67", ""}};
    for (const Case& c : cases) {
        // Total months that are empty or zero give an empty rate, so nothing is divided by zero.
        const QString rate = AssetPreview::monthRate(QString::fromLatin1(c.months));
        // With nothing depreciated the original value comes back as typed, "12000"; once something
        // is subtracted the result has two decimals, "10000.00". Without an original value there
        // is no net value, whatever is depreciated.
        EXPECT_EQ(AssetPreview::netValue(QString::fromLatin1(c.sum), QString::fromLatin1(c.done)), QString::fromLatin1(c.net));
        EXPECT_EQ(rate, QString::fromLatin1(c.rate)) << c.months;
        // Takes the rate text from above, so an empty rate leads to an empty amount.
        EXPECT_EQ(AssetPreview::monthAmount(QString::fromLatin1(c.sum), rate, QString::fromLatin1(c.residual)), QString::fromLatin1(c.monthly))
            << c.sum << " " << c.months << " " << c.residual;
    }
}

// The state is a set of bits: disposal sets and clears 1, a change sets 2, and neither may disturb
// the other.
TEST_F(RegisterTest, DisposalRestoreAndChangeKeepTheOtherBits)
{
    loginAdmin();
    // Entered as already changed, so that the disposal has a foreign bit to keep.
    const int a = asset({.code = QStringLiteral("C1"), .depart = 1, .flag = 2});
    // The search ignores blanks around the code as well as its case.
    EXPECT_EQ(AssetSteps::findInService(QStringLiteral(" c1 "), workstation()), a);
    AssetSteps::Disposal d{QStringLiteral("C1"), 1, 1, Rg("设备部"), QStringLiteral("admin"), Rg("管理员"), Rg("废品站"),
                           QDate(2025, 5, 6), QString(), Rg("报废")};
    ASSERT_TRUE(AssetSteps::saveDisposal(a, d, workstation()).ok());
    // 2 with the disposal bit added makes 3; writing 1 would lose the earlier change.
    EXPECT_EQ(field(a, QStringLiteral("FixFlag")).toInt(), 3);
    // No amount was given with this disposal, and it is stored as NULL and not as zero.
    EXPECT_TRUE(field(a, QStringLiteral("ChuliMoneys")).isNull());
    // A disposed asset is no longer found by its code.
    EXPECT_FALSE(AssetSteps::findInService(QStringLiteral("C1"), workstation()).has_value());
    EXPECT_TRUE(logged(Rg("资产减少信息/资产减少信息 资产编号：C1")));

    ASSERT_TRUE(AssetSteps::restoreAsset(a, workstation()).ok());
    // Only the disposal bit is cleared, so 3 goes back to 2.
    EXPECT_EQ(field(a, QStringLiteral("FixFlag")).toInt(), 2);
    EXPECT_TRUE(field(a, QStringLiteral("ChuliFlag")).isNull());
    EXPECT_EQ(field(a, QStringLiteral("ChuliMan")).toString(), QStringLiteral("admin"));   // person and date stay
    EXPECT_EQ(field(a, QStringLiteral("ChuliDate")).toDate(), QDate(2025, 5, 6));
    EXPECT_FALSE(AssetSteps::restoreAsset(a, workstation()).ok());   // already back

    AssetSteps::Change c;
    c.code = QStringLiteral("C1");
    c.department = 2;
    c.departmentText = Rg("外地");
    c.sumMoneys = QStringLiteral("12000");
    c.sumMonth = QStringLiteral("48");
    c.zheLv = QStringLiteral("2.08");
    c.canzhiLv = QStringLiteral("0");
    c.monthMoneys = QStringLiteral("249.60");
    const int b = asset({.code = QStringLiteral("C2"), .depart = 1});
    // xmin is PostgreSQL's system column naming the transaction that wrote the row as it stands.
    // Every update gives it a new value, so the change carries with it which state of the row it
    // was made from.
    c.version = field(b, QStringLiteral("xmin::text")).toString();
    ASSERT_TRUE(AssetSteps::saveChange(b, c, workstation()).ok());
    EXPECT_EQ(field(b, QStringLiteral("FixFlag")).toInt(), 2);
    EXPECT_EQ(field(b, QStringLiteral("DepartID")).toInt(), 2);
    // The amount is stored as it was typed; it is not recalculated from the value and the months,
    // which would give 12000 / 48 = 250.
    EXPECT_EQ(money(b, QStringLiteral("MonthDepMoneys")), QStringLiteral("249.6000"));
    EXPECT_EQ(field(b, QStringLiteral("ChangeMan")).toString(), QStringLiteral("admin"));
    // More depreciated than the 12000 of the change itself. This asks the check alone, so nothing
    // is written.
    c.yiZheMoneys = QStringLiteral("13000");
    EXPECT_EQ(AssetSteps::checkChange(c).message(), Rg("资产金额不能小于已折旧金额!"));
    // Emptied again, since c is the base of the cases below and each of them should fail for its
    // own figure only.
    c.yiZheMoneys.clear();

    // a figure that is no amount, below zero or past the bound is refused by its box and
    // nothing is written, for a change as for a disposal: never stored as empty
    const struct {
        // A pointer to the member, so that one loop can spoil a different field of the same change
        // each time.
        QString AssetSteps::Change::*field;
        const char* text;
        const char* refusal;
        const char* focus;
    } figures[] = {
        {&AssetSteps::Change::sumMoneys, "1000000000000", "资产金额超出范围（金额的绝对值须小于1,000,000,000,000）！", "SumMoneys"},
        {&AssetSteps::Change::zheLv, "２", "折旧率(%)输入错误！", "ZheLv"},
        {&AssetSteps::Change::workValue, "1e4", "总工作量输入错误！", "WorkValue"},
        {&AssetSteps::Change::canzhiMoney, "-100", "预计残值不能为负数！", "CanzhiMoney"},
        {&AssetSteps::Change::monthMoneys, "249,6", "月折旧额输入错误！（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）", "MonthMoneys"},
        {&AssetSteps::Change::sumMonth, "四十八", "总折月份输入错误！", "SumMonth"},
    };
    for (const auto& f : figures) {
        AssetSteps::Change bad = c;
        bad.*f.field = Rg(f.text);
        // A marker beside the bad figure: if a refused save wrote any part of the change, the note
        // would give it away.
        bad.note = Rg("不该写入");
        const StepResult r = AssetSteps::saveChange(b, bad, workstation());
        EXPECT_EQ(r.message(), Rg(f.refusal)) << f.text;
        EXPECT_EQ(r.focus(), QString::fromLatin1(f.focus)) << f.text;
    }
    // Still the amount from the good change, after six refused ones.
    EXPECT_EQ(money(b, QStringLiteral("MonthDepMoneys")), QStringLiteral("249.6000"));
    EXPECT_NE(field(b, QStringLiteral("Note")).toString(), Rg("不该写入"));
    // the figures of a change are read as typed: one that is no amount is named, nothing stored
    c.workValue = QStringLiteral("1e5");
    EXPECT_EQ(AssetSteps::saveChange(b, c, workstation()).message(), Rg("总工作量输入错误！"));
    EXPECT_TRUE(field(b, QStringLiteral("WorkValue")).isNull());
    // The disposal from the first asset is used again for the second, now with an amount that is
    // no number.
    d.code = QStringLiteral("C2");
    d.amount = QStringLiteral("abc");
    const StepResult disposal = AssetSteps::saveDisposal(b, d, workstation());
    EXPECT_EQ(disposal.message(), Rg("处理金额输入错误！"));
    EXPECT_EQ(disposal.focus(), QStringLiteral("ChuliMoneys"));
    // The change bit alone: the refused disposal did not set its own.
    EXPECT_EQ(field(b, QStringLiteral("FixFlag")).toInt(), 2);
}

// The import applies the card's rules row by row. A bad row is reported with its number and does
// not hold up the others.
TEST_F(RegisterTest, AnImportAddsTheRowsTheCardWouldAcceptAndNamesTheOthers)
{
    loginAdmin();
    const int cls = assetClass(Rg("设备"));
    asset({.code = QStringLiteral("IM-1"), .depart = 1});
    // Builds one row as the import takes it: the number it is reported under, and its cells keyed
    // by column name.
    auto row = [](int n, const char* code, const char* name, const char* dept) {
        QMap<QString, QString> v{{QStringLiteral("FixCode"), QString::fromUtf8(code)},
                                 {QStringLiteral("FixName"), QString::fromUtf8(name)},
                                 {QStringLiteral("DepartName"), QString::fromUtf8(dept)},
                                 {QStringLiteral("SumMoneys"), QStringLiteral("1500.5")},
                                 {QStringLiteral("BuyDate"), QStringLiteral("2024-03-01")}};
        return std::pair<int, QMap<QString, QString>>{n, v};
    };
    // Row 2 repeats the code of an asset already there and row 5 the code of row 3, added moments
    // before in the same import. Both differ in case only, so each row has to be checked against
    // the earlier ones too.
    const auto [added, skipped] = *AssetSteps::importAssets(
        cls, QString(), {row(2, "im-1", "重复", "设备部"), row(3, "IM-2", "新车床", "设备部"), row(4, "IM-3", "无部门", "不存在"), row(5, "im-2", "又一个", "设备部")},
        workstation());
    EXPECT_EQ(added, 1);
    // Refusals come in the order of the rows, each with the message the card itself would show.
    EXPECT_EQ(skipped, (QStringList{Rg("第2行：资产编号重复!"), Rg("第4行：部门不能为空!"), Rg("第5行：资产编号重复!")}));
    const int id = scalar(QStringLiteral("SELECT FixID FROM FixedListInfo WHERE FixCode = 'IM-2'")).toInt();
    EXPECT_EQ(field(id, QStringLiteral("FixClassID")).toInt(), cls);
    // No depreciated amount was given, so the whole original value remains.
    EXPECT_EQ(money(id, QStringLiteral("SyuMoneys")), QStringLiteral("1500.5000"));
    EXPECT_EQ(field(id, QStringLiteral("BuyDate")).toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(field(id, QStringLiteral("FixFlag")).toInt(), 0);

    // an operator kept to his departments imports into them only
    loginOperator({int(Right::AssetAddition)}, {.departs = {1}});
    // A department outside the operator's own is refused with the same message as one that does
    // not exist, while the other row goes in.
    const auto [inScope, outside] = *AssetSteps::importAssets(cls, QString(), {row(6, "IM-4", "外地设备", "外地"), row(7, "IM-5", "本部设备", "设备部")},
                                                             workstation());
    EXPECT_EQ(inScope, 1);
    EXPECT_EQ(outside, QStringList{Rg("第6行：部门不能为空!")});
}

// A text longer than its column is the row's fault, named with its column, never the
// database's "value too long" stopping the import with no row named.
TEST_F(RegisterTest, AnImportRefusesTextsLongerThanTheirColumnsNamingTheRowAndTheColumn)
{
    // The limits are tried from both sides: far over, one character over, and exactly at 100
    // characters.
    loginAdmin();
    const int cls = assetClass(Rg("设备"));
    auto row = [](int n, const char* column, const QString& text) {
        QMap<QString, QString> v{{QStringLiteral("FixCode"), QStringLiteral("L%1").arg(n)},
                                 {QStringLiteral("FixName"), Rg("设备")},
                                 {QStringLiteral("DepartName"), Rg("设备部")}};
        // Replaces the default when the column is already there, so the case for the code itself
        // does not keep its "L4".
        v.insert(QString::fromLatin1(column), text);
        return std::pair<int, QMap<QString, QString>>{n, v};
    };
    // Length is counted in characters and not in bytes: row 5 has 100 Chinese characters, 300
    // bytes in UTF-8, and is accepted.
    const auto [added, refused] = *AssetSteps::importAssets(cls, QString(),
                                                           {row(2, "FixName", QString(100000, QChar(u'砖'))),
                                                            row(3, "Canshu", QString(32767, QLatin1Char('x'))),
                                                            row(4, "FixCode", QString(51, QLatin1Char('C'))),
                                                            row(5, "FixName", QString(100, QChar(u'砖')))},
                                                           workstation());
    EXPECT_EQ(refused, (QStringList{Rg("第2行：资产名称超过100个字符"), Rg("第3行：详细参数超过255个字符"),
                                    Rg("第4行：资产编号超过50个字符")}));
    EXPECT_EQ(added, 1);
    // The three refused rows left nothing behind, not even a shortened text.
    EXPECT_EQ(count(QStringLiteral("FixedListInfo")), 1);
}

// Each case puts one cell into an otherwise good row. The refusal must quote the cell as it was
// written, so the user can find it in the sheet.
TEST_F(RegisterTest, AnImportRefusesFiguresAndDatesItCannotTakeAsTheyStandNamingTheRowAndTheColumn)
{
    loginAdmin();
    const int cls = assetClass(Rg("设备"));
    struct Case {
        const char* column;
        const char* cell;
        const char* refusal;   // empty: the row is added
    };
    // The dates go to both ends of the range: 1901-01-01 and 9999-12-31 are each one day outside
    // it. 2026-02-30 has the right form but is no day of the calendar, while 2024-02-29 is one.
    const Case cases[] = {
        {"SumMoneys", "1e308", "资产金额不是有效的数字：1e308"},
        {"SumMoneys", "NaN", "资产金额不是有效的数字：NaN"},
        {"SumMoneys", "=1+1", "资产金额不是有效的数字：=1+1"},
        {"SumMoneys", "-5", "资产金额不能为负数：-5"},
        {"SumMoneys", "100.12345", "资产金额最多4位小数：100.12345"},
        {"SumMoneys", "900000000000000", "资产金额超出范围（金额的绝对值须小于1,000,000,000,000）：900000000000000"},
        {"SumMoneys", "1000000000000", "资产金额超出范围（金额的绝对值须小于1,000,000,000,000）：1000000000000"},
        {"SumMoneys", "1,234.5", ""},
        {"SumMonth", "1e308", "总折月份不是有效的整数：1e308"},
        {"SumMonth", "12.5", "总折月份不是有效的整数：12.5"},
        {"SumMonth", "NaN", "总折月份不是有效的整数：NaN"},
        {"SumMonth", "-1", "总折月份不能为负数：-1"},
        {"SumMonth", "60", ""},
        {"BuyDate", "2026-02-30", "购买日期不是有效的日期：2026-02-30"},
        {"BuyDate", "=1+1", "购买日期不是有效的日期：=1+1"},
        {"BuyDate", "0001-01-01", "购买日期超出范围（1901-01-02至9999-12-30）：0001-01-01"},
        {"BuyDate", "1901-01-01", "购买日期超出范围（1901-01-02至9999-12-30）：1901-01-01"},
        {"BuyDate", "9999-12-31", "购买日期超出范围（1901-01-02至9999-12-30）：9999-12-31"},
        {"BuyDate", "2024-02-29", ""},
        {"BuyDate", "2024-02-29 13:30:00", ""},
    };
    QVector<std::pair<int, QMap<QString, QString>>> rows;
    QStringList expected;
    int good = 0;
    for (const Case& c : cases) {
        // The first row is number 2. The number also goes into the code, so no row is refused as a
        // duplicate.
        const int n = int(rows.size()) + 2;
        QMap<QString, QString> v{{QStringLiteral("FixCode"), QStringLiteral("B%1").arg(n)},
                                 {QStringLiteral("FixName"), Rg("设备")},
                                 {QStringLiteral("DepartName"), Rg("设备部")}};
        v.insert(QString::fromLatin1(c.column), QString::fromUtf8(c.cell));
        rows.push_back({n, v});
        // Builds the full message from the row's number and the case's text; an empty refusal
        // counts the row as one to be added.
        if (*c.refusal) expected << Rg("第") + QString::number(n) + Rg("行：") + Rg(c.refusal);
        else ++good;
    }
    // The rows go in together, so good ones stand between bad ones and must be added all the same.
    const auto [added, refused] = *AssetSteps::importAssets(cls, QString(), rows, workstation());
    EXPECT_EQ(refused, expected);
    EXPECT_EQ(added, good);
    // what was added stands as it was written; nothing of a refused row is stored
    EXPECT_EQ(count(QStringLiteral("FixedListInfo")), good);
    // One accepted row has an original value, so the query finds that row without its code; the
    // thousands separator in "1,234.5" is read and not stored.
    EXPECT_EQ(money(scalar(QStringLiteral("SELECT FixID FROM FixedListInfo WHERE SumMoneys IS NOT NULL")).toInt(), QStringLiteral("SumMoneys")),
              QStringLiteral("1234.5000"));
    EXPECT_EQ(count(QStringLiteral("FixedListInfo"), QStringLiteral("SumMonth = 60")), 1);
    // The two accepted dates are the same day, one of them with a time of 13:30, and the time is
    // dropped on the way in.
    EXPECT_EQ(count(QStringLiteral("FixedListInfo"), QStringLiteral("BuyDate = '2024-02-29'")), 2);
}
