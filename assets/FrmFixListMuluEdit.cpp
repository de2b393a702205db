/*
 * Takes one class name from the operator and writes it as an insert or as a rename. setup has to
 * run before the dialog is shown, because the mode and the id decide what formShow loads and which
 * step save calls. A successful save closes the dialog with Accepted, which ShowAssetClassEditor
 * turns into its boolean.
 */
#include "FrmFixListMuluEdit.h"

#include "AssetSteps.h"
#include "Guarded.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmFixListMuluEdit::TFrmFixListMuluEdit(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmFixListMuluEdit"));
    setCaption(QStringLiteral("资产目录"));
    setLogVisits(false);
    auto* box = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    BMname = kit::named(new QLineEdit, QStringLiteral("BMname"));
    BMname->setMinimumWidth(220);
    BMname->setProperty("dbColumn", QStringLiteral("FixedClass.FixClassName"));
    kit::addField(g, 0, 0, QStringLiteral("目录名称: "), BMname);
    box->addLayout(g);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    btnSave = kit::button(QStringLiteral("btnSave"), QStringLiteral("确认"), this);
    RzBitBtn2 = kit::button(QStringLiteral("RzBitBtn2"), QStringLiteral("取消"), this);
    bar->addWidget(btnSave);
    bar->addWidget(RzBitBtn2);
    box->addLayout(bar);
    connect(btnSave, &QPushButton::clicked, this, [this] { save(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

void TFrmFixListMuluEdit::setup(int mode, int classId)
{
    mode_ = mode;
    classId_ = classId;
}

void TFrmFixListMuluEdit::formShow()
{
    // For a new class classId_ is the parent, so loading it here would prefill the box with the
    // parent's name.
    if (mode_ != 1) return;
    guarded(this, QStringLiteral("FormShow"), [&] {
        if (const auto n = TreeStore(AssetSteps::classTable()).node(classId_)) BMname->setText(n->name);
    });
}

bool TFrmFixListMuluEdit::save()
{
    const QString name = BMname->text();
    // Trimming serves the emptiness test; a name of blanks is refused, any other goes to the step
    // as typed.
    if (name.trimmed().isEmpty()) {
        ShowInfoBox(QStringLiteral("目录名称不能为空"));
        BMname->setFocus();
        return false;
    }
    // Stays false when the step is refused or breaks off before assigning it, so the dialog
    // remains open with the typed name.
    bool saved = false;
    guardedStep(this, QStringLiteral("btnSaveClick"), QStringLiteral("数据保存失败!"), [&] {
        if (mode_ == 0) {
            const Result<int> id = AssetSteps::addClass(classId_, name, Workstation::program());
            saved = id.ok();
            if (!saved) showHint(id.message());
        } else {
            saved = showStep(AssetSteps::renameClass(classId_, name, Workstation::program()));
        }
    });
    if (!saved) return false;
    ShowInfoBox(QStringLiteral("数据保存成功!"));
    closeWithResult(QDialog::Accepted);
    return true;
}

bool ShowAssetClassEditor(int Mode, int ClassID, QWidget* parent)
{
    auto* f = new TFrmFixListMuluEdit;
    f->setup(Mode, ClassID);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
