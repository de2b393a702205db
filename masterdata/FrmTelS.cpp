/*
 * Shows the company phone book as a filtered grid. The constructor lays out the filters and
 * columns, formShow loads the posts and runs the first query, and listQuery puts the chosen
 * conditions on orgsql::phoneBook. The filters are not connected to refresh here; that is left to
 * BtnRefresh.
 */
#include "FrmTelS.h"

#include "OrgQueries.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

TFrmTelS::TFrmTelS(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmTelS"));
    setCaption(QStringLiteral("通讯录"));
    setLogName(QStringLiteral("企业通讯录"));
    setExportTitle(QStringLiteral("企业通讯录表"));
    setCountSuffix(QString());
    BtnRefresh = addCommand(QStringLiteral("BtnRefresh"), QStringLiteral("刷新"));
    // the phone book's tool bar: 刷新, 导出, 退出
    BtnSearch->setVisible(false);
    BtnColumnsMenu->setVisible(false);

    QGridLayout* s = searchLayout();
    EditCode = kit::named(new QLineEdit, QStringLiteral("EditCode"));
    kit::addField(s, 0, 0, QStringLiteral("人员编号"), EditCode);
    EditName = kit::named(new QLineEdit, QStringLiteral("EditName"));
    kit::addField(s, 0, 2, QStringLiteral("姓名"), EditName);
    CMBPost = kit::named(new IdComboBox, QStringLiteral("CMBPost"));
    kit::addField(s, 0, 4, QStringLiteral("人员岗位"), CMBPost);
    CMBOnDuty = kit::named(new QComboBox, QStringLiteral("CMBOnDuty"));
    // listQuery tests these items by index, so their order must stay: 0 everyone, 1 on duty, 2 off
    // duty.
    CMBOnDuty->addItems({QStringLiteral("显示全部"), QStringLiteral("显示在岗"), QStringLiteral("显示离岗")});
    kit::addField(s, 0, 6, QStringLiteral("是否在岗"), CMBOnDuty);

    DBGrid1->addColumn(QStringLiteral("C_code"), QStringLiteral("人员编码"), 80);
    DBGrid1->addColumn(QStringLiteral("C_name"), QStringLiteral("姓名"), 80);
    DBGrid1->addColumn(QStringLiteral("C_dutyS"), QStringLiteral("职位"), 90);
    DBGrid1->addColumn(QStringLiteral("C_addtel"), QStringLiteral("联系方式"), 120);
    DBGrid1->addColumn(QStringLiteral("I_signed"), QStringLiteral("是否在岗"), 70);
    connect(BtnRefresh, &QAction::triggered, this, [this] { refresh(); });
}

void TFrmTelS::formShow()
{
    FillComboFromDictionary(CMBPost, 2, DictionaryMode::Values);
    // The blank goes in after the fill and is selected before refresh, so the first query is not
    // narrowed by a post.
    CMBPost->insertItem(0, QString());   // any post
    CMBPost->setCurrentIndex(0);
    refresh();
}

ListQuery TFrmTelS::listQuery()
{
    ListQuery q(orgsql::phoneBook());
    q.contains(QStringLiteral("a.C_code"), EditCode->text()).contains(QStringLiteral("a.C_name"), EditName->text());
    const int post = CMBPost->currentId();
    // An id of 0 or below, as for no chosen post, leaves the condition out.
    q.equals(QStringLiteral("a.C_dutyS"), post, post > 0);
    // A row whose I_signed is null meets neither of these two conditions, so it can appear under
    // index 0 alone.
    if (CMBOnDuty->currentIndex() == 1) q.where(QStringLiteral("a.I_signed = 1"));
    if (CMBOnDuty->currentIndex() == 2) q.where(QStringLiteral("a.I_signed = 0"));
    return q;
}
