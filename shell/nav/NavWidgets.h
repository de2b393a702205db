// Small widgets of the main window's home tab: a label that runs a command when clicked
// (the "[查看]" and "[刷新]" links, the caption of 账务转移), and a home page that paints its
// background picture.
#pragma once

#include <QLabel>
#include <QWidget>

namespace nav {

class NavLabel : public QLabel {
    Q_OBJECT
public:
    explicit NavLabel(const QString& text, QWidget* parent = nullptr);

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
