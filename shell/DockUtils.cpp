/*
 * Keeps a table of form factories by class name and shows the forms they build as pages of a tab
 * widget. Opening a class first looks for a live form of it, then for a hidden sheet to reuse, and
 * only then adds a page. Closing works in two stages: formClosed marks and hides the sheet and
 * starts the timer, and CloseActiveTab removes the marked sheets when it fires. The stages share
 * the sheet's closing and wasCurrent flags and the tab's visibility. SetMainTabHost has to run
 * before OpenDockedForm can return a form.
 */
#include "DockUtils.h"

#include "Common.h"
#include "Guarded.h"
#include "db/DbError.h"

#include <QApplication>
#include <QHash>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The table is built on first use, so a registration made during static initialisation of another
// source file finds it ready.
QHash<QString, FormFactory>& registry()
{
    static QHash<QString, FormFactory> r;
    return r;
}
TabHost* g_host = nullptr;
} // namespace

// A second registration under the same name replaces the first factory.
void RegisterFormClass(const QString& className, FormFactory factory) { registry().insert(className, std::move(factory)); }
bool IsFormClassRegistered(const QString& className) { return registry().contains(className); }
QStringList RegisteredFormClasses() { return registry().keys(); }

TabHost* MainTabHost() { return g_host; }
void SetMainTabHost(TabHost* host) { g_host = host; }

BaseForm* OpenDockedForm(const QString& className) { return g_host ? g_host->open(className) : nullptr; }

void SetTabCaption(QWidget* sheet, const QString& caption)
{
    auto* s = qobject_cast<TDockTabSheet*>(sheet);
    if (!s) return;
    // QTabWidget keeps its pages inside an internal stacked widget, so the sheet's direct parent
    // is not the tab widget and the walk has to go further up.
    for (QWidget* w = s->parentWidget(); w; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            const int i = tabs->indexOf(s);
            if (i >= 0) tabs->setTabText(i, caption);
            return;
        }
    }
}

TDockTabSheet::TDockTabSheet(QWidget* parent) : QWidget(parent)
{
    // open() adds the form through sheet->layout() without a null test, so the layout must exist
    // from construction.
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
}

TabHost::TabHost(QTabWidget* pages, QTimer* timerClose, QObject* parent)
    : QObject(parent), pages_(pages), timer_(timerClose)
{
    timer_->setSingleShot(true);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &TabHost::CloseActiveTab);
    auto* close = new QToolButton(pages_);
    close->setObjectName(QStringLiteral("BtnCloseTab"));
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("关闭当前页"));
    close->setAccessibleName(QStringLiteral("关闭当前页"));
    close->setAutoRaise(true);
    pages_->setCornerWidget(close, Qt::TopRightCorner);
    connect(close, &QToolButton::clicked, this, &TabHost::closeButtonClicked);
    pages_->setUsesScrollButtons(true);
}

// A null form would match the first sheet whose DockedForm is empty.
TDockTabSheet* TabHost::sheetOf(BaseForm* form) const
{
    for (int i = 0; i < pages_->count(); ++i)
        if (auto* s = qobject_cast<TDockTabSheet*>(pages_->widget(i)); s && s->DockedForm == form) return s;
    return nullptr;
}

BaseForm* TabHost::findOpenForm(const QString& className) const
{
    for (int i = 0; i < pages_->count(); ++i) {
        auto* s = qobject_cast<TDockTabSheet*>(pages_->widget(i));
        // A closing sheet is passed over, so a class reopened before the timer fires gets a new
        // form instead of the one about to be freed.
        if (s && !s->closing && s->DockedForm && s->DockedForm->formClassName() == className) return s->DockedForm;
    }
    return nullptr;
}

int TabHost::visibleTabCount() const
{
    int n = 0;
    for (int i = 0; i < pages_->count(); ++i)
        if (pages_->isTabVisible(i)) ++n;
    return n;
}

BaseForm* TabHost::open(const QString& className)
{
    const auto it = registry().constFind(className);
    if (it == registry().constEnd()) return nullptr;
    return open(className, *it);
}

BaseForm* TabHost::open(const QString& className, const FormFactory& factory)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorBack {
        // Runs on every return path; when RestoreCursor has already emptied the cursor stack, the
        // call does nothing.
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } back;

    if (BaseForm* f = findOpenForm(className)) {
        f->show();
        f->raise();
        TDockTabSheet* s = sheetOf(f);
        const int i = pages_->indexOf(s);
        pages_->setTabText(i, f->caption());
        pages_->setCurrentIndex(i);
        f->setFocus();
        return f;
    }

    // reuse a sheet whose tab is hidden and that no closed form is waiting on
    TDockTabSheet* sheet = nullptr;
    for (int i = 1; i < pages_->count(); ++i) {
        auto* s = qobject_cast<TDockTabSheet*>(pages_->widget(i));
        // A closing sheet is hidden too, but CloseActiveTab will delete it along with any form
        // placed in it.
        if (s && !pages_->isTabVisible(i) && !s->closing) {
            sheet = s;
            pages_->setTabVisible(i, true);
            break;
        }
    }
    if (!sheet) {
        sheet = new TDockTabSheet;
        pages_->addTab(sheet, QString());
    }
    pages_->setCurrentWidget(sheet);

    BaseForm* form = nullptr;
    // Holds back painting of the half-built page; both the success path and the failure handler
    // must switch updates on again.
    pages_->setUpdatesEnabled(false);
    const bool built = guarded<std::exception>(
        QStringLiteral("DockUtils"), QStringLiteral("OpenDockedForm"), className,
        [&] {
            form = factory();
            form->setHosting(BaseForm::Hosting::Tab);
            form->setParent(sheet);
            form->setWindowFlags(Qt::Widget);
            sheet->layout()->addWidget(form);
            sheet->DockedForm = form;
            pages_->setTabText(pages_->indexOf(sheet), form->caption());
            connect(form, &BaseForm::formClosed, this, &TabHost::formClosed);
            // The index is looked up at each title change because removing other tabs shifts it.
            // With the sheet as context, the connection ends when the sheet is destroyed.
            connect(form, &QWidget::windowTitleChanged, sheet, [this, sheet](const QString& t) {
                const int i = pages_->indexOf(sheet);
                if (i >= 0) pages_->setTabText(i, t);
            });
            // setParent and setWindowFlags leave a widget hidden, so the form is shown after both.
            form->show();
        },
        [&] {
            // the form could not be built: it goes, the sheet stays for the next command
            delete form;
            form = nullptr;
            sheet->DockedForm = nullptr;
            pages_->setTabVisible(pages_->indexOf(sheet), false);   // an empty place the next form takes
            pages_->setUpdatesEnabled(true);
        });
    if (!built) return nullptr;
    pages_->setUpdatesEnabled(true);
    return form;
}

void TabHost::formClosed(BaseForm* form)
{
    TDockTabSheet* s = sheetOf(form);
    if (!s) return;
    s->closing = true;
    // Read before the tab is hidden, since hiding the current tab makes the widget select another
    // page.
    s->wasCurrent = pages_->currentWidget() == s;
    const int i = pages_->indexOf(s);
    if (i >= 0) pages_->setTabVisible(i, false);
    // Starting a running timer restarts its 100 ms, so forms closed in quick succession are freed
    // in one pass.
    timer_->start();
}

void TabHost::CloseActiveTab()
{
    timer_->stop();
    // Going from the back keeps the indexes still to be visited valid after a removal; stopping at
    // 1 spares the home tab.
    for (int i = pages_->count() - 1; i >= 1; --i) {
        auto* s = qobject_cast<TDockTabSheet*>(pages_->widget(i));
        if (!s || !s->closing) continue;
        const bool wasCurrent = s->wasCurrent;
        pages_->removeTab(i);
        // removeTab only detaches the page. Deleting the sheet also deletes a form that is still
        // its child.
        s->deleteLater();
        if (pages_->count() > 0 && wasCurrent) {
            // With pages 0 to 3, removing page 1 tries index 1, the former page 2; removing page 3
            // leaves three pages and tries index 2.
            int next = i < pages_->count() ? i : pages_->count() - 1;
            // step over hidden sheets towards the front
            while (next > 0 && !pages_->isTabVisible(next)) --next;
            pages_->setCurrentIndex(next);
        }
    }
}

void TabHost::closeButtonClicked()
{
    for (int i = pages_->count() - 1; i >= 1; --i) {
        auto* s = qobject_cast<TDockTabSheet*>(pages_->widget(i));
        // Closing sheets are left to the timer, which still needs their wasCurrent flag to choose
        // the next page.
        if (s && !pages_->isTabVisible(i) && !s->closing) {
            pages_->removeTab(i);
            s->deleteLater();
        }
    }
    // Read after the removals above, which may have shifted the current page.
    const int active = pages_->currentIndex();
    if (active <= 0) return;
    auto* s = qobject_cast<TDockTabSheet*>(pages_->widget(active));
    if (!s) return;
    if (s->DockedForm && !s->closing) {
        s->DockedForm->close();   // the form's close handler logs and hides its tab
        return;
    }
    // an empty sheet (its form failed to dock)
    pages_->removeTab(active);
    s->deleteLater();
    if (pages_->count() > 0) pages_->setCurrentIndex(std::min(active, pages_->count() - 1));
}
