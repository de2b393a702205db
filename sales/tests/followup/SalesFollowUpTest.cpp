// The sales follow-up lists on a fresh database: which documents the filters list (visited
// or not by bit 64, the parts of batch splits by bit 32, goods filters that list a document
// once with all its lines), the reminder "未回访" counting what the not-visited list shows,
// a visited sale staying in the figures that leave split parts out, and the two forms with
// the customer-relations launchers missing and present.
#include "StockFormsFixture.h"

#include "FrmSellResult.h"
#include "FrmSellResultNo.h"
#include "Launchers.h"
#include "SalesFollowUp.h"
#include "SalesFollowUpForms.h"
#include "names/Documents.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "nav/Reminders.h"
#include "ui/DateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using sales::FollowUpFilter;
using sales::FollowUpList;

namespace {

constexpr int Printed = stockflag::Printed;
constexpr int Visited = stockflag::FollowedUp;
constexpr int Part = stockflag::SplitPart;
constexpr int Superseded = stockflag::SplitSuperseded | stockflag::SplitHidden;

} // namespace

class SalesFollowUpTest : public StockFormsTest {
protected:
    struct Line {
        int goods;
        const char* qty;
        const char* note;
    };

    // A sale or return as the sales steps leave it, dated today at noon by the workstation's
    // clock (the date boxes' day), with its lines.
    int document(const char* no, int type, int flags, std::initializer_list<Line> lines)
    {
        const int r = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID,"
                                            " ClientID, SellMan, ZDMan, UserName, UserTele)"
                                            " VALUES (:n, :t, :f, :d, :s, :c, 'S01', 'admin', '王先生', '13800000000')"
                                            " RETURNING InOutRecnum"),
                             {{QStringLiteral(":n"), QString::fromLatin1(no)}, {QStringLiteral(":t"), type},
                              {QStringLiteral(":f"), flags}, {QStringLiteral(":d"), QDateTime(QDate::currentDate(), QTime(12, 0))},
                              {QStringLiteral(":s"), store}, {QStringLiteral(":c"), customer}})
                          .toInt();
        for (const Line& l : lines)
            sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice, Notes)"
                               " VALUES (:r, :g, '成品', CAST(:a AS numeric), 0.5, :o)"),
                {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), l.goods}, {QStringLiteral(":a"), QString::fromLatin1(l.qty)},
                 {QStringLiteral(":o"), l.note ? QVariant(QString::fromUtf8(l.note)) : QVariant()}});
        return r;
    }
    // The documents of every kind the lists tell apart.
    void documents()
    {
        s1 = document("S1", 16, Printed, {{brick, "1", "东门卸货"}, {tile, "2", nullptr}, {brick, "3", nullptr}});
        document("S2", 16, Printed | Visited, {{tile, "4", nullptr}});
        document("R1", 17, 0, {{brick, "-1", nullptr}});
        document("P1", 16, Printed | Part, {{brick, "5", nullptr}});
        document("SRC", 16, Printed | Superseded, {{brick, "6", nullptr}});
        document("PS", 16, Printed | Part | Superseded, {{brick, "7", nullptr}});
        document("G1", 11, Printed, {{brick, "8", nullptr}});
    }
    void recordVisit(const char* no)
    {
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET YewuHuifangResult = '满意', EndHuifangDate = localtimestamp,"
                           " EndHuifangMan = 'S01', InOutFlags = InOutFlags | :v WHERE InOutNo = :n"),
            {{QStringLiteral(":v"), Visited}, {QStringLiteral(":n"), QString::fromLatin1(no)}});
    }
    // The numbers a list shows, sorted.
    QStringList listed(FollowUpList list, const FollowUpFilter& f)
    {
        const ListQuery q = sales::followUpQuery(OperatorScopes(), list, f);
        DataSet ds;
        ds.open(q.sql(), q.params());
        QStringList nos;
        for (int r = 0; r < ds.recordCount(); ++r) nos << ds.value(r, QStringLiteral("InOutNo")).toString();
        std::sort(nos.begin(), nos.end());
        return nos;
    }
    static QStringList sorted(QStringList l)
    {
        std::sort(l.begin(), l.end());
        return l;
    }
    // One reminder count as the home page reads it.
    QString reminder(int n)
    {
        const nav::ReminderQuery q = nav::BuildReminderQuery();
        DataSet ds;
        ds.open(q.sql, q.params);
        return ds.value(0, QStringLiteral("Tishi%1").arg(n, 2, 10, QLatin1Char('0'))).toString();
    }
    static void showRow(TSalesFollowUpList& f, const char* no)
    {
        const int row = f.ADOQuery1->findRow(QStringLiteral("InOutNo"), QString::fromLatin1(no));
        ASSERT_GE(row, 0) << no;
        f.ADOQuery1->setCurrentRow(row);
        QApplication::processEvents();
    }

    int s1 = 0;
};

TEST_F(SalesFollowUpTest, TheFiltersTellVisitsAndSplitPartsByTheirOwnBits)
{
    loginAdmin();
    documents();
    struct Case {
        const char* what;
        FollowUpList list;
        std::function<void(FollowUpFilter&)> set;
        QStringList expected;
    };
    const auto none = [](FollowUpFilter&) {};
    const Case cases[] = {
        {"every sale and return, parts through their source", FollowUpList::All, none,
         {"PS", "R1", "S1", "S2", "SRC"}},
        {"未回访", FollowUpList::All, [](FollowUpFilter& f) { f.visit = 2; }, {"PS", "R1", "S1", "SRC"}},
        {"已回访", FollowUpList::All, [](FollowUpFilter& f) { f.visit = 1; }, {"S2"}},
        {"the not-visited list ignores the visit filter", FollowUpList::NotVisited, [](FollowUpFilter& f) { f.visit = 1; },
         {"PS", "R1", "S1", "SRC"}},
        {"含分批单 shows the parts", FollowUpList::NotVisited, [](FollowUpFilter& f) { f.withSplitParts = true; },
         {"P1", "PS", "R1", "S1", "SRC"}},
        {"销售分批单 with the parts", FollowUpList::All,
         [](FollowUpFilter& f) {
             f.docType = 4;
             f.withSplitParts = true;
         },
         {"P1", "PS"}},
        {"销售分批单 without 含分批单: only a part split again", FollowUpList::All, [](FollowUpFilter& f) { f.docType = 4; },
         {"PS"}},
        {"销售分批原单", FollowUpList::All, [](FollowUpFilter& f) { f.docType = 3; }, {"PS", "SRC"}},
        {"销售退货单", FollowUpList::All, [](FollowUpFilter& f) { f.docType = 2; }, {"R1"}},
        {"a goods name lists each document once", FollowUpList::All,
         [](FollowUpFilter& f) { f.goodsName = QStringLiteral("空心"); }, {"S1", "S2"}},
        {"a line note", FollowUpList::All, [](FollowUpFilter& f) { f.notes = QStringLiteral("东门"); }, {"S1"}},
        {"a goods code of another case", FollowUpList::NotVisited,
         [](FollowUpFilter& f) { f.selfCode = QStringLiteral("b02"); }, {"S1"}},
        {"the salesman's grade", FollowUpList::All, [](FollowUpFilter& f) { f.result = QStringLiteral("满意"); }, {}},
        {"a wildcard is taken literally", FollowUpList::All, [](FollowUpFilter& f) { f.userName = QStringLiteral("%"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FollowUpFilter f;
        c.set(f);
        EXPECT_EQ(listed(c.list, f), sorted(c.expected));
    }

    // the document found by one of its lines keeps all three lines below the list
    const ListQuery lines = sales::followUpLines(s1);
    DataSet ds;
    ds.open(lines.sql(), lines.params());
    ASSERT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.value(0, QStringLiteral("Notes")).toString(), QStringLiteral("东门卸货"));
    EXPECT_EQ(Currency::fromVariant(ds.value(1, QStringLiteral("Moneys"))), Currency::parse(QStringLiteral("1")).value());

    // a recorded visit takes the sale out of 未回访 and puts it under 已回访 and its grade
    recordVisit("S1");
    FollowUpFilter notVisited;
    notVisited.visit = 2;
    EXPECT_EQ(listed(FollowUpList::All, notVisited), sorted({"PS", "R1", "SRC"}));
    FollowUpFilter graded;
    graded.result = QStringLiteral("满意");
    EXPECT_EQ(listed(FollowUpList::All, graded), QStringList{QStringLiteral("S1")});
}

// The reminder counts what the not-visited list shows when it opens, through visits and
// batch splits.
TEST_F(SalesFollowUpTest, TheReminderCountsWhatTheNotVisitedListShows)
{
    loginAdmin();
    documents();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"as written", [] {}},
        {"a visit recorded", [this] { recordVisit("S1"); }},
        {"a sale split in two",
         [this] {
             document("S3", 16, Printed, {{brick, "4", nullptr}});
             sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | :x WHERE InOutNo = 'S3'"),
                 {{QStringLiteral(":x"), Superseded}});
             document("S3-1", 16, Printed | Part, {{brick, "1", nullptr}});
             document("S3-2", 16, Printed | Part, {{brick, "3", nullptr}});
         }},
        {"a part visited", [this] { recordVisit("S3-1"); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(reminder(18), QString::number(listed(FollowUpList::NotVisited, {}).size()));
    }
    EXPECT_EQ(reminder(18), QStringLiteral("4"));   // PS, R1, SRC, S3
}

// A recorded visit is bit 64: the figures that leave split parts out by bit 32 (the agreed
// receipts reminder, the sales totals of the reports) still count the visited sale.
TEST_F(SalesFollowUpTest, AVisitedSaleStaysInTheFiguresThatLeaveSplitPartsOut)
{
    setParam(SysParam::AgreedPaymentReminderDays, 3);   // agreed receipts within three days
    loginAdmin();
    const int sale = document("S1", 16, Printed, {{brick, "10", nullptr}});
    const int part = document("P1", 16, Printed | Part, {{brick, "2", nullptr}});
    for (int r : {sale, part})
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET DJMoneys = 5, NextSkDate = localtimestamp WHERE InOutRecnum = :r"),
            {{QStringLiteral(":r"), r}});
    auto salesTotal = [&] {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT coalesce(sum(a.DJMoneys), 0) FROM StoreGoodsInOut a"
                                                           " WHERE a.InOutType = 16 AND ")
                                            + sales::notSplitPartCondition()))
            .toString(0);
    };
    EXPECT_EQ(reminder(10), QStringLiteral("1"));
    EXPECT_EQ(salesTotal(), QStringLiteral("5"));
    recordVisit("S1");
    EXPECT_EQ(reminder(10), QStringLiteral("1"));
    EXPECT_EQ(salesTotal(), QStringLiteral("5"));
    EXPECT_EQ(reminder(18), QStringLiteral("0"));
}

// "未回访" opens collapsed and read; its "[查看]" command has its form; the visit and text
// buttons wait for their launchers, and once they are there the list hands itself over and
// is read again after the visit.
TEST_F(SalesFollowUpTest, TheNotVisitedListOpensReadAndHandsItsRowsToTheVisitEditor)
{
    loginAdmin();
    documents();
    RegisterSalesFollowUpForms();
    for (const char* id : {"N91", "N232"}) {
        const nav::CommandDef* c = nav::FindCommand(QString::fromLatin1(id));
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(nav::CommandAvailable(*c)) << id;
    }
    {
        TFrmSellResultNo f;
        open(f);
        EXPECT_EQ(f.caption(), QStringLiteral("未回访"));
        EXPECT_EQ(f.formClassName(), QStringLiteral("TFrmSellResultNo"));
        EXPECT_TRUE(log.contains(QStringLiteral("未回访/进入未回访"))) << log.join(QLatin1Char(';')).toStdString();
        EXPECT_FALSE(f.RzPanelShow->isVisible());
        EXPECT_EQ(f.BtnFull->text(), QStringLiteral("查询"));
        EXPECT_FALSE(f.CBZhidan->isChecked());
        EXPECT_TRUE(f.CBHuifang == nullptr);
        EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：4条"));
        EXPECT_FALSE(f.BtnHuifang->isEnabled());
        EXPECT_FALSE(f.BtnSms->isEnabled());
        EXPECT_FALSE(f.recordVisit());
        showRow(f, "S1");
        EXPECT_EQ(f.ADOQuery2->recordCount(), 3);
    }

    // the launchers stay registered for the rest of the binary: they hold nothing of this test
    auto visitArgs = std::make_shared<QVariantList>();
    RegisterLauncher(TSalesFollowUpList::VisitLauncher, [visitArgs](const QVariantList& a) {
        *visitArgs = a;
        Connection::main().execute(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | :v WHERE InOutRecnum = :r"),
                                   {{QStringLiteral(":v"), Visited}, {QStringLiteral(":r"), a.value(0).toInt()}});
        return QVariant(true);
    });
    RegisterLauncher(TSalesFollowUpList::SmsLauncher, [](const QVariantList& a) {
        auto* rows = qobject_cast<DataSet*>(a.value(0).value<QObject*>());
        EXPECT_EQ(a.value(1).toInt(), 3);
        EXPECT_TRUE(a.value(2).toString().isEmpty());
        for (int r = 0; rows && r < rows->recordCount(); ++r) rows->setValue(r, QStringLiteral("msgflag"), 1);
        return QVariant();
    });
    TFrmSellResultNo f;
    open(f);
    EXPECT_TRUE(f.BtnHuifang->isEnabled());
    EXPECT_TRUE(f.BtnSms->isEnabled());

    // the text dialog ticks every listed row in the list only
    trigger(f, "BtnSms");
    for (int r = 0; r < f.ADOQuery1->recordCount(); ++r) EXPECT_EQ(f.ADOQuery1->value(r, QStringLiteral("msgflag")).toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE msgflag <> 0")), 0);

    showRow(f, "S1");
    trigger(f, "BtnHuifang");
    ASSERT_EQ(visitArgs->size(), 3);
    EXPECT_EQ(visitArgs->value(0).toInt(), s1);
    EXPECT_EQ(visitArgs->value(1).toInt(), 0);
    EXPECT_EQ(visitArgs->value(2).value<QObject*>(), static_cast<QObject*>(f.ADOQuery1));
    EXPECT_EQ(f.ADOQuery1->findRow(QStringLiteral("InOutNo"), QStringLiteral("S1")), -1);
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：3条"));
}

// "销售回访" opens with its panel and reads on 查询: not visited yet within today's sales,
// then by its filters; a goods filter keeps the document's lines whole; an empty list
// closes the line grid.
TEST_F(SalesFollowUpTest, TheFollowUpListReadsOnQueryByVisitStateAndGoods)
{
    loginAdmin();
    documents();
    TFrmSellResult f;
    open(f);
    EXPECT_EQ(f.caption(), QStringLiteral("销售回访"));
    EXPECT_TRUE(f.RzPanelShow->isVisible());
    EXPECT_EQ(f.BtnFull->text(), QStringLiteral("全屏"));
    EXPECT_TRUE(f.CBZhidan->isChecked());
    EXPECT_EQ(f.CBDate->currentText(), QStringLiteral("销售日期"));
    EXPECT_EQ(f.CBHuifang->currentText(), QStringLiteral("未回访"));
    EXPECT_EQ(f.InOutDate1->date(), QDate::currentDate());
    EXPECT_FALSE(f.ADOQuery1->isActive());
    EXPECT_EQ(f.BtnHuifang->isEnabled(), HasLauncher(TSalesFollowUpList::VisitLauncher));

    f.BtnChaxun->click();
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：4条"));

    f.CBHuifang->setCurrentIndex(1);   // 已回访
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("InOutNo")).toString(), QStringLiteral("S2"));
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("SellManName")).toString(), QStringLiteral("业务小李"));
    EXPECT_EQ(f.ADOQuery1->value(0, QStringLiteral("InoutName")).toString(), QStringLiteral("已打印未审核"));

    f.CBHuifang->setCurrentIndex(0);
    f.GoodsName->setText(QStringLiteral("空心砖"));
    f.BtnChaxun->click();
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：2条"));
    showRow(f, "S1");
    EXPECT_EQ(f.ADOQuery2->recordCount(), 3);

    // yesterday's sales only: nothing, and no lines
    f.InOutDate1->setDate(QDate::currentDate().addDays(-1));
    f.InOutDate2->setDate(QDate::currentDate().addDays(-1));
    f.BtnChaxun->click();
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：0条"));
    EXPECT_FALSE(f.ADOQuery2->isActive());

    trigger(f, "BtnFull");
    EXPECT_FALSE(f.RzPanelShow->isVisible());
    EXPECT_EQ(f.BtnFull->text(), QStringLiteral("查询"));
    EXPECT_EQ(messages->entries().size(), 0);
}
