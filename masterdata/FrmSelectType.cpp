/*
 * Asks for a goods folder or a partner category in a small modal dialog. The kind given to the
 * constructor settles the caption, the drop-down tree and the warning text. confirm copies the
 * combo's choice into chosenId_ and chosenName_, and ShowCategoryPicker collects them when the
 * form closes and hands them to its caller.
 */
#include "FrmSelectType.h"

#include "ClientIDTypeFM.h"
#include "GoodsTypeFM.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmSelectType::TFrmSelectType(CategoryKind kind, QWidget* parent) : BaseForm(parent), kind_(kind)
{
    setObjectName(QStringLiteral("FrmSelectType"));
    const bool goods = kind == CategoryKind::GoodsFolders;
    auto* root = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    Label5 = kit::named(new QLabel(goods ? QStringLiteral("商品目录") : QStringLiteral("客户范围")), QStringLiteral("Label5"));
    CBMGoodsType = kit::named(new TreeComboBox, QStringLiteral("CBMGoodsType"));
    CBMGoodsType->setMinimumWidth(200);
    Label5->setBuddy(CBMGoodsType);
    CBMGoodsType->setAccessibleName(Label5->text());
    if (goods) CBMGoodsType->setDropDown([](QComboBox* c) { ShowGoodsFolderDropDown(c, 200); });
    else CBMGoodsType->setDropDown([](QComboBox* c) { ShowClientTypeDropDown(c, 200); });
    row->addWidget(Label5);
    row->addWidget(CBMGoodsType, 1);
    root->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = kit::button(QStringLiteral("BtnOK"), QStringLiteral("确认"), this);
    BtnCancel = kit::button(QStringLiteral("BtnCancel"), QStringLiteral("取消"), this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    root->addLayout(buttons);
    // the dialog's caption is the label's text
    setCaption(Label5->text());
    connect(BtnOK, &QPushButton::clicked, this, &TFrmSelectType::confirm);
    connect(BtnCancel, &QPushButton::clicked, this, &QWidget::close);
}

// Fills the combo alone and leaves chosenId_ at 0, so closing without confirming does not count
// the preset as a choice. An id without a name, or a name without an id, is ignored.
void TFrmSelectType::preset(int id, const QString& name)
{
    if (id != 0 && !name.trimmed().isEmpty()) SetComboChoice(CBMGoodsType, id, name);
}

bool TFrmSelectType::confirm()
{
    const int id = ComboTag(CBMGoodsType);
    // Tag 0 means nothing is chosen, and the dialog stays open.
    if (id == 0) {
        ShowMessage(kind_ == CategoryKind::GoodsFolders ? QStringLiteral("请选择商品目录!") : QStringLiteral("请选择客户范围!"),
                    QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, this);
        CBMGoodsType->setFocus();
        return false;
    }
    // Stored before closeWithResult, since the formClosed handler in ShowCategoryPicker reads
    // both.
    chosenId_ = id;
    chosenName_ = CBMGoodsType->currentText().trimmed();
    closeWithResult(QDialog::Accepted);
    return true;
}

bool ShowCategoryPicker(int& Id, QString& Name, int Kind, QWidget* parent)
{
    // Tested before the cast below, so the constructor gets one of the two kinds; a Kind of 1, for
    // example, gives false without a dialog.
    if (Kind != int(CategoryKind::PartnerCategories) && Kind != int(CategoryKind::GoodsFolders)) return false;
    auto* f = new TFrmSelectType(CategoryKind(Kind));
    f->preset(Id, Name);
    int id = 0;
    QString name;
    // The choice is copied out as the form closes, so f is not touched after ShowFormModal
    // returns.
    QObject::connect(f, &BaseForm::formClosed, f, [f, &id, &name] {
        id = f->chosenId();
        name = f->chosenName();
    });
    if (ShowFormModal(f, parent) != QDialog::Accepted || id == 0) return false;
    Id = id;
    Name = name;
    return true;
}
