#include "TestSupport.h"

#include "ui/BaseForm.h"
#include "ui/BtnImage.h"
#include "ui/FormKit.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QLineEdit>
#include <QTest>

TEST(Ui, ChineseFontIsInstalled)
{
    EXPECT_FALSE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        << "without a CJK font Chinese renders as empty boxes";
}

namespace {
class SampleForm : public BaseForm {
public:
    SampleForm()
    {
        setObjectName(QStringLiteral("SampleForm"));
        setCaption(QStringLiteral("示例"));
        auto* form = new QFormLayout(this);
        first = kit::named(new QLineEdit, QStringLiteral("First"));
        second = kit::named(new QLineEdit, QStringLiteral("Second"));
        kit::addField(form, QStringLiteral("编号："), first);
        kit::addField(form, QStringLiteral("名称："), second);
    }
    QLineEdit* first;
    QLineEdit* second;
};
} // namespace

TEST(Ui, FormsLogEnterAndLeaveAndEnterMovesOn)
{
    QStringList log;
    BaseForm::setLogWriter([&](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
    {
        SampleForm f;
        EXPECT_TRUE(kit::unlabelledInputs(&f).isEmpty());
        EXPECT_EQ(f.first->accessibleName(), QStringLiteral("编号"));
        f.show();
        QApplication::setActiveWindow(&f);
        f.first->setFocus();
        QTest::keyClick(f.first, Qt::Key_Return);
        EXPECT_TRUE(f.second->hasFocus());
        f.close();
        f.close();   // a second close logs nothing more
    }
    BaseForm::setLogWriter(nullptr);
    EXPECT_EQ(log, (QStringList{QStringLiteral("示例/进入示例"), QStringLiteral("示例/退出示例")}));
}

TEST(Ui, ImageButtonSwapsPicturesOnlyWhenActive)
{
    TBtnImage b;
    b.paintDefaultPictures(QStringLiteral("登录"), QSize(80, 30), QColor(0, 90, 160));
    EXPECT_EQ(b.shownPicture(), 2);
    QEvent leave(QEvent::Leave);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&b, &enter);
    EXPECT_EQ(b.shownPicture(), 2);          // XActive false: no swap
    b.setXActive(true);
    QApplication::sendEvent(&b, &enter);
    EXPECT_EQ(b.shownPicture(), 1);
    b.SetPEnable(false);
    EXPECT_EQ(b.shownPicture(), 3);
    EXPECT_FALSE(b.isEnabled());
    QApplication::sendEvent(&b, &leave);
    EXPECT_EQ(b.shownPicture(), 3);          // disabled: movement changes nothing
    b.SetPEnable(true);
    EXPECT_EQ(b.shownPicture(), 2);
    TBtnImage empty;
    empty.SetPEnable(true);
    EXPECT_EQ(empty.shownPicture(), 0);      // no leave picture: nothing shown
}
