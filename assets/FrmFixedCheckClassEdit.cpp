#include "FrmFixedCheckClassEdit.h"

#include "db/DataSet.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

const QString kItemCaption = QStringLiteral("设备巡检参数信息");

// A bound: digits and "." only, so a bound is never negative; a text that is no number is
// stored as NULL.
QLineEdit* boundBox(const QString& name)
{
    auto* e = kit::named(new QLineEdit, name);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), e));
    return e;
}

} // namespace

TFrmFixedCheckClassEdit::TFrmFixedCheckClassEdit(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmFixedCheckClassEdit"));
    setCaption(kItemCaption);
    setLogName(kItemCaption);
    setHintCaption(QStringLiteral("提示"));
    setTable(QStringLiteral("FixedCheckClass"), QStringLiteral("CheckID"));
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));
    setNewCaption(kItemCaption + QStringLiteral("添加"));

    QGridLayout* g = fieldsLayout();
    TypeName = Fields->add(g, 0, 0, QStringLiteral("巡检大类"), kit::named(new QLineEdit, QStringLiteral("TypeName")), QStringLiteral("TypeName"));
    MinTypeName = Fields->add(g, 0, 2, QStringLiteral("巡检小类"), kit::named(new QLineEdit, QStringLiteral("MinTypeName")),
                              QStringLiteral("MinTypeName"));
    BeginValue = Fields->add(g, 1, 0, QStringLiteral("指标下限"), boundBox(QStringLiteral("BeginValue")), QStringLiteral("BeginValue"));
    EndValue = Fields->add(g, 1, 2, QStringLiteral("指标上限"), boundBox(QStringLiteral("EndValue")), QStringLiteral("EndValue"));
    SuccessName = Fields->add(g, 2, 0, QStringLiteral("通过标题"), kit::named(new QLineEdit, QStringLiteral("SuccessName")),
                              QStringLiteral("SuccessName"));
    ErrorName = Fields->add(g, 2, 2, QStringLiteral("未通过标题"), kit::named(new QLineEdit, QStringLiteral("ErrorName")),
                            QStringLiteral("ErrorName"));
    Notes = kit::named(new QPlainTextEdit, QStringLiteral("Notes"));
    Notes->setTabChangesFocus(true);
    Notes->setFixedHeight(70);
    Fields->add(g, 3, 0, QStringLiteral("说    明"), Notes, QStringLiteral("Notes"), 3);

    btnLeft->setText(QStringLiteral("上条"));
    btnNext->setText(QStringLiteral("下条"));
    btnSaveClose = addSaveButton(QStringLiteral("btnSaveClose"), QStringLiteral("保存|关闭"), AfterSave::Close);
    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存"), AfterSave::Stay);
    btnSaveNew = addSaveButton(QStringLiteral("btnSaveNew"), QStringLiteral("保存|新增"), AfterSave::New);
    btnClose = addCloseButton(QStringLiteral("btnClose"), QStringLiteral("关闭"));
    resize(520, 260);
}

void TFrmFixedCheckClassEdit::setEntry(int classId, int checkId, DataSet* list)
{
    class_ = classId;
    if (list) setBrowseList(list, QStringLiteral("CheckID"));
    if (checkId <= 0) {
        setMode(EditMode::New);
        return;
    }
    setMode(EditMode::Modify);
    setRecordKey(checkId);
    // without the right the base adds "(无权限修改)"
    if (!lacksRight()) setCaption(kItemCaption + QStringLiteral("修改"));
}

equipment::CheckItemInput TFrmFixedCheckClassEdit::input() const
{
    equipment::CheckItemInput in;
    in.checkId = mode() == EditMode::New ? 0 : recordKey().toInt();
    in.classId = class_;
    in.typeName = TypeName->text();
    in.minTypeName = MinTypeName->text();
    in.successName = SuccessName->text();
    in.errorName = ErrorName->text();
    return in;
}

StepResult TFrmFixedCheckClassEdit::beforeWrite() { return equipment::lockItemSave(input()); }

void TFrmFixedCheckClassEdit::writeRecord()
{
    for (const char* f : {"TypeName", "SuccessName", "ErrorName", "Notes"}) {
        const QVariant v = Record->value(QLatin1String(f));
        Record->setValue(QLatin1String(f), v.isNull() ? QVariant() : QVariant(v.toString().trimmed()));
    }
    Record->setValue(QStringLiteral("MinTypeName"), MinTypeName->text().trimmed());
    Record->setValue(QStringLiteral("FixClassID"), class_);
    TRecordEditorBase::writeRecord();
}

bool ShowCheckItemEditor(int FixClassID, int CheckID, DataSet* ItemRows, QWidget* parent)
{
    auto* f = new TFrmFixedCheckClassEdit;
    f->setEntry(FixClassID, CheckID, ItemRows);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
