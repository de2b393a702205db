// Changing a numbering series, and what GetDocumentNumber hands out afterwards.
#include "PartnersFixture.h"

#include "Numbering.h"
#include "NumberingSettings.h"
#include "db/DataSet.h"
#include "frmXuhaoNo.h"
#include "ui/DataGrid.h"
#include "ui/MoneyEdit.h"

#include <QLineEdit>
#include <QPushButton>

class NumberingTest : public PartnersTest {
protected:
    const int kind = int(NumberingKind::OtherStockIn);   // QTRK, counter 1
    QString next() { return GetDocumentNumber(kind, &db()); }
    StepResult change(const QString& prefix, qint64 curr, qint64 max = 99999999)
    {
        return NumberingSettings::change(kind, prefix, curr, max, Workstation{&db()});
    }
    void document(const QString& number, int type = 0)
    {
        // into a warehouse of the test's own
        sql(QStringLiteral("INSERT INTO YansecimaKf (StoreID, TypeCode, TypeName) VALUES (1, '01', '成品库') ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, StoreID) VALUES (:n, :t, 1)"),
            {{QStringLiteral(":n"), number}, {QStringLiteral(":t"), type}});
    }
    QString series()
    {
        return scalar(QStringLiteral("SELECT string_agg(XuNo || Qianzui || CurrNo || '/' || MaxNo, ',' ORDER BY XuNo) FROM SetXuhaoNo")).toString();
    }
};

TEST_F(NumberingTest, AChangeTakesEffectOnTheNextNumberAndNeverGivesAUsedOne)
{
    loginAdmin();
    EXPECT_EQ(next(), QStringLiteral("QTRK00000001"));
    EXPECT_EQ(next(), QStringLiteral("QTRK00000002"));

    // forward under the same prefix: the next number follows
    ASSERT_TRUE(change(QStringLiteral("QTRK"), 50).ok());
    EXPECT_EQ(next(), QStringLiteral("QTRK00000050"));
    // never back: numbers below the counter may have been handed out
    StepResult r = change(QStringLiteral("QTRK"), 20);
    EXPECT_EQ(r.message(), QStringLiteral("当前值不能小于51，小于它的编号可能已经用过！"));
    EXPECT_EQ(r.focus(), QStringLiteral("EditCurrNo"));
    EXPECT_EQ(next(), QStringLiteral("QTRK00000051"));

    // a new prefix may start low again, unless documents carry numbers of it already
    // (whatever their kind, and in any letter case)
    document(QStringLiteral("RK00000007"), 1);
    document(QStringLiteral("rk00000003"));
    document(QStringLiteral("RK0000099"));       // seven digits: the series never spells it
    document(QStringLiteral("RK00000009-1"));    // a sub-number: neither
    r = change(QStringLiteral(" RK "), 7);
    EXPECT_EQ(r.message(), QStringLiteral("前缀“RK”的单号已用到7，当前值必须大于7！"));
    EXPECT_EQ(next(), QStringLiteral("QTRK00000052"));
    ASSERT_TRUE(change(QStringLiteral(" RK "), 8).ok());
    EXPECT_EQ(next(), QStringLiteral("RK00000008"));
    EXPECT_EQ(NumberingSettings::highestUsedCounter(QStringLiteral("RK"), db()), 7);

    // a prefix with "-", one of another series, a bound below the counter: refused
    const struct {
        const char* prefix;
        qint64 curr, max;
        const char* message;
        const char* focus;
    } refused[] = {
        {"R-K", 100, 99999999, "前缀不能含有“-”！", "EditQianzui"},
        {"QTCK", 100, 99999999, "前缀与“其他出库单”的前缀相同，请换一个前缀！", "EditQianzui"},
        {"qtck", 100, 99999999, "前缀与“其他出库单”的前缀相同，请换一个前缀！", "EditQianzui"},
        {"ABCDEFGHIJK", 100, 99999999, "前缀不能超过10个字符！", "EditQianzui"},
        {"RK", 0, 99999999, "当前值必须是正整数！", "EditCurrNo"},
        {"RK", 100, 99, "最大值不能小于当前值！", "EditMaxNo"},
    };
    const QString before = series();
    for (const auto& c : refused) {
        r = change(QString::fromUtf8(c.prefix), c.curr, c.max);
        EXPECT_EQ(r.message(), QString::fromUtf8(c.message)) << c.prefix;
        EXPECT_EQ(r.focus(), QString::fromUtf8(c.focus)) << c.prefix;
    }
    EXPECT_EQ(series(), before);

    // the bound holds: past it the database refuses to number
    ASSERT_TRUE(change(QStringLiteral("RK"), 10, 10).ok());
    EXPECT_EQ(next(), QStringLiteral("RK00000010"));
    EXPECT_THROW(next(), DbError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '序号设置' AND c_remarks LIKE '修改序号9%'")).toInt(), 3);
}

TEST_F(NumberingTest, AChangeWaitsForANumberDrawnOnAnotherWorkstation)
{
    loginAdmin();
    Connection other(QStringLiteral("other"));
    ASSERT_TRUE(other.open(testsupport::TestDatabase::instance().settings()));
    sql(QStringLiteral("SET lock_timeout = '300ms'"));

    // the other workstation draws number 1 inside its open save
    Transaction saving(other);
    EXPECT_EQ(GetDocumentNumber(kind, &other), QStringLiteral("QTRK00000001"));
    // the change sees the series as it was and would hand number 1 out again: it waits
    EXPECT_THROW(change(QStringLiteral("QTRK"), 1), DbError);
    saving.commit();

    // once the save is through, the same change is refused and the counter stays
    EXPECT_EQ(change(QStringLiteral("QTRK"), 1).message(), QStringLiteral("当前值不能小于2，小于它的编号可能已经用过！"));
    EXPECT_EQ(next(), QStringLiteral("QTRK00000002"));
}

TEST_F(NumberingTest, TheDialogListsTheSeriesAndChangesOneThroughItsBoxes)
{
    loginAdmin();
    const QString before = series();
    {
        TfrmXuhaoNo f;
        open(f);
        EXPECT_TRUE(kit::unlabelledInputs(&f).isEmpty());
        EXPECT_EQ(f.ADOQuery1->recordCount(), scalar(QStringLiteral("SELECT count(*) FROM SetXuhaoNo")).toInt());
        EXPECT_EQ(f.DBGrid1->columns().at(3).title, QStringLiteral("当前值"));
        // the counter column on pale yellow
        const int currCol = f.ADOQuery1->fieldIndex(QStringLiteral("CurrNo"));
        EXPECT_EQ(f.DBGrid1->cellStyle(0, currCol, false).background, QColor(0xFF, 0xFF, 0xE6));
        ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("XuNo"), kind));
        EXPECT_EQ(f.EditQianzui->text(), QStringLiteral("QTRK"));
        EXPECT_EQ(f.EditCurrNo->text(), QStringLiteral("1"));
        f.close();
    }
    // looking changes nothing
    EXPECT_EQ(series(), before);
    EXPECT_EQ(log, (QStringList{QStringLiteral("序号设置/进入序号设置"), QStringLiteral("序号设置/退出序号设置")}));

    TfrmXuhaoNo f;
    open(f);
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("XuNo"), kind));
    f.EditQianzui->setText(QStringLiteral("RK2026"));
    f.EditCurrNo->setText(QString());
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("当前值必须是正整数！"));
    f.EditCurrNo->setText(QStringLiteral("300"));
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), QStringLiteral("数据保存成功!"));
    EXPECT_EQ(f.ADOQuery1->asInteger(QStringLiteral("XuNo")), kind);   // still on the changed series
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("Qianzui")), QStringLiteral("RK2026"));
    EXPECT_EQ(next(), QStringLiteral("RK202600000300"));
}
