// The asset steps check the operator's right and departments themselves, whatever a form
// offered: each refuses with the form's sentence and writes nothing; and two workstations
// disposing of one asset at the same moment give one disposal and one refusal.
#include "AssetFixture.h"

#include "DepreciationSteps.h"
#include "TwoWorkstations.h"

#include <functional>

namespace {

QString Ar(const char* s) { return QString::fromUtf8(s); }

// The rights the steps under test ask for. The first test takes away one at a time; the second
// grants them all, so that a refusal there can come only from the departments.
const QList<int> kAssetRights{int(Right::AssetDisposalAdd),  int(Right::AssetDisposalView), int(Right::AssetDisposalRestore),
                              int(Right::DeleteBaseData),    int(Right::AssetChange),       int(Right::AssetWorkload),
                              int(Right::AssetDepreciation)};

class AssetRightsTest : public AssetTest {
protected:
    // One asset in service and one disposed, both of department depart, a workload asset with
    // its month's empty row and a booked month, and a class without assets.
    void makeAssets(int depart)
    {
        // The figures agree with each other: 6000 over 60 months is 100 a month, and one month is
        // done. The July row inserted below books that same 100.
        inService = asset({.code = QStringLiteral("S1"), .depart = depart, .method = Ar("年限平均法"), .sum = QStringLiteral("6000"),
                           .months = 60, .usedMonths = 1, .done = QStringLiteral("100")});
        disposed = asset({.code = QStringLiteral("S2"), .depart = depart, .flag = 1});
        // The note 'old' is part of state(), so a rewrite that got through would show there.
        sql(QStringLiteral("UPDATE FixedListInfo SET ChuliFlag = 1, ChuliNote = 'old' WHERE FixID = :i"), {{QStringLiteral(":i"), disposed}});
        work = asset({.code = QStringLiteral("S3"), .depart = depart, .method = Ar("工作量法"), .sum = QStringLiteral("1000"),
                      .months = 10, .usedMonths = 0, .work = QStringLiteral("100")});
        // WorkValues stays NULL. state() counts only the filled ones, so a saved workload would
        // raise that count from 0 to 1.
        sql(QStringLiteral("INSERT INTO Fixed_WorkValue (FixID, LYear, LMonth) VALUES (:w, 2025, 8)"), {{QStringLiteral(":w"), work}});
        // July is booked and August is not, which gives the undo a month to take back and the run
        // a month still to book.
        sql(QStringLiteral("INSERT INTO Fixed_DepValue (FixID, LYear, LMonth, DepValue) VALUES (:a, 2025, 7, 100)"),
            {{QStringLiteral(":a"), inService}});
        // Has no assets, so a refusal to remove it cannot be blamed on its contents.
        emptyClass = assetClass(Ar("空目录"));
    }
    AssetSteps::Disposal disposal(bool rewrite, int department = 1) const
    {
        // The code has to belong to the asset whose id goes to the step along with it: S1 goes
        // with inService and S2 with disposed. Tests that aim at S4 replace the code themselves.
        AssetSteps::Disposal d{rewrite ? QStringLiteral("S2") : QStringLiteral("S1"), 1, department, Ar("部门"), QStringLiteral("op1"),
                               Ar("操作员"), Ar("废品站"), QDate(2025, 5, 6), QStringLiteral("10"), Ar("报废")};
        d.wasDisposed = rewrite;
        return d;
    }
    // A change of the asset of that code as the dialog loaded it.
    AssetSteps::Change change(int department = 1, const QString& code = QStringLiteral("S1"))
    {
        AssetSteps::Change c;
        c.code = code;
        c.department = department;
        c.departmentText = Ar("部门");
        c.sumMoneys = QStringLiteral("9000");
        // xmin is PostgreSQL's own column holding the transaction that wrote the row version. It
        // is read when the change is built, just before the step, so a refusal cannot come from an
        // outdated version.
        c.version = scalar(QStringLiteral("SELECT xmin::text FROM FixedListInfo WHERE FixCode = :c"), {{QStringLiteral(":c"), code}}).toString();
        return c;
    }
    // The month's workload of an asset typed into the empty row the list read.
    QVector<DepreciationSteps::WorkloadEntry> workload(int fixId, const char* value)
    {
        // The code is fixed, so the id passed in should be that of work; the refusal in the
        // departments test quotes this S3. The nullopt stands for the value read before, matching
        // the NULL in the row.
        return {{fixId, QStringLiteral("S3"), std::nullopt, Currency::parse(QString::fromLatin1(value))}};
    }
    // What the steps could have changed, in one text.
    QString state()
    {
        // The sorted aggregates make the text the same for the same data, whatever order the rows
        // come in. At least one booked DepValue is needed for a useful text: string_agg over no
        // rows is NULL, and joining NULL with || makes the whole result NULL. The July row of
        // makeAssets provides it.
        return scalar(QStringLiteral(
                          "SELECT string_agg(concat_ws(',', FixCode, FixFlag, DepartID, SumMoneys, YiMonth, YiZheMoneys, ChuliNote, HFMan),"
                          " ';' ORDER BY FixCode) || '|' || (SELECT count(*) FROM FixedClass)"
                          " || '|' || (SELECT string_agg(concat_ws(',', FixID, LYear, LMonth, DepValue), ';' ORDER BY FixID, LMonth)"
                          " FROM Fixed_DepValue WHERE DepValue IS NOT NULL)"
                          " || '|' || (SELECT count(*) FROM Fixed_WorkValue WHERE WorkValues IS NOT NULL) FROM FixedListInfo"))
            .toString();
    }
    QString answer(const StepResult& r) { return r.ok() ? QStringLiteral("done") : r.message(); }
    // For steps that return a value, which is added to the answer. A run that books nothing thus
    // reads "done 0" and can be told from a refusal.
    template <class T>
    QString answer(const Result<T>& r)
    {
        return r.ok() ? QStringLiteral("done %1").arg(*r) : r.message();
    }

    int inService = 0, disposed = 0, work = 0, emptyClass = 0;
};

} // namespace

TEST_F(AssetRightsTest, EachStepRefusesAnOperatorWithoutItsRightWithTheFormsSentence)
{
    makeAssets(1);
    struct Case {
        Right missing;
        // Kept as a function so that the step runs inside the loop, after the operator of its case
        // has logged in, and not while the table is being built.
        std::function<QString()> step;
        const char* sentence;
    };
    // Nine steps share seven rights: DeleteBaseData covers both an asset and a class, and
    // AssetDepreciation both the run and its undo. Saving a disposal asks for a different right
    // depending on whether it is new or a rewrite.
    const Case cases[] = {
        {Right::AssetDisposalAdd, [&] { return answer(AssetSteps::saveDisposal(inService, disposal(false), workstation())); }, "你没有权限添加！"},
        {Right::AssetDisposalView, [&] { return answer(AssetSteps::saveDisposal(disposed, disposal(true), workstation())); },
         "你没有权限查看及修改！"},
        {Right::AssetDisposalRestore, [&] { return answer(AssetSteps::restoreAsset(disposed, workstation())); }, "你没有权限恢复！"},
        {Right::DeleteBaseData, [&] { return answer(AssetSteps::deleteAsset(disposed, workstation())); }, "没有删除基础资料权限！"},
        {Right::DeleteBaseData, [&] { return answer(AssetSteps::removeClass(emptyClass, workstation())); }, "没有删除基础资料权限！"},
        {Right::AssetChange, [&] { return answer(AssetSteps::saveChange(inService, change(), workstation())); }, "你没有权限进行此操作！"},
        {Right::AssetDepreciation, [&] { return answer(DepreciationSteps::runDepreciation(2025, 8, {inService}, workstation())); },
         "你没有权限进行此操作！"},
        {Right::AssetDepreciation, [&] { return answer(DepreciationSteps::undoDepreciation(2025, 7, {inService}, workstation())); },
         "你没有权限进行此操作！"},
        {Right::AssetWorkload,
         [&] { return answer(DepreciationSteps::saveWorkload(2025, 8, workload(work, "5"), workstation())); },
         "你没有权限进行此操作！"},
    };
    const QString before = state();
    int n = 0;
    for (const Case& c : cases) {
        // The operator holds the other six rights, so the refusal shows that the step asks for
        // exactly this one and is not content with a related one. A new name for each case, op1,
        // op2 and so on, keeps the rights of one case away from the next.
        QList<int> rights = kAssetRights;
        rights.removeAll(int(c.missing));
        loginOperator(rights, {}, QStringLiteral("op%1").arg(++n));
        EXPECT_EQ(c.step(), Ar(c.sentence)) << c.sentence << " " << int(c.missing);
        // The sentence alone would not show that nothing was written, so the data is compared as
        // well.
        EXPECT_EQ(state(), before) << c.sentence << " " << int(c.missing);
    }
}

TEST_F(AssetRightsTest, EachStepKeepsToTheOperatorsDepartments)
{
    // All of these assets lie in department 2, outside the operator's department 1; S4 below is
    // the one inside it.
    makeAssets(2);
    const int mine = asset({.code = QStringLiteral("S4"), .depart = 1});
    loginOperator(kAssetRights, {.departs = {1}});
    struct Case {
        const char* what;
        std::function<QString()> step;
        const char* answer;
    };
    // The refusals take three forms. Disposing and changing answer as if the asset did not exist,
    // restoring and deleting use the sentence for a missing right, and the depreciation runs pass
    // over the asset and report 0.
    const Case cases[] = {
        {"dispose", [&] { return answer(AssetSteps::saveDisposal(inService, disposal(false), workstation())); }, "请重新输入，你输入的信息不存在.."},
        {"rewrite", [&] { return answer(AssetSteps::saveDisposal(disposed, disposal(true), workstation())); }, "请重新输入，你输入的信息不存在.."},
        {"restore", [&] { return answer(AssetSteps::restoreAsset(disposed, workstation())); }, "你没有权限恢复！"},
        {"delete", [&] { return answer(AssetSteps::deleteAsset(disposed, workstation())); }, "没有删除基础资料权限！"},
        {"change", [&] { return answer(AssetSteps::saveChange(inService, change(), workstation())); }, "请重新输入，你输入的信息不存在.."},
        // an asset of the operator's given to a department outside them
        {"dispose to", [&] {
             // Here the asset is the operator's own and only the receiving department 2 is out of
             // reach, so this checks the target apart from the asset.
             AssetSteps::Disposal d = disposal(false, 2);
             d.code = QStringLiteral("S4");
             return answer(AssetSteps::saveDisposal(mine, d, workstation()));
         }, "处理部门不能为空!"},
        {"change to", [&] { return answer(AssetSteps::saveChange(mine, change(2, QStringLiteral("S4")), workstation())); }, "部门不能为空!"},
        // the runs leave out what the operator's list does not show
        {"run", [&] { return answer(DepreciationSteps::runDepreciation(2025, 8, {inService}, workstation())); }, "done 0"},
        {"undo", [&] { return answer(DepreciationSteps::undoDepreciation(2025, 7, {inService}, workstation())); }, "done 0"},
        // an asset the list does not show is no entry to take
        {"workload", [&] { return answer(DepreciationSteps::saveWorkload(2025, 8, workload(work, "5"), workstation())); },
         "资产“S3”已不在本月的工作量录入中，本次没有保存，请重新查询！"},
    };
    const QString before = state();
    // One login serves the whole table. The cases do not depend on their order, because each must
    // leave the state as it found it.
    for (const Case& c : cases) {
        EXPECT_EQ(c.step(), Ar(c.answer)) << c.what;
        EXPECT_EQ(state(), before) << c.what;
    }
    // within the departments the same steps go through
    EXPECT_EQ(answer(AssetSteps::saveDisposal(mine, [&] {
                  // Department 1 and the code S4 make this a disposal entirely within the
                  // operator's reach. It shows that the refusals above came from the departments
                  // and not from the steps failing in general.
                  AssetSteps::Disposal d = disposal(false);
                  d.code = QStringLiteral("S4");
                  return d;
              }(), workstation())),
              QStringLiteral("done"));
    EXPECT_EQ(field(mine, QStringLiteral("FixFlag")).toInt(), 1);
}

TEST_F(AssetRightsTest, TwoWorkstationsDisposingOfOneAssetAtOnceGiveOneDisposalAndOneRefusal)
{
    loginAdmin();
    const int a = asset({.code = QStringLiteral("T1"), .depart = 1});
    // Two separate workstations are needed, since the point is how one disposal holds up against
    // another that is not yet finished.
    auto wsA = otherWorkstation(QStringLiteral("wsA"));
    auto wsB = otherWorkstation(QStringLiteral("wsB"));
    const Workstation first = simulatedWorkstation(*wsA), second = simulatedWorkstation(*wsB);
    AssetSteps::Disposal byA{QStringLiteral("T1"), 1, 1, Ar("设备部"), QStringLiteral("admin"), Ar("管理员"), Ar("甲"), QDate(2025, 5, 6),
                             QStringLiteral("300"), Ar("报废")};
    // The second disposal differs in method, receiver and amount, so the stored row tells which of
    // the two was kept.
    AssetSteps::Disposal byB = byA;
    byB.method = 2;
    byB.receiver = Ar("乙");
    byB.amount = QStringLiteral("500");
    testsupport::TwoWorkstations race;
    const auto [oa, ob] = race.run(race.heldOpen(*wsA, [&] { return AssetSteps::saveDisposal(a, byA, first); }),
                                   [&] { return AssetSteps::saveDisposal(a, byB, second); });
    EXPECT_TRUE(oa.done()) << oa.error.toStdString() << oa.answer.toStdString();
    // Without this wait the two steps might simply have run one after the other, and the refusal
    // would prove nothing about disposals at the same moment.
    EXPECT_TRUE(race.secondWaited());
    EXPECT_EQ(ob.answer, Ar("请重新输入，你输入的信息不存在..")) << ob.error.toStdString();
    // the first disposal stands as it was written, logged once
    EXPECT_EQ(field(a, QStringLiteral("ChuliName")).toString(), Ar("甲"));
    // The 300 of the first disposal, not the 500 of the second, so the refused step did not
    // overwrite the amount.
    EXPECT_EQ(money(a, QStringLiteral("ChuliMoneys")), QStringLiteral("300.0000"));
    EXPECT_EQ(count(QStringLiteral("z_sys_log"), QStringLiteral("c_remarks = '资产减少信息 资产编号：T1'")), 1);
}
