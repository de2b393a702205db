// The base of every business form. A form is hosted as a tab of the main window or shown
// modally by its launcher; either way it logs "进入" + caption when first shown and
// "退出" + caption when it closes, and Enter in an edit or combo moves to the next control.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class BaseForm : public QWidget {
    Q_OBJECT
public:
    enum class Hosting { Free, Tab, Modal };

    explicit BaseForm(QWidget* parent = nullptr);
    ~BaseForm() override;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    // The class name the tab host keys forms by ("TFrmSellOut").
    QString formClassName() const;

    Hosting hosting() const { return hosting_; }
    void setHosting(Hosting h) { hosting_ = h; }
    bool isClosed() const { return closed_; }

    // Result handed back by ShowFormModal (QDialog::Accepted / Rejected or a form's own).
    int modalResult() const { return modalResult_; }
    void setModalResult(int r) { modalResult_ = r; }
    // Sets the result and closes the form.
    void closeWithResult(int r);

    // The operation-log writer the shell installs: (menu, remark).
    using LogWriter = std::function<void(const QString& menu, const QString& remark)>;
    static void setLogWriter(LogWriter writer);
    static void writeLog(const QString& menu, const QString& remark);

    // Runs once per form before it is first shown: the shell styles the form and loads
    // its grid layouts here. Hooks are kept by name (installing a name again replaces
    // it) and run in the order they were first installed.
    using PrepareHook = std::function<void(BaseForm* form)>;
    static void setPrepareHook(const QString& name, PrepareHook hook);
    static void prepare(BaseForm* form);

Q_SIGNALS:
    // The close pattern has run; the host removes the form's tab or ends its dialog.
    void formClosed(BaseForm* form);

protected:
    // Runs once, when the form is first shown, after the "进入" entry.
    virtual void formShow() {}
    // Asked before closing; false keeps the form open.
    virtual bool canClose() { return true; }
    // Runs after the "退出" entry, before the host frees the form.
    virtual void formClose() {}

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Hosting hosting_ = Hosting::Free;
    bool shown_ = false;
    bool closed_ = false;
    int modalResult_ = 0;
};
