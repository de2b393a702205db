/*
 * Sets up the one-field editor of a goods folder and opens it for a new, renamed or viewed folder.
 * The base editor is told the table, key and bound column; validate() adds the check of the name,
 * and ShowGoodsFolderEditor() chooses the mode before the dialog is shown.
 */
#include "FrmGoodsListMuluEdit.h"

#include "GoodsSteps.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

TFrmGoodsListMuluEdit::TFrmGoodsListMuluEdit(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmGoodsListMuluEdit"));
    setCaption(QStringLiteral("商品目录"));
    setTable(QStringLiteral("GoodsMulu"), QStringLiteral("MuluID"));
    setModifyRight(Right(0));
    BMname = Fields->add(fieldsLayout(), 0, 0, QStringLiteral("目录名称: "), kit::named(new QLineEdit, QStringLiteral("BMname")),
                         QStringLiteral("MuluName"));
    BMname->setMinimumWidth(220);
    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("确认"), AfterSave::Close);
    btnCancel = addCancelButton(QStringLiteral("btnCancel"), QStringLiteral("取消"));
}

StepResult TFrmGoodsListMuluEdit::validate()
{
    // A name of blanks alone is refused as empty.
    if (BMname->text().trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("目录名称不能为空"), QStringLiteral("BMname"));
    return StepResult::done();
}

bool ShowGoodsFolderEditor(int Mode, int Id, QWidget* parent)
{
    auto* f = new TFrmGoodsListMuluEdit;
    if (Mode == 0) {
        f->setMode(EditMode::New);
        // Any Id that is not positive means a top folder: -1 becomes parent 0, while 7 stays 7.
        f->setTreeParent(GoodsSteps::folderTable(), Id > 0 ? Id : 0);
    } else {
        // Any Mode other than 0 and 1 opens the folder for viewing, not just 2.
        f->setMode(Mode == 1 ? EditMode::Modify : EditMode::View);
        f->setRecordKey(Id);
    }
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
