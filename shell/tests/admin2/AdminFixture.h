// The shell fixture for the settings forms: the start-up services installed and the operation
// log recorded in memory as "menu/remark".
#pragma once

#include "ShellFixture.h"

#include "ShellServices.h"
#include "ui/BaseForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>

// Base fixture of the settings-form tests: SetUp points the form log writer at the in-memory list,
// TearDown detaches it, and the static helpers find widgets by object name and drive them.
class AdminTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        InstallShellServices();
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
    }
    void TearDown() override
    {
        // The writer's lambda captured this fixture, so it is detached before the object goes
        // away.
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }
    template <class W = QWidget>
    static W* child(QObject* parent, const QString& name)
    {
        W* w = parent->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static void click(QObject* parent, const QString& name)
    {
        // An action with the name wins over a button. With neither, the failure is recorded and
        // this helper returns, but the calling test runs on.
        if (auto* a = parent->findChild<QAction*>(name)) {
            a->trigger();
            return;
        }
        auto* b = parent->findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
    }
    static void type(QObject* parent, const QString& name, const QString& text)
    {
        auto* e = parent->findChild<QLineEdit*>(name);
        ASSERT_NE(e, nullptr) << name.toStdString();
        e->setText(text);
    }

    QStringList log;
};
