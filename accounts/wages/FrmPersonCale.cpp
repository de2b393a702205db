/*
 * Builds the month's wage list and starts the wage run behind it. The boxes feed filter(),
 * listQuery() turns that into the list's query, and afterRefresh() totals the rows that came back.
 * QueryClick() loads the list and can pass control on to CaleClick(), which is also reached from
 * its own command, so both check the right themselves. A finished run reloads the list.
 */
#include "FrmPersonCale.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "names/Rights.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

using namespace accounts;

namespace {
const char* const kCaleColumns[][2] = {
    {"DepartName", "部门"},     {"C_code", "人员编号"},    {"C_name", "人员姓名"},    {"YeNumber", "业务数"},
    {"DjNumber", "配送数"},     {"HfOKNumber", "回访满意数"}, {"HfNoNumber", "回访不满意数"}, {"TsNumber", "投诉数"},
    {"MadeTc", "生产提成"},     {"JijianTc", "计件提成"},  {"YewuTc", "销售提成"},    {"DaijiaTc", "配送提成"},
    {"BanyunTc", "搬运提成"},   {"HfOKTc", "回访奖励"},    {"JiaBanTc", "加班金额"},  {"HfNoKk", "回访扣款"},
    {"TousuKk", "投诉扣款"},    {"QingjiaKK", "请假扣款"}, {"SumTc", "总提成"},       {"InitGz", "基本工资"},
    {"OntherGz", "其他补贴"},   {"SumGs", "总工资"},       {"InputManName", "核算人员"}, {"Inputdate", "核算日期"},
    {"Notes", "说明"}};
} // namespace

TFrmPersonCale::TFrmPersonCale(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmPersonCale"));
    setCaption(QStringLiteral("工资提成核算"));
    setLogName(WageLogMenu);
    setGridKey(QStringLiteral("DBGrid1_PersonCale"));
    setExportTitle(QStringLiteral("提成信息表"));
    BtnCale = addCommand(QStringLiteral("BtnCale"), QStringLiteral("核算"));

    DocumentFilterPanel p(this);
    boxes.addParties(p, 0, 0);
    boxes.addMonth(p, 0, 4);
    BtnChaxun = p.queryButton([this] { QueryClick(); });
    p.placeInCells(0, 8, {BtnChaxun, p.closeButton(QStringLiteral("BtnCloseForm"))});

    QStringList figures;
    // The name endings pick the columns whose zeros are blanked, so a new figure column must end
    // in one of them or its zeros stay visible. The match is case sensitive, hence both spellings:
    // TousuKk needs "Kk", QingjiaKK needs "KK".
    for (const auto& c : kCaleColumns) {
        DBGrid1->addColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]), 80);
        if (QByteArrayView(c[0]).endsWith("Number") || QByteArrayView(c[0]).endsWith("Tc") || QByteArrayView(c[0]).endsWith("Kk") ||
            QByteArrayView(c[0]).endsWith("KK") || QByteArrayView(c[0]).endsWith("Gz") || QByteArrayView(c[0]).endsWith("Gs"))
            figures << QString::fromLatin1(c[0]);
    }
    drawZeroFiguresBlank(DBGrid1, figures);
    StatusSum = addStatusPane(QStringLiteral("StatusSum"));
    connect(BtnCale, &QAction::triggered, this, [this] { CaleClick(); });
    resize(1000, 600);
}

void TFrmPersonCale::formShow()
{
    TListFormBase::formShow();
    guarded(this, QStringLiteral("FormShow"), [&] { boxes.fill(); });
}

WageFilter TFrmPersonCale::filter() const
{
    return {boxes.yearValue(), boxes.monthValue(), boxes.departId(), boxes.personCode()};
}

ListQuery TFrmPersonCale::listQuery() { return wageResultQuery(filter()); }

void TFrmPersonCale::afterRefresh()
{
    // Only the listed rows count: SumGs values of 3200.50 and 2800.00 add up to 6000.50.
    Currency sum;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) sum += Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("SumGs")));
    StatusSum->setText(QStringLiteral("总工资：") + sum.toString(2));
}

void TFrmPersonCale::QueryClick()
{
    if (!HasRight(Right::WageCalculation)) return;
    if (!refresh()) return;
    // Reached only after a refresh that succeeded, so a failed load is not taken for a month
    // without results.
    if (ADOQuery1->isEmpty() && askQuestion(QStringLiteral("本月未核算，是否马上核算?"))) CaleClick();
}

bool TFrmPersonCale::CaleClick()
{
    if (!HasRight(Right::WageCalculation)) return false;
    const int y = boxes.yearValue(), m = boxes.monthValue();
    // An empty optional means the check itself failed; a false inside it means the month has no
    // run yet. Merging the two would let a database failure start a run without the question
    // below.
    const std::optional<bool> calculated = guarded(this, QStringLiteral("BtnCaleClick"), [&] {
        return monthCalculated(y, m, Connection::main());
    });
    if (!calculated) return false;
    if (*calculated && !askQuestion(QStringLiteral("本月已经核算，是否需要重新核算?"))) return false;
    // The run gets only year and month; the department and person boxes do not narrow it. A
    // database error is kept as text until the cursor is restored, so its message box does not
    // open under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StepResult r = StepResult::done();
    QString failure;
    try {
        r = runWages(Workstation::program(), y, m);
    } catch (const DbError& e) {
        failure = QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        ShowMessage(failure, QStringLiteral("系统提示"), MsgIcon::Error);
        return false;
    }
    if (!showStep(r)) return false;
    showHint(QStringLiteral("核算成功！"));
    // Calls refresh() and not QueryClick(), which would offer the calculation again if the run
    // left no rows.
    refresh();
    return true;
}
