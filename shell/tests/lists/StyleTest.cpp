#include "ListsFixture.h"

#include "ui/BaseForm.h"
#include "ui/TextBound.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <vector>

namespace {

class StyledSample : public BaseForm {
public:
    StyledSample()
    {
        resize(420, 300);
        plainPanel = place(new QFrame(this), 0, 0, 100, 60);
        plainPanel->setProperty("Tag", 4);
        gradientPanel = place(new QFrame(this), 100, 0, 100, 60);
        gradientPanel->setProperty("Tag", 2);
        edit = place(new QLineEdit(this), 10, 80, 120, 24);
        readOnly = place(new QLineEdit(this), 140, 80, 120, 24);
        readOnly->setReadOnly(true);
        bound = place(new QLineEdit(this), 10, 110, 120, 24);
        bound->setProperty("dbColumn", QStringLiteral("DepartPeson.C_name"));
        kit::boundTo(bound, 10);
        limited = place(new QLineEdit(this), 140, 110, 120, 24);
        kit::boundTo(limited, 10);
        button = place(new QPushButton(QStringLiteral("关闭"), this), 10, 140, 80, 28);
        ownButton = place(new QPushButton(QStringLiteral("保存"), this), 100, 140, 80, 28);
        ownButton->setProperty("Tag", 1);
        combo = place(new QComboBox(this), 10, 180, 160, 24);
        combo->setEditable(true);
        combo->addItems({QStringLiteral("红砖甲"), QStringLiteral("空心砖"), QStringLiteral("空心砌块")});
        grid = place(new DataGrid(this), 200, 180, 200, 100);
    }
    template <class W>
    W* place(W* w, int x, int y, int width, int height)
    {
        w->setGeometry(x, y, width, height);
        return w;
    }
    QFrame *plainPanel, *gradientPanel;
    QLineEdit *edit, *readOnly, *bound, *limited;
    QPushButton *button, *ownButton;
    QComboBox* combo;
    DataGrid* grid;
};

QColor centre(QWidget* w)
{
    return w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2);
}

bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

QString role(const QWidget* w) { return w->property("sf").toString(); }

} // namespace

TEST_F(ListsTest, StyleFormPaintsTheSchemeAndTheFocusColour)
{
    dm->EditColor = QColor(0xfa, 0xfa, 0xd2);   // distinct from the toolkit's white
    dm->SysParams[int(SysParam::ControlBorders)] = 1;                        // framed look
    StyledSample f;
    f.show();   // the preparation styles the form on its first show
    QApplication::setActiveWindow(&f);
    f.limited->setFocus();

    EXPECT_EQ(f.grab().toImage().pixelColor(415, 295), dm->SetColor);
    EXPECT_EQ(centre(f.plainPanel), dm->SetColor);   // Tag 4: no gradient
    const QImage g = f.gradientPanel->grab().toImage();
    EXPECT_TRUE(near(g.pixelColor(50, 0), dm->SetColor)) << g.pixelColor(50, 0).name().toStdString();
    EXPECT_TRUE(near(g.pixelColor(50, 59), dm->JianbianColor)) << g.pixelColor(50, 59).name().toStdString();

    EXPECT_EQ(centre(f.edit), dm->EditColor);
    EXPECT_EQ(centre(f.readOnly), dm->DSColor);
    f.edit->setFocus();
    ASSERT_TRUE(f.edit->hasFocus());
    EXPECT_EQ(centre(f.edit), dm->FsColor);
    f.readOnly->setFocus();
    EXPECT_EQ(centre(f.readOnly), dm->DSColor);   // read-only keeps its colour when focused
    EXPECT_EQ(centre(f.edit), dm->EditColor);

    // the button with Tag 0 takes the frame colour, the one with a Tag keeps its own look
    EXPECT_EQ(role(f.button), QStringLiteral("button"));
    EXPECT_TRUE(role(f.ownButton).isEmpty());
    EXPECT_EQ(f.button->grab().toImage().pixelColor(0, 14), dm->BtnFrameColor);
    EXPECT_EQ(role(f.grid), QStringLiteral("grid"));
    EXPECT_EQ(role(f.combo), QStringLiteral("combo"));
    EXPECT_TRUE(role(f.combo->lineEdit()).isEmpty());   // parts of a control are the control's

    // the length limit comes from the bound column; an unbound edit keeps the form's own
    EXPECT_EQ(kit::boundOf(f.bound), 50);
    EXPECT_EQ(kit::boundOf(f.limited), 10);
}

TEST_F(ListsTest, FlatLookHidesTheFramesOfInputs)
{
    dm->SysParams[int(SysParam::ControlBorders)] = 0;
    StyledSample f;
    StyleForm(&f);
    f.show();
    const QImage framed = f.edit->grab().toImage();
    EXPECT_EQ(framed.pixelColor(0, 12), dm->EditColor);   // no frame line at the edge
    dm->SysParams[int(SysParam::ControlBorders)] = 1;
    StyledSample g;
    StyleForm(&g);
    g.show();
    EXPECT_EQ(g.edit->grab().toImage().pixelColor(0, 12), dm->EditFrameColor);
}

TEST_F(ListsTest, ComboSearchRunsFirstAndTheFormStillHearsTheSelection)
{
    StyledSample f;
    int selected = -1, typed = 0;
    QObject::connect(f.combo, &QComboBox::currentIndexChanged, [&](int i) { selected = i; });
    QObject::connect(f.combo, &QComboBox::editTextChanged, [&] { ++typed; });
    StyleForm(&f);
    f.combo->setCurrentIndex(0);

    dm->SysParams[int(SysParam::ComboIncrementalSearch)] = 1;
    selected = -1;
    f.combo->setEditText(QStringLiteral("空心"));
    EXPECT_EQ(f.combo->currentIndex(), 1);
    EXPECT_EQ(selected, 1);      // the form's selection handler ran after the search
    EXPECT_GE(typed, 1);         // and its own typing handler too

    dm->SysParams[int(SysParam::ComboIncrementalSearch)] = 0;       // no search: nothing moves
    f.combo->setCurrentIndex(0);
    selected = -1;
    f.combo->setEditText(QStringLiteral("空心"));
    EXPECT_EQ(f.combo->currentIndex(), 0);
    EXPECT_EQ(selected, -1);
}

// A name typed key by key into a searched combo stays what was typed: each key after the
// search's pick replaces the rest of the picked item, as the keyboard enters it.
TEST_F(ListsTest, ANameTypedIntoASearchedComboIsTheNameTyped)
{
    StyledSample f;
    StyleForm(&f);
    dm->SysParams[int(SysParam::ComboIncrementalSearch)] = 1;
    f.show();
    f.combo->setFocus();
    const struct {
        const char* typed;
        const char* shown;
        int index;
    } cases[] = {{"空心砌块", "空心砌块", 2}, {"心砖", "空心砖", 1}};   // a whole name; a part inside one
    for (const auto& c : cases) {
        f.combo->setCurrentIndex(-1);
        f.combo->clearEditText();
        for (const QChar ch : QString::fromUtf8(c.typed))
            QTest::sendKeyEvent(QTest::Click, f.combo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        EXPECT_EQ(f.combo->currentText(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(f.combo->currentIndex(), c.index) << c.typed;
    }
}

// Typed key by key, a name that longer names contain is that name, not the first item that
// contains its first key; a beginning picks the first item that begins with it. The same
// whether the keys come as key presses or as the input method's committed text (as Chinese
// is typed).
TEST_F(ListsTest, ATypedNameThatLongerNamesContainPicksThatName)
{
    StyledSample f;
    f.combo->clear();
    f.combo->addItems({QStringLiteral("半成品库"), QStringLiteral("成品库二号"), QStringLiteral("成品库"), QStringLiteral("原料库")});
    dm->SysParams[int(SysParam::ComboIncrementalSearch)] = 1;   // read at the login, before any form is styled
    StyleForm(&f);
    f.show();
    QApplication::setActiveWindow(&f);
    f.combo->setFocus();
    const struct {
        int before;
        const char* typed;
        const char* shown;
        int index;
    } cases[] = {{-1, "成品库", "成品库", 2}, {0, "成品库", "成品库", 2}, {-1, "成品", "成品库二号", 1},
                 {3, "成", "成品库二号", 1}, {-1, "半成品库", "半成品库", 0}, {2, "品库", "半成品库", 0}};
    for (const bool inputMethod : {false, true}) {
        for (const auto& c : cases) {
            f.combo->setCurrentIndex(c.before);
            f.combo->lineEdit()->selectAll();   // as the focus arriving in the box leaves it
            for (const QChar ch : QString::fromUtf8(c.typed)) {
                if (inputMethod) {
                    QInputMethodEvent commit;
                    commit.setCommitString(QString(ch));
                    QApplication::sendEvent(f.combo, &commit);
                } else {
                    QTest::sendKeyEvent(QTest::Click, f.combo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                }
            }
            EXPECT_EQ(f.combo->currentText(), QString::fromUtf8(c.shown)) << c.typed << " from " << c.before << " im " << inputMethod;
            EXPECT_EQ(f.combo->currentIndex(), c.index) << c.typed << " from " << c.before << " im " << inputMethod;
        }
    }
}

// Keys that delete take back what the search showed and then what was typed, and the search
// completes nothing meanwhile: Backspace after "城" (shown as 济南城建… with the rest
// selected) leaves "城", not the same name again; the next Backspace empties the box. Typing
// after the deleting completes again.
TEST_F(ListsTest, BackspaceInASearchedComboTakesBackTheShownNameThenTheTypedText)
{
    StyledSample f;
    f.combo->clear();
    f.combo->addItems({QStringLiteral("济南城建工程集团有限公司"), QStringLiteral("历城东区建材"), QStringLiteral("半成品库")});
    dm->SysParams[int(SysParam::ComboIncrementalSearch)] = 1;
    StyleForm(&f);
    f.show();
    QApplication::setActiveWindow(&f);
    f.combo->setFocus();
    const Qt::Key Bs = Qt::Key_Backspace, Del = Qt::Key_Delete, None = Qt::Key_unknown;
    const struct {
        const char* typed;    // typed key by key into the empty box
        const char* shown;    // what the search shows for it
        std::vector<std::pair<Qt::Key, const char*>> keys;   // each key and the box after it
    } cases[] = {
        // a typed part inside a name: the part in front and the rest behind go at once
        {"城", "济南城建工程集团有限公司", {{Bs, "城"}, {Bs, ""}}},
        {"城建", "济南城建工程集团有限公司", {{Bs, "城建"}, {Bs, "城"}, {Bs, ""}}},
        // the beginning of a name: the selected rest goes, then the typed text key by key
        {"济南", "济南城建工程集团有限公司", {{Bs, "济南"}, {Bs, "济"}, {Bs, ""}}},
        // Delete takes back the shown rest too, and then has nothing behind the caret
        {"城", "济南城建工程集团有限公司", {{Del, "城"}, {Del, "城"}, {Bs, ""}}},
        // a whole name shown around the typed part ("建材" in 历城东区建材), nothing selected:
        // Backspace takes the part in front and the last typed character
        {"建材", "历城东区建材", {{Bs, "建"}, {Bs, ""}}},
        // a name typed whole is kept as typed, key by key
        {"历城东区建材", "历城东区建材", {{Bs, "历城东区建"}, {Bs, "历城东区"}}},
        // the search completes again once the operator types on
        {"城", "济南城建工程集团有限公司", {{Bs, "城"}, {None, "历城东区建材"}}},
    };
    auto type = [&](const QString& text) {
        for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, f.combo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f.combo->setCurrentIndex(-1);
        f.combo->clearEditText();
        type(QString::fromUtf8(c.typed));
        ASSERT_EQ(f.combo->currentText(), QString::fromUtf8(c.shown));
        for (const auto& [key, after] : c.keys) {
            if (key == None)
                type(QStringLiteral("东"));   // 城 + 东: a name that contains them
            else
                QTest::keyClick(f.combo, key);
            EXPECT_EQ(f.combo->currentText(), QString::fromUtf8(after)) << int(key);
            if (key != None) EXPECT_EQ(f.combo->lineEdit()->cursorPosition(), f.combo->currentText().size()) << int(key);
        }
    }
}

TEST_F(ListsTest, GridCellsAreStripedByRecordAndTheSelectedCellIsWhiteOnTheSelectionColour)
{
    DataSet ds;
    ds.createFields({def(QStringLiteral("name"), FieldType::String)});
    for (const char* n : {"甲", "乙", "丙"}) ds.appendRow({QString::fromUtf8(n)});
    DataGrid grid;
    grid.setDataSet(&ds);
    struct Case {
        int row;
        bool selected;
        QColor background, foreground;
    };
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    for (const Case& c : {Case{0, false, dm->GridColor, text}, Case{1, false, dm->GridBrushColor, text},
                          Case{2, false, dm->GridColor, text}, Case{1, true, dm->GridSelectedColor, QColor(Qt::white)}}) {
        const CellStyle s = grid.cellStyle(c.row, 0, c.selected);
        EXPECT_EQ(s.background, c.background) << c.row;
        EXPECT_EQ(s.foreground, c.foreground) << c.row;
    }
}

TEST_F(ListsTest, DisplayFormatsFollowTheDecimalsAndLeaveQuantitiesAlone)
{
    DataSet ds;
    ds.open(QStringLiteral("SELECT 12.5::numeric(19,4) AS DJMoneys, 3.25::numeric(19,4) AS FHAmount, "
                           "7::numeric(19,4) AS MadeNumber, 1.5::float8 AS Price, 4 AS Qty, "
                           "timestamp '2024-03-01 14:05:09' AS InOutDate, date '2024-03-02' AS PlanDate"));
    struct Case {
        int decimals;
        const char* field;
        const char* format;
        const char* shown;
    };
    for (const Case& c : {Case{0, "djmoneys", "#0.00", "12.50"}, Case{4, "djmoneys", "#0.0000", "12.5000"},
                          Case{3, "price", "#0.000", "1.500"}, Case{0, "fhamount", "", "3.25"},
                          Case{0, "madenumber", "", "7"}, Case{0, "qty", "", "4"},
                          Case{0, "inoutdate", "yyyy-MM-dd hh:nn", "2024-03-01 14:05"},
                          Case{2, "inoutdate", "yyyy-MM-dd", "2024-03-01"}, Case{2, "plandate", "yyyy-MM-dd", "2024-03-02"}}) {
        SetFieldDisplayFormats(ds, c.decimals);
        const int f = ds.fieldIndex(QString::fromLatin1(c.field));
        EXPECT_EQ(ds.field(f).displayFormat, QString::fromLatin1(c.format)) << c.field << " " << c.decimals;
        EXPECT_EQ(ds.displayText(0, f), QString::fromLatin1(c.shown)) << c.field << " " << c.decimals;
    }
}
