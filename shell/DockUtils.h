// The tab host: business forms open as tabs of the main window's page control, one form
// per class, next to the fixed home tab. Closing a form hides its tab at once and frees
// its sheet a moment later, when the form's own close handling has finished.
#pragma once

#include "ui/BaseForm.h"

#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <QTimer>
#include <functional>

// A form class the host can create by name (the command table names classes).
using FormFactory = std::function<BaseForm*()>;
void RegisterFormClass(const QString& className, FormFactory factory);
bool IsFormClassRegistered(const QString& className);
QStringList RegisteredFormClasses();

// A sheet of the page control holding one docked form.
class TDockTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TDockTabSheet(QWidget* parent = nullptr);
    QPointer<BaseForm> DockedForm;
    bool closing = false;      // its form has closed; the sheet waits for the deferred free
    bool wasCurrent = false;   // it was the selected page when its form closed
};

// The page control with the host's behaviour: the strip's close button, the deferred close.
class TabHost : public QObject {
    Q_OBJECT
public:
    // pages: the main window's page control, whose page 0 is the home tab.
    TabHost(QTabWidget* pages, QTimer* timerClose, QObject* parent = nullptr);

    QTabWidget* pages() const { return pages_; }
    // The open form of a class, or null.
    BaseForm* findOpenForm(const QString& className) const;
    // Opens a form of the class as a tab, or selects the open one. Returns the form (null
    // when the class is unknown or the form could not be created).
    BaseForm* open(const QString& className);
    BaseForm* open(const QString& className, const FormFactory& factory);

    // The deferred close (TimerClose): frees the sheets of closed forms and selects the
    // page at the same position, or the one before when it was the last.
    void CloseActiveTab();
    // The strip's close button: frees left-over hidden sheets, then closes the active form
    // (its close handler runs); the home tab cannot be closed.
    void closeButtonClicked();

    int visibleTabCount() const;

private:
    void formClosed(BaseForm* form);
    TDockTabSheet* sheetOf(BaseForm* form) const;

    QTabWidget* pages_;
    QTimer* timer_;
};

// The application's tab host (set by the main window).
TabHost* MainTabHost();
void SetMainTabHost(TabHost* host);

// Opens a form class in the main window's tab host.
BaseForm* OpenDockedForm(const QString& className);
template <class F>
F* OpenDockedForm()
{
    const QString name = QString::fromLatin1(F::staticMetaObject.className());
    if (!IsFormClassRegistered(name)) RegisterFormClass(name, [] { return new F; });
    return qobject_cast<F*>(OpenDockedForm(name));
}

void SetTabCaption(QWidget* sheet, const QString& caption);
