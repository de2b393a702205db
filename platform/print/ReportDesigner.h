// The template designer ("报表设计"): the page with its bands, objects placed with the mouse
// and the arrow keys, a property panel with a field picker, page setup, preview and save.
#pragma once

#include "ReportEngine.h"

#include <QDialog>
#include <QPoint>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QToolBar;

namespace report {

// What is selected on the canvas: a band, or an object of a band.
struct DesignSelection {
    BandType band = BandType::MasterData;
    int object = -1;            // index in the band's objects; -1: the band itself
    bool operator==(const DesignSelection&) const = default;
};

// The design surface: the page drawn at a zoom, bands stacked from the top margin, each
// band's objects inside it.
class ReportCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ReportCanvas(ReportTemplate* tpl, QWidget* parent = nullptr);

    void setZoom(double zoom);                  // 1.0 = real size on screen
    double zoom() const { return zoom_; }
    double pixelsPerUnit() const;

    const std::optional<DesignSelection>& selection() const { return sel_; }
    void select(const std::optional<DesignSelection>& s);
    ReportObject* selectedObject();
    Band* selectedBand();

    // Where a band starts on the design page (report units from the page top); -1 when absent.
    int bandTop(BandType t) const;
    // The widget position of a point of an object (units inside its band).
    QPoint toWidget(BandType band, int x, int y) const;
    // Moves or resizes the selected object by units, keeping it inside its band.
    void moveSelected(int dx, int dy);
    void resizeSelected(int dw, int dh);
    // Re-reads the template after outside changes (bands added, page changed).
    void templateChanged();
    // The folder that relative picture files are read from.
    void setBaseDir(const QString& dir) { baseDir_ = dir; update(); }

Q_SIGNALS:
    void selectionChanged();
    void modified();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    QSize sizeHint() const override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    QRectF objectRect(BandType band, const ReportObject& ob) const;   // widget pixels
    int designHeight() const;
    std::optional<DesignSelection> hitTest(const QPoint& p, Drag* drag) const;
    int snap(int units, bool fine) const;

    ReportTemplate* tpl_;
    double zoom_ = 1.0;
    std::optional<DesignSelection> sel_;
    Drag drag_ = Drag::None;
    QPoint pressPos_;
    ReportObject pressObject_;
    int pressBandHeight_ = 0;
    bool dragged_ = false;
    QString baseDir_;
    QHash<QString, QImage> images_;
};

class TFrmReportDesigner : public QDialog {
    Q_OBJECT
public:
    // data: the datasets of the printing that opened the designer (for the field picker
    // and the preview); may be null.
    TFrmReportDesigner(const ReportTemplate& tpl, const QString& path, const DataBinding* data,
                       QWidget* parent = nullptr);
    ~TFrmReportDesigner() override;

    const ReportTemplate& reportTemplate() const { return tpl_; }
    const QString& path() const { return path_; }
    bool saved() const { return saved_; }
    bool isModified() const { return modified_; }
    ReportCanvas* canvas() const { return canvas_; }

    // "Dataset.Field" entries the field picker offers.
    QStringList availableFields() const;

    // What the template cannot print as meant (checkTemplate with the designer's data).
    QStringList problems() const;

    // The commands (also the tool bar's).
    // "检查": shows the problems, or that there are none.
    void checkReport();
    // "保存": a template with problems is saved only when the operator still wants it.
    bool save();
    void addObject(ObjectType type, const QString& text = QString());
    void deleteSelected();
    void toggleBand(BandType type);
    void pageSetup();
    void previewReport();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildUi();
    void loadProperties();
    void applyProperties();
    void setModified(bool on = true);
    bool askSave();
    void updateBandActions();

    ReportTemplate tpl_;
    QString path_;
    const DataBinding* data_;
    bool saved_ = false;
    bool modified_ = false;
    bool loading_ = false;

    ReportCanvas* canvas_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    // object properties
    QGroupBox* objectGroup_ = nullptr;
    QLabel* objectKind_ = nullptr;
    QPlainTextEdit* textEdit_ = nullptr;
    QComboBox* fieldBox_ = nullptr;
    QComboBox* formatBox_ = nullptr;
    QDoubleSpinBox *xBox_ = nullptr, *yBox_ = nullptr, *wBox_ = nullptr, *hBox_ = nullptr;
    QFontComboBox* fontBox_ = nullptr;
    QDoubleSpinBox* fontSizeBox_ = nullptr;
    QCheckBox *boldBox_ = nullptr, *italicBox_ = nullptr, *underlineBox_ = nullptr, *wrapBox_ = nullptr;
    QComboBox *alignBox_ = nullptr, *valignBox_ = nullptr;
    QCheckBox* borderBox_[4] = {};
    QDoubleSpinBox* lineWidthBox_ = nullptr;
    QLineEdit* imageFileEdit_ = nullptr;
    QComboBox* imageFieldBox_ = nullptr;
    // band properties
    QGroupBox* bandGroup_ = nullptr;
    QLabel* bandKind_ = nullptr;
    QDoubleSpinBox* bandHeightBox_ = nullptr;
    QComboBox* bandDatasetBox_ = nullptr;
    QCheckBox* firstPageBox_ = nullptr;
    QVector<QAction*> bandActions_;
};

} // namespace report
