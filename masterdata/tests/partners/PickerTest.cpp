// The partner and warehouse pickers beside the combo boxes of the document forms.
#include "PartnersFixture.h"

#include "FrmClientIDListSearch.h"
#include "FrmStoreIDListSearch.h"
#include "Launchers.h"
#include "MasterPickers.h"
#include "lists/DocumentFilterPanel.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/IdComboBox.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

// Runs the partner and warehouse pickers through the calls the document forms use, and checks
// which rows they offer and what they leave in the combo box. Every test seeds its rows, logs in
// an operator with a scope, queues an answer and then makes the call, because the picker is modal
// and the step has to be waiting when it opens. The outcome is read from the combo box, not from
// the dialog's result.
class PickerTest : public PartnersTest {
protected:
    // Answers the next picker: step acts on it while it is shown.
    template <class P>
    void answer(testsupport::ModalScript& script, std::function<void(P*)> step)
    {
        // The step is copied into the script since it runs later, from inside the picker call,
        // when answer() has long returned.
        script.then([step](QDialog* d) {
            d->show();
            QApplication::processEvents();
            P* p = d->findChild<P*>();
            // EXPECT and not ASSERT: the lambda returns a value, and a fatal assertion can only
            // return void. The test on the next line then guards the null pointer.
            EXPECT_NE(p, nullptr);
            if (p) step(p);
            // Rejected is returned whatever the step did. The tests still expect a chosen partner
            // in the combo, so the choice must not hang on this code.
            return int(QDialog::Rejected);
        });
    }
    // Rows are read in list order, so a comparison with the result checks the sorting as well as
    // the membership.
    QStringList listed(TPickerBase* p, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < p->List->recordCount(); ++r) out << p->List->value(r, field).toString();
        return out;
    }
};

TEST_F(PickerTest, SelectClientOffersTheKindWithinThePartnerScope)
{
    const int local = category(QStringLiteral("本地客户"));
    // The county lies under the local category. The login names the parent alone, so C2 in the
    // list proves that subcategories are followed.
    const int county = category(QStringLiteral("县城"), local);
    const int away = category(QStringLiteral("外地客户"));
    const int c1 = partner(QStringLiteral("C1"), QStringLiteral("红星建材"), 1, local, QStringLiteral("0571-8801"));
    const int c2 = partner(QStringLiteral("C2"), QStringLiteral("县城砖店"), 1, county, QStringLiteral("13900001111"));
    const int c3 = partner(QStringLiteral("C3"), QStringLiteral("外省客户"), 1, away, QStringLiteral("0571-8802"));
    // S1 shares the category of C1 and differs in its kind, 0 instead of 1, which alone must keep
    // it out of the customer list.
    partner(QStringLiteral("S1"), QStringLiteral("煤矿"), 0, local, QStringLiteral("0571-8803"));
    loginOperator({}, {.categories = {local}});

    IdComboBox combo;
    combo.addIdItem(QStringLiteral("红星建材"), c1);
    combo.addIdItem(QStringLiteral("外省客户"), c3);   // filled before the scope applied, say
    // Starts on C3, so that finding C1 selected later needs a real change.
    combo.setCurrentIndex(1);

    testsupport::ModalScript script;
    // customers of the operator's categories and their subcategories only; a part of a
    // phone number finds them; the chosen one becomes the combo's selection
    answer<TFrmClientIDListSearch>(script, [this](TFrmClientIDListSearch* p) {
        EXPECT_EQ(p->caption(), QStringLiteral("往来单位选择"));
        EXPECT_TRUE(kit::unlabelledInputs(p).isEmpty());
        EXPECT_EQ(listed(p, QStringLiteral("ClientCode")), (QStringList{QStringLiteral("C1"), QStringLiteral("C2")}));
        EXPECT_EQ(p->Grid->columns().at(3).title, QStringLiteral("联系电话"));
        // Three seeded phones contain 0571: those of C1, C3 and S1. The scope drops C3 and the
        // kind drops S1, which leaves C1.
        p->NoteValue->setText(QStringLiteral("0571"));
        EXPECT_EQ(listed(p, QStringLiteral("ClientCode")), (QStringList{QStringLiteral("C1")}));
        p->NoteValue->setText(QStringLiteral("%"));   // taken literally, not as a wildcard
        EXPECT_EQ(p->List->recordCount(), 0);
        EXPECT_FALSE(p->choose());                    // an empty list: the picker stays
        EXPECT_FALSE(p->isClosed());
        // Filtering again from the empty list brings C1 back as the one row, 0571-8801, and Return
        // in the grid takes it.
        p->NoteValue->setText(QStringLiteral("8801"));
        QTest::keyClick(p->Grid, Qt::Key_Return);
    });
    SelectClient(&combo, 1);
    EXPECT_EQ(combo.currentId(), c1);

    // a partner the combo does not hold leaves it without a selection
    answer<TFrmClientIDListSearch>(script, [](TFrmClientIDListSearch* p) {
        // C2 is offered by the picker but was never added to the combo. It has to be made the
        // current row first, as the button takes the current one.
        p->List->locate(QStringLiteral("ClientCode"), QStringLiteral("C2"));
        p->BtnChoose->click();
    });
    SelectClient(&combo, 1);
    EXPECT_EQ(combo.currentIndex(), -1);

    // 退出 leaves the combo as it was
    combo.setCurrentIndex(0);
    // The combo was put back on C1 beforehand; after the -1 of the last step an untouched combo
    // would otherwise prove nothing.
    answer<TFrmClientIDListSearch>(script, [](TFrmClientIDListSearch* p) { p->BtnClose->click(); });
    SelectClient(&combo, 1);
    EXPECT_EQ(combo.currentId(), c1);

    // suppliers, the caller's own condition, and a kind no caller passes
    answer<TFrmClientIDListSearch>(script, [this](TFrmClientIDListSearch* p) {
        EXPECT_EQ(listed(p, QStringLiteral("ClientCode")), (QStringList{QStringLiteral("S1")}));
        p->BtnClose->click();
    });
    SelectClient(&combo, 0);
    answer<TFrmClientIDListSearch>(script, [this, c2](TFrmClientIDListSearch* p) {
        // The condition is SQL text that continues a WHERE clause, hence its leading "and". Of the
        // seeded phones 13900001111 alone fits '139%', so C2 remains.
        EXPECT_EQ(listed(p, QStringLiteral("ClientID")), (QStringList{QString::number(c2)}));
        p->BtnClose->click();
    });
    SelectClient(&combo, 200, QStringLiteral(" and TelePhone like '139%'"));
    answer<TFrmClientIDListSearch>(script, [](TFrmClientIDListSearch* p) {
        // An unknown kind yields an empty list rather than an unfiltered one.
        EXPECT_EQ(p->List->recordCount(), 0);
        p->BtnClose->click();
    });
    SelectClient(&combo, 7);
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(PickerTest, SelectStoreOffersTheWarehousesOfTheScope)
{
    const int w1 = warehouse(QStringLiteral("K01"), QStringLiteral("成品库"));
    const int w2 = warehouse(QStringLiteral("K02"), QStringLiteral("原料库"));
    // A warehouse of the right kind that the login below leaves out, so the scope must hide it.
    warehouse(QStringLiteral("K03"), QStringLiteral("半成品库"));
    warehouse(QStringLiteral("X01"), QStringLiteral("不是库房"), 5);   // another kind of coded entry
    loginOperator({}, {.stores = {w1, w2}});

    IdComboBox combo;
    combo.addIdItem(QStringLiteral("成品库"), w1);
    combo.addIdItem(QStringLiteral("原料库"), w2);
    testsupport::ModalScript script;
    answer<TFrmStoreIDListSearch>(script, [this](TFrmStoreIDListSearch* p) {
        EXPECT_EQ(p->caption(), QStringLiteral("库房选择"));
        EXPECT_EQ(listed(p, QStringLiteral("TypeCode")), (QStringList{QStringLiteral("K01"), QStringLiteral("K02")}));
        // The filter also searches names: 原料 occurs in that of K02 alone, so choose() needs no
        // locate before it.
        p->NoteValue->setText(QStringLiteral("原料"));
        EXPECT_EQ(listed(p, QStringLiteral("TypeCode")), (QStringList{QStringLiteral("K02")}));
        p->choose();
    });
    SelectStore(&combo);
    EXPECT_EQ(combo.currentId(), w2);
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(PickerTest, TheShellsFilterPanelReachesThePickersThroughTheirLaunchers)
{
    const int w1 = warehouse(QStringLiteral("K01"), QStringLiteral("成品库"));
    const int w2 = warehouse(QStringLiteral("K02"), QStringLiteral("原料库"));
    loginOperator({}, {.stores = {w1, w2}});
    // The launchers must be registered before they are looked up by name or reached through
    // masterpick::store.
    RegisterMasterPickers();
    for (const QString& name : {masterpick::StoreLauncher, masterpick::ClientLauncher, masterpick::DepartmentLauncher,
                                masterpick::StaffLauncher, masterpick::GoodsFolderLauncher})
        EXPECT_TRUE(HasLauncher(name)) << name.toStdString();

    // the warehouse picker as the filter panel calls it: the chosen row becomes the selection
    IdComboBox combo;
    combo.addIdItem(QStringLiteral("成品库"), w1);
    combo.addIdItem(QStringLiteral("原料库"), w2);
    testsupport::ModalScript script;
    answer<TFrmStoreIDListSearch>(script, [](TFrmStoreIDListSearch* p) {
        // Takes the second row on purpose: w2 in the combo then cannot come from a default to the
        // first row or the first entry.
        p->List->locate(QStringLiteral("TypeCode"), QStringLiteral("K02"));
        p->choose();
    });
    masterpick::store(&combo);
    EXPECT_EQ(combo.currentId(), w2);
    EXPECT_EQ(script.unexpected(), 0);
}
