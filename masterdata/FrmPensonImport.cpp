/*
 * Turns a range of worksheet rows into persons and hands them to the staff step in a single call,
 * together with the department they are to join. One table, kColumns, drives the column boxes,
 * their stored choices and the filling of a person, so a further field starts there. checkImport
 * settles the row range or refuses with a hint, and importRows walks that range and gathers the
 * report. Adding at least one person marks the dialog as accepted, which ShowStaffImport passes on
 * as true.
 */
#include "FrmPensonImport.h"

#include "DataModule.h"
#include "StaffSteps.h"
#include "sheet/Workbook.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/Modal.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString Section = QStringLiteral("PensonInput");

// The column boxes in the dialog's order (which is also the order SYS.INI keeps them in)
// and the field of a person each one feeds.
const struct {
    QComboBox* TFrmPensonImport::*box;
    QString StaffImportRow::*field;
    // saveSettings writes under this key while formShow reads under the box's object name, so the
    // two have to be the same string for a stored choice to come back.
    const char* key;
    const char* caption;
} kColumns[] = {
    {&TFrmPensonImport::CMBCode, &StaffImportRow::code, "CMBCode", "人员编号*"},
    {&TFrmPensonImport::CMBName, &StaffImportRow::name, "CMBName", "人员姓名*"},
    {&TFrmPensonImport::CMBAddress, &StaffImportRow::address, "CMBAddress", "地址"},
    {&TFrmPensonImport::CMBPhone, &StaffImportRow::phone, "CMBPhone", "电话手机"},
    {&TFrmPensonImport::CMBSalary, &StaffImportRow::salary, "CMBSalary", "基本工资"},
    {&TFrmPensonImport::CMBNote, &StaffImportRow::note, "CMBNote", "备注"},
    {&TFrmPensonImport::CMBIdCard, &StaffImportRow::idCard, "CMBIdCard", "证件号码"},
    {&TFrmPensonImport::CMBOnWork, &StaffImportRow::onWork, "CMBOnWork", "入职日期"},
    {&TFrmPensonImport::CMBAllowance, &StaffImportRow::allowance, "CMBAllowance", "其他补贴"},
    {&TFrmPensonImport::CMBBirthday, &StaffImportRow::birthday, "CMBBirthday", "出生日期"},
};
} // namespace

TFrmPensonImport::TFrmPensonImport(int departId, QWidget* parent) : TImportDialogBase(parent), departId_(departId)
{
    setObjectName(QStringLiteral("FrmPensonImport"));
    setCaption(QStringLiteral("人员导入"));
    setFileBox(FileBox::ShowsWorkbook);
    setFileChoice(QStringLiteral("选择文件"), QStringLiteral("电子表格 (*.xls *.xlsx *.ods)"));
    setFailure(QStringLiteral("import"), QStringLiteral("导入失败!"));
    auto* g = new QGridLayout;
    root()->addLayout(g);
    EditFile = kit::named(new QLineEdit, QStringLiteral("EditFile"));
    EditFile->setReadOnly(true);
    kit::addField(g, 0, 0, QStringLiteral("文件"), EditFile, 3);
    BtnFile = kit::named(new QToolButton, QStringLiteral("BtnFile"));
    BtnFile->setText(QStringLiteral("…"));
    BtnFile->setAccessibleName(QStringLiteral("选择文件"));
    g->addWidget(BtnFile, 0, 4);
    CMBSheet = kit::named(new QComboBox, QStringLiteral("CMBSheet"));
    kit::addField(g, 1, 0, QStringLiteral("工作表"), CMBSheet, 3);
    // The member is declared as a plain QLineEdit, so a local of the real type is kept to reach
    // setAllowNegative.
    auto* firstRow = kit::named(new MoneyEdit(MoneyEdit::Count), QStringLiteral("EditFirstRow"));
    firstRow->setText(QStringLiteral("2"));
    firstRow->setAllowNegative(false);
    EditFirstRow = firstRow;
    kit::addField(g, 2, 0, QStringLiteral("开始行"), EditFirstRow);
    auto* lastRow = kit::named(new MoneyEdit(MoneyEdit::Count), QStringLiteral("EditLastRow"));
    lastRow->setAllowNegative(false);
    EditLastRow = lastRow;
    kit::addField(g, 2, 2, QStringLiteral("结束行"), EditLastRow);
    useSource(EditFile, BtnFile, CMBSheet, EditFirstRow, EditLastRow);

    QVector<ImportColumn> columns;
    for (const auto& c : kColumns) columns.append({QString::fromLatin1(c.key), QString::fromUtf8(c.caption), QString()});
    addColumnBoxes(g, 3, columns);
    // Needs addColumnBoxes to have run: it looks up the finished boxes by key, and a key without a
    // box would leave the member null.
    for (const auto& c : kColumns) this->*c.box = Columns.value(QString::fromLatin1(c.key));
    Memo = addResultMemo(QStringLiteral("Memo"));
    addButtons();
    resize(560, 480);
}

void TFrmPensonImport::formShow()
{
    if (!DM_data) return;
    for (QComboBox* c : std::as_const(Columns)) {
        // The stored text is normalised before the search, because findText matches case by
        // default: " c " is looked up as "C".
        const int i = c->findText(DM_data->sysIni().readString(Section, c->objectName()).trimmed().toUpper());
        c->setCurrentIndex(i < 0 ? 0 : i);
    }
}

// Shared by saving the settings and by the import, so neither goes ahead without the two required
// columns.
bool TFrmPensonImport::columnsChosen()
{
    if (!CMBCode->currentText().isEmpty() && !CMBName->currentText().isEmpty()) return true;
    showHint(QStringLiteral("请选择人员编号和人员姓名对应的列!"));
    return false;
}

bool TFrmPensonImport::saveSettings()
{
    if (!columnsChosen() || !DM_data) return false;
    // Boxes left empty are written too, which clears a column stored earlier.
    for (const auto& c : kColumns)
        if (!DM_data->sysIni().writeString(Section, QString::fromLatin1(c.key), (this->*c.box)->currentText())) {
            showHint(QStringLiteral("设置保存失败!"));
            return false;
        }
    showHint(QStringLiteral("设置保存成功!"));
    return true;
}

std::optional<ImportRows> TFrmPensonImport::checkImport()
{
    if (!workbook().isOpen()) {
        showHint(QStringLiteral("请选择需要导入的文件!"));
        return std::nullopt;
    }
    if (!columnsChosen()) return std::nullopt;
    // a row number that is none (junk, beyond a sheet's rows) makes no range: never row 0
    bool firstOk = false, lastOk = false;
    const int first = EditFirstRow->text().trimmed().toInt(&firstOk);
    // The last row is cut down to the sheet: with 40 rows, an entry of 500 becomes 40, and a first
    // row of 41 is then refused as an empty range.
    const int last = std::min(EditLastRow->text().trimmed().toInt(&lastOk), workbook().rowCount());
    if (!firstOk || !lastOk || first < 1 || last < first) {
        showHint(QStringLiteral("请输入正确的开始行和结束行!"));
        return std::nullopt;
    }
    return ImportRows{first, last};
}

ImportOutcome TFrmPensonImport::importRows(const ImportRows& rows, const Progress&)
{
    QVector<StaffImportRow> persons;
    QStringList refused;   // rows whose cells hold no value to take
    for (int r = rows.first; r <= rows.last; ++r) {
        // A faulty cell keeps the whole row out, so no person arrives with part of his values.
        if (const QString fault = cellFault(r); !fault.isEmpty()) {
            refused << fault;
            continue;
        }
        StaffImportRow x;
        x.sheetRow = r;
        for (const auto& c : kColumns) {
            const QString column = (this->*c.box)->currentText();
            // A field whose column box is empty stays empty in the person.
            if (!column.isEmpty()) x.*c.field = workbook().text(r, column).trimmed();
        }
        // rows left wholly empty are no persons
        if (x.code.isEmpty() && x.name.isEmpty()) continue;
        // A row with just a code or just a name still goes to the staff step; its problems come
        // back in the result.
        persons << x;
    }
    const Result<StaffImportResult> done = StaffSteps::importPersons(persons, departId_, Workstation::program());
    if (!done) return {0, {done.message()}};
    const StaffImportResult& result = *done;
    if (result.added > 0) setModalResult(QDialog::Accepted);
    // the memo opens with what the import did; no box follows
    QStringList lines{QStringLiteral("导入完成：新增%1人，未导入%2行。").arg(result.added).arg(refused.size() + result.problems.size())};
    // Both kinds of rejected rows follow the summary and are counted in it: 8 added, 2 refused
    // here and 1 problem from the step read as 8 added, 3 not imported.
    lines << refused << result.problems;
    return {result.added, lines};
}

bool ShowStaffImport(int departId, QWidget* parent)
{
    return ShowFormModal(new TFrmPensonImport(departId), parent) == QDialog::Accepted;
}
