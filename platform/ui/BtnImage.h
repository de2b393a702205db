// A picture button: it swaps its picture when the mouse enters and leaves it and shows a
// third picture while switched off by rights. Used on the main window and the login.
// Assistive technology sees it as a button with a press action (AccessibleClick.h).
#pragma once

#include <QLabel>
#include <QPixmap>

class TBtnImage : public QLabel {
    Q_OBJECT
    Q_CLASSINFO("AccessibleRole", "button")
    Q_PROPERTY(bool XActive READ XActive WRITE setXActive)
    Q_PROPERTY(bool PEnable READ PEnable WRITE SetPEnable)
public:
    explicit TBtnImage(QWidget* parent = nullptr);

    bool XActive() const { return active_; }
    void setXActive(bool on) { active_ = on; }
    const QPixmap& XEnterPicture() const { return enter_; }
    const QPixmap& XLeavePicture() const { return leave_; }
    const QPixmap& XDisablePicture() const { return disabled_; }
    void setXEnterPicture(const QPixmap& p) { enter_ = p; }
    void setXLeavePicture(const QPixmap& p) { leave_ = p; }
    void setXDisablePicture(const QPixmap& p) { disabled_ = p; }

    bool PEnable() const { return enabled_; }
    virtual void SetPEnable(bool value);

    // Draws the three pictures of a button with a caption (the program ships no artwork):
    // a rounded plate with the caption, brighter under the mouse, grey when disabled.
    void paintDefaultPictures(const QString& caption, const QSize& size, const QColor& base);
    // The picture currently shown (for tests): 0 none, 1 enter, 2 leave, 3 disabled.
    int shownPicture() const { return shown_; }

public Q_SLOTS:
    // What a click does: emits clicked() unless the button is disabled.
    void click();

Q_SIGNALS:
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showPicture(int which);

    bool active_ = false;
    bool enabled_ = true;
    QPixmap enter_, leave_, disabled_;
    int shown_ = 0;
};
