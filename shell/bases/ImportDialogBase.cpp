/*
 * Assembles a spreadsheet import dialog from parts and drives it from file to result. A derived
 * constructor adds the parts; from then on openWorkbook() loads the file, chooseSheet() activates
 * a worksheet and sets the last row, and runImport() passes the range from checkImport() to the
 * derived importRows(). book_ and sheetChosen_ carry the state between these steps. Whether kind_
 * is set separates dialogs with ticked columns from those with plain boxes: it governs refilling,
 * required fields and saving.
 */
#include "ImportDialogBase.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "docs/DocRoutines.h"
#include "docs/ImportCells.h"
#include "sheet/Workbook.h"
#include "ui/Busy.h"
#include "ui/FileDialogs.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Plain column boxes offer A … AZ before any workbook is open, so that the saved columns
// show at once.
const int kPlainColumnCount = 52;

QString nameOf(const ImportColumn& c) { return c.name.isEmpty() ? c.caption : c.name; }
} // namespace

// book_ starts as a Workbook with no file rather than as null, so isOpen() and workbook() can be
// used before a file is chosen.
TImportDialogBase::TImportDialogBase(QWidget* parent)
    : BaseForm(parent), root_(new QVBoxLayout(this)), book_(std::make_unique<sheet::Workbook>())
{
}

TImportDialogBase::~TImportDialogBase() = default;

// ---------------------------------------------------------------- the parts

QGridLayout* TImportDialogBase::addSourceRows(const QString& buttonText)
{
    auto* source = new QGridLayout;
    auto* path = kit::named(new QLineEdit, QStringLiteral("EDSource"));
    QPushButton* choose = kit::button(QStringLiteral("RzButton1"), buttonText, this);
    choose->setAccessibleName(QStringLiteral("选择文件"));
    kit::addField(source, 0, 0, QStringLiteral("文件路径"), path);
    source->addWidget(choose, 0, 2);
    auto* sheets = kit::named(new QComboBox, QStringLiteral("CMBTableName"));
    kit::addField(source, 1, 0, QStringLiteral("工作表名"), sheets);
    // row numbers as typed: what is no row number is refused by the checks below
    auto* first = kit::named(new MoneyEdit(MoneyEdit::Count), QStringLiteral("EDBegin"));
    first->setText(QStringLiteral("2"));
    auto* last = kit::named(new MoneyEdit(MoneyEdit::Count), QStringLiteral("EDEnd"));
    for (MoneyEdit* row : {first, last}) row->setAllowNegative(false);
    kit::addField(source, 2, 0, QStringLiteral("导入起始行"), first);
    kit::addField(source, 3, 0, QStringLiteral("导入终止行"), last);
    root_->addLayout(source);
    useSource(path, choose, sheets, first, last);
    return source;
}

void TImportDialogBase::useSource(QLineEdit* path, QAbstractButton* choose, QComboBox* sheets, QLineEdit* first,
                                  QLineEdit* last)
{
    EDSource = path;
    RzButton1 = choose;
    CMBTableName = sheets;
    EDBegin = first;
    EDEnd = last;
    // a path typed by hand opens its workbook when the box is left
    connect(EDSource, &QLineEdit::editingFinished, this, [this] {
        const QString typed = EDSource->text().trimmed();
        if (typed.isEmpty() || fileBox_ == FileBox::ShowsWorkbook) return;
        // A closed workbook is opened in both typed modes; an open one is replaced only under
        // Reopens and only by a different path. After a failed open nothing is open, so leaving
        // the box again tries the path again.
        if (!book_->isOpen() || (fileBox_ == FileBox::Reopens && book_->path() != typed)) openWorkbook();
    });
    connect(RzButton1, &QAbstractButton::clicked, this, &TImportDialogBase::chooseFile);
    // activated comes only from the user's choice, not from clear(), addItems() or
    // setCurrentIndex(), so filling the list in openWorkbook() does not choose a worksheet by
    // itself.
    connect(CMBTableName, &QComboBox::activated, this, &TImportDialogBase::chooseSheet);
}

QGridLayout* TImportDialogBase::addColumnGroup(ImportColumnsKind kind, const QVector<ImportColumn>& columns, int perRow)
{
    // Setting kind_ is what turns on the refilling in chooseSheet(), the required fields in
    // checkImport() and the saving in saveSettings().
    kind_ = kind;
    columns_ = columns;
    auto* group = kit::named(new QGroupBox(QStringLiteral("设置导入数据的对应,蓝色为必选项")), QStringLiteral("GroupMapping"));
    auto* grid = new QGridLayout(group);
    const QStringList required = RequiredImportColumnKeys(kind);
    int i = 0;
    for (const ImportColumn& c : columns) {
        auto* check = kit::named(new QCheckBox(c.caption), QStringLiteral("CB") + c.key.mid(3));
        auto* combo = kit::named(new QComboBox, c.key);
        combo->setAccessibleName(nameOf(c));
        combo->setEnabled(false);
        if (required.contains(c.key)) check->setStyleSheet(QStringLiteral("color: blue"));
        // Each field takes two grid columns. With perRow 3, field 4 (counted from 0) has its check
        // box at row 1, column 2 and its combo at column 3.
        grid->addWidget(check, i / perRow, (i % perRow) * 2);
        grid->addWidget(combo, i / perRow, (i % perRow) * 2 + 1);
        Checks.insert(c.key, check);
        Columns.insert(c.key, combo);
        connect(check, &QCheckBox::toggled, combo, [combo](bool on) {
            combo->setEnabled(on);
            // Clearing the choice means that ticking the field again starts without a column
            // instead of bringing back the earlier one.
            if (!on) combo->setCurrentIndex(-1);
        });
        ++i;
    }
    root_->addWidget(group);
    return grid;
}

// Leaves kind_ unset and Checks empty. mapping() therefore takes each box's text as it stands,
// checkImport() skips the column checks, and the base saveSettings() returns false.
void TImportDialogBase::addColumnBoxes(QGridLayout* grid, int row, const QVector<ImportColumn>& columns)
{
    columns_ = columns;
    // The empty first entry lets the user leave a field without a column.
    QStringList letters{QString()};
    for (int n = 1; n <= kPlainColumnCount; ++n) letters << ColumnLetters(n);
    int col = 0;
    for (const ImportColumn& c : columns) {
        auto* combo = kit::named(new QComboBox, c.key);
        kit::addField(grid, row, col, c.caption, combo);
        combo->addItems(letters);
        Columns.insert(c.key, combo);
        // Label and box fill columns 0 and 1, then 2 and 3, before the row advances: three fields
        // from row 4 start at (4,0), (4,2) and (5,0).
        col = col == 0 ? 2 : 0;
        if (col == 0) ++row;
    }
}

QPlainTextEdit* TImportDialogBase::addNotes(const QString& name, const QString& text, int maxHeight)
{
    auto* notes = kit::named(new MemoEdit(text), name);
    notes->setReadOnly(true);
    notes->setAccessibleName(QStringLiteral("说明"));
    notes->setMaximumHeight(maxHeight);
    root_->addWidget(notes);
    return notes;
}

void TImportDialogBase::addProgressBar()
{
    ProgressBar1 = kit::named(new QProgressBar, QStringLiteral("ProgressBar1"));
    root_->addWidget(ProgressBar1);
}

// Every dialog that runs an import has to call this, since runImport() writes to NoteSuccess
// without testing it; only ProgressBar1 is optional there.
QPlainTextEdit* TImportDialogBase::addResultMemo(const QString& name, const QString& label)
{
    NoteSuccess = kit::named(new MemoEdit, name);
    NoteSuccess->setReadOnly(true);
    NoteSuccess->setAccessibleName(QStringLiteral("导入结果"));
    if (!label.isEmpty()) {
        auto* caption = new QLabel(label);
        caption->setBuddy(NoteSuccess);
        root_->addWidget(caption);
    }
    root_->addWidget(NoteSuccess, 1);
    return NoteSuccess;
}

void TImportDialogBase::addButtons()
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnSaveSet = kit::button(QStringLiteral("BtnSaveSet"), QStringLiteral("保存设置"), this);
    BtnImport = kit::button(QStringLiteral("BtnImport"), QStringLiteral("导入"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    buttons->addWidget(BtnSaveSet);
    buttons->addWidget(BtnImport);
    buttons->addWidget(BtnClose);
    root_->addLayout(buttons);
    // saveSettings() is virtual, so the button reaches a derived dialog's override, which is how a
    // dialog with plain boxes can keep its own settings.
    connect(BtnSaveSet, &QPushButton::clicked, this, &TImportDialogBase::saveSettings);
    connect(BtnImport, &QPushButton::clicked, this, &TImportDialogBase::runImport);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TImportDialogBase::setFileChoice(const QString& caption, const QString& filter)
{
    fileCaption_ = caption;
    fileFilter_ = filter;
}

void TImportDialogBase::setFailure(const QString& routine, const QString& message)
{
    failureRoutine_ = routine;
    failureMessage_ = message;
}

// ---------------------------------------------------------------- the workbook

void TImportDialogBase::chooseFile()
{
    // Closed before the question is asked, so after a cancelled choice checkImport() stops at the
    // workbook check.
    if (fileBox_ == FileBox::OpensWhileClosed) {
        book_->close();
        sheetChosen_ = false;
    }
    const QString path = AskOpenFileName(fileCaption_, EDSource->text(), fileFilter_, this);
    if (fileBox_ == FileBox::ShowsWorkbook) {
        // The path box is left alone here; openWorkbook() writes the path only after the file has
        // opened, so the box keeps naming the open workbook.
        if (!path.isEmpty()) openWorkbook(path);
        return;
    }
    EDSource->setFocus();
    // a cancelled choice keeps the workbook that is open, unless choosing closed it
    if (path.isEmpty() && fileBox_ == FileBox::Reopens) return;
    // Under OpensWhileClosed a cancelled choice arrives here with an empty path and blanks the
    // box, in step with the closed workbook.
    EDSource->setText(path);
    if (!path.isEmpty()) openWorkbook();
}

bool TImportDialogBase::openWorkbook() { return openWorkbook(EDSource->text().trimmed()); }

bool TImportDialogBase::openWorkbook(const QString& path)
{
    const bool showsWorkbook = fileBox_ == FileBox::ShowsWorkbook;
    // a typed path that cannot be read leaves nothing open: the box no longer names the
    // workbook that was
    if (!showsWorkbook) {
        sheetChosen_ = false;
        CMBTableName->clear();
        book_->close();
    }
    // Loaded into a separate object and moved into book_ only on success; under ShowsWorkbook a
    // failed open thus leaves the current workbook, its worksheet list and its path untouched.
    auto book = std::make_unique<sheet::Workbook>();
    try {
        book->open(path);
    } catch (const sheet::SheetError& e) {
        showHint(e.message());
        return false;
    }
    book_ = std::move(book);
    if (showsWorkbook) EDSource->setText(path);
    CMBTableName->clear();
    CMBTableName->addItems(book_->sheetNames());
    if (showsWorkbook) {
        CMBTableName->setCurrentIndex(0);
        // Called directly because setCurrentIndex() does not emit activated.
        chooseSheet(0);
    } else {
        // addItems() on an empty combo selects the first entry by itself. Resetting to -1 keeps
        // the box from showing a worksheet that was never activated while sheetChosen_ is false.
        CMBTableName->setCurrentIndex(-1);
        CMBTableName->setFocus();
    }
    return true;
}

bool TImportDialogBase::chooseSheet(int index)
{
    if (!book_->isOpen() || !book_->activate(index)) return false;
    sheetChosen_ = true;
    // Replaces whatever last row was typed, at each choice of a worksheet; the first row is kept.
    EDEnd->setText(QString::number(book_->rowCount()));
    if (kind_) fillTickedColumns();
    return true;
}

// Rebuilds the column boxes for the active worksheet, then applies the saved mapping. A field the
// user had ticked but that has no saved column stays ticked with an empty box, which checkImport()
// then reports.
void TImportDialogBase::fillTickedColumns()
{
    QStringList letters;
    for (int c = 1; c <= book_->columnCount(); ++c) letters << ColumnLetters(c);
    for (QComboBox* combo : std::as_const(Columns)) {
        combo->clear();
        combo->addItems(letters);
        // Without this the first letter would be preselected and an untouched field would silently
        // map to column A.
        combo->setCurrentIndex(-1);
    }
    const QMap<QString, QString> saved = ReadImportColumns(DM_data->sysIni(), *kind_);
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (it.value().isEmpty() || !Columns.contains(it.key())) continue;
        Checks[it.key()]->setChecked(true);
        // A letter the worksheet lacks matches no entry and leaves the box empty: a saved F on a
        // sheet with columns A to D gives a ticked field without a column, and checkImport() asks
        // for one.
        Columns[it.key()]->setCurrentText(it.value());
    }
}

// ---------------------------------------------------------------- the mapping

QString TImportDialogBase::cellFault(int row) const
{
    const QMap<QString, QString> columns = mapping();
    // Goes through the fields in the order the dialog declared them and stops at the first fault,
    // so a row yields one message at most.
    for (const ImportColumn& c : std::as_const(columns_)) {
        QString name = c.name.isEmpty() ? c.caption : c.name;
        if (name.endsWith(QLatin1Char('*'))) name.chop(1);   // the mark of a required field
        const QString fault = ImportCellFault(*book_, row, columns.value(c.key), name);
        if (!fault.isEmpty()) return QStringLiteral("第%1行：").arg(row) + fault;
    }
    return QString();
}

QMap<QString, QString> TImportDialogBase::mapping() const
{
    QMap<QString, QString> m;
    for (auto it = Columns.begin(); it != Columns.end(); ++it) {
        const QCheckBox* check = Checks.value(it.key());
        // No check box means a plain field, whose text counts as it stands; a ticked field gives
        // its letters, an unticked one "". Each key in Columns is present in the result either
        // way.
        m.insert(it.key(), !check || check->isChecked() ? it.value()->currentText().trimmed() : QString());
    }
    return m;
}

bool TImportDialogBase::saveSettings()
{
    if (!kind_) return false;
    const QMap<QString, QString> m = mapping();
    // Tested before anything is written, so an incomplete mapping does not overwrite the saved
    // one.
    if (!ImportColumnsComplete(*kind_, m)) return false;
    if (!SaveImportColumns(DM_data->sysIni(), *kind_, m)) return false;
    ShowInfoBox(QStringLiteral("保存设置成功！"));
    return true;
}

// ---------------------------------------------------------------- the import

std::optional<ImportRows> TImportDialogBase::checkImport()
{
    // The checks run from the file down to the columns; the first that fails shows its message and
    // ends the import.
    if (!book_->isOpen()) {
        showHint(QStringLiteral("外部数据库没有连接!"));
        return std::nullopt;
    }
    if (!sheetChosen_) {
        showHint(QStringLiteral("工作表没有打开!"));
        return std::nullopt;
    }
    bool ok = false;
    const int first = EDBegin->text().trimmed().toInt(&ok);
    // toInt() clears ok for empty text, for anything that is no whole number and for values beyond
    // int, so these all end in the same message as 0.
    if (!ok || first < 1) {
        showHint(QStringLiteral("导入起始行错误!"));
        EDBegin->setFocus();
        return std::nullopt;
    }
    const int last = EDEnd->text().trimmed().toInt(&ok);
    if (!ok || last < 1) {
        showHint(QStringLiteral("导入终止行错误!"));
        EDEnd->setFocus();
        return std::nullopt;
    }
    // Equal values pass and import a single row.
    if (last < first) {
        showHint(QStringLiteral("导入终止行比起始行小!"));
        return std::nullopt;
    }
    const QStringList required = kind_ ? RequiredImportColumnKeys(*kind_) : QStringList();
    for (const ImportColumn& c : std::as_const(columns_)) {
        const QCheckBox* check = Checks.value(c.key);
        // Plain fields have no check box and may stay empty; a dialog that needs one filled has to
        // check it in its own override.
        if (!check) continue;
        if (required.contains(c.key) && !check->isChecked()) {
            showHint(nameOf(c) + QStringLiteral("为必选项!"));
            return std::nullopt;
        }
        if (check->isChecked() && Columns[c.key]->currentText().trimmed().isEmpty()) {
            showHint(QStringLiteral("请给") + nameOf(c) + QStringLiteral("选择数据!"));
            return std::nullopt;
        }
    }
    return ImportRows{first, last};
}

int TImportDialogBase::runImport()
{
    const std::optional<ImportRows> rows = checkImport();
    if (!rows) return -1;
    // Cleared only after the checks pass, so a refused import leaves the previous result readable.
    NoteSuccess->clear();
    // Stays an empty function when there is no bar. importRows() has to test it before calling,
    // because calling an empty std::function throws std::bad_function_call.
    Progress progress;
    if (ProgressBar1) {
        // Both ends count: rows 2 to 101 give a maximum of 100.
        ProgressBar1->setRange(0, rows->last - rows->first + 1);
        ProgressBar1->setValue(0);
        progress = [this](int done) {
            ProgressBar1->setValue(std::min(done, ProgressBar1->maximum()));
            // Lets the bar repaint during the step while holding back clicks and keys, which could
            // otherwise start a second import or close the dialog in the middle of this one.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }
    ImportOutcome outcome;
    {
        // every import, with a bar or without, and whatever way its step ends
        const BusyCursor busy;
        // outcome is assigned only if importRows() returns; when it throws, neither the total nor
        // the memo receives anything from this run.
        if (!guardedStep(this, failureRoutine_, failureMessage_, [&] { outcome = importRows(*rows, progress); }))
            return -1;
    }
    // Added before the failure is looked at, so rows saved ahead of it count towards the total as
    // well.
    importedTotal_ += outcome.count;
    // what was saved before a failure is listed too
    for (const QString& line : std::as_const(outcome.lines)) NoteSuccess->appendPlainText(line);
    if (outcome.failure) {
        NoteSuccess->appendPlainText(failureMessage_);
        ReportStepFailure(*outcome.failure, formClassName(), failureRoutine_, failureMessage_, hintCaption());
        // Answers the count rather than -1, since part of the work was kept; the summary is
        // skipped and the bar stays where it stopped.
        return outcome.count;
    }
    // Fills the bar even if the step reported no progress or stopped reporting before the last
    // row.
    if (ProgressBar1) ProgressBar1->setValue(ProgressBar1->maximum());
    if (!outcome.summary.isEmpty()) {
        NoteSuccess->appendPlainText(outcome.summary);
        showHint(outcome.summary);
    }
    return outcome.count;
}

int ShowImportDialog(TImportDialogBase* dialog, QWidget* parent)
{
    int imported = 0;
    // read as it closes: the dialog is freed with its host
    QObject::connect(dialog, &BaseForm::formClosed, dialog, [dialog, &imported] { imported = dialog->importedTotal(); });
    ShowFormModal(dialog, parent);
    return imported;
}
