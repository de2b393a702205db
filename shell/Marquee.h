// A status-bar pane whose text scrolls from right to left (the notice of the day).
#pragma once

#include <QTimer>
#include <QWidget>

class Marquee : public QWidget {
    Q_OBJECT
public:
    explicit Marquee(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    QSize sizeHint() const override { return QSize(300, fontMetrics().height() + 4); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    int offset_ = 0;
    QTimer timer_;
};
