// The main window on a fresh database, with an operator of chosen rights and stand-ins for
// the forms and dialogs of later areas that record what was opened.
#pragma once

#include "ShellFixture.h"

#include "DockUtils.h"
#include "FrmMain.h"
#include "Launchers.h"
#include "nav/MainNavigation.h"
#include "nav/Reminders.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStringList>
#include <memory>

// What the stand-ins were asked to open, in order: the class or launcher name, and for a
// launcher its arguments.
struct OpenedLog {
    QStringList names;
    QList<QVariantList> args;
    void clear()
    {
        names.clear();
        args.clear();
    }
};
OpenedLog& opened();

// A business form standing in for one of a later area.
class StandInForm : public BaseForm {
    Q_OBJECT
public:
    explicit StandInForm(const QString& caption) { setCaption(caption); }
};

// Registers a stand-in form class and launchers under the given names.
void registerStandInForms(const QStringList& classes);
void registerStandInLaunchers(const QStringList& names);

class NavTest : public ShellTest {
protected:
    void TearDown() override
    {
        main.reset();
        opened().clear();
        ShellTest::TearDown();
    }
    // The main window shown, with every home page built (they are built when first shown).
    TFrmMain& showMain(bool buildAllPages = true)
    {
        main = std::make_unique<TFrmMain>();
        main->resize(1280, 800);
        main->show();
        main->TimerTishi.stop();   // the tests refresh the reminders themselves
        if (buildAllPages) main->navigation()->BuildAllHomePages();
        QCoreApplication::processEvents();   // the tool bars lay out their buttons
        return *main;
    }
    // Refreshes the reminders and waits for the worker's answer; false when none came.
    bool refreshReminders()
    {
        nav::ReminderPanel* panel = main->reminderPanel();
        QSignalSpy done(panel, &nav::ReminderPanel::refreshed);
        main->RefreshReminders();
        if (!panel->refreshing()) return true;   // nothing to read
        return done.wait(20000);
    }
    template <class T>
    T* child(const QString& name) const
    {
        T* c = main->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }

    std::unique_ptr<TFrmMain> main;
};
