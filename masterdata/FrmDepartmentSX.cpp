/*
 * Edits one department: the constructor ties each input to a column of the Department table,
 * validate passes entries to the shared check, and ShowDepartmentEditor picks the mode and the
 * parent or key before showing the form modally. BMsx, the attribute box, takes its items from
 * dictionary list 0 and accepts free text as well.
 */
#include "FrmDepartmentSX.h"

#include "OrgSteps.h"
#include "lists/ComboFillers.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

TFrmDepartmentSX::TFrmDepartmentSX(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmDepartmentSX"));
    setCaption(QStringLiteral("部门信息"));
    setTable(QStringLiteral("Department"), QStringLiteral("DepartID"));
    QGridLayout* g = fieldsLayout();
    BMid = Fields->add(g, 0, 0, QStringLiteral("部门编码: "), kit::named(new QLineEdit, QStringLiteral("BMid")), QStringLiteral("DepartCode"));
    BMname = Fields->add(g, 1, 0, QStringLiteral("部门名称: "), kit::named(new QLineEdit, QStringLiteral("BMname")), QStringLiteral("DepartName"));
    BMfzr = Fields->add(g, 2, 0, QStringLiteral("负 责 人: "), kit::named(new QLineEdit, QStringLiteral("BMfzr")), QStringLiteral("PersonFZR"));
    BMtel = Fields->add(g, 3, 0, QStringLiteral("联系方式: "), kit::named(new QLineEdit, QStringLiteral("BMtel")), QStringLiteral("Telephone"));
    BMsx = kit::named(new IdComboBox, QStringLiteral("BMsx"));
    // an attribute typed that is no item of the list is kept as -1
    BMsx->setEditable(true);
    // NoInsert keeps typed text out of the item list, so pressing Enter cannot turn it into an
    // item that has no dictionary id.
    BMsx->setInsertPolicy(QComboBox::NoInsert);
    Fields->addCombo(g, 4, 0, QStringLiteral("部门属性: "), BMsx, QStringLiteral("DepartFlag"), ComboValue::IdOrMinusOne);
    FillComboFromDictionary(BMsx, 0, DictionaryMode::Values);
    BMsx->setCurrentIndex(BMsx->count() > 0 ? 0 : -1);
    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("确认"), AfterSave::Close);
    btnCancel = addCancelButton(QStringLiteral("btnCancel"), QStringLiteral("取消"));
    resize(360, 240);
}

// A new department starts on the first attribute; with an empty list the index is -1, no choice.
void TFrmDepartmentSX::newRecord() { BMsx->setCurrentIndex(BMsx->count() > 0 ? 0 : -1); }

StepResult TFrmDepartmentSX::validate() { return DepartmentSteps::check(BMid->text(), BMname->text(), BMsx->currentText()); }

bool ShowDepartmentEditor(int Mode, int Id, QWidget* parent)
{
    auto* f = new TFrmDepartmentSX;
    // Values other than 0 and 1 open the form read-only.
    const EditMode mode = Mode == 0 ? EditMode::New : Mode == 1 ? EditMode::Modify : EditMode::View;
    f->setMode(mode);
    // For a new record Id names the parent: 7 stays 7, while -1 becomes 0, a department at the
    // top. Otherwise Id is the record to load.
    if (mode == EditMode::New) f->setTreeParent(TreeTable::departments(), Id > 0 ? Id : 0);
    else f->setRecordKey(Id);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
