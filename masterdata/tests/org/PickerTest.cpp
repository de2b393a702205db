/*
 * Checks the modal pickers for departments and staff, and the combos they fill, against an
 * operator's scope, the role filters and two system parameters. Each picker step is queued first
 * and runs when SelectDepartment or SelectStaff opens the dialog; the choice then has to arrive in
 * the combo that was passed in. The fixture's persons differ in role, department and duty, so that
 * each filter leaves a different set.
 */
#include "OrgFixture.h"

#include "FrmDepartIDListSearch.h"
#include "FrmPensonListSearch.h"
#include "MasterPickers.h"
#include "lists/ComboFillers.h"
#include "ui/IdComboBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The roles are bits: 1 driver, 2 salesman, so 3002 with 1 | 2 is both.
class PickerTest : public OrgTest {
protected:
    void SetUp() override
    {
        OrgTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the database is used.
        if (HasFatalFailure()) return;
        d1 = department(QStringLiteral("01"), QStringLiteral("销售部"));
        d3 = department(QStringLiteral("03"), QStringLiteral("门市"), d1);
        d7 = department(QStringLiteral("07"), QStringLiteral("车队"));
        person(QStringLiteral("1001"), QStringLiteral("王总"), d1, 16);
        person(QStringLiteral("3001"), QStringLiteral("李业务"), d3, 2);
        person(QStringLiteral("3002"), QStringLiteral("张司机"), d3, 1 | 2);
        person(QStringLiteral("3003"), QStringLiteral("马停用"), d3, 2, false);
        person(QStringLiteral("7001"), QStringLiteral("杨司机"), d7, 1);
        // person() stores department 0 as null, which makes 9001 a person without a department.
        person(QStringLiteral("9001"), QStringLiteral("无部门"), 0, 2);
    }
    // Sorted, so the comparisons do not depend on the order the picker lists its rows in.
    QStringList codes(const DataSet& list)
    {
        QStringList out;
        for (int r = 0; r < list.recordCount(); ++r) out << list.value(r, QStringLiteral("C_code")).toString();
        std::sort(out.begin(), out.end());
        return out;
    }
    int d1 = 0, d3 = 0, d7 = 0;
};

TEST_F(PickerTest, AnOperatorsPickersKeepToHisDepartments)
{
    loginOperator({}, {.departs = {d3, d7}});
    testsupport::ModalScript script;
    onModal<TFrmDepartIDListSearch>(script, [&](TFrmDepartIDListSearch* p) {
        EXPECT_EQ(kit::unlabelledInputs(p), QStringList());
        EXPECT_EQ(p->List->recordCount(), 2);
        // Typing filters at once, without a query click; only 车队 contains this character.
        p->NoteValue->setText(QStringLiteral("车"));
        ASSERT_EQ(p->List->recordCount(), 1);
        p->BtnChoose->click();
    });
    IdComboBox depart;
    FillComboByKind(&depart, ComboKind::Departments);
    EXPECT_EQ(depart.count(), 2);
    SelectDepartment(&depart);
    EXPECT_EQ(depart.currentId(), d7);

    onModal<TFrmPensonListSearch>(script, [&](TFrmPensonListSearch* p) {
        EXPECT_EQ(kit::unlabelledInputs(p), QStringList());
        EXPECT_TRUE(p->RolePanel->isVisibleTo(p));
        // the operator himself has no department either
        EXPECT_EQ(codes(*p->List), (QStringList{QStringLiteral("3001"), QStringLiteral("3002"), QStringLiteral("7001"),
                                                QStringLiteral("9001"), QStringLiteral("op1")}));
        p->CBStopped->setChecked(true);
        p->BtnQuery->click();
        // The five from before and 3003, who is off duty.
        EXPECT_EQ(p->List->recordCount(), 6);
        p->CBJIashi->setChecked(true);
        p->CBYewu->setChecked(true);   // both roles
        p->BtnQuery->click();
        EXPECT_EQ(codes(*p->List), QStringList{QStringLiteral("3002")});
        // The role boxes are cleared again so that the empty result for 马 comes from her being
        // stopped, not from her lacking the driver role.
        p->CBJIashi->setChecked(false);
        p->CBYewu->setChecked(false);
        p->CBStopped->setChecked(false);
        p->NoteValue->setText(QStringLiteral("马"));   // stopped: not listed
        EXPECT_EQ(p->List->recordCount(), 0);
        p->NoteValue->setText(QStringLiteral("3001"));
        ASSERT_EQ(p->List->recordCount(), 1);
        p->choose();
    });
    IdComboBox staff;
    staff.setEditable(true);
    FillStaffCombo(&staff, StaffRole::Any);
    SelectStaff(&staff);
    EXPECT_EQ(GetComboCode(&staff), QStringLiteral("3001"));
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(PickerTest, TheCallersRoleHoldsWhileParameter3IsZero)
{
    struct Case {
        int param3;
        QStringList listed;
        bool boxes;
    };
    // With 0 only on-duty persons holding role 2 are listed and the role boxes are hidden; with 1
    // the drivers and 1001 appear too.
    const Case cases[] = {
        {0, {QStringLiteral("3001"), QStringLiteral("3002"), QStringLiteral("9001")}, false},
        {1, {QStringLiteral("1001"), QStringLiteral("3001"), QStringLiteral("3002"), QStringLiteral("7001"), QStringLiteral("9001")}, true},
    };
    for (const Case& c : cases) {
        setParam(SysParam::StaffPickIgnoresRoles, c.param3);
        setParam(SysParam::StaffPickPreselectsDepartment, 0);
        loginAdmin();
        testsupport::ModalScript script;
        onModal<TFrmPensonListSearch>(script, [&](TFrmPensonListSearch* p) {
            EXPECT_EQ(codes(*p->List), c.listed) << c.param3;
            EXPECT_EQ(p->RolePanel->isVisibleTo(p), c.boxes);
            EXPECT_EQ(p->CMBDepartID->currentIndex(), -1);
            p->BtnClose->click();
        });
        IdComboBox staff;
        // The role argument is not the role bit: 1 here lists the holders of bit 2, whereas bit 1
        // would have given 3002 and 7001. The department d3 is passed as well, yet nothing is
        // preselected while that parameter is 0.
        SelectStaff(&staff, 1, d3);
        EXPECT_EQ(staff.currentIndex(), -1);
    }

    // with parameter 47 the caller's department is chosen beforehand
    setParam(SysParam::StaffPickPreselectsDepartment, 1);
    loginAdmin();
    testsupport::ModalScript script;
    onModal<TFrmPensonListSearch>(script, [&](TFrmPensonListSearch* p) {
        EXPECT_EQ(p->CMBDepartID->currentId(), d3);
        // The preselected department already narrows the first list: 3003 is in d3 too but
        // stopped.
        EXPECT_EQ(codes(*p->List), (QStringList{QStringLiteral("3001"), QStringLiteral("3002")}));
        p->BtnClose->click();
    });
    IdComboBox caller;
    SelectStaff(&caller, -1, d3);

    // a chosen person the caller's combo does not hold leaves it without a selection
    onModal<TFrmPensonListSearch>(script, [&](TFrmPensonListSearch* p) {
        p->CBStopped->setChecked(true);
        p->NoteValue->setText(QStringLiteral("3003"));
        p->choose();
    });
    IdComboBox staff;
    FillStaffCombo(&staff, StaffRole::Any);   // without stopped staff
    // Starts from a real selection, so the final -1 shows that the choice cleared it.
    staff.setCurrentIndex(0);
    SelectStaff(&staff);
    EXPECT_EQ(staff.currentIndex(), -1);
}
