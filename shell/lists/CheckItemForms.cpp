/*
 * Gives check-item catalogues one editor, one set of list columns and one import mapping, varied
 * by captions and by whether the catalogue has limits. The editor is built from its Setup, then
 * setEntry chooses the folder and either a new or an existing item, and writeRecord tidies the
 * values before the base class writes them. For imports, CheckItemImportFields names the column
 * boxes and CheckItemRowsOf reads the sheet rows back under the same names. The field names recur
 * in the editor, the list and the record, so a renamed one must change in all of them.
 */
#include "CheckItemForms.h"

#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/MemoEdit.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A limit, never negative; a text that is no amount is refused by its box.
MoneyEdit* checkLimitBox(const QString& name)
{
    auto* e = kit::named(new MoneyEdit(MoneyEdit::Quantity), name);
    e->setAllowNegative(false);
    return e;
}

} // namespace

// The parameter is moved into setup_, so the body must read setup_ and not setup.
TCheckItemEditorBase::TCheckItemEditorBase(Setup setup, QWidget* parent) : TRecordEditorBase(parent), setup_(std::move(setup))
{
    setCaption(setup_.caption);
    setLogName(setup_.caption);
    setHintCaption(QStringLiteral("提示"));
    setTable(setup_.table, QStringLiteral("CheckID"));
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));
    setNewCaption(setup_.caption + QStringLiteral("添加"));

    QGridLayout* g = fieldsLayout();
    // Fields go in pairs at columns 0 and 2, and row advances with the second of a pair. With
    // limits the titles land in row 2 and the note in row 3; without them in rows 1 and 2.
    int row = 0;
    TypeName = Fields->add(g, row, 0, setup_.classCaption, kit::named(new QLineEdit, QStringLiteral("TypeName")), QStringLiteral("TypeName"));
    MinTypeName = Fields->add(g, row++, 2, setup_.subclassCaption, kit::named(new QLineEdit, QStringLiteral("MinTypeName")),
                              QStringLiteral("MinTypeName"));
    // Without limits both boxes stay null, so code that reads them must allow for that.
    if (setup_.limits) {
        BeginValue = Fields->add(g, row, 0, QStringLiteral("指标下限"), checkLimitBox(QStringLiteral("BeginValue")), QStringLiteral("BeginValue"));
        EndValue = Fields->add(g, row++, 2, QStringLiteral("指标上限"), checkLimitBox(QStringLiteral("EndValue")), QStringLiteral("EndValue"));
    }
    SuccessName = Fields->add(g, row, 0, QStringLiteral("通过标题"), kit::named(new QLineEdit, QStringLiteral("SuccessName")),
                              QStringLiteral("SuccessName"));
    ErrorName = Fields->add(g, row++, 2, QStringLiteral("未通过标题"), kit::named(new QLineEdit, QStringLiteral("ErrorName")),
                            QStringLiteral("ErrorName"));
    Notes = kit::named(new MemoEdit, QStringLiteral("Notes"));
    Notes->setFixedHeight(70);
    Fields->add(g, row, 0, QStringLiteral("说    明"), Notes, QStringLiteral("Notes"), 3);

    btnLeft->setText(QStringLiteral("上条"));
    btnNext->setText(QStringLiteral("下条"));
    btnSaveClose = addSaveButton(QStringLiteral("btnSaveClose"), QStringLiteral("保存|关闭"), AfterSave::Close);
    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存"), AfterSave::Stay);
    btnSaveNew = addSaveButton(QStringLiteral("btnSaveNew"), QStringLiteral("保存|新增"), AfterSave::New);
    btnClose = addCloseButton(QStringLiteral("btnClose"), QStringLiteral("关闭"));
    resize(520, setup_.limits ? 260 : 230);
}

// Opens the editor on an item. An id of zero or less means a new one, for which no record key is
// set; the folder is kept in both cases because writeRecord needs it.
void TCheckItemEditorBase::setEntry(int folderId, int checkId, DataSet* list)
{
    folder_ = folderId;
    if (list) setBrowseList(list, QStringLiteral("CheckID"));
    if (checkId <= 0) {
        setMode(EditMode::New);
        return;
    }
    setMode(EditMode::Modify);
    setRecordKey(checkId);
    // the caption says whether the item may be changed; without the right the base adds
    // "(无权限修改)"
    if (!lacksRight()) setCaption(setup_.caption + QStringLiteral("修改"));
}

// While new, the record key is not consulted, so a key left from an item shown earlier cannot pass
// for this one's id.
int TCheckItemEditorBase::checkId() const { return mode() == EditMode::New ? 0 : recordKey().toInt(); }

void TCheckItemEditorBase::writeRecord()
{
    for (const char* f : {"TypeName", "SuccessName", "ErrorName", "Notes"}) {
        const QVariant v = Record->value(QLatin1String(f));
        // Null stays null, while a text of blanks only becomes an empty text: "  A " is stored as
        // "A" and "   " as "".
        Record->setValue(QLatin1String(f), v.isNull() ? QVariant() : QVariant(v.toString().trimmed()));
    }
    // Taken from the box and not from the record, so a null in the record also turns into a text.
    Record->setValue(QStringLiteral("MinTypeName"), MinTypeName->text().trimmed());
    if (!setup_.folderField.isEmpty()) Record->setValue(setup_.folderField, folder_);
    // Comes last so that the base class works with the trimmed texts and the folder set above.
    TRecordEditorBase::writeRecord();
}

// Gives seven columns with limits and five without. Pass the same limits value as in the editor's
// Setup, so that list and editor show the same fields.
void AddCheckItemColumns(DataGrid* grid, const QString& classTitle, const QString& subclassTitle, bool limits)
{
    grid->addColumn(QStringLiteral("TypeName"), classTitle, 120);
    grid->addColumn(QStringLiteral("MinTypeName"), subclassTitle, 120);
    if (limits) {
        grid->addColumn(QStringLiteral("BeginValue"), QStringLiteral("指标下限"), 70);
        grid->addColumn(QStringLiteral("EndValue"), QStringLiteral("指标上限"), 70);
    }
    grid->addColumn(QStringLiteral("SuccessName"), QStringLiteral("通过标题"), 80);
    grid->addColumn(QStringLiteral("ErrorName"), QStringLiteral("未通过标题"), 80);
    grid->addColumn(QStringLiteral("Notes"), QStringLiteral("说明"), 200);
}

// Builds the import's column boxes. The CMB names are also the keys under which CheckItemRowsOf
// looks the cells up, so both must be changed together.
QVector<ItemsImportSetup::Field> CheckItemImportFields(const QString& classTitle, const QString& subclassTitle, bool limits)
{
    QVector<ItemsImportSetup::Field> fields{{QStringLiteral("CMBTypeName"), classTitle, true},
                                           {QStringLiteral("CMBMinTypeName"), subclassTitle, false}};
    if (limits)
        fields += {{QStringLiteral("CMBBeginValue"), QStringLiteral("指标下限"), false},
                   {QStringLiteral("CMBEndValue"), QStringLiteral("指标上限"), false}};
    fields += {{QStringLiteral("CMBSuccessName"), QStringLiteral("通过标题"), true},
               {QStringLiteral("CMBErrorName"), QStringLiteral("未通过标题"), true},
               {QStringLiteral("CMBNotes"), QStringLiteral("说明"), false}};
    return fields;
}

// Turns the dialog's rows into check-item rows, one for one and in the same order, keeping each
// one's sheet row number.
QVector<CheckItemImportRow> CheckItemRowsOf(const QVector<SheetItemRow>& rows)
{
    QVector<CheckItemImportRow> items;
    for (const SheetItemRow& r : rows) {
        // value() yields an empty default for a missing key, so rows of a catalogue without limits
        // simply get empty limits.
        const auto v = [&](const char* key) { return r.values.value(QString::fromLatin1(key)); };
        // The values are matched by position, so their order must follow that of
        // CheckItemImportRow.
        items.append({r.sheetRow, v("CMBTypeName"), v("CMBMinTypeName"), v("CMBBeginValue"), v("CMBEndValue"),
                      v("CMBSuccessName"), v("CMBErrorName"), v("CMBNotes")});
    }
    return items;
}
