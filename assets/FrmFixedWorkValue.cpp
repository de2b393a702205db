/*
 * Lets the operator type one month's workload per asset into a single grid column and saves only
 * the differences. query first has the month's rows created where they are lacking, then refresh
 * reads them through listQuery, and afterRefresh opens WorkValues for typing. Each row also
 * carries ShownWorkValues, the amount as read, which save compares with the typed one and brings
 * up to date afterwards. The period is taken from the boxes at each call, so the grid must be read
 * again whenever they change.
 */
#include "FrmFixedWorkValue.h"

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
#include <QKeyEvent>
#include <QComboBox>
#include <QToolBar>

TFrmFixedWorkValue::TFrmFixedWorkValue(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmFixedWorkValue"));
    setCaption(QStringLiteral("工作量录入"));
    setGridKey(QStringLiteral("DBGrid1_FixedWorkValue"));
    setExportTitle(QStringLiteral("工作量录入表"));
    setCountPrefix(QStringLiteral("合计:"));
    setCountSuffix(QString());
    BtnQuery = addCommand(QStringLiteral("BtnQuery"), QStringLiteral("查询"));
    BtnSave = addCommand(QStringLiteral("BtnSave"), QStringLiteral("保存"));
    // Lyear and LMonth are filled in through their addresses here, so nothing before this call may
    // use them. BtnQuery has to exist already, as it is passed along.
    assetkit::addPeriodBoxes(ToolBar1, BtnQuery, DateEdit::now().date(), &Lyear, &LMonth);

    DBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("部门"), 80);
    DBGrid1->addColumn(QStringLiteral("FixClassName"), QStringLiteral("资产类型"), 80);
    DBGrid1->addColumn(QStringLiteral("FixCode"), QStringLiteral("资产编号"), 90);
    DBGrid1->addColumn(QStringLiteral("FixName"), QStringLiteral("资产名称"), 120);
    DBGrid1->addColumn(QStringLiteral("FixModel"), QStringLiteral("型号"), 80);
    DBGrid1->addColumn(QStringLiteral("FixUnit"), QStringLiteral("单位"), 50);
    DBGrid1->addColumn(QStringLiteral("WorkValue"), QStringLiteral("总工作量"), 80);
    DBGrid1->addColumn(QStringLiteral("YiWorkValue"), QStringLiteral("已用工作量"), 80);
    DBGrid1->addColumn(QStringLiteral("WorkValues"), QStringLiteral("当期工作量"), 90);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // the one column typed into is pale yellow
    DBGrid1->setCellStyler([this](const DataGrid&, int, int column, bool selected, CellStyle& style) {
        if (ADOQuery1->isActive() && column == ADOQuery1->fieldIndex(QStringLiteral("WorkValues"))) {
            style.background = QColor(255, 255, 230);
            // The pale fill also covers a selected cell, so its text takes the ordinary window
            // colour in place of the selection's.
            if (selected) style.foreground = palette().color(QPalette::WindowText);
        }
    });

    // Delete or Backspace on a workload cell empties it: saving then clears the month's value
    DBGrid1->installEventFilter(this);
    connect(BtnQuery, &QAction::triggered, this, &TFrmFixedWorkValue::query);
    connect(BtnSave, &QAction::triggered, this, &TFrmFixedWorkValue::save);
    for (QComboBox* c : {Lyear, LMonth})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // Until the form has been shown, a change of the boxes must not reach the database.
            if (shown_) query();
        });
}

int TFrmFixedWorkValue::year() const { return Lyear->currentText().toInt(); }
int TFrmFixedWorkValue::month() const { return LMonth->currentText().toInt(); }

void TFrmFixedWorkValue::formShow()
{
    shown_ = true;
    query();
}

ListQuery TFrmFixedWorkValue::listQuery() { return DepreciationSteps::workloadQuery(OperatorScopes(), year(), month()); }

bool TFrmFixedWorkValue::query()
{
    // A cell still being typed into is closed before its row is replaced. This does not store
    // anything: only save writes to the database.
    DBGrid1->commitEdit();
    StepResult opened;
    // There are two ways to stop here: guarded answers false when the step fails, showStep when
    // the step returns a refusal. In both cases refresh is not reached and the grid keeps the rows
    // it had.
    if (!guarded(this, QStringLiteral("BtnQueryClick"),
                 [&] { opened = DepreciationSteps::ensureWorkloadRows(year(), month(), Workstation::program()); }))
        return false;
    if (!showStep(opened)) return false;
    return refresh();
}

void TFrmFixedWorkValue::afterRefresh()
{
    // Runs after each refresh so the freshly read fields get their locks again. The name is
    // compared without regard to letter case, and everything except WorkValues is locked before
    // the data set as a whole is made editable.
    for (int i = 0; i < ADOQuery1->fieldCount(); ++i)
        ADOQuery1->field(i).readOnly = ADOQuery1->field(i).name.compare(QStringLiteral("WorkValues"), Qt::CaseInsensitive) != 0;
    ADOQuery1->setEditable(true);
}

bool TFrmFixedWorkValue::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const int column = ADOQuery1->fieldIndex(QStringLiteral("WorkValues"));
        // The key counts only with a current row and the current cell in the workload column.
        // Returning true keeps it from the grid, which would otherwise treat it as a key that
        // starts editing.
        if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && ADOQuery1->isActive() && ADOQuery1->currentRow() >= 0
            && DBGrid1->sectionOfPosition(DBGrid1->currentPosition()) == column) {
            clearWorkload(ADOQuery1->currentRow());
            return true;
        }
    }
    return TListFormBase::eventFilter(watched, e);
}

void TFrmFixedWorkValue::clearWorkload(int row)
{
    // An invalid QVariant means empty, which save keeps apart from a workload of 0.
    ADOQuery1->setValue(row, QStringLiteral("WorkValues"), QVariant());
    DBGrid1->viewport()->update();
}

bool TFrmFixedWorkValue::save()
{
    if (!HasRight(Right::AssetWorkload)) return false;
    // This check comes before commitEdit and the comparison, so an entry that cannot be taken
    // stops the save before any row is collected.
    if (!entriesTaken()) return false;   // a cell holding what it cannot take is named
    DBGrid1->commitEdit();
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return false;
    // An empty cell becomes nullopt and not 0, so clearing a value and typing 0 are different
    // changes.
    const auto amount = [&](int r, const char* field) {
        const QVariant v = ADOQuery1->value(r, QLatin1String(field));
        return v.isValid() && !v.isNull() ? std::optional<Currency>(Currency::fromVariant(v)) : std::nullopt;
    };
    // only the rows typed into, each with the workload it was read at: another workstation's
    // entry on any other row stays as it is
    QVector<DepreciationSteps::WorkloadEntry> entries;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) {
        DepreciationSteps::WorkloadEntry e;
        e.fixId = ADOQuery1->value(r, QStringLiteral("FixID")).toInt();
        e.code = ADOQuery1->value(r, QStringLiteral("FixCode")).toString();
        e.shown = amount(r, "ShownWorkValues");
        e.typed = amount(r, "WorkValues");
        // A row read at 120 and typed to 150 is sent with both amounts; one read at 120 and
        // emptied is sent with no typed amount. A row typed to 150 and back to 120 is left out.
        if (e.typed != e.shown) entries << e;
    }
    // A failure and a refusal both end as false. ShownWorkValues is then untouched, so a second
    // attempt collects the same rows again.
    if (!guardedStep(this, QStringLiteral("BtnSaveClick"), QStringLiteral("保存失败,请重新操作!"), [&] {
             return showStep(DepreciationSteps::saveWorkload(year(), month(), entries, Workstation::program()));
         }).value_or(false))
        return false;
    // what is stored now is what the grid was read at
    for (int r = 0; r < ADOQuery1->recordCount(); ++r)
        ADOQuery1->setValue(r, QStringLiteral("ShownWorkValues"), ADOQuery1->value(r, QStringLiteral("WorkValues")));
    ADOQuery1->first();
    ShowInfoBox(QStringLiteral("保存成功!"));
    return true;
}
