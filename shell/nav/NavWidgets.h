// Small widgets of the main window's home tab: a label that runs a command when clicked
// (the "[查看]" and "[刷新]" links, the caption of 账务转移), and a home page that paints its
// background picture.
#pragma once

#include <QLabel>
#include <QWidget>

namespace nav {

// Assistive technology sees it as a link with a press action (ui/AccessibleClick.h).
class NavLabel : public QLabel {
    Q_OBJECT
    Q_CLASSINFO("AccessibleRole", "link")
public:
    explicit NavLabel(const QString& text, QWidget* parent = nullptr);

public Q_SLOTS:
    // What a click does: emits clicked() unless the label is disabled.
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
};

// A page of PageMain: every page shows the same background picture.
class HomePage : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace nav
