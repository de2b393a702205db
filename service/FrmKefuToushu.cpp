/*
 * Builds the complaint list: filter boxes, grid, status panes and five commands. A query turns the
 * boxes into a ComplaintFilter, complaintListQuery makes the list query from it, and afterRefresh
 * counts the rows that came back. An empty ChuliDate marks a complaint as unhandled, and that one
 * test drives the red rows, the counts and which commands are allowed. The commands act on the
 * current row of ADOQuery1, check the operator's right again themselves, and reload the list after
 * their work so that the grid shows the stored state.
 */
#include "FrmKefuToushu.h"
#include "core/SiteClock.h"

#include "DataModule.h"
#include "FrmKefuToushuEdit.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace service;

TFrmKefuToushu::TFrmKefuToushu(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmKefuToushu"));
    setCaption(QStringLiteral("投诉处理"));
    setGridKey(QStringLiteral("DBGrid1_Toushu"));
    setExportTitle(QStringLiteral("投诉表"));
    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnChuli = addCommand(QStringLiteral("BtnChuli"), QStringLiteral("处罚"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));
    BtnPrint = addCommand(QStringLiteral("BtnPrint"), QStringLiteral("打印"));

    DocumentFilterPanel p(this);
    dates = p.addDateRange(0, 0, 4, false, {QStringLiteral("投诉日期"), QStringLiteral("打印日期"), QStringLiteral("处理日期")},
                           DocumentFilterPanel::DateLook::Document, QStringLiteral("投诉日期"));
    Tscode = p.addText(0, 4, QStringLiteral("投诉单号"), QStringLiteral("Tscode"));
    FixCode = p.addText(0, 6, QStringLiteral("业务单号"), QStringLiteral("FixCode"));
    TsMan = p.addText(1, 0, QStringLiteral("投诉人"), QStringLiteral("TsMan"));
    TsTel = p.addText(1, 2, QStringLiteral("投诉电话"), QStringLiteral("TsTel"));
    TsNote = p.addText(1, 4, QStringLiteral("投诉内容"), QStringLiteral("TsNote"));
    ChuliNote = p.addText(1, 6, QStringLiteral("处理说明"), QStringLiteral("ChuliNote"));
    // The blank first entry stands for no restriction, so each choice sits one place further down
    // than in a list without it; filter() allows for that.
    CBFangan = p.addItems(2, 0, QStringLiteral("处罚方式"), QStringLiteral("CBFangan"),
                          {QString(), QStringLiteral("处罚"), QStringLiteral("奖励"), QStringLiteral("其他")});
    CBPrint = p.addItems(2, 2, QStringLiteral("打印状态"), QStringLiteral("CBPrint"),
                         {QString(), QStringLiteral("未打印"), QStringLiteral("已打印")});
    CBChuli = p.addItems(2, 4, QStringLiteral("处理状态"), QStringLiteral("CBChuli"),
                         {QString(), QStringLiteral("未处理"), QStringLiteral("已处理")});
    DepartID = p.addPickedCombo(2, 6, QStringLiteral("部门"), QStringLiteral("DepartID"));
    DocumentFilterPanel::pickDepartments(DepartID);
    BToushuMan = p.addPickedCombo(3, 0, QStringLiteral("被投诉人"), QStringLiteral("BToushuMan"));
    ZDMan = p.addPickedCombo(3, 2, QStringLiteral("制单人"), QStringLiteral("ZDMan"));
    ChuliMan = p.addPickedCombo(3, 4, QStringLiteral("处理人"), QStringLiteral("ChuliMan"));
    for (const PickedCombo& c : {BToushuMan, ZDMan, ChuliMan}) DocumentFilterPanel::pickStaff(c, -1);
    BtnChaxun = p.queryButton([this] { refresh(); });
    p.placeInCells(3, 6, {BtnChaxun, p.closeButton(QStringLiteral("BtnCloseForm"))});

    // Each pair is a result field and its heading. The field names are plain ASCII, while the
    // headings are Chinese and must be read as UTF-8 or they would show garbled.
    const std::pair<const char*, const char*> cols[] = {
        {"DepartName", "部门"},         {"TsDate", "投诉日期"},        {"Tscode", "投诉单号"},       {"FixCode", "业务单号"},
        {"ZDManName", "制单人"},        {"TsMan", "投诉人"},           {"TsTel", "投诉电话"},        {"BToushuManName", "被投诉人"},
        {"TsNote", "投诉内容"},         {"ChuliFlag", "处理状态"},     {"ChuliManName", "处理人"},   {"ChuliDate", "处理日期"},
        {"ChuliFangshi", "处理方式"},   {"ChuliMoney", "处罚金额"},    {"ChuliNote", "处理说明"},    {"PrintManName", "打印人"},
        {"PrintDate", "打印日期"},      {"PrintNum", "打印次数"}};
    for (const auto& [f, t] : cols) DBGrid1->addColumn(QString::fromLatin1(f), QString::fromUtf8(t), 90);
    // unhandled complaints in red
    DBGrid1->setCellStyler([](const DataGrid& grid, int row, int, bool selected, CellStyle& style) {
        // Selected rows keep the grid's own selection colours, and a grid without a data set has
        // no value to test.
        if (selected || !grid.dataSet()) return;
        if (grid.dataSet()->value(row, QStringLiteral("ChuliDate")).isNull()) style.foreground = Qt::red;
    });
    StatusHandled = addStatusPane(QStringLiteral("StatusHandled"));
    StatusMoney = addStatusPane(QStringLiteral("StatusMoney"));
    StatusOpen = addStatusPane(QStringLiteral("StatusOpen"));

    connect(BtnAdd, &QAction::triggered, this, &TFrmKefuToushu::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TFrmKefuToushu::EditClick);
    connect(BtnChuli, &QAction::triggered, this, &TFrmKefuToushu::ChuliClick);
    connect(BtnDel, &QAction::triggered, this, &TFrmKefuToushu::DeleteClick);
    connect(BtnPrint, &QAction::triggered, this, &TFrmKefuToushu::PrintClick);
    // Moving to another row can change whether the complaint is still open, so the buttons are
    // worked out again at each scroll.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TFrmKefuToushu::updateButtons);
    // No row is current yet, so at this point only 新增 can come out enabled.
    updateButtons();
    resize(1100, 620);
}

void TFrmKefuToushu::formShow()
{
    TListFormBase::formShow();
    guarded(this, QStringLiteral("FormShow"), [&] {
        // The lists are filled when the form is shown, not in the constructor; filter() reads its
        // staff codes and department id from these boxes.
        for (const PickedCombo& c : {BToushuMan, ZDMan, ChuliMan}) FillStaffCombo(c.combo, StaffRole::Any);
        FillComboByKind(DepartID.combo, ComboKind::Departments);
    });
    dates.setToday(site::today());
    updateButtons();
}

// Copies the boxes as they stand at the moment of the query. Text goes over untrimmed, and the
// staff boxes give codes rather than the names shown.
ComplaintFilter TFrmKefuToushu::filter() const
{
    ComplaintFilter f;
    f.dateOn = dates.check->isChecked();
    // The position in the date column box is passed on, not its caption: 0 is 投诉日期, 1 打印日期, 2
    // 处理日期. Reordering the captions in the constructor would change which date is filtered.
    f.dateColumn = dates.column->currentIndex();
    f.from = dates.from->date();
    f.to = dates.to->date();
    f.TsMan = TsMan->text();
    f.ChuliNote = ChuliNote->text();
    f.TsNote = TsNote->text();
    f.Tscode = Tscode->text();
    f.FixCode = FixCode->text();
    f.TsTel = TsTel->text();
    // Taking one off skips the blank entry: blank gives -1, 处罚 0, 奖励 1 and 其他 2. These are the
    // positions the editor's ChuliFangan box uses, so the two lists must keep the same order.
    f.measure = CBFangan->currentIndex() - 1;
    // Unlike the measure, these two go over unshifted: 0 is blank, 1 the not yet done state and 2
    // the done one.
    f.printed = CBPrint->currentIndex();
    f.handled = CBChuli->currentIndex();
    f.accused = GetComboCode(BToushuMan.combo);
    f.maker = GetComboCode(ZDMan.combo);
    f.handler = GetComboCode(ChuliMan.combo);
    // A negative id from the box is raised to 0, so the filter never carries a negative
    // department.
    f.departId = qMax(0, GetComboObjectId(DepartID.combo));
    return f;
}

ListQuery TFrmKefuToushu::listQuery() { return complaintListQuery(filter()); }

// Totals the loaded rows only, so the panes follow the filters. With 12 rows of which 9 have a
// ChuliDate, the panes show 9 handled and 12 - 9 = 3 unhandled.
void TFrmKefuToushu::afterRefresh()
{
    int handled = 0;
    Currency money;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) {
        if (!ADOQuery1->value(r, QStringLiteral("ChuliDate")).isNull()) ++handled;
        money += Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("ChuliMoney")));
    }
    StatusHandled->setText(QStringLiteral("已处理：%1条").arg(handled));
    StatusMoney->setText(QStringLiteral("处罚金额：") + money.toString(2));
    StatusOpen->setText(QStringLiteral("未处理：%1条").arg(ADOQuery1->recordCount() - handled));
    updateButtons();
}

// Gives the TsRecnum of the current row, or 0 when the list is not open or has no current row.
// Callers take anything not above 0 as no complaint.
int TFrmKefuToushu::current() const
{
    if (!ADOQuery1->isActive() || ADOQuery1->currentRow() < 0) return 0;
    return ADOQuery1->asInteger(QStringLiteral("TsRecnum"));
}

// True only for a current complaint without a handling date. The row test comes first, so the
// field is not read when there is no row.
bool TFrmKefuToushu::currentOpen() const { return current() > 0 && ADOQuery1->isNull(QStringLiteral("ChuliDate")); }

// Changing, deleting and handling need an unhandled complaint as well as the right; printing needs
// just a row, so handled complaints can still be printed. Adding depends on the right alone.
void TFrmKefuToushu::updateButtons()
{
    const bool rows = current() > 0, open = currentOpen();
    BtnAdd->setEnabled(HasRight(Right::ComplaintAddEdit));
    BtnPrint->setEnabled(rows && HasRight(Right::ComplaintPrint));
    BtnEdit->setEnabled(open && HasRight(Right::ComplaintAddEdit));
    BtnDel->setEnabled(open && HasRight(Right::ComplaintDelete));
    BtnChuli->setEnabled(open && HasRight(Right::ComplaintPenalty));
}

void TFrmKefuToushu::AddClick()
{
    // The slots are public and can be called without the button, so each repeats the test that
    // enables its button.
    if (!HasRight(Right::ComplaintAddEdit)) return;
    EditComplaint(0, 0, this);
    // A complaint can be added before the first query; the list is then left closed instead of
    // being loaded unasked. The other commands need a current row, so for them the list is already
    // open.
    if (ADOQuery1->isActive()) refresh();
}

void TFrmKefuToushu::EditClick()
{
    if (!HasRight(Right::ComplaintAddEdit) || !currentOpen()) return;
    // Mode 0 opens the complaint for changing. EditComplaint returns nothing, so the list is
    // reloaded even when the editor was closed without saving.
    EditComplaint(current(), 0, this);
    refresh();
}

void TFrmKefuToushu::ChuliClick()
{
    if (!HasRight(Right::ComplaintPenalty) || !currentOpen()) return;
    // Mode 1 opens the same editor for the handling part.
    EditComplaint(current(), 1, this);
    refresh();
}

void TFrmKefuToushu::DeleteClick()
{
    if (!HasRight(Right::ComplaintDelete) || !currentOpen()) return;
    if (!askQuestion(QStringLiteral("确定要删除投诉单“%1”吗？").arg(ADOQuery1->asString(QStringLiteral("Tscode"))))) return;
    const int id = current();
    // An empty result from guardedStep counts as false, so the list is reloaded only after a
    // deletion that went through; otherwise the current row stays where it was.
    if (guardedStep(this, QStringLiteral("BtnDelClick"), QStringLiteral("删除失败,请重新操作!"),
                    [&] { return showStep(deleteComplaint(Workstation::program(), id)); })
            .value_or(false))
        refresh();
}

void TFrmKefuToushu::PrintClick()
{
    if (!HasRight(Right::ComplaintPrint) || current() <= 0) return;
    // The sheet is filled from the row as loaded, without another read of the complaint, so it
    // carries what the operator sees in the grid.
    ComplaintSheet sheet;
    sheet.ChuliFangshi = ADOQuery1->asString(QStringLiteral("ChuliFangshi"));
    sheet.ChuliFlag = ADOQuery1->asString(QStringLiteral("ChuliFlag"));
    sheet.BToushuMan = ADOQuery1->asString(QStringLiteral("BToushuManName"));
    sheet.TsDate = ADOQuery1->asDateTime(QStringLiteral("TsDate")).toString(QStringLiteral("yyyy-MM-dd"));
    sheet.ChuliManName = ADOQuery1->asString(QStringLiteral("ChuliManName"));
    sheet.DepartName = ADOQuery1->asString(QStringLiteral("DepartName"));
    // The printing operator is the one logged in now, not the PrintManName of an earlier print;
    // without the data module the name stays empty.
    sheet.PrintMan = DM_data ? DM_data->OperatorName.trimmed() : QString();
    sheet.ZDName = ADOQuery1->asString(QStringLiteral("ZDManName"));
    const int id = current();
    // The marking step is handed over, not run here: PrintComplaintSheet calls it once a printer
    // is chosen, and a false result stops the sheet from going out.
    PrintComplaintSheet(this, sheet, [&] {
        return guarded(this, QStringLiteral("BtnPrintClick"), [&] { return showStep(markComplaintPrinted(Workstation::program(), id)); })
            .value_or(false);
    });
    // Brings the new print marks into the grid; it also runs when the printer dialog was
    // cancelled.
    refresh();
}
