/*
 * Lists commission lines for a wage period that is looked up first. QueryClick() turns the chosen
 * year and month into a period, stores it in period_ and then refreshes; listQuery() combines that
 * stored period with the department and person boxes, and afterRefresh() totals the result. The
 * period must therefore be stored before the refresh.
 */
#include "FrmPersonGsMingxi.h"

#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "names/Rights.h"
#include "ui/DataGrid.h"

#include <QLabel>
#include <QPushButton>

using namespace accounts;

TFrmPersonGsMingxi::TFrmPersonGsMingxi(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmPersonGsMingxi"));
    setCaption(QStringLiteral("提成明细"));
    setGridKey(QStringLiteral("DBGrid1_PersonGsMingxi"));
    setExportTitle(QStringLiteral("提成信息表"));

    DocumentFilterPanel p(this);
    boxes.addParties(p, 0, 0);
    boxes.addMonth(p, 0, 4);
    BtnChaxun = p.queryButton([this] { QueryClick(); });
    p.placeInCells(0, 8, {BtnChaxun, p.closeButton(QStringLiteral("BtnCloseForm"))});

    const char* const cols[][2] = {
        {"DepartName", "部门"},   {"C_code", "人员编号"},  {"C_name", "人员姓名"},   {"JCtypeName", "单据类型"},
        {"FixCode", "业务单号"},  {"DanjuDate", "单据日期"}, {"MadeTc", "生产提成"},  {"JijianTc", "计件提成"},
        {"YewuTc", "销售提成"},   {"DaijiaTc", "配送提成"}, {"BanyunTc", "搬运提成"}, {"HfOKTc", "回访奖励"},
        {"JiaBanTc", "加班金额"}, {"HfNoKk", "回访扣款"},   {"TousuKk", "投诉扣款"},  {"QingjiaKK", "请假扣款"},
        {"SumTc", "总提成"}};
    QStringList figures;
    // Columns ending in "Tc", "Kk" or "KK" are the amounts whose zeros are blanked; codes, names
    // and the document date keep their normal drawing.
    for (const auto& c : cols) {
        DBGrid1->addColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]), 80);
        if (QByteArrayView(c[0]) != "DanjuDate" && (QByteArrayView(c[0]).endsWith("Tc") || QByteArrayView(c[0]).endsWith("Kk") ||
                                                    QByteArrayView(c[0]).endsWith("KK")))
            figures << QString::fromLatin1(c[0]);
    }
    drawZeroFiguresBlank(DBGrid1, figures);
    StatusSum = addStatusPane(QStringLiteral("StatusSum"));
    resize(1000, 600);
}

void TFrmPersonGsMingxi::formShow()
{
    TListFormBase::formShow();
    guarded(this, QStringLiteral("FormShow"), [&] { boxes.fill(); });
}

void TFrmPersonGsMingxi::QueryClick()
{
    if (!HasRight(Right::WageDetails)) return;
    // Two layers of optional: the outer one is empty when the database call failed, the inner one
    // when the call worked but gave no period for that month. Only the second case shows the hint
    // here, and both leave period_ and the list as they were.
    const std::optional<std::optional<WagePeriod>> p = guarded(this, QStringLiteral("BtnChaxunClick"), [&] {
        return readWagePeriod(boxes.yearValue(), boxes.monthValue(), Connection::main());
    });
    if (!p) return;
    if (!*p) {
        showHint(BadPeriod);
        return;
    }
    period_ = **p;
    refresh();
}

ListQuery TFrmPersonGsMingxi::listQuery()
{
    // Department and person are read from the boxes at each call, while the period stays that of
    // the last successful QueryClick(). Before the first one, a default WagePeriod is passed.
    return commissionDetailQuery(period_.value_or(WagePeriod{}), boxes.departId(), boxes.personCode());
}

void TFrmPersonGsMingxi::afterRefresh()
{
    // Adds SumTc over the listed rows, so 120.00 and 35.50 show as 155.50.
    Currency sum;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) sum += Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("SumTc")));
    StatusSum->setText(QStringLiteral("提成金额：") + sum.toString(2));
}
