/*
 * Builds a small dialog in code, with the picture on the left, the text lines on the right and a
 * close button below, and shows it modally. The version line is read from DM_data once, at
 * construction.
 */
#include "FrmABOUT.h"

#include "DataModule.h"
#include "nav/NavArt.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmABOUT::TFrmABOUT(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmABOUT"));
    setCaption(QStringLiteral("关于.."));
    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* picture = kit::named(new QLabel, QStringLiteral("Image1"));
    picture->setPixmap(nav::TopBarPicture(QSize(160, 110)));
    // The picture carries no text of its own, so screen readers get this name instead.
    picture->setAccessibleName(QStringLiteral("Brixel"));
    body->addWidget(picture);
    auto* text = new QVBoxLayout;
    auto* product = kit::named(new QLabel(QStringLiteral("Brixel砖厂行业管理系统")), QStringLiteral("LabProduct"));
    QFont f = product->font();
    // Four points above the label's own font, so 9 becomes 13 and the heading follows the
    // desktop's font size.
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    product->setFont(f);
    text->addWidget(product);
    // Without a data module the label shows just its prefix.
    const QString version = DM_data ? DM_data->ProgramVersion : QString();
    text->addWidget(kit::named(new QLabel(QStringLiteral("版本：") + version), QStringLiteral("LabVersion")));
    text->addWidget(kit::named(new QLabel(QStringLiteral("网站：https://www.brixel.example/")), QStringLiteral("LabWeb")));
    text->addWidget(kit::named(new QLabel(QStringLiteral("邮箱：support@brixel.example")), QStringLiteral("LabMail")));
    text->addStretch();
    body->addLayout(text, 1);
    root->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    buttons->addWidget(BtnClose);
    root->addLayout(buttons);
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
}

void ShowAbout() { ShowFormModal(new TFrmABOUT); }
