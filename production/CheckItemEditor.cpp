/*
 * Builds the form on which one check item is entered or changed and prepares its record for the
 * save. The constructor ties each box to a column through Fields and leaves out the limits for
 * safety items. setEntry has to follow before the form is used, since it supplies the folder and
 * decides between a new and an existing item. On a save, beforeWrite has the entry checked from
 * the boxes, and writeRecord tidies the bound values before the base stores them.
 */
#include "CheckItemEditor.h"

#include "db/DataSet.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// A limit: digits and "." only; a text that is no number is stored as NULL.
QLineEdit* limitBox(const QString& name)
{
    auto* e = kit::named(new QLineEdit, name);
    // The pattern restricts the characters, not the form: "1.2.3" and an empty text pass too, so
    // the box alone does not guarantee a number. The box owns the validator.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), e));
    return e;
}

} // namespace

TCheckItemEditor::TCheckItemEditor(Setup setup, QWidget* parent) : TRecordEditorBase(parent), setup_(std::move(setup))
{
    const bool quality = setup_.kind == production::CheckKind::Quality;
    setCaption(setup_.caption);
    setLogName(setup_.caption);
    setHintCaption(QStringLiteral("提示"));
    setTable(production::checkKind(setup_.kind).table, QStringLiteral("CheckID"));
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));
    setNewCaption(setup_.caption + QStringLiteral("添加"));

    QGridLayout* g = fieldsLayout();
    // The right-hand box of a pair advances row, so the left one must be added first. For quality
    // the notes land in row 3 (names 0, limits 1, titles 2), for safety in row 2.
    int row = 0;
    TypeName = Fields->add(g, row, 0, setup_.classCaption, kit::named(new QLineEdit, QStringLiteral("TypeName")), QStringLiteral("TypeName"));
    MinTypeName = Fields->add(g, row++, 2, setup_.subclassCaption, kit::named(new QLineEdit, QStringLiteral("MinTypeName")),
                              QStringLiteral("MinTypeName"));
    // For safety items BeginValue and EndValue stay null, so code using them must test for that.
    if (quality) {
        BeginValue = Fields->add(g, row, 0, QStringLiteral("指标下限"), limitBox(QStringLiteral("BeginValue")), QStringLiteral("BeginValue"));
        EndValue = Fields->add(g, row++, 2, QStringLiteral("指标上限"), limitBox(QStringLiteral("EndValue")), QStringLiteral("EndValue"));
    }
    SuccessName = Fields->add(g, row, 0, QStringLiteral("通过标题"), kit::named(new QLineEdit, QStringLiteral("SuccessName")),
                              QStringLiteral("SuccessName"));
    ErrorName = Fields->add(g, row++, 2, QStringLiteral("未通过标题"), kit::named(new QLineEdit, QStringLiteral("ErrorName")),
                            QStringLiteral("ErrorName"));
    Notes = kit::named(new QPlainTextEdit, QStringLiteral("Notes"));
    Notes->setTabChangesFocus(true);
    Notes->setFixedHeight(70);
    Fields->add(g, row, 0, QStringLiteral("说    明"), Notes, QStringLiteral("Notes"), 3);

    btnLeft->setText(QStringLiteral("上条"));
    btnNext->setText(QStringLiteral("下条"));
    btnSaveClose = addSaveButton(QStringLiteral("btnSaveClose"), QStringLiteral("保存|关闭"), AfterSave::Close);
    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存"), AfterSave::Stay);
    btnSaveNew = addSaveButton(QStringLiteral("btnSaveNew"), QStringLiteral("保存|新增"), AfterSave::New);
    btnClose = addCloseButton(QStringLiteral("btnClose"), QStringLiteral("关闭"));
    resize(520, quality ? 260 : 230);
}

void TCheckItemEditor::setEntry(int folderId, int checkId, DataSet* list)
{
    folder_ = folderId;
    if (list) setBrowseList(list, QStringLiteral("CheckID"));
    // An id of 0 or less means a new item, for which no record key is set.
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

// Takes the texts from the boxes, not from Record, so they reach the check untrimmed. A new item
// goes with id 0, whatever key the base holds.
production::CheckItemInput TCheckItemEditor::input() const
{
    production::CheckItemInput in;
    in.checkId = mode() == EditMode::New ? 0 : recordKey().toInt();
    in.folderId = folder_;
    in.typeName = TypeName->text();
    in.minTypeName = MinTypeName->text();
    in.successName = SuccessName->text();
    in.errorName = ErrorName->text();
    return in;
}

StepResult TCheckItemEditor::beforeWrite()
{
    // every check, in its order, on what the database holds under the folder's lock
    return production::lockItemSave(setup_.kind, input());
}

void TCheckItemEditor::writeRecord()
{
    // texts trimmed; an empty subclass is stored empty, as the duplicate test compares it
    for (const char* f : {"TypeName", "SuccessName", "ErrorName", "Notes"}) {
        const QVariant v = Record->value(QLatin1String(f));
        // NULL stays NULL, while a text of spaces alone becomes an empty text.
        Record->setValue(QLatin1String(f), v.isNull() ? QVariant() : QVariant(v.toString().trimmed()));
    }
    Record->setValue(QStringLiteral("MinTypeName"), MinTypeName->text().trimmed());
    // Written on changes too, so setEntry must be given the item's own folder; another one would
    // move the item at the save.
    if (setup_.kind == production::CheckKind::Quality) Record->setValue(QStringLiteral("MuluID"), folder_);
    TRecordEditorBase::writeRecord();
}
