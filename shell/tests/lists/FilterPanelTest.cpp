// The filter panel of the document queries and the delivery lists: its "…" pickers and the
// goods-folder drop-down reach master data only through the launchers masterdata registers,
// do nothing while those are missing, and keep each family's look.
#include "ListsFixture.h"

#include "Launchers.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QLabel>
#include <QToolButton>

#include <memory>

namespace {

class PanelList : public TListFormBase {
protected:
    ListQuery listQuery() override { return ListQuery(QStringLiteral("select 1")); }
};

struct Call {
    QString launcher;
    QObject* box;
    QVariantList rest;
};

} // namespace

TEST_F(ListsTest, TheFilterPanelsPickersReachMasterDataThroughTheLaunchers)
{
    PanelList form;
    DocumentFilterBoxes boxes;
    DocumentFilterPanel panel(&form, &boxes);
    const PartyPickers parties = panel.addParties(
        {QStringLiteral("选择门店"), {QStringLiteral("销售员")}, ComboKind::Partners, QString(), 1, QStringLiteral(" and 1 = 1")});
    panel.addPartyRow(0, parties, QStringLiteral("门    店"));
    const PickedCombo driver = panel.addPickedCombo(1, 0, QStringLiteral("人    员"), QStringLiteral("JsMan"));
    DocumentFilterPanel::pickStaff(driver, 4);
    TreeComboBox* folders = DocumentFilterPanel::folderBox();
    panel.field(2, 0, QStringLiteral("商品类别"), folders);

    // the two looks: the document queries' pickers stay out of the tab order, the delivery
    // lists' take the focus in turn and say what they pick
    EXPECT_EQ(parties.store->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(parties.store->accessibleName(), QStringLiteral("选择库房"));
    EXPECT_EQ(parties.partner->accessibleName(), QStringLiteral("选择门店"));
    EXPECT_NE(driver.picker->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(driver.picker->objectName(), QStringLiteral("SPJsMan"));
    EXPECT_EQ(driver.picker->toolTip(), QStringLiteral("人 员选择"));   // the caption as it stands
    EXPECT_EQ(driver.combo->accessibleName(), QStringLiteral("人员"));
    EXPECT_EQ(kit::unlabelledInputs(&form), QStringList());

    // without master data's launchers a picker does nothing
    for (QToolButton* b : {parties.store, parties.partner, parties.depart, parties.person, driver.picker}) b->click();
    folders->showPopup();

    auto calls = std::make_shared<QList<Call>>();
    for (const QString& name : {masterpick::StoreLauncher, masterpick::ClientLauncher, masterpick::DepartmentLauncher,
                                masterpick::StaffLauncher, masterpick::GoodsFolderLauncher})
        RegisterLauncher(name, [name, calls](const QVariantList& a) {
            *calls << Call{name, a.value(0).value<QObject*>(), a.mid(1)};
            return QVariant(true);
        });
    for (QToolButton* b : {parties.store, parties.partner, parties.depart, parties.person, driver.picker}) b->click();
    folders->showPopup();

    // each launcher gets its box and the arguments of master data's picker
    ASSERT_EQ(calls->size(), 6);
    const Call expected[] = {
        {masterpick::StoreLauncher, boxes.CMBStore, {QString()}},
        {masterpick::ClientLauncher, boxes.CMBClientID, {1}},
        {masterpick::DepartmentLauncher, boxes.CMBDepartID, {}},
        {masterpick::StaffLauncher, boxes.SellMan, {-1, -1}},
        {masterpick::StaffLauncher, driver.combo, {4, -1}},
        {masterpick::GoodsFolderLauncher, folders, {200}},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(calls->at(i).launcher, expected[i].launcher) << i;
        EXPECT_EQ(calls->at(i).box, expected[i].box) << i;
        EXPECT_EQ(calls->at(i).rest, expected[i].rest) << i;
    }
}
