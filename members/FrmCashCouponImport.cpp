/*
 * Imports vouchers from a workbook by filling in the steps of the shared import dialog. The
 * constructor lays out the column boxes, checkImport insists on the two required columns, and
 * importRows gathers the rows and passes them to importVouchers in a single call. Rows refused
 * while reading and rows refused by that call end up in one report.
 */
#include "FrmCashCouponImport.h"

#include "Common.h"
#include "DataModule.h"
#include "Vouchers.h"
#include "sheet/Workbook.h"
#include "ui/Modal.h"

#include <QComboBox>
#include <QDialog>

using namespace members;

namespace {
// The keys are looked up again in checkImport and importRows, so a key changed here must be
// changed there too.
const ImportColumn kColumns[] = {
    {QStringLiteral("CMBDjCode"), QStringLiteral("代金券号*"), QStringLiteral("代金券号")},
    {QStringLiteral("CMBMoneys"), QStringLiteral("发行金额*"), QStringLiteral("发行金额")},
    {QStringLiteral("CMBBeginDate"), QStringLiteral("开始日期"), QString()},
    {QStringLiteral("CMBEndDate"), QStringLiteral("到期日期"), QString()},
    {QStringLiteral("CMBNotes"), QStringLiteral("备注"), QString()},
};
} // namespace

TFrmCashCouponImport::TFrmCashCouponImport(QWidget* parent) : TImportDialogBase(parent)
{
    setObjectName(QStringLiteral("FrmCashCouponImport"));
    setCaption(QStringLiteral("代金券导入"));
    setFailure(QStringLiteral("import"), QStringLiteral("导入失败!"));
    QGridLayout* g = addSourceRows(QStringLiteral("..."));
    addColumnBoxes(g, 4, QVector<ImportColumn>(std::begin(kColumns), std::end(kColumns)));
    addResultMemo(QStringLiteral("NoteSuccess"), QStringLiteral("导入结果："));
    addButtons();
    resize(560, 480);
}

std::optional<ImportRows> TFrmCashCouponImport::checkImport()
{
    const std::optional<ImportRows> rows = TImportDialogBase::checkImport();
    // A refusal by the base class passes through as it is, without a second hint.
    if (!rows) return rows;
    for (const QString& key : {QStringLiteral("CMBDjCode"), QStringLiteral("CMBMoneys")})
        if (Columns.value(key)->currentText().isEmpty()) {
            showHint(QStringLiteral("请给%1选择数据!").arg(key == QStringLiteral("CMBDjCode") ? QStringLiteral("代金券号")
                                                                                             : QStringLiteral("发行金额")));
            return std::nullopt;
        }
    return rows;
}

ImportOutcome TFrmCashCouponImport::importRows(const ImportRows& rows, const Progress&)
{
    // A column left unassigned reads as an empty text, just like a blank cell.
    const auto cell = [&](int r, const char* key) {
        const QComboBox* box = Columns.value(QString::fromLatin1(key));
        return box && !box->currentText().isEmpty() ? workbook().text(r, box->currentText()).trimmed() : QString();
    };
    QVector<VoucherImportRow> items;
    QStringList refused;   // rows whose cells hold no value to take
    for (int r = rows.first; r <= rows.last; ++r) {
        if (const QString fault = cellFault(r); !fault.isEmpty()) {
            refused << fault;
            continue;
        }
        VoucherImportRow x{r, cell(r, "CMBDjCode"), cell(r, "CMBMoneys"), cell(r, "CMBBeginDate"), cell(r, "CMBEndDate"),
                           cell(r, "CMBNotes")};
        // A wholly blank row is passed over and not counted as refused. One with just a remark
        // still goes on.
        if (x.number.isEmpty() && x.amount.isEmpty() && x.begin.isEmpty() && x.end.isEmpty() && x.notes.isEmpty()) continue;
        items << x;
    }
    const Workstation ws = Workstation::program();
    VoucherFields f;
    f.FabuDate = GetServerDateTime();
    f.BeginDate = f.FabuDate.date();
    // Counts 365 days, not a calendar year: 1 March 2023 gives 29 February 2024.
    f.EndDate = f.BeginDate.addDays(365);
    f.JsrMan = ws.operatorId;
    // Without a data module, or with a negative department, 0 is passed.
    f.DepartID = DM_data ? std::max(0, DM_data->OperatorDepartID) : 0;
    const Result<VoucherImportResult> done = importVouchers(ws, items, f);
    if (!done) {
        showHint(done.message());
        return {0, {}};
    }
    // One added voucher is enough for ShowVoucherImport to return true, even if other rows were
    // refused.
    if (done->added > 0) setModalResult(QDialog::Accepted);
    // Ten added, two refused while reading and one by the import: the line says 10 and 3.
    QStringList lines{QStringLiteral("导入完成：新增%1张代金券，未导入%2行。").arg(done->added).arg(refused.size() + done->problems.size())};
    lines << refused << done->problems;
    return {done->added, lines};
}

bool ShowVoucherImport(QWidget* parent) { return ShowFormModal(new TFrmCashCouponImport, parent) == QDialog::Accepted; }
