/*
 * Shows the numbering series of SetXuhaoNo in a read-only grid and lets an operator with the right
 * change the prefix, current value and maximum of the selected one. Opening the query or moving in
 * the grid fills the three boxes through showCurrent; SaveClick reads them back, hands them to
 * NumberingSettings::change and reloads the list. The grid's current row is the only link between
 * the boxes and a series: its XuNo decides which one is written.
 */
#include "frmXuhaoNo.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "NumberingSettings.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/TextBound.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/Modal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the controls and connects them but opens no query; the rows are first read in formShow.
TfrmXuhaoNo::TfrmXuhaoNo(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("frmXuhaoNo"));
    setCaption(QStringLiteral("序号管理"));
    setLogName(QStringLiteral("序号设置"));
    auto* root = new QVBoxLayout(this);

    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    DBGrid1 = kit::named(new DataGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(ADOQuery1);
    DBGrid1->addColumn(QStringLiteral("XuNo"), QStringLiteral("序号"), 50);
    DBGrid1->addColumn(QStringLiteral("XuName"), QStringLiteral("序号名称"), 130);
    DBGrid1->addColumn(QStringLiteral("Qianzui"), QStringLiteral("前缀"), 80);
    DBGrid1->addColumn(QStringLiteral("CurrNo"), QStringLiteral("当前值"), 90);
    DBGrid1->addColumn(QStringLiteral("MaxNo"), QStringLiteral("最大值"), 90);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // the counter stands out on pale yellow; selected, it keeps the plain text colour
    DBGrid1->setCellStyler([](const DataGrid& grid, int, int column, bool selected, CellStyle& style) {
        // CurrNo is the fourth field of the query and the fourth column added above, so both
        // positions agree; keep them in step when adding or moving either.
        if (!grid.dataSet() || column != grid.dataSet()->fieldIndex(QStringLiteral("CurrNo"))) return;
        style.background = QColor(0xFF, 0xFF, 0xE6);
        if (selected) style.foreground = grid.palette().color(QPalette::Text);
    });
    root->addWidget(DBGrid1, 1);

    auto* edits = new QGridLayout;
    EditQianzui = kit::named(new QLineEdit(this), QStringLiteral("EditQianzui"));
    kit::boundTo(EditQianzui, 10);
    EditCurrNo = kit::named(new MoneyEdit(MoneyEdit::Count, this), QStringLiteral("EditCurrNo"));
    EditMaxNo = kit::named(new MoneyEdit(MoneyEdit::Count, this), QStringLiteral("EditMaxNo"));
    for (MoneyEdit* e : {EditCurrNo, EditMaxNo}) e->setAllowNegative(false);
    kit::addField(edits, 0, 0, QStringLiteral("前缀"), EditQianzui);
    kit::addField(edits, 0, 2, QStringLiteral("当前值"), EditCurrNo);
    kit::addField(edits, 0, 4, QStringLiteral("最大值"), EditMaxNo);
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"), this);
    edits->addWidget(BtnSave, 0, 6);
    root->addLayout(edits);

    // Without the right the form still shows the series, with boxes and button disabled. SaveClick
    // asks for the right again itself and does not rely on the button's state.
    const bool may = HasRight(Right::NumberingSettings);
    for (QWidget* w : {static_cast<QWidget*>(EditQianzui), static_cast<QWidget*>(EditCurrNo),
                       static_cast<QWidget*>(EditMaxNo), static_cast<QWidget*>(BtnSave)})
        w->setEnabled(may);
    connect(BtnSave, &QPushButton::clicked, this, &TfrmXuhaoNo::SaveClick);
    connect(ADOQuery1, &DataSet::afterScroll, this, &TfrmXuhaoNo::showCurrent);
    // Opening can leave the list empty or on another row, so the boxes are filled or cleared then
    // as well as on a move.
    connect(ADOQuery1, &DataSet::afterOpen, this, &TfrmXuhaoNo::showCurrent);
    resize(520, 520);
}

void TfrmXuhaoNo::formShow() { refresh(); }

// Returns false when the query fails, leaving the boxes untouched by this function's own
// showCurrent.
bool TfrmXuhaoNo::refresh()
{
    // Must be read before the query is opened again, which replaces the rows. An operator standing
    // on series 5 is put back on 5 afterwards; 0 means there was no row to return to.
    const int keep = ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->asInteger(QStringLiteral("XuNo")) : 0;
    if (!guarded(this, QStringLiteral("refresh"), [&] {
            ADOQuery1->open(QStringLiteral("SELECT XuNo, XuName, Qianzui, CurrNo, MinNo, MaxNo, Flag FROM SetXuhaoNo ORDER BY XuNo"));
        }))
        return false;
    if (keep) ADOQuery1->locate(QStringLiteral("XuNo"), keep);
    showCurrent();
    return true;
}

// Overwrites whatever the boxes hold, so values typed but not saved are lost on moving to another
// row. With no rows the boxes are emptied.
void TfrmXuhaoNo::showCurrent()
{
    const bool any = ADOQuery1->isActive() && !ADOQuery1->isEmpty();
    EditQianzui->setText(any ? ADOQuery1->asString(QStringLiteral("Qianzui")) : QString());
    EditCurrNo->setText(any ? ADOQuery1->asString(QStringLiteral("CurrNo")) : QString());
    EditMaxNo->setText(any ? ADOQuery1->asString(QStringLiteral("MaxNo")) : QString());
}

// Returns true only once the change has been written; a missing right, an empty list, unreadable
// input, a refusal or an error gives false.
bool TfrmXuhaoNo::SaveClick()
{
    if (!HasRight(Right::NumberingSettings)) {
        showHint(QStringLiteral("没有修改序号的权限！"));
        return false;
    }
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return false;
    if (!entriesTaken()) return false;
    bool currOk = false, maxOk = false;
    // The whole text must be a number: an empty box or "12a" clears the flag, and so does "1,000",
    // since this conversion takes no group separators. Both boxes are read first, then the current
    // value is reported ahead of the maximum.
    const qint64 curr = EditCurrNo->text().trimmed().toLongLong(&currOk);
    const qint64 max = EditMaxNo->text().trimmed().toLongLong(&maxOk);
    if (!currOk) return showStep(StepResult::refuse(QStringLiteral("当前值必须是正整数！"), QStringLiteral("EditCurrNo")));
    if (!maxOk) return showStep(StepResult::refuse(QStringLiteral("最大值必须是正整数！"), QStringLiteral("EditMaxNo")));
    // A refusal shown by showStep and a call that yields no value both end as false, so the
    // success hint and the reload are reached only after a completed change.
    if (!guardedStep(this, QStringLiteral("SaveClick"), QStringLiteral("数据保存失败!"), [&] {
             return showStep(NumberingSettings::change(ADOQuery1->asInteger(QStringLiteral("XuNo")), EditQianzui->text(), curr, max,
                                                       Workstation::program()));
         }).value_or(false))
        return false;
    showHint(QStringLiteral("数据保存成功!"));
    // Reads the stored values back into grid and boxes, staying on the series just saved.
    refresh();
    return true;
}

// Does nothing, without a message, for an operator lacking the right; the form is not even
// created.
void ShowNumberingSettings(QWidget* parent)
{
    if (!HasRight(Right::NumberingSettings)) return;
    ShowFormModal(new TfrmXuhaoNo, parent);
}
