/*
 * Lists the vouchers under a filter and offers the commands on them. A refresh runs listQuery,
 * built from the filter panel and the operator's scopes, and afterRefresh then totals the loaded
 * rows for the status bar. The commands follow the current row through updateButtons, and their
 * handlers call it again before acting, so a disabled command does nothing however it is reached.
 * Changes go through the voucher functions or the edit and import dialogs, after which the list is
 * read again.
 */
#include "FrmCashCouponInfo.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmCashCouponInfoEdit.h"
#include "FrmCashCouponImport.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace members;

namespace {
// The legend in the status bar names these colours in words, so a change here needs one there.
const QColor kUsedColour(0, 0, 255);
const QColor kVoidColour(255, 0, 0);
const QColor kExpiredColour(128, 0, 128);
} // namespace

TFrmCashCouponInfo::TFrmCashCouponInfo(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmCashCouponInfo"));
    setCaption(vouchertext::Caption);
    setGridKey(QStringLiteral("DBGrid1_CashCoupon"));
    setExportTitle(QStringLiteral("代金券信息表"));
    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDelete = addCommand(QStringLiteral("BtnDelete"), QStringLiteral("删除"));
    BtnImport = addCommand(QStringLiteral("BtnImport"), QStringLiteral("导入"));
    BtnVoid = addCommand(QStringLiteral("BtnVoid"), QStringLiteral("作废"));
    BtnRestore = addCommand(QStringLiteral("BtnRestore"), QStringLiteral("反作废"));
    BtnVoidAll = addCommand(QStringLiteral("BtnVoidAll"), QStringLiteral("全部作废"));
    BtnRestoreAll = addCommand(QStringLiteral("BtnRestoreAll"), QStringLiteral("全反作废"));
    BtnDeleteAll = addCommand(QStringLiteral("BtnDeleteAll"), QStringLiteral("全部删除"));
    // the void and delete commands: on the drop-down "更多" and on the grid's pop-up menu
    const QList<QAction*> more{BtnVoid, BtnRestore, BtnVoidAll, BtnRestoreAll, BtnDeleteAll};
    // The drop-down and the grid's pop-up menu share the same action objects, so enabling or
    // disabling one in updateButtons shows in both places.
    BtnMore = addMenuCommand(QStringLiteral("BtnMore"), QStringLiteral("更多"), more);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid1->addActions(more);

    DocumentFilterPanel p(this);
    // The position in this list is what filter() passes on as dateColumn: 0 for the issue date, 1
    // for the date of use.
    dates = p.addDateRange(0, 0, 4, false, {QStringLiteral("发布日期"), QStringLiteral("使用日期")},
                           DocumentFilterPanel::DateLook::Document, QStringLiteral("制单日期"));
    // The date range applies from the start, so the first list is not the whole history.
    dates.check->setChecked(true);
    DepartID = p.addPickedCombo(0, 4, QStringLiteral("发布部门"), QStringLiteral("DepartID"));
    SyDepartID = p.addPickedCombo(0, 6, QStringLiteral("使用部门"), QStringLiteral("SyDepartID"));
    DocumentFilterPanel::pickDepartments(DepartID);
    DocumentFilterPanel::pickDepartments(SyDepartID);
    DjCode = p.addText(1, 0, QStringLiteral("代金券号"), QStringLiteral("DjCode"));
    SyDanCode = p.addText(1, 2, QStringLiteral("业务单号"), QStringLiteral("SyDanCode"));
    Notes = p.addText(1, 4, QStringLiteral("备注"), QStringLiteral("Notes"));
    JsrMan = p.addPickedCombo(1, 6, QStringLiteral("经手人"), QStringLiteral("JsrMan"));
    DocumentFilterPanel::pickStaff(JsrMan);
    // The index of the entry goes to the query as the state, with 0 for 全部. Entries cannot be
    // reordered or inserted here without changing voucherQuery to match.
    DjFlag = p.addItems(2, 0, QStringLiteral("状态"), QStringLiteral("DjFlag"),
                        {QStringLiteral("全部"), QStringLiteral("未使用"), QStringLiteral("已使用"), QStringLiteral("已作废"),
                         QStringLiteral("已过期"), QStringLiteral("未开始")});
    p.placeInCells(2, 2, {p.queryButton([this] { refresh(); }), p.closeButton(QStringLiteral("BtnClose"))});

    struct Col { const char* field; const char* title; int width; };
    const Col cols[] = {
        {"DjCode", "代金券号", 100},       {"DjFlagName", "状态", 80},      {"Moneys", "发行金额", 70},
        {"FabuDate", "发布日期", 110},     {"BeginDate", "开始日期", 90},   {"EndDate", "到期日期", 90},
        {"DepartName", "发布部门", 80},    {"JsrManName", "经手人", 60},     {"SyDate", "使用日期", 110},
        {"SyDanCode", "业务单号", 100},    {"SyDepartName", "使用部门", 80}, {"SyJsrManName", "收券人", 60},
        {"SyMoneys", "使用金额", 70},      {"SyNotes", "使用说明", 120},     {"Notes", "备注", 120},
    };
    // Titles hold Chinese text in plain literals and need fromUtf8; the field names are ASCII, for
    // which fromLatin1 will do.
    for (const Col& c : cols) DBGrid1->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title), c.width);
    // The order of the tests sets the precedence: used, then voided, then expired. A voucher with
    // flag 1 whose EndInt is 1 is shown blue, not purple. The remaining rows keep the grid's own
    // colour.
    DBGrid1->setCellStyler([](const DataGrid& grid, int row, int, bool, CellStyle& style) {
        const DataSet* ds = grid.dataSet();
        // The grid can be painted while no data set is attached.
        if (!ds) return;
        const int flag = ds->value(row, QStringLiteral("DjFlag")).toInt();
        if (flag & 1) style.foreground = kUsedColour;
        else if (flag & 2) style.foreground = kVoidColour;
        else if (ds->value(row, QStringLiteral("EndInt")).toInt() == 1) style.foreground = kExpiredColour;
    });
    StatusIssued = addStatusPane(QStringLiteral("StatusIssued"));
    StatusUsed = addStatusPane(QStringLiteral("StatusUsed"));
    StatusExpired = addStatusPane(QStringLiteral("StatusExpired"));
    StatusVoid = addStatusPane(QStringLiteral("StatusVoid"));
    StatusLegend = addStatusPane(QStringLiteral("StatusLegend"));
    StatusLegend->setText(QStringLiteral("颜色提示：红色已作废、蓝色为已使用、紫色已过期"));

    connect(BtnAdd, &QAction::triggered, this, &TFrmCashCouponInfo::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TFrmCashCouponInfo::EditClick);
    connect(BtnDelete, &QAction::triggered, this, &TFrmCashCouponInfo::DeleteClick);
    connect(BtnImport, &QAction::triggered, this, &TFrmCashCouponInfo::ImportClick);
    connect(BtnVoid, &QAction::triggered, this, &TFrmCashCouponInfo::VoidClick);
    connect(BtnRestore, &QAction::triggered, this, &TFrmCashCouponInfo::RestoreClick);
    // The three batch commands differ in the value passed on and share one handler.
    connect(BtnVoidAll, &QAction::triggered, this, [this] { BatchClick(VoucherBatch::Void); });
    connect(BtnRestoreAll, &QAction::triggered, this, [this] { BatchClick(VoucherBatch::Restore); });
    connect(BtnDeleteAll, &QAction::triggered, this, [this] { BatchClick(VoucherBatch::Delete); });
    // Flags differ from row to row, so the commands are worked out again whenever the current row
    // changes.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TFrmCashCouponInfo::updateButtons);
    // Nothing is loaded yet, so this turns off the commands that need a row.
    updateButtons();
}

void TFrmCashCouponInfo::formShow()
{
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboByKind(DepartID.combo, ComboKind::Departments);
        FillComboByKind(SyDepartID.combo, ComboKind::Departments);
        FillStaffCombo(JsrMan.combo, StaffRole::Any);
    });
    // Uses the server's day, so a wrong clock on the workstation does not shift the range.
    dates.setToday(GetServerDateTime().date());
}

VoucherFilter TFrmCashCouponInfo::filter() const
{
    VoucherFilter f;
    f.dateOn = dates.check->isChecked();
    f.dateColumn = dates.column->currentIndex();
    f.from = dates.from->date();
    f.to = dates.to->date();
    // A negative id from the combo becomes 0 before it reaches the query; the same holds for the
    // department of use.
    f.DepartID = std::max(0, GetComboObjectId(DepartID.combo));
    f.SyDepartID = std::max(0, GetComboObjectId(SyDepartID.combo));
    f.number = DjCode->text();
    f.docNumber = SyDanCode->text();
    f.notes = Notes->text();
    f.person = GetComboCode(JsrMan.combo);
    f.state = DjFlag->currentIndex();
    return f;
}

ListQuery TFrmCashCouponInfo::listQuery() { return voucherQuery(filter(), OperatorScopes()); }

int TFrmCashCouponInfo::currentId() const
{
    // Gives 0 when the list is not open or holds no row. The handlers read a positive id as a
    // voucher to work on.
    return ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->value(QStringLiteral("DjRecnum")).toInt() : 0;
}

// Without a row this is 0, the same as for a voucher neither used nor voided. Callers must
// therefore test currentId() as well, as updateButtons does.
int TFrmCashCouponInfo::currentFlag() const { return currentId() > 0 ? ADOQuery1->value(QStringLiteral("DjFlag")).toInt() : 0; }

// Sums the loaded rows, so the totals follow the filter. The amount of each row counts as issued,
// and at most one of the used, voided and expired branches then takes it, in the same precedence
// as the colours.
void TFrmCashCouponInfo::afterRefresh()
{
    Currency issued, used, rest, expired, voided;
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) {
        const int flag = ADOQuery1->value(r, QStringLiteral("DjFlag")).toInt();
        const Currency m = Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("Moneys")));
        issued += m;
        if (flag & 1) {
            const Currency s = Currency::fromVariant(ADOQuery1->value(r, QStringLiteral("SyMoneys")));
            used += s;
            // What a used voucher did not cover is kept apart: one of 100 used for 80 adds 80 to
            // the used sum and 20 to the rest.
            rest += m - s;
        } else if (flag & 2) {
            voided += m;
        } else if (ADOQuery1->value(r, QStringLiteral("EndInt")).toInt() == 1) {
            // A voucher that is neither used, voided nor expired adds to the issued sum alone, so
            // the other figures need not add up to it.
            expired += m;
        }
    }
    StatusIssued->setText(QStringLiteral("发布金额：") + issued.toString(2));
    StatusUsed->setText(QStringLiteral("已用金额：%1(剩余未用%2)").arg(used.toString(2), rest.toString(2)));
    StatusExpired->setText(QStringLiteral("过期金额：") + expired.toString(2));
    StatusVoid->setText(QStringLiteral("作废金额：") + voided.toString(2));
    if (ADOQuery1->recordCount() > 0) ADOQuery1->setCurrentRow(0);
    // Called directly because an empty list has no row to move to, and the commands of the
    // previous list would otherwise stay enabled.
    updateButtons();
}

// Bit 1 of the flag marks a used voucher and bit 2 a voided one. The row commands need a current
// row, a fitting flag and the right; adding and importing need the right alone.
void TFrmCashCouponInfo::updateButtons()
{
    const bool rows = currentId() > 0;
    const int flag = currentFlag();
    BtnAdd->setEnabled(HasRight(int(Right::VoucherAdd)));
    BtnImport->setEnabled(HasRight(int(Right::VoucherAdd)));
    // Being used blocks editing and deleting; being voided does not. Flag 2 leaves both open,
    // flags 1 and 3 close them.
    BtnEdit->setEnabled(rows && !(flag & 1) && HasRight(int(Right::VoucherEdit)));
    BtnDelete->setEnabled(rows && !(flag & 1) && HasRight(int(Right::VoucherDelete)));
    // The mask 3 covers both bits, so a voucher already used or voided cannot be voided. Restoring
    // asks for the opposite: bit 2 set and bit 1 clear.
    BtnVoid->setEnabled(rows && !(flag & 3) && HasRight(int(Right::VoucherVoid)));
    BtnRestore->setEnabled(rows && (flag & 2) && !(flag & 1) && HasRight(int(Right::VoucherVoid)));
    // The batch commands look at no flag, since the current row says nothing about the others in
    // the list.
    BtnVoidAll->setEnabled(rows && HasRight(int(Right::VoucherVoid)));
    BtnRestoreAll->setEnabled(rows && HasRight(int(Right::VoucherVoid)));
    BtnDeleteAll->setEnabled(rows && HasRight(int(Right::VoucherDeleteAll)));
}

// Goes through the handler and its check, so a double click on a used voucher opens nothing.
void TFrmCashCouponInfo::rowDoubleClicked(int) { EditClick(); }

void TFrmCashCouponInfo::AddClick()
{
    updateButtons();
    if (!BtnAdd->isEnabled()) return;
    // An id of 0 stands for a new voucher. The list is read again afterwards whether or not one
    // was saved.
    EditVoucher(0);
    refresh();
}

void TFrmCashCouponInfo::EditClick()
{
    updateButtons();
    if (!BtnEdit->isEnabled()) return;
    EditVoucher(currentId());
    refresh();
}

void TFrmCashCouponInfo::ImportClick()
{
    updateButtons();
    if (!BtnImport->isEnabled()) return;
    // Reads the list again only if vouchers were added; a cancelled import keeps the rows and the
    // current position.
    if (ShowVoucherImport(this)) refresh();
}

void TFrmCashCouponInfo::DeleteClick()
{
    updateButtons();
    if (!BtnDelete->isEnabled()) return;
    if (!askQuestion(QStringLiteral("您是否确定要删除代金券信息？"))) return;
    const int id = currentId();
    // An empty optional means that guarded brought back no result, which differs from a refusal by
    // deleteVoucher. The refusal is shown; in both cases, and after success, the list is read
    // again.
    const std::optional<Result<QString>> r = guarded(this, QStringLiteral("BtnDeleteClick"),
                                                     [&] { return deleteVoucher(Workstation::program(), id); });
    if (r && !r->ok()) showStep(r->refusal());
    refresh();
}

void TFrmCashCouponInfo::VoidClick()
{
    updateButtons();
    if (!BtnVoid->isEnabled()) return;
    if (!askQuestion(QStringLiteral("您是否确定要作废代金券信息？"))) return;
    // The id is taken before the guarded call, so the step works on the voucher that was current
    // when the user agreed.
    const int id = currentId();
    const std::optional<Result<QString>> r = guarded(this, QStringLiteral("BtnVoidClick"),
                                                     [&] { return voidVoucher(Workstation::program(), id); });
    // Without a result there is neither a refusal nor a success to report, so the handler stops
    // and the list stays as it is.
    if (!r) return;
    if (!r->ok()) showStep(r->refusal());
    else showHint(vouchertext::Voided);
    refresh();
}

void TFrmCashCouponInfo::RestoreClick()
{
    updateButtons();
    if (!BtnRestore->isEnabled()) return;
    if (!askQuestion(QStringLiteral("您是否确定要反作废代金券信息？"))) return;
    const int id = currentId();
    // Same course as voiding: a refusal is shown, a success is confirmed, and either way the new
    // read brings flag, colour and totals up to date.
    const std::optional<Result<QString>> r = guarded(this, QStringLiteral("BtnRestoreClick"),
                                                     [&] { return restoreVoucher(Workstation::program(), id); });
    if (!r) return;
    if (!r->ok()) showStep(r->refusal());
    else showHint(vouchertext::Restored);
    refresh();
}

void TFrmCashCouponInfo::BatchClick(VoucherBatch what)
{
    updateButtons();
    // Picks the action that belongs to the batch, so the check below applies the right of that
    // very command: deleting has its own, voiding and restoring share one.
    QAction* button = what == VoucherBatch::Void ? BtnVoidAll : what == VoucherBatch::Restore ? BtnRestoreAll : BtnDeleteAll;
    if (!button->isEnabled()) return;
    QList<int> ids;
    // Takes the ids of the rows loaded under the filter last queried, not of the whole table. A
    // filter changed since then has no effect until the list is refreshed.
    for (int r = 0; r < ADOQuery1->recordCount(); ++r) ids << ADOQuery1->value(r, QStringLiteral("DjRecnum")).toInt();
    const std::optional<Result<QStringList>> r = guarded(this, QStringLiteral("BtnBatchClick"),
                                                         [&] { return batchVouchers(Workstation::program(), what, ids); });
    if (!r) return;
    if (!r->ok()) showStep(r->refusal());
    else showHint(vouchertext::BatchDone);
    refresh();
}
