// The shape of every spreadsheet import dialog (导入销售单, 商品信息导入, 导入明细, 人员导入):
// a workbook file, one of its worksheets, a range of rows and, per field, the worksheet column
// that feeds it; 导入 runs the dialog's import step over the rows and tells what it did.
//
// - The file: the file button asks for a workbook (caption and filter as the dialog says)
//   and opens it; a file that cannot be read says why (sheet::SheetError's message). How
//   the path box and a cancelled choice behave is the dialog's FileBox.
// - The worksheet: choosing one makes it active and puts its last filled row into the
//   last-row box; ticked columns are filled again with its column letters.
// - The columns, one of two kinds:
//   ticked (addColumnGroup): a check box per field whose column box opens while it is
//   ticked, the required fields of the ImportColumnsKind in blue; the boxes hold the
//   letters of the worksheet's used columns, and the mapping saved in SYS.INI is ticked
//   again whenever a worksheet is chosen; 保存设置 saves a complete mapping.
//   plain (addColumnBoxes): a labelled box per field holding "" and the letters A … AZ
//   whatever the worksheet; the dialog keeps their settings itself.
// - 导入 checks (checkImport(): the workbook, the worksheet, the rows and the ticked columns,
//   each with its message; a dialog adds its own checks around them), then runs the step
//   (importRows()) guarded: the wait cursor while it works and, in a dialog with a progress
//   bar, the bar (moved by the steps that tell their progress); a DbError it throws goes to the error log and into a box with the dialog's
//   failure sentence; its report fills the result memo and its summary is shown in a box.
//
//   class TFrmGoodsInfoInPut : public TImportDialogBase {
//   public:
//       explicit TFrmGoodsInfoInPut(int muluId) : muluId_(muluId) {
//           setObjectName("FrmGoodsInfoInPut"); setCaption("商品信息导入");
//           setFileBox(FileBox::OpensWhileClosed);
//           addSourceRows("..");
//           addColumnGroup(ImportColumnsKind::Goods, columns, 3);
//           addProgressBar(); addResultMemo("NoteSuccess", "导入结果："); addButtons();
//       }
//   protected:
//       ImportOutcome importRows(const ImportRows& rows, const Progress&) override {
//           const GoodsImportReport r = ImportGoods(workbook(), rows.first, rows.last, mapping(), muluId_);
//           return {r.imported, r.lines, r.summary()};
//       }
//   };
#pragma once

#include "db/DbError.h"
#include "docs/ImportColumns.h"
#include "ui/BaseForm.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
namespace sheet {
class Workbook;
}

// One field of an import and its column box.
struct ImportColumn {
    QString key;       // the column box's object name and the mapping key ("CMBSelfCode")
    QString caption;   // its check box's or label's text
    QString name;      // the field in the messages and for assistive technology; the caption when empty
};

// The worksheet rows an import reads, first … last (1-based).
struct ImportRows {
    int first = 0;
    int last = 0;
};

// What an import step did, as the dialog shows it.
struct ImportOutcome {
    ImportOutcome() = default;
    ImportOutcome(int count, QStringList lines, QString summary = QString(), std::optional<DbError> failure = std::nullopt)
        : count(count), lines(std::move(lines)), summary(std::move(summary)), failure(std::move(failure))
    {
    }

    int count = 0;       // runImport()'s answer: the rows or documents imported
    QStringList lines;   // the result memo: each row left out and why, each document saved
    QString summary;     // the memo's last line and the box after the import; none when empty
    // A failure that stopped a step which keeps what it saved before it (the lines list
    // that); the memo ends with the failure sentence instead of the summary.
    std::optional<DbError> failure;
};

class TImportDialogBase : public BaseForm {
    Q_OBJECT
public:
    enum class FileBox {
        // Typed into: leaving the box with a path other than the open workbook's opens it;
        // a cancelled file choice keeps the open workbook.
        Reopens,
        // Typed into: leaving the box opens its path only while no workbook is open;
        // choosing a file closes the open workbook first, so a cancelled choice leaves none.
        OpensWhileClosed,
        // Read-only, the open workbook's path: a file that cannot be opened leaves the open
        // workbook as it was; a workbook opens on its first worksheet.
        ShowsWorkbook,
    };
    // Told how many rows of the range the step has dealt with.
    using Progress = std::function<void(int done)>;

    explicit TImportDialogBase(QWidget* parent = nullptr);
    ~TImportDialogBase() override;

    QLineEdit* EDSource = nullptr;          // the workbook's path
    QAbstractButton* RzButton1 = nullptr;   // asks for the file
    QComboBox* CMBTableName = nullptr;      // the worksheets
    QLineEdit* EDBegin = nullptr;           // the first row (2)
    QLineEdit* EDEnd = nullptr;             // the last row
    QProgressBar* ProgressBar1 = nullptr;   // none in a dialog that shows no progress
    QPlainTextEdit* NoteSuccess = nullptr;  // what the import did
    QPushButton* BtnSaveSet = nullptr;      // 保存设置
    QPushButton* BtnImport = nullptr;       // 导入
    QPushButton* BtnClose = nullptr;        // 关闭
    // per field, by its key: the check box (ticked columns only) and the column box
    QMap<QString, QCheckBox*> Checks;
    QMap<QString, QComboBox*> Columns;

    // Opens the workbook whose path the box holds.
    bool openWorkbook();
    void chooseFile();
    bool chooseSheet(int index);
    // Keeps the ticked mapping in SYS.INI: a complete one is saved and told ("保存设置成功！");
    // an incomplete one, or a SYS.INI that cannot be written, gives false and says nothing.
    virtual bool saveSettings();
    // Checks, then runs the import: the outcome's count; -1 when a check stopped it or the
    // step threw.
    int runImport();
    // Everything imported while the dialog was open.
    int importedTotal() const { return importedTotal_; }

protected:
    QVBoxLayout* root() const { return root_; }

    // ---- the parts, top to bottom, in the order a dialog adds them (which is its tab order)
    // The usual rows: 文件路径 (EDSource) with the file button (RzButton1, buttonText),
    // 工作表名 (CMBTableName), 导入起始行 (EDBegin, digits) and 导入终止行 (EDEnd). The grid is
    // returned for rows of the dialog's own below them (from row 4).
    QGridLayout* addSourceRows(const QString& buttonText);
    // A dialog that lays out its path, file button, worksheets and rows itself hands them over.
    void useSource(QLineEdit* path, QAbstractButton* choose, QComboBox* sheets, QLineEdit* first, QLineEdit* last);
    // Ticked columns in the group GroupMapping ("设置导入数据的对应,蓝色为必选项"), perRow fields
    // a row; the check box of a field is "CB" + its key without "CMB". The group's grid is
    // returned for the dialog's notes in it.
    QGridLayout* addColumnGroup(ImportColumnsKind kind, const QVector<ImportColumn>& columns, int perRow);
    // Plain columns: labelled boxes two a row in grid, from row on.
    void addColumnBoxes(QGridLayout* grid, int row, const QVector<ImportColumn>& columns);
    // A read-only note for the operator ("说明").
    QPlainTextEdit* addNotes(const QString& name, const QString& text, int maxHeight);
    void addProgressBar();
    // The result memo (NoteSuccess), under label when one is given.
    QPlainTextEdit* addResultMemo(const QString& name, const QString& label = QString());
    // 保存设置, 导入 and 关闭, at the right.
    void addButtons();

    // ---- what differs between the dialogs
    void setFileBox(FileBox box) { fileBox_ = box; }
    // The file dialog's caption and filter ("打开", the Excel files).
    void setFileChoice(const QString& caption, const QString& filter);
    // The error log's routine and the box's sentence when the step fails ("runImport",
    // "数据库导入出错!").
    void setFailure(const QString& routine, const QString& message);

    // The rows to import, or nothing after a check said why not. By default: a workbook is
    // open ("外部数据库没有连接!"), a worksheet chosen ("工作表没有打开!"), the first and last
    // row are numbers from 1 with the last not before the first, and every required field is
    // ticked ("…为必选项!") and every ticked one has its column ("请给…选择数据!").
    virtual std::optional<ImportRows> checkImport();
    // The dialog's import step over rows of the active worksheet. May throw DbError.
    virtual ImportOutcome importRows(const ImportRows& rows, const Progress& progress) = 0;

    const sheet::Workbook& workbook() const { return *book_; }
    // key → column letters; "" for a field without a column (a ticked column unticked).
    QMap<QString, QString> mapping() const;
    // A row whose cell in a field's column holds an error value or a formula saved without
    // its result is refused, never read as one with that field empty: "第N行：" + the first
    // such cell's ImportCellFault (docs/ImportCells.h) with the field's name; "" when none.
    QString cellFault(int row) const;
    // Opens the workbook at path (ShowsWorkbook writes the path into the box).
    bool openWorkbook(const QString& path);

private:
    void fillTickedColumns();

    QVBoxLayout* root_;
    std::unique_ptr<sheet::Workbook> book_;
    bool sheetChosen_ = false;
    int importedTotal_ = 0;
    FileBox fileBox_ = FileBox::Reopens;
    std::optional<ImportColumnsKind> kind_;   // the ticked columns' settings
    QVector<ImportColumn> columns_;
    QString fileCaption_ = QStringLiteral("打开");
    QString fileFilter_ = QStringLiteral("EXCEL文件 (*.xls *.xlt *.xlsx *.ods);;所有文件 (*)");
    QString failureRoutine_ = QStringLiteral("runImport");
    QString failureMessage_ = QStringLiteral("数据库导入出错!");
};

// Shows an import dialog modally; everything it imported while it was open.
int ShowImportDialog(TImportDialogBase* dialog, QWidget* parent = nullptr);
