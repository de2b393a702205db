/*
 * Lists assets with their depreciation for one month and books or takes back that month. The year
 * and month boxes feed both the list query and the booking steps. depreciate and undo work on the
 * rows last read: listed splits them by whether the month is already booked, and each command
 * sends its own part to DepreciationSteps. After a success the list is read again, so that the
 * next split starts from the new state.
 */
#include "FrmFixedDepValue.h"

#include "AssetFormKit.h"
#include "DataModule.h"
#include "DepreciationSteps.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/Messages.h"

#include <QAction>
#include <QComboBox>
#include <QToolBar>

TFrmFixedDepValue::TFrmFixedDepValue(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmFixedDepValue"));
    setCaption(QStringLiteral("资产折旧"));
    setGridKey(QStringLiteral("DBGrid1_FixedDepValue"));
    setExportTitle(QStringLiteral("资产折旧表"));
    setCountPrefix(QStringLiteral("合计:"));
    setCountSuffix(QString());
    BtnQuery = addCommand(QStringLiteral("BtnQuery"), QStringLiteral("查询"));
    BtnDep = addCommand(QStringLiteral("BtnDep"), QStringLiteral("折旧"));
    BtnUndoDep = addCommand(QStringLiteral("BtnUndoDep"), QStringLiteral("反折旧"));
    assetkit::addPeriodBoxes(ToolBar1, BtnQuery, DateEdit::now().date(), &Lyear, &LMonth);

    const std::pair<const char*, const char*> columns[] = {
        {"DepartName", "部门"},      {"FixCode", "资产编号"},     {"FixName", "资产名称"},      {"FixModel", "型号"},
        {"ZheOldType", "折旧方式"},  {"CanzhiMoney", "预计残值"}, {"CanzhiLV", "残值率(%)"},    {"SumMoneys", "总金额"},
        {"YiZheMoneys", "已折金额"}, {"SyuMoneys", "净值"},       {"SumMonth", "总月份"},       {"YiMonth", "已折月份"},
        {"ZheLv", "折旧率(%)"},      {"WorkValue", "总工作量"},   {"YiWorkValue", "已工作量"},  {"WorkMonthValue", "工作量值"},
        {"WorkValues", "当期工作值"}, {"MonthMoneys", "当期折旧额"}, {"YZMonthMoneys", "当期已折额"}};
    for (const auto& [field, title] : columns) DBGrid1->addColumn(QString::fromLatin1(field), QString::fromUtf8(title), 80);

    connect(BtnQuery, &QAction::triggered, this, &TFrmFixedDepValue::query);
    connect(BtnDep, &QAction::triggered, this, &TFrmFixedDepValue::depreciate);
    connect(BtnUndoDep, &QAction::triggered, this, &TFrmFixedDepValue::undo);
    for (QComboBox* c : {Lyear, LMonth})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // Until formShow sets shown_, a changed index must not start a query; afterwards each
            // change of year or month rereads the list.
            if (shown_) query();
        });
}

int TFrmFixedDepValue::year() const { return Lyear->currentText().toInt(); }
int TFrmFixedDepValue::month() const { return LMonth->currentText().toInt(); }

void TFrmFixedDepValue::formShow() { shown_ = true; }

ListQuery TFrmFixedDepValue::listQuery() { return DepreciationSteps::depreciationQuery(OperatorScopes(), year(), month()); }

bool TFrmFixedDepValue::query() { return refresh(); }

// A row is booked when YZMonthMoneys holds any value, so a booked amount of 0 still counts. For
// three rows with null, 0 and 35.5, listed(false) gives the FixID of the first and listed(true)
// those of the other two.
QList<int> TFrmFixedDepValue::listed(bool booked) const
{
    QList<int> ids;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) {
        const QVariant v = ADOQuery1->value(r, QStringLiteral("YZMonthMoneys"));
        const bool isBooked = v.isValid() && !v.isNull();
        if (isBooked == booked) ids << ADOQuery1->value(r, QStringLiteral("FixID")).toInt();
    }
    return ids;
}

bool TFrmFixedDepValue::depreciate()
{
    if (!HasRight(Right::AssetDepreciation) || !ADOQuery1->isActive() || ADOQuery1->isEmpty()) return false;
    const QList<int> ids = listed(false);
    // A refused run shows its own message and returns false; a step that ends without a value
    // counts as false too. In both cases the list is left as it is.
    if (!guardedStep(this, QStringLiteral("BtnDepClick"), QStringLiteral("折旧失败!"), [&] {
             const Result<int> r = DepreciationSteps::runDepreciation(year(), month(), ids, Workstation::program());
             if (!r.ok()) showHint(r.message());
             return r.ok();
         }).value_or(false))
        return false;
    ADOQuery1->first();
    ShowInfoBox(QStringLiteral("折旧成功!"));
    refresh();
    return true;
}

bool TFrmFixedDepValue::undo()
{
    if (!HasRight(Right::AssetDepreciation) || !ADOQuery1->isActive() || ADOQuery1->isEmpty()) return false;
    // Takes the opposite part to depreciate: only rows with a booked amount can be taken back.
    const QList<int> ids = listed(true);
    if (!guardedStep(this, QStringLiteral("BtnUndoDepClick"), QStringLiteral("反折旧失败!"), [&] {
             const Result<int> r = DepreciationSteps::undoDepreciation(year(), month(), ids, Workstation::program());
             if (!r.ok()) showHint(r.message());
             return r.ok();
         }).value_or(false))
        return false;
    ADOQuery1->first();
    ShowInfoBox(QStringLiteral("反折旧成功!"));
    refresh();
    return true;
}
