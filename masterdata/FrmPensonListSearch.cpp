/*
 * Lets an operator pick staff from a searchable grid. The caller's role, department and extra SQL
 * are stored by setCaller, which has to run before the form shows, because formShow turns them
 * into a preselected department and a hidden role panel. listQuery then builds the SQL anew from
 * the stored values and the current state of the controls. The search box is wired through
 * requeryOn, while the department, the stopped box and the role boxes wait for BtnQuery.
 */
#include "FrmPensonListSearch.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "OrgQueries.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFrmPensonListSearch::TFrmPensonListSearch(QWidget* parent) : TPickerBase(parent)
{
    setObjectName(QStringLiteral("FrmPensonListSearch"));
    setCaption(QStringLiteral("人员选择"));
    HintLabel->hide();
    QGridLayout* s = searchLayout();
    CMBDepartID = kit::named(new IdComboBox(this), QStringLiteral("CMBDepartID"));
    CMBDepartID->setEditable(true);
    CMBDepartID->setInsertPolicy(QComboBox::NoInsert);
    kit::addField(s, 0, 0, QStringLiteral("部    门"), CMBDepartID);
    SPDepartID = kit::named(new QToolButton(this), QStringLiteral("SPDepartID"));
    SPDepartID->setText(QStringLiteral("…"));
    SPDepartID->setAccessibleName(QStringLiteral("选择部门"));
    s->addWidget(SPDepartID, 0, 2);
    NoteValue = addSearchBox(QStringLiteral("搜索条件"), QStringLiteral("NoteValue"), 0, 3);
    requeryOn(NoteValue);
    CBStopped = kit::named(new QCheckBox(QStringLiteral("含停用"), this), QStringLiteral("CBStopped"));
    s->addWidget(CBStopped, 0, 5);
    BtnQuery = kit::button(QStringLiteral("BtnQuery"), QStringLiteral("查询"), this);
    s->addWidget(BtnQuery, 0, 6);

    RolePanel = kit::named(new QWidget(this), QStringLiteral("RolePanel"));
    auto* roles = new QHBoxLayout(RolePanel);
    roles->setContentsMargins(0, 0, 0, 0);
    auto* rolesLabel = new QLabel(QStringLiteral("人员属性"), RolePanel);
    roles->addWidget(rolesLabel);
    // The boxes line up in the order of the calls below, which is not the order of their bits in
    // listQuery: CBonther comes last here but has bit 16.
    const auto box = [&](const char* name, const char* caption) {
        auto* c = kit::named(new QCheckBox(QString::fromUtf8(caption), RolePanel), QString::fromLatin1(name));
        roles->addWidget(c);
        return c;
    };
    CBJIashi = box("CBJIashi", "驾驶员");
    CBYewu = box("CBYewu", "业务员");
    CBcaiwu = box("CBcaiwu", "财务员");
    CBXinxi = box("CBXinxi", "库管员");
    CBBanyun = box("CBBanyun", "搬运员");
    CBMadeMan = box("CBMadeMan", "生产员");
    CBonther = box("CBonther", "其他人员");
    roles->addStretch();
    s->addWidget(RolePanel, 1, 0, 1, 7);

    Grid->addColumn(QStringLiteral("DepartName"), QStringLiteral("部门"), 100);
    Grid->addColumn(QStringLiteral("C_code"), QStringLiteral("人员编码"), 80);
    Grid->addColumn(QStringLiteral("C_name"), QStringLiteral("姓名"), 80);
    Grid->addColumn(QStringLiteral("C_addtel"), QStringLiteral("联系电话"), 110);
    Grid->addColumn(QStringLiteral("PensonSx"), QStringLiteral("人员属性"), 160);
    StatusHint = kit::named(new QLabel(QStringLiteral("说明：除搜索条件外，选择其他条件后点查询，双击列表即可选择返回。"), this),
                            QStringLiteral("StatusHint"));
    // The hint is placed under the picker's content when the base's layout is a QVBoxLayout; with
    // another layout it would stay a child of the form without a place in it.
    if (auto* root = qobject_cast<QVBoxLayout*>(layout())) root->addWidget(StatusHint);

    connect(SPDepartID, &QToolButton::clicked, this, [this] { SelectDepartment(CMBDepartID); });
    connect(BtnQuery, &QPushButton::clicked, this, [this] { refresh(); });
    resize(620, 460);
}

// Stores the values without touching a control. listQuery reads role_ and extra_ whenever it runs,
// but depart_ acts solely through the preselection in formShow, so a later call would not move the
// combo.
void TFrmPensonListSearch::setCaller(int RoleKind, int DepartID, const QString& ExtraCondition)
{
    role_ = RoleKind;
    depart_ = DepartID;
    extra_ = ExtraCondition;
}

void TFrmPensonListSearch::formShow()
{
    // The combo needs its departments before IndexOfComboObject can look for depart_ among them.
    guarded(this, QStringLiteral("formShow"), [&] { FillComboByKind(CMBDepartID, ComboKind::Departments); });
    // Unless the parameter is 1 and depart_ is positive, the form starts with no department
    // chosen.
    if (GetSysbaseValue(SysParam::StaffPickPreselectsDepartment) == 1 && depart_ > 0)
        CMBDepartID->setCurrentIndex(IndexOfComboObject(CMBDepartID, depart_));
    else
        CMBDepartID->setCurrentIndex(-1);
    // the caller's role holds: the role boxes are not offered
    if (GetSysbaseValue(SysParam::StaffPickIgnoresRoles) == 0 && role_ >= 0) RolePanel->hide();
    TPickerBase::formShow();
}

ListQuery TFrmPensonListSearch::listQuery()
{
    ListQuery q(QStringLiteral("select x.DepartName, a.C_code, a.C_name, a.C_addtel, %1 as PensonSx, a.DepartID "
                               "from DepartPeson a left join Department x on x.DepartID = a.DepartID where 1 = 1")
                    .arg(orgsql::roleNames(QStringLiteral("a"))));
    q.departScope(OperatorScopes(), QStringLiteral("a"));
    if (!CBStopped->isChecked()) q.where(QStringLiteral("a.I_signed = 1"));
    // the boxes in the order driver, salesman, finance, storekeeper, other, porter, production
    const std::pair<QCheckBox*, int> boxes[] = {{CBJIashi, 1},  {CBYewu, 2},    {CBcaiwu, 4},  {CBXinxi, 8},
                                                {CBonther, 16}, {CBBanyun, 32}, {CBMadeMan, 64}};
    // Each ticked box adds a condition of its own, so the roles are combined by and: with driver
    // and salesman ticked, UserClass 3 passes and UserClass 1 does not.
    for (const auto& [box, bit] : boxes)
        if (box->isChecked()) q.where(QStringLiteral("a.UserClass & %1 = %1").arg(bit));
    // Turns the role number into its bit: role_ 2 gives 1 << 2 = 4, the bit of CBcaiwu. The range
    // is tested first because -1 means no role and cannot be shifted by.
    if (GetSysbaseValue(SysParam::StaffPickIgnoresRoles) == 0 && role_ >= 0 && role_ <= 6)
        q.where(QStringLiteral("a.UserClass & %1 = %1").arg(1 << role_));
    q.where(orgsql::extraCondition(extra_));
    const QString t = NoteValue->text().trimmed();
    // The text is bound as :t and matched anywhere in code, name or phone, ignoring case.
    // like_escape works with the ESCAPE clause so that a typed % or _ is matched as itself and not
    // as a wildcard.
    if (!t.isEmpty())
        q.where(QStringLiteral("(a.C_code ILIKE '%' || like_escape(:t) || '%' ESCAPE '\\' or a.C_name ILIKE '%' || like_escape(:t) "
                               "|| '%' ESCAPE '\\' or a.C_addtel ILIKE '%' || like_escape(:t) || '%' ESCAPE '\\')"),
                {{QStringLiteral(":t"), t}});
    const int depart = GetComboObjectId(CMBDepartID);
    // A department id of 0 or below leaves this condition out.
    q.equals(QStringLiteral("a.DepartID"), depart, depart > 0);
    return q.orderBy(QStringLiteral("a.DepartID, a.C_name, a.C_code"));
}
