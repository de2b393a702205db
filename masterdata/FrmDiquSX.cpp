/*
 * Edits one region of the Diqu table: the constructor binds code and name, validate hands both to
 * the region check, and EditRegion prepares the form for its mode and runs it modally.
 */
#include "FrmDiquSX.h"

#include "Common.h"
#include "Guarded.h"
#include "RegionSteps.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>

TFrmDiquSX::TFrmDiquSX(QWidget* parent) : TRecordEditorBase(parent)
{
    setObjectName(QStringLiteral("FrmDiquSX"));
    setCaption(QStringLiteral("地址信息"));
    setHintCaption(QStringLiteral("提示"));
    setTable(QStringLiteral("Diqu"), QStringLiteral("AddID"));
    QGridLayout* g = fieldsLayout();
    EditCode = Fields->add(g, 0, 0, QStringLiteral("区域编码: "), kit::named(new QLineEdit, QStringLiteral("EditCode")),
                           QStringLiteral("AddCode"));
    EditName = Fields->add(g, 1, 0, QStringLiteral("区域名称: "), kit::named(new QLineEdit, QStringLiteral("EditName")),
                           QStringLiteral("AddName"));
    BtnOK = addSaveButton(QStringLiteral("BtnOK"), QStringLiteral("确认"), AfterSave::Close);
    BtnCancel = addCancelButton(QStringLiteral("BtnCancel"), QStringLiteral("取消"));
    resize(320, 140);
}

StepResult TFrmDiquSX::validate() { return RegionSteps::check(EditCode->text(), EditName->text()); }

bool EditRegion(int Mode, int AddID, QWidget* parent)
{
    auto* f = new TFrmDiquSX;
    if (Mode == 0) {
        int under = 0;
        // The parent is looked up before the form is shown. If that fails, the form has not yet
        // gone to ShowFormModal, so the second callback deletes it and the caller gets false, as
        // after a cancel.
        if (!guarded(QStringLiteral("TFrmDiquSX"), QStringLiteral("EditRegion"), QStringLiteral("地址信息"),
                     [&] { under = RegionSteps::parentForNew(AddID); }, [&] { delete f; }))
            return false;
        f->setMode(EditMode::New);
        f->setTreeParent(RegionSteps::regionTable(), under);
    } else {
        // The key is AddID itself here; a mode other than 0 or 1 gives the read-only view.
        f->setMode(Mode == 1 ? EditMode::Modify : EditMode::View);
        f->setRecordKey(AddID);
    }
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
