/*
 * Lets the operator edit a report template by hand: a canvas draws the bands and their objects in
 * page units and turns mouse and key input into changes, while a dialog around it offers a tool
 * bar and a property panel. Both work on one template, the dialog's own copy, which the canvas
 * reaches through a pointer, so nothing touches the file until it is saved. The canvas reports by
 * signals: a new selection refills the panel, and a change marks the template modified. Panel
 * edits go the other way, are written into the selected band or object and repaint the canvas.
 * After bands or objects are added or removed, the canvas must be told so that it checks its
 * selection and size again.
 */
#include "ReportDesigner.h"

#include "Report.h"
#include "db/DataSet.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"
#include "ui/Modal.h"
#include "ui/MemoEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSet>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace report {

namespace {

constexpr int kPagePad = 20;          // pixels around the design page
// Given in units, so the strip grows and shrinks with the zoom. It exists on the design page only:
// every vertical position on the canvas is shifted by one strip for each band down to and
// including its own, which bandTop adds up.
constexpr int kBandStrip = 4000;      // units of the caption strip above each band
// Drawn at this size whatever the zoom. hitTest accepts twice this width and height around the
// same corner, so the handle is easier to grab than it looks.
constexpr int kHandle = 7;            // pixels of the resize handle
// Equals 1 mm. Lines are exempt, because a horizontal line has height 0 and a vertical one width
// 0.
constexpr int kMinSize = 1000;        // units: the smallest object

// Rounds rather than cuts, since a decimal such as 93.1 has no exact double and the product may
// fall just below the whole unit. The paper sizes below show the scale: 210 mm is 210000 units.
int mmToUnits(double mm) { return int(std::lround(mm * UnitsPerMm)); }
double unitsToMm(int u) { return u / double(UnitsPerMm); }

// Builds a spin box that shows millimetres while the template holds units, so callers convert with
// unitsToMm and mmToUnits. Values outside 0 to max are pulled to the nearer limit by the box
// itself.
QDoubleSpinBox* mmBox(const QString& name, double max = 2000.0)
{
    auto* b = kit::named(new QDoubleSpinBox, name);
    b->setRange(0, max);
    b->setDecimals(1);
    b->setSingleStep(0.5);
    b->setSuffix(QStringLiteral(" mm"));
    // Without this, typing 12 would first report 1 and then 12, and the object would jump through
    // each half-typed value.
    b->setKeyboardTracking(false);
    return b;
}

} // namespace

// =================================================================== canvas

ReportCanvas::ReportCanvas(ReportTemplate* tpl, QWidget* parent) : QWidget(parent), tpl_(tpl)
{
    setObjectName(QStringLiteral("DesignCanvas"));
    setAccessibleName(QStringLiteral("报表页面"));
    // Key presses reach the canvas only while it has the focus; this lets both a click and the Tab
    // key give it.
    setFocusPolicy(Qt::StrongFocus);
    // Move events must also arrive with no button held, because mouseMoveEvent uses them to change
    // the cursor over a handle or a band's lower edge.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x9a, 0xa4, 0xae));
    setPalette(pal);
    // Gives the canvas its first size, so tpl must already point to a usable template here. The
    // canvas keeps the pointer and does not own the template, which therefore has to outlive it.
    templateChanged();
}

// An inch is 25400 units. At zoom 1 and 96 dpi a unit is 96 / 25400, about 0.00378 pixels, so a
// sheet 210000 units wide takes about 794 pixels. The horizontal dpi serves both directions, which
// keeps the proportions of the page.
double ReportCanvas::pixelsPerUnit() const { return zoom_ * logicalDpiX() / 25400.0; }

// Values outside 0.25 to 4 are pulled to the nearer end. The pixel size of the page depends on the
// zoom, so the widget has to be measured again and not just repainted.
void ReportCanvas::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, 0.25, 4.0);
    templateChanged();
}

// To be called after any change to the bands, the object lists, the page or the zoom. It drops a
// selection that points at nothing any more, then fits the widget to the page. A dropped selection
// is not signalled, so code that removes something calls select itself beforehand.
void ReportCanvas::templateChanged()
{
    if (sel_) {
        const Band* b = tpl_->band(sel_->band);
        // A selected band carries object -1, which is below any list size, so it survives this
        // test as long as the band exists. An object index is dropped once it reaches past the end
        // of the list.
        if (!b || sel_->object >= b->objects.size()) sel_.reset();
    }
    resize(sizeHint());
    setMinimumSize(sizeHint());
    update();
}

// Returns the top of the band's body in design units from the top of the sheet, with the strips
// counted in. With a top margin of 10000 and a first band 20000 high, the first body starts at
// 14000 and the second at 14000 + 20000 + 4000 = 38000. The result is -1 when the template has no
// such band.
int ReportCanvas::bandTop(BandType t) const
{
    int y = tpl_->page.marginTop;
    for (const Band& b : tpl_->bands) {
        y += kBandStrip;
        if (b.type == t) return y;
        y += b.height;
    }
    return -1;
}

// The strips make the design page longer than what is printed, so it may outgrow the sheet
// although the bands would fit. It is never shorter than the sheet, which keeps the empty rest of
// the page visible.
int ReportCanvas::designHeight() const
{
    int y = tpl_->page.marginTop;
    for (const Band& b : tpl_->bands) y += kBandStrip + b.height;
    return std::max(y + tpl_->page.marginBottom, tpl_->page.height);
}

QSize ReportCanvas::sizeHint() const
{
    const double ppu = pixelsPerUnit();
    return QSize(int(tpl_->page.width * ppu) + 2 * kPagePad, int(designHeight() * ppu) + 2 * kPagePad);
}

// Turns a point inside a band, in units from the left margin and the band's top, into widget
// pixels. The band must exist in the template, since the -1 from bandTop is not checked here.
QPoint ReportCanvas::toWidget(BandType band, int x, int y) const
{
    const double ppu = pixelsPerUnit();
    return QPoint(kPagePad + int(std::lround((tpl_->page.marginLeft + x) * ppu)),
                  kPagePad + int(std::lround((bandTop(band) + y) * ppu)));
}

// Keeps fractions of a pixel, so frames and hit areas stay on the object at each zoom. Width and
// height are passed on as they are; a line may have a zero or negative one, and hitTest normalizes
// the result for that.
QRectF ReportCanvas::objectRect(BandType band, const ReportObject& ob) const
{
    const double ppu = pixelsPerUnit();
    return QRectF(kPagePad + (tpl_->page.marginLeft + ob.x) * ppu, kPagePad + (bandTop(band) + ob.y) * ppu,
                  ob.width * ppu, ob.height * ppu);
}

void ReportCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double ppu = pixelsPerUnit();
    const PageSetup& pg = tpl_->page;
    const QRectF page(kPagePad, kPagePad, pg.width * ppu, designHeight() * ppu);
    p.fillRect(page.translated(3, 3), QColor(0x60, 0x68, 0x70));
    p.fillRect(page, Qt::white);
    // margins
    p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1, Qt::DotLine));
    // These are the content edges: an object's x counts from the left one, and moveSelected keeps
    // objects between the two.
    const double left = kPagePad + pg.marginLeft * ppu, right = kPagePad + (pg.width - pg.marginRight) * ppu;
    p.drawLine(QPointF(left, page.top()), QPointF(left, page.bottom()));
    p.drawLine(QPointF(right, page.top()), QPointF(right, page.bottom()));
    // the real sheet's bottom edge, where the design page is longer than the sheet
    if (designHeight() > pg.height) {
        p.setPen(QPen(QColor(0xe0, 0x60, 0x60), 1, Qt::DashLine));
        const double y = kPagePad + pg.height * ppu;
        p.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
    }
    const QString family = tpl_->fontFamily.isEmpty() ? ReportTemplate::defaultFontFamily() : tpl_->fontFamily;
    QFont caption(family);
    caption.setPointSizeF(8);
    for (const Band& b : tpl_->bands) {
        const int top = bandTop(b.type);
        const QRectF strip(page.left(), kPagePad + (top - kBandStrip) * ppu, page.width(), kBandStrip * ppu);
        // The strip lights up only when the band itself is chosen; a selected object in it gets
        // its own frame further down instead.
        const bool bandSelected = sel_ && sel_->band == b.type && sel_->object < 0;
        p.fillRect(strip, bandSelected ? QColor(0xcf, 0xe3, 0xff) : QColor(0xee, 0xf1, 0xf5));
        p.setPen(QColor(0x50, 0x58, 0x60));
        p.setFont(caption);
        QString label = bandTypeCaption(b.type);
        if (b.type == BandType::MasterData) label += QStringLiteral("：") + (b.dataset.isEmpty() ? QStringLiteral("(未指定数据集)") : b.dataset);
        p.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, label);
        const QRectF area(left, kPagePad + top * ppu, right - left, b.height * ppu);
        p.setPen(QPen(QColor(0x9a, 0xb4, 0xd0), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area);
        // Objects are painted in list order, so a later one covers an earlier one. hitTest walks
        // the same list backwards to pick the one on top.
        for (int i = 0; i < b.objects.size(); ++i) {
            const ReportObject& ob = b.objects[i];
            // The object is drawn by the paintItem routine from a RenderItem. Its rectangle is in
            // page units with the margin and the band's top already added, and its text is the raw
            // template text, so expressions show in their brackets instead of being filled in.
            RenderItem item;
            item.object = ob;
            item.rect = QRectF(pg.marginLeft + ob.x, top + ob.y, ob.width, ob.height);
            item.text = ob.text;
            if (ob.type == ObjectType::Image && !ob.imageFile.isEmpty()) {
                const QString file = QFileInfo(ob.imageFile).isAbsolute() || baseDir_.isEmpty()
                    ? ob.imageFile : QDir(baseDir_).filePath(ob.imageFile);
                // Pictures are cached under their resolved file name, because painting happens on
                // each mouse move of a drag. A picture that could not be read is stored as well,
                // as a null image, so a bad file is not tried again on every repaint.
                auto it = images_.find(file);
                // a pipe or a device named as the picture is never read (it could hang the designer)
                if (it == images_.end()) it = images_.insert(file, readImageFile(file));
                item.image = *it;
            }
            p.save();
            // paintItem scales units to pixels but knows nothing of the grey border around the
            // page, so the border is added by moving the origin. The surrounding save and restore
            // keep this shift, and any pen or font set while painting, away from the frames drawn
            // next in widget pixels.
            p.translate(kPagePad, kPagePad);
            paintItem(p, item, family, ppu);
            p.restore();
            const QRectF r = objectRect(b.type, ob);
            // Text without borders gets a faint outline to show its extent on the canvas. It is
            // drawn here and not put into the item, so the template does not gain a border.
            if (ob.type == ObjectType::Text && ob.borders.isEmpty()) {
                p.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 1, Qt::DotLine));
                p.drawRect(r);
            }
            // Covers a picture taken from a data field as well as a missing file. The dashed box
            // keeps the object visible and shows the field name where there is one.
            if (ob.type == ObjectType::Image && item.image.isNull()) {
                p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
                p.drawRect(r);
                p.setFont(caption);
                p.drawText(r, Qt::AlignCenter, ob.imageField.isEmpty() ? QStringLiteral("图片") : ob.imageField);
            }
            if (sel_ && sel_->band == b.type && sel_->object == i) {
                p.setPen(QPen(QColor(0x1e, 0x6e, 0xe6), 1, Qt::DashLine));
                // Drawn two pixels outside the object so that the frame does not hide the object's
                // own borders.
                p.drawRect(r.adjusted(-2, -2, 2, 2));
                const QPointF br = r.bottomRight();
                p.fillRect(QRectF(br.x() - kHandle / 2.0, br.y() - kHandle / 2.0, kHandle, kHandle), QColor(0x1e, 0x6e, 0xe6));
            }
        }
    }
}

// Finds what lies under a widget position and, through drag, which gesture would start there; drag
// must not be null. The tests run from the smallest target to the largest: resize handle, objects,
// band edges, band areas. Nothing is changed, so mouseMoveEvent can call it just to choose a
// cursor.
std::optional<DesignSelection> ReportCanvas::hitTest(const QPoint& pos, Drag* drag) const
{
    *drag = Drag::None;
    const double ppu = pixelsPerUnit();
    // the handle of the selected object first
    if (sel_ && sel_->object >= 0) {
        if (const Band* b = tpl_->band(sel_->band)) {
            const QRectF r = objectRect(b->type, b->objects[sel_->object]);
            // The handle wins even where another object lies over the corner. For a corner at 200,
            // 100 the area runs from 193 to 207 across and from 93 to 107 down.
            const QRectF handle(r.right() - kHandle, r.bottom() - kHandle, 2 * kHandle, 2 * kHandle);
            if (handle.contains(pos)) {
                *drag = Drag::Resize;
                return sel_;
            }
        }
    }
    for (const Band& b : tpl_->bands) {
        // Backwards, because the last object in the list is painted on top.
        for (int i = int(b.objects.size()) - 1; i >= 0; --i) {
            // A line with a negative width or height would give a rectangle that contains no
            // point; normalizing swaps its edges first. A horizontal line has height 0, and the
            // three pixels added on each side turn it into a strip six pixels high that can be
            // hit.
            QRectF r = objectRect(b.type, b.objects[i]).normalized();
            r.adjust(-3, -3, 3, 3);   // lines are thin
            if (r.contains(pos)) {
                *drag = Drag::Move;
                return DesignSelection{b.type, i};
            }
        }
    }
    for (const Band& b : tpl_->bands) {
        const double top = kPagePad + bandTop(b.type) * ppu;
        const double bottom = top + b.height * ppu;
        if (pos.x() < kPagePad || pos.x() > kPagePad + tpl_->page.width * ppu) continue;
        // The edge is tested before the band's area, so the last three pixels of a band and the
        // first three of the next strip both change the height of the upper band. A band of height
        // 0 can be pulled open again this way.
        if (std::abs(pos.y() - bottom) <= 3) {
            *drag = Drag::BandHeight;
            return DesignSelection{b.type, -1};
        }
        // The strip above the body counts as part of the band, which gives a band of height 0
        // something to click. drag stays None here: pressing in the area selects the band and
        // moves nothing.
        if (pos.y() >= top - kBandStrip * ppu && pos.y() < bottom) return DesignSelection{b.type, -1};
    }
    return std::nullopt;
}

// Rounds to a grid of 0.5 mm, or 0.1 mm when fine. For example 12260 becomes 12500 on the coarse
// grid and 12300 on the fine one. Both grids are whole tenths of a millimetre, so the one-decimal
// boxes of the panel show a snapped value exactly.
int ReportCanvas::snap(int units, bool fine) const
{
    const int grid = fine ? 100 : 500;
    return int(std::lround(units / double(grid))) * grid;
}

void ReportCanvas::select(const std::optional<DesignSelection>& s)
{
    // Choosing the same thing again sends no signal, so the panel is not refilled. Callers that
    // need a refill although the selection stayed the same emit selectionChanged themselves.
    if (s == sel_) return;
    sel_ = s;
    update();
    Q_EMIT selectionChanged();
}

// The pointer leads into the template's object list, so it must not be kept across adding or
// removing objects. It is null when nothing or only a band is selected, and also when the index no
// longer fits.
ReportObject* ReportCanvas::selectedObject()
{
    if (!sel_ || sel_->object < 0) return nullptr;
    Band* b = tpl_->band(sel_->band);
    return b && sel_->object < b->objects.size() ? &b->objects[sel_->object] : nullptr;
}

// Also answers for a selected object, with the band that holds it. To learn whether the band
// itself is chosen, a caller has to check that selectedObject is null as well.
Band* ReportCanvas::selectedBand() { return sel_ ? tpl_->band(sel_->band) : nullptr; }

// Shared by dragging and the arrow keys. It shifts by a difference in units and keeps the object
// inside the content width and the band's height. It does not signal a new selection, so the
// callers refresh the panel when they are ready.
void ReportCanvas::moveSelected(int dx, int dy)
{
    ReportObject* ob = selectedObject();
    Band* b = selectedBand();
    if (!ob || !b) return;
    const int contentWidth = tpl_->page.width - tpl_->page.marginLeft - tpl_->page.marginRight;
    // With a content width of 190000, an object 30000 wide at 150000 that is moved by 20000 stops
    // at 160000. The inner maximum covers an object wider than the page: std::clamp needs an upper
    // limit not below the lower one, and such an object stays at 0. A negative line width counts
    // as 0.
    const int x = std::clamp(ob->x + dx, 0, std::max(0, contentWidth - std::max(ob->width, 0)));
    const int y = std::clamp(ob->y + dy, 0, std::max(0, b->height - std::max(ob->height, 0)));
    // An object already held at the edge does not mark the template modified.
    if (x == ob->x && y == ob->y) return;
    ob->x = x;
    ob->y = y;
    update();
    Q_EMIT modified();
}

void ReportCanvas::resizeSelected(int dw, int dh)
{
    ReportObject* ob = selectedObject();
    if (!ob) return;
    const bool line = ob->type == ObjectType::Line;
    // A line may shrink to 0 in either direction, which makes it exactly upright or level; other
    // objects stop at 1 mm. There is no upper limit here, so an object can be drawn larger than
    // its band.
    const int w = std::max(line ? 0 : kMinSize, ob->width + dw);
    const int h = std::max(line ? 0 : kMinSize, ob->height + dh);
    if (w == ob->width && h == ob->height) return;
    ob->width = w;
    ob->height = h;
    update();
    Q_EMIT modified();
}

void ReportCanvas::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::MouseFocusReason);
    if (e->button() != Qt::LeftButton) return;
    Drag d;
    const auto hit = hitTest(e->position().toPoint(), &d);
    // Select first: the press state saved below is read from the new selection. A press on empty
    // space clears the selection, while other mouse buttons have returned already and leave it
    // alone.
    select(hit);
    drag_ = hit ? d : Drag::None;
    pressPos_ = e->position().toPoint();
    dragged_ = false;
    // A copy of the object as it was at the press. Each later move is worked out from this copy,
    // so rounding to the grid cannot add up during a long drag.
    if (ReportObject* ob = selectedObject()) pressObject_ = *ob;
    if (Band* b = selectedBand()) pressBandHeight_ = b->height;
}

void ReportCanvas::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    // With no drag under way, the movement only sets the cursor for what a press at this place
    // would do.
    if (!(e->buttons() & Qt::LeftButton) || drag_ == Drag::None) {
        Drag d;
        hitTest(pos, &d);
        setCursor(d == Drag::Resize ? Qt::SizeFDiagCursor : d == Drag::BandHeight ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    const double ppu = pixelsPerUnit();
    const QPoint delta = pos - pressPos_;
    // A shake of one pixel during a click must not move anything. Once the drag has begun the test
    // no longer applies, so the object can be brought back to where it started.
    if (!dragged_ && delta.manhattanLength() < 2) return;
    dragged_ = true;
    const bool fine = e->modifiers() & Qt::ShiftModifier;
    // At 96 dpi and zoom 1, ten pixels make 2646 units. An object pressed at x = 12000 then aims
    // at 14646, which the coarse grid turns into 14500.
    const int dx = int(std::lround(delta.x() / ppu));
    const int dy = int(std::lround(delta.y() / ppu));
    if (drag_ == Drag::BandHeight) {
        Band* b = selectedBand();
        if (!b) return;
        // The height may go down to 0 but not below. Objects in the band are neither moved nor
        // deleted when it becomes lower than they are.
        const int h = std::max(0, snap(pressBandHeight_ + dy, fine));
        if (h != b->height) {
            b->height = h;
            // A new band height shifts the bands below it and may lengthen the page, so the canvas
            // has to be resized too; a repaint alone would do for an object.
            templateChanged();
            Q_EMIT modified();
        }
        return;
    }
    ReportObject* ob = selectedObject();
    if (!ob) return;
    if (drag_ == Drag::Move) {
        // moveSelected expects a step from the present position, while the target is counted from
        // the press, so the present position is subtracted. The limits of the page and the band
        // are still applied there.
        moveSelected(snap(pressObject_.x + dx, fine) - ob->x, snap(pressObject_.y + dy, fine) - ob->y);
    } else if (drag_ == Drag::Resize) {
        resizeSelected(snap(pressObject_.width + dx, fine) - ob->width, snap(pressObject_.height + dy, fine) - ob->height);
    }
}

void ReportCanvas::mouseReleaseEvent(QMouseEvent*)
{
    // Sent once at the end, not on each move, so the panel is not refilled all through a drag. A
    // plain click has already been reported by select.
    if (dragged_) Q_EMIT selectionChanged();   // positions in the panel follow the drag
    drag_ = Drag::None;
    dragged_ = false;
}

void ReportCanvas::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt delivers the second press of a double click as this event, so it is passed on as a normal
    // press; otherwise a drag starting with it would be lost.
    mousePressEvent(e);
    if (selectedObject()) Q_EMIT selectionChanged();
}

void ReportCanvas::keyPressEvent(QKeyEvent* e)
{
    // Without a selected object the key goes on to the base class and from there to the parent, so
    // arrows can scroll the page. It also means that Delete does not remove a selected band.
    if (!selectedObject()) {
        QWidget::keyPressEvent(e);
        return;
    }
    if (e->key() == Qt::Key_Delete) {
        Q_EMIT deleteRequested();
        return;
    }
    // The same two step sizes as the mouse grid, but here the step is added to the present
    // position without snapping, so an object off the grid keeps its offset.
    const int step = (e->modifiers() & Qt::ControlModifier) ? 100 : 500;
    int dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    default: QWidget::keyPressEvent(e); return;
    }
    if (e->modifiers() & Qt::ShiftModifier) resizeSelected(dx, dy);
    else moveSelected(dx, dy);
    // The selection has not changed, but its position or size may have; the signal makes the panel
    // read them again.
    Q_EMIT selectionChanged();
}

// =================================================================== page setup

namespace {

struct PaperPreset {
    const char* caption;
    int width, height;
};
// The combo box in the page setup lists these in this order behind one entry for a custom size, so
// entry i of the box is kPresets[i - 1]. Sizes are in units, width first.
const PaperPreset kPresets[] = {
    {"A4 纵向 (210×297)", 210000, 297000},       {"A4 横向 (297×210)", 297000, 210000},
    {"A5 纵向 (148×210)", 148000, 210000},       {"A5 横向 (210×148)", 210000, 148000},
    {"连续纸 三等分 (241×93.1)", 241000, 93100}, {"连续纸 二等分 (241×140)", 241000, 140000},
    {"连续纸 整张 (241×280)", 241000, 280000},
};

// Edits a page setup in a modal dialog. pg is written once at the end, and only when the values
// were accepted, leave room to print and differ from the old ones. In the other cases the result
// is false and pg is untouched, so the caller has nothing to redraw or mark.
bool runPageSetup(PageSetup& pg, QWidget* parent)
{
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("FrmPageSetup"));
    dlg.setWindowTitle(QStringLiteral("页面设置"));
    auto* form = new QFormLayout(&dlg);
    auto* paper = kit::named(new QComboBox, QStringLiteral("CMBPaper"));
    paper->addItem(QStringLiteral("自定义"));
    for (const PaperPreset& p : kPresets) paper->addItem(QString::fromUtf8(p.caption));
    kit::addField(form, QStringLiteral("纸张"), paper);
    auto* w = mmBox(QStringLiteral("EdtPageWidth"));
    auto* h = mmBox(QStringLiteral("EdtPageHeight"));
    auto* ml = mmBox(QStringLiteral("EdtMarginLeft"), 200);
    auto* mt = mmBox(QStringLiteral("EdtMarginTop"), 200);
    auto* mr = mmBox(QStringLiteral("EdtMarginRight"), 200);
    auto* mb = mmBox(QStringLiteral("EdtMarginBottom"), 200);
    // Raises the lower limit of 0 that mmBox sets, because a page needs some size; margins may
    // stay at 0.
    w->setMinimum(10);
    h->setMinimum(10);
    kit::addField(form, QStringLiteral("宽度"), w);
    kit::addField(form, QStringLiteral("高度"), h);
    kit::addField(form, QStringLiteral("左边距"), ml);
    kit::addField(form, QStringLiteral("上边距"), mt);
    kit::addField(form, QStringLiteral("右边距"), mr);
    kit::addField(form, QStringLiteral("下边距"), mb);
    w->setValue(unitsToMm(pg.width));
    h->setValue(unitsToMm(pg.height));
    ml->setValue(unitsToMm(pg.marginLeft));
    mt->setValue(unitsToMm(pg.marginTop));
    mr->setValue(unitsToMm(pg.marginRight));
    mb->setValue(unitsToMm(pg.marginBottom));
    QObject::connect(paper, &QComboBox::currentIndexChanged, &dlg, [=](int i) {
        // Entry 0 is the custom size and keeps the numbers in the boxes, and -1 means no entry.
        // Choosing a paper sets width and height but leaves the margins alone.
        if (i <= 0) return;
        w->setValue(unitsToMm(kPresets[i - 1].width));
        h->setValue(unitsToMm(kPresets[i - 1].height));
    });
    auto* buttons = new QDialogButtonBox(&dlg);
    auto* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnOK"));
    auto* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    if (execModal(&dlg) != QDialog::Accepted) return false;
    PageSetup n;
    n.width = mmToUnits(w->value());
    n.height = mmToUnits(h->value());
    n.marginLeft = mmToUnits(ml->value());
    n.marginTop = mmToUnits(mt->value());
    n.marginRight = mmToUnits(mr->value());
    n.marginBottom = mmToUnits(mb->value());
    // The margins must leave something between them, so equality is refused too: on paper 241 mm
    // wide, two margins of 120.5 mm leave nothing.
    if (n.marginLeft + n.marginRight >= n.width || n.marginTop + n.marginBottom >= n.height) {
        ShowMessage(QStringLiteral("页边距超出了纸张大小！"), QStringLiteral("报表设计"), MsgIcon::Warning);
        return false;
    }
    if (n == pg) return false;
    pg = n;
    return true;
}

} // namespace

// =================================================================== designer

TFrmReportDesigner::TFrmReportDesigner(const ReportTemplate& tpl, const QString& path, const DataBinding* data,
                                       QWidget* parent)
    : QDialog(parent), tpl_(tpl), path_(path), data_(data)
{
    setObjectName(QStringLiteral("TFrmReportDesigner"));
    const QString name = path.isEmpty() ? tpl.title : QFileInfo(path).fileName();
    setWindowTitle(QStringLiteral("报表设计 - ") + name);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // Builds the canvas on the address of tpl_, so the copy has to be made before, as the
    // initializer list does. data is kept as a pointer and may be null; when given, it has to live
    // as long as the dialog.
    buildUi();
    resize(1200, 800);
    // Nothing is selected yet, so this greys out both groups of the panel until the operator
    // clicks something.
    loadProperties();
}

TFrmReportDesigner::~TFrmReportDesigner() = default;

// Lists the fields as dataset.field for the choice boxes. The template's own declarations come
// first and the attached data is added after them, so a template opened without data still offers
// the fields it declares.
QStringList TFrmReportDesigner::availableFields() const
{
    QStringList out;
    QSet<QString> seen;
    auto add = [&](const QString& ds, const QString& f) {
        const QString e = ds + QLatin1Char('.') + f;
        // Names are compared without regard to case, and the first spelling stays. If the template
        // declares Doc.No and the data brings doc.no, only Doc.No is listed.
        if (seen.contains(e.toLower())) return;
        seen.insert(e.toLower());
        out << e;
    };
    for (const DatasetDecl& d : tpl_.datasets)
        for (const QString& f : d.fields) add(d.name, f);
    if (data_) {
        for (const QString& n : data_->dataSetNames()) {
            const DataSet* ds = data_->dataSet(n);
            if (!ds) continue;
            const DatasetDecl* decl = tpl_.dataset(n);
            const QString dsName = decl ? decl->name : n;
            for (const QString& f : ds->fieldNames()) add(dsName, f);
        }
    }
    return out;
}

// Creates all widgets first and connects the editors at the end, so filling the boxes with choices
// does not count as an edit. Some tool bar actions use widgets created later; that works because
// their code runs only when they are triggered.
void TFrmReportDesigner::buildUi()
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    toolBar_ = kit::named(new QToolBar(this), QStringLiteral("DesignToolBar"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar_->setAccessibleName(QStringLiteral("设计工具栏"));
    auto action = [this](const QString& name, const QString& caption, auto fn) {
        QAction* a = toolBar_->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    action(QStringLiteral("BtnAddText"), QStringLiteral("文本"), [this] { addObject(ObjectType::Text, QStringLiteral("文本")); });
    action(QStringLiteral("BtnAddField"), QStringLiteral("字段"), [this] {
        const QString f = fieldBox_->currentText().trimmed();
        addObject(ObjectType::Text, f.isEmpty() ? QStringLiteral("[]") : QLatin1Char('[') + f + QLatin1Char(']'));
    });
    action(QStringLiteral("BtnAddLine"), QStringLiteral("线条"), [this] { addObject(ObjectType::Line); });
    action(QStringLiteral("BtnAddBox"), QStringLiteral("方框"), [this] { addObject(ObjectType::Box); });
    action(QStringLiteral("BtnAddImage"), QStringLiteral("图片"), [this] { addObject(ObjectType::Image); });
    action(QStringLiteral("BtnDelete"), QStringLiteral("删除"), [this] { deleteSelected(); });
    toolBar_->addSeparator();
    auto* bandsButton = kit::named(new QToolButton(toolBar_), QStringLiteral("BtnBands"));
    bandsButton->setText(QStringLiteral("区域"));
    bandsButton->setPopupMode(QToolButton::InstantPopup);
    auto* bandMenu = new QMenu(bandsButton);
    for (int i = 0; i < BandTypeCount; ++i) {
        QAction* a = bandMenu->addAction(bandTypeCaption(BandType(i)));
        a->setObjectName(QStringLiteral("BtnBand_") + bandTypeKey(BandType(i)));
        a->setCheckable(true);
        // triggered comes from the operator and not from setChecked, so updateBandActions can set
        // the check marks without switching bands on or off.
        connect(a, &QAction::triggered, this, [this, i] { toggleBand(BandType(i)); });
        // The position in this list is the numeric band type; updateBandActions turns the index
        // back into a BandType.
        bandActions_ << a;
    }
    bandsButton->setMenu(bandMenu);
    toolBar_->addWidget(bandsButton);
    action(QStringLiteral("BtnPageSetup"), QStringLiteral("页面设置"), [this] { pageSetup(); });
    action(QStringLiteral("BtnCheck"), QStringLiteral("检查"), [this] { checkReport(); });
    action(QStringLiteral("BtnPreview"), QStringLiteral("预览"), [this] { previewReport(); });
    toolBar_->addSeparator();
    auto* zoomLabel = new QLabel(QStringLiteral(" 缩放 "), toolBar_);
    toolBar_->addWidget(zoomLabel);
    zoomBox_ = kit::named(new QComboBox(toolBar_), QStringLiteral("CMBZoom"));
    for (int z : {50, 75, 100, 150, 200}) zoomBox_->addItem(QString::number(z) + QLatin1Char('%'), z);
    // Entry 2 is 100%. It is set before the box is connected, so it does not call the canvas,
    // which has not been created at this point.
    zoomBox_->setCurrentIndex(2);
    zoomLabel->setBuddy(zoomBox_);
    zoomBox_->setAccessibleName(QStringLiteral("缩放"));
    toolBar_->addWidget(zoomBox_);
    toolBar_->addSeparator();
    action(QStringLiteral("BtnSave"), QStringLiteral("保存"), [this] { save(); })->setShortcut(QKeySequence::Save);
    action(QStringLiteral("BtnClose"), QStringLiteral("关闭"), [this] { close(); });
    v->addWidget(toolBar_);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("DesignSplitter"));
    scroll_ = new QScrollArea(split);
    scroll_->setObjectName(QStringLiteral("DesignScroll"));
    canvas_ = new ReportCanvas(&tpl_, scroll_);
    // Pictures named relatively in the template are looked up in the template's folder. Without a
    // path there is no such folder, and the names are used as they stand.
    if (!path_.isEmpty()) canvas_->setBaseDir(QFileInfo(path_).absolutePath());
    scroll_->setWidget(canvas_);
    // The canvas sets its own size from page and zoom; letting the scroll area resize it would
    // break the match between pixels and units.
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* panelScroll = new QScrollArea(split);
    panelScroll->setObjectName(QStringLiteral("PropertyScroll"));
    panelScroll->setWidgetResizable(true);
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* panel = kit::named(new QWidget, QStringLiteral("PropertyPanel"));
    auto* pv = new QVBoxLayout(panel);

    bandGroup_ = kit::named(new QGroupBox(QStringLiteral("区域"), panel), QStringLiteral("GrpBand"));
    auto* bf = new QFormLayout(bandGroup_);
    bandKind_ = kit::named(new QLabel, QStringLiteral("LabBand"));
    bf->addRow(QStringLiteral("类型"), bandKind_);
    bandHeightBox_ = mmBox(QStringLiteral("EdtBandHeight"));
    kit::addField(bf, QStringLiteral("高度"), bandHeightBox_);
    bandDatasetBox_ = kit::named(new QComboBox, QStringLiteral("CMBBandDataset"));
    bandDatasetBox_->setEditable(true);
    kit::addField(bf, QStringLiteral("数据集"), bandDatasetBox_);
    firstPageBox_ = kit::named(new QCheckBox(QStringLiteral("首页也打印")), QStringLiteral("ChkFirstPage"));
    bf->addRow(firstPageBox_);
    pv->addWidget(bandGroup_);

    objectGroup_ = kit::named(new QGroupBox(QStringLiteral("对象"), panel), QStringLiteral("GrpObject"));
    auto* of = new QFormLayout(objectGroup_);
    objectKind_ = kit::named(new QLabel, QStringLiteral("LabObject"));
    of->addRow(QStringLiteral("类型"), objectKind_);
    textEdit_ = kit::named(new MemoEdit, QStringLiteral("EdtText"));
    textEdit_->setFixedHeight(80);
    kit::addField(of, QStringLiteral("文本/表达式"), textEdit_);
    auto* fieldRow = new QWidget;
    auto* fr = new QHBoxLayout(fieldRow);
    fr->setContentsMargins(0, 0, 0, 0);
    fieldBox_ = kit::named(new QComboBox, QStringLiteral("CMBField"));
    fieldBox_->setEditable(true);
    fieldBox_->addItems(availableFields());
    for (const char* fn : {"[PAGE]", "[PAGES]", "[DATE]", "[TIME]", "[LINE]"}) fieldBox_->addItem(QString::fromLatin1(fn));
    fieldBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fieldBox_->setMinimumContentsLength(12);
    auto* insert = kit::button(QStringLiteral("BtnInsertField"), QStringLiteral("插入"));
    fr->addWidget(fieldBox_, 1);
    fr->addWidget(insert);
    kit::addField(of, QStringLiteral("字段"), fieldRow)->setBuddy(fieldBox_);
    formatBox_ = kit::named(new QComboBox, QStringLiteral("CMBFormat"));
    formatBox_->setEditable(true);
    formatBox_->addItems({QString(), QStringLiteral("#0.00"), QStringLiteral("#,##0.00"), QStringLiteral("#0.0000"),
                          QStringLiteral("#0"), QStringLiteral("yyyy-mm-dd"), QStringLiteral("yyyy-mm-dd hh:nn"),
                          QStringLiteral("yyyy年m月d日"), QStringLiteral("大写")});
    kit::addField(of, QStringLiteral("格式"), formatBox_);
    xBox_ = mmBox(QStringLiteral("EdtLeft"));
    yBox_ = mmBox(QStringLiteral("EdtTop"));
    wBox_ = mmBox(QStringLiteral("EdtWidth"));
    hBox_ = mmBox(QStringLiteral("EdtHeight"));
    kit::addField(of, QStringLiteral("左"), xBox_);
    kit::addField(of, QStringLiteral("上"), yBox_);
    kit::addField(of, QStringLiteral("宽"), wBox_);
    kit::addField(of, QStringLiteral("高"), hBox_);
    fontBox_ = kit::named(new QFontComboBox, QStringLiteral("CMBFont"));
    fontBox_->setWritingSystem(QFontDatabase::SimplifiedChinese);
    fontBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fontBox_->setMinimumContentsLength(10);
    kit::addField(of, QStringLiteral("字体"), fontBox_);
    fontSizeBox_ = kit::named(new QDoubleSpinBox, QStringLiteral("EdtFontSize"));
    fontSizeBox_->setRange(4, 72);
    fontSizeBox_->setDecimals(1);
    fontSizeBox_->setKeyboardTracking(false);
    kit::addField(of, QStringLiteral("字号"), fontSizeBox_);
    auto* styleRow = new QWidget;
    auto* sr = new QHBoxLayout(styleRow);
    sr->setContentsMargins(0, 0, 0, 0);
    boldBox_ = kit::named(new QCheckBox(QStringLiteral("粗体")), QStringLiteral("ChkBold"));
    italicBox_ = kit::named(new QCheckBox(QStringLiteral("斜体")), QStringLiteral("ChkItalic"));
    underlineBox_ = kit::named(new QCheckBox(QStringLiteral("下划线")), QStringLiteral("ChkUnderline"));
    wrapBox_ = kit::named(new QCheckBox(QStringLiteral("换行")), QStringLiteral("ChkWrap"));
    for (QCheckBox* c : {boldBox_, italicBox_, underlineBox_, wrapBox_}) sr->addWidget(c);
    of->addRow(styleRow);
    alignBox_ = kit::named(new QComboBox, QStringLiteral("CMBAlign"));
    alignBox_->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
    kit::addField(of, QStringLiteral("水平对齐"), alignBox_);
    valignBox_ = kit::named(new QComboBox, QStringLiteral("CMBVAlign"));
    valignBox_->addItems({QStringLiteral("顶端"), QStringLiteral("居中"), QStringLiteral("底端")});
    kit::addField(of, QStringLiteral("垂直对齐"), valignBox_);
    auto* borderRow = new QWidget;
    auto* brl = new QHBoxLayout(borderRow);
    brl->setContentsMargins(0, 0, 0, 0);
    const char* sides[4] = {"左", "上", "右", "下"};
    const char* sideNames[4] = {"ChkBorderL", "ChkBorderT", "ChkBorderR", "ChkBorderB"};
    // The order left, top, right, bottom is relied on by loadProperties and applyProperties, which
    // pair each box with the letters L, T, R, B by index.
    for (int i = 0; i < 4; ++i) {
        borderBox_[i] = kit::named(new QCheckBox(QString::fromUtf8(sides[i])), QString::fromLatin1(sideNames[i]));
        borderBox_[i]->setAccessibleName(QStringLiteral("边框") + QString::fromUtf8(sides[i]));
        brl->addWidget(borderBox_[i]);
    }
    of->addRow(QStringLiteral("边框"), borderRow);
    lineWidthBox_ = mmBox(QStringLiteral("EdtLineWidth"), 5);
    // One decimal is too coarse for line widths: 0.25 mm would not survive it.
    lineWidthBox_->setDecimals(2);
    lineWidthBox_->setSingleStep(0.1);
    kit::addField(of, QStringLiteral("线宽"), lineWidthBox_);
    auto* fileRow = new QWidget;
    auto* flr = new QHBoxLayout(fileRow);
    flr->setContentsMargins(0, 0, 0, 0);
    imageFileEdit_ = kit::named(new QLineEdit, QStringLiteral("EdtImageFile"));
    auto* browse = kit::button(QStringLiteral("BtnImageFile"), QStringLiteral("…"));
    browse->setAccessibleName(QStringLiteral("选择图片文件"));
    flr->addWidget(imageFileEdit_, 1);
    flr->addWidget(browse);
    kit::addField(of, QStringLiteral("图片文件"), fileRow)->setBuddy(imageFileEdit_);
    imageFieldBox_ = kit::named(new QComboBox, QStringLiteral("CMBImageField"));
    imageFieldBox_->setEditable(true);
    imageFieldBox_->addItem(QString());
    imageFieldBox_->addItems(availableFields());
    kit::addField(of, QStringLiteral("图片字段"), imageFieldBox_);
    pv->addWidget(objectGroup_);
    auto* hint = new QLabel(QStringLiteral("拖动对象移动，拖动右下角改变大小；方向键移动 0.5 毫米（Ctrl：0.1 毫米），"
                                           "Shift+方向键改变大小，Delete 删除。表达式写在方括号中，例如 [Doc.InOutNo]、"
                                           "[SUM(Lines.Moneys)|#0.00]、第[PAGE]页 共[PAGES]页。"),
                            panel);
    hint->setWordWrap(true);
    hint->setObjectName(QStringLiteral("LabHint"));
    pv->addWidget(hint);
    pv->addStretch();
    panelScroll->setWidget(panel);
    split->addWidget(scroll_);
    split->addWidget(panelScroll);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    panelScroll->setMinimumWidth(330);
    panel->setMinimumWidth(300);
    split->setSizes({860, 340});
    v->addWidget(split, 1);

    // The two directions meet here. Canvas signals refill the panel or mark the template modified,
    // and the editors connected below all call applyProperties, which reads the whole panel again
    // instead of the one box that changed.
    connect(canvas_, &ReportCanvas::selectionChanged, this, [this] { loadProperties(); });
    connect(canvas_, &ReportCanvas::modified, this, [this] { setModified(); });
    connect(canvas_, &ReportCanvas::deleteRequested, this, [this] { deleteSelected(); });
    connect(zoomBox_, &QComboBox::currentIndexChanged, this,
            [this] { canvas_->setZoom(zoomBox_->currentData().toInt() / 100.0); });
    connect(textEdit_, &QPlainTextEdit::textChanged, this, [this] { applyProperties(); });
    connect(formatBox_, &QComboBox::editTextChanged, this, [this] { applyProperties(); });
    for (QDoubleSpinBox* b : {xBox_, yBox_, wBox_, hBox_, fontSizeBox_, lineWidthBox_, bandHeightBox_})
        connect(b, &QDoubleSpinBox::valueChanged, this, [this] { applyProperties(); });
    for (QCheckBox* c : {boldBox_, italicBox_, underlineBox_, wrapBox_, firstPageBox_, borderBox_[0], borderBox_[1],
                         borderBox_[2], borderBox_[3]})
        connect(c, &QCheckBox::toggled, this, [this] { applyProperties(); });
    for (QComboBox* c : {alignBox_, valignBox_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { applyProperties(); });
    connect(fontBox_, &QFontComboBox::currentFontChanged, this, [this] { applyProperties(); });
    connect(imageFileEdit_, &QLineEdit::textChanged, this, [this] { applyProperties(); });
    connect(imageFieldBox_, &QComboBox::editTextChanged, this, [this] { applyProperties(); });
    connect(bandDatasetBox_, &QComboBox::editTextChanged, this, [this] { applyProperties(); });
    connect(insert, &QPushButton::clicked, this, [this] {
        const QString f = fieldBox_->currentText().trimmed();
        if (f.isEmpty()) return;
        // Text that already starts with a bracket stays as it is: Doc.InOutNo becomes
        // [Doc.InOutNo], while [PAGE] is inserted unchanged.
        const QString expr = f.startsWith(QLatin1Char('[')) ? f : QLatin1Char('[') + f + QLatin1Char(']');
        if (canvas_->selectedObject() && canvas_->selectedObject()->type == ObjectType::Text) {
            // Goes in at the text cursor, so an expression can be put into the middle of a
            // sentence. The edit box then reports a change, and applyProperties stores the text in
            // the object.
            textEdit_->insertPlainText(expr);
            textEdit_->setFocus();
        } else {
            addObject(ObjectType::Text, expr);
        }
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        QFileDialog dlg(this, QStringLiteral("选择图片"), QFileInfo(path_).absolutePath(),
                        QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"));
        dlg.setObjectName(QStringLiteral("ImageFileDialog"));
        dlg.setFileMode(QFileDialog::ExistingFile);
        if (execModal(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
        QString file = dlg.selectedFiles().first();
        // a picture beside the template is named relatively, so the folder can move
        const QDir dir(QFileInfo(path_).absolutePath());
        if (!path_.isEmpty() && QFileInfo(file).absolutePath() == dir.absolutePath()) file = QFileInfo(file).fileName();
        // Setting the text is enough to store it, since the textChanged connection calls
        // applyProperties. A bare file name is found again by the canvas through its base folder.
        imageFileEdit_->setText(file);
    });
    updateBandActions();
}

// Brings the check marks and the list of datasets in line with the template. To be called after
// bands have been added or removed. The dataset names come from the template first, then from the
// data where the template does not have them yet, compared without regard to case.
void TFrmReportDesigner::updateBandActions()
{
    for (int i = 0; i < bandActions_.size(); ++i) bandActions_[i]->setChecked(tpl_.band(BandType(i)) != nullptr);
    QStringList names;
    for (const DatasetDecl& d : tpl_.datasets) names << d.name;
    if (data_)
        for (const QString& n : data_->dataSetNames())
            if (!names.contains(n, Qt::CaseInsensitive)) names << n;
    const QString current = bandDatasetBox_->currentText();
    const bool was = loading_;
    // Clearing and refilling the box changes its text. Without this flag applyProperties would
    // take the empty text as an edit and wipe the dataset of the selected band. The earlier value
    // is put back afterwards, not simply false, so a call from within a load does not end that
    // load's protection.
    loading_ = true;
    bandDatasetBox_->clear();
    bandDatasetBox_->addItems(names);
    // Refilling replaces the text in the box, so what stood there before is put back, even if it
    // is not one of the listed names.
    bandDatasetBox_->setEditText(current);
    loading_ = was;
}

void TFrmReportDesigner::loadProperties()
{
    // Each setter below may fire a change signal. Without the flag the first one would make
    // applyProperties write a half-filled panel, still holding values of the object selected
    // before, into the new object.
    loading_ = true;
    const ReportObject* ob = canvas_->selectedObject();
    const Band* band = canvas_->selectedBand();
    objectGroup_->setEnabled(ob != nullptr);
    bandGroup_->setEnabled(band != nullptr);
    if (band) {
        bandKind_->setText(bandTypeCaption(band->type));
        bandHeightBox_->setValue(unitsToMm(band->height));
        // A dataset belongs to a master data band and the first-page mark to a page header;
        // applyProperties stores them under the same two conditions.
        bandDatasetBox_->setEnabled(band->type == BandType::MasterData);
        bandDatasetBox_->setEditText(band->dataset);
        firstPageBox_->setEnabled(band->type == BandType::PageHeader);
        firstPageBox_->setChecked(band->printOnFirstPage);
    } else {
        bandKind_->clear();
    }
    if (ob) {
        objectKind_->setText(objectTypeCaption(ob->type));
        const bool text = ob->type == ObjectType::Text;
        const bool image = ob->type == ObjectType::Image;
        for (QWidget* w : std::initializer_list<QWidget*>{textEdit_, fieldBox_, formatBox_, fontBox_, fontSizeBox_, boldBox_,
                                                          italicBox_, underlineBox_, wrapBox_, alignBox_, valignBox_})
            w->setEnabled(text);
        for (QCheckBox* c : borderBox_) c->setEnabled(text || image);
        imageFileEdit_->setEnabled(image);
        imageFieldBox_->setEnabled(image);
        // Setting the same text again would throw the cursor to the start and clear the undo
        // history of the edit box, so it is replaced only when it differs.
        if (textEdit_->toPlainText() != ob->text) textEdit_->setPlainText(ob->text);
        formatBox_->setEditText(ob->format);
        xBox_->setValue(unitsToMm(ob->x));
        yBox_->setValue(unitsToMm(ob->y));
        wBox_->setValue(unitsToMm(ob->width));
        hBox_->setValue(unitsToMm(ob->height));
        // An object without a family of its own uses the template's font, and a template without
        // one uses the default. The box shows the font that results from this.
        fontBox_->setCurrentFont(QFont(ob->font.family.isEmpty()
                                           ? (tpl_.fontFamily.isEmpty() ? ReportTemplate::defaultFontFamily() : tpl_.fontFamily)
                                           : ob->font.family));
        fontSizeBox_->setValue(ob->font.size);
        boldBox_->setChecked(ob->font.bold);
        italicBox_->setChecked(ob->font.italic);
        underlineBox_->setChecked(ob->font.underline);
        wrapBox_->setChecked(ob->wordWrap);
        // The entries of both alignment boxes stand in the order of the enum values, since the
        // index is converted directly here and back in applyProperties.
        alignBox_->setCurrentIndex(int(ob->hAlign));
        valignBox_->setCurrentIndex(int(ob->vAlign));
        const char sides[4] = {'L', 'T', 'R', 'B'};
        for (int i = 0; i < 4; ++i) borderBox_[i]->setChecked(ob->borders.contains(QLatin1Char(sides[i])));
        lineWidthBox_->setValue(unitsToMm(ob->lineWidth));
        imageFileEdit_->setText(ob->imageFile);
        imageFieldBox_->setEditText(ob->imageField);
    } else {
        objectKind_->clear();
        textEdit_->clear();
    }
    loading_ = false;
}

// Writes the panel into the selection after any edit. It compares before storing, so a signal that
// brings no real change does not mark the template modified.
void TFrmReportDesigner::applyProperties()
{
    if (loading_) return;
    bool changed = false;
    if (Band* band = canvas_->selectedBand(); band && !canvas_->selectedObject()) {
        const int h = mmToUnits(bandHeightBox_->value());
        if (h != band->height) {
            band->height = h;
            changed = true;
        }
        if (band->type == BandType::MasterData && band->dataset != bandDatasetBox_->currentText().trimmed()) {
            band->dataset = bandDatasetBox_->currentText().trimmed();
            changed = true;
        }
        if (band->type == BandType::PageHeader && band->printOnFirstPage != firstPageBox_->isChecked()) {
            band->printOnFirstPage = firstPageBox_->isChecked();
            changed = true;
        }
        // Height changes move everything below the band, so the canvas is measured again and not
        // just repainted.
        if (changed) canvas_->templateChanged();
    }
    if (ReportObject* ob = canvas_->selectedObject()) {
        // The edits are gathered in a copy, and one comparison at the end decides whether anything
        // changed. Properties that do not belong to the object's type are left as stored.
        ReportObject n = *ob;
        if (n.type == ObjectType::Text) {
            n.text = textEdit_->toPlainText();
            n.format = formatBox_->currentText().trimmed();
            const QString family = fontBox_->currentFont().family();
            const QString def = tpl_.fontFamily.isEmpty() ? ReportTemplate::defaultFontFamily() : tpl_.fontFamily;
            // A family equal to the template's font is stored as empty, so the object goes on
            // following the template when that font changes.
            n.font.family = family == def ? QString() : family;
            n.font.size = fontSizeBox_->value();
            n.font.bold = boldBox_->isChecked();
            n.font.italic = italicBox_->isChecked();
            n.font.underline = underlineBox_->isChecked();
            n.wordWrap = wrapBox_->isChecked();
            n.hAlign = HAlign(alignBox_->currentIndex());
            n.vAlign = VAlign(valignBox_->currentIndex());
        }
        if (n.type == ObjectType::Text || n.type == ObjectType::Image) {
            QString b;
            const char sides[4] = {'L', 'T', 'R', 'B'};
            for (int i = 0; i < 4; ++i)
                if (borderBox_[i]->isChecked()) b += QLatin1Char(sides[i]);
            n.borders = b;
        }
        if (n.type == ObjectType::Image) {
            n.imageFile = imageFileEdit_->text().trimmed();
            n.imageField = imageFieldBox_->currentText().trimmed();
        }
        n.x = mmToUnits(xBox_->value());
        n.y = mmToUnits(yBox_->value());
        n.width = mmToUnits(wBox_->value());
        n.height = mmToUnits(hBox_->value());
        n.lineWidth = mmToUnits(lineWidthBox_->value());
        if (!(n == *ob)) {
            *ob = n;
            changed = true;
        }
    }
    if (changed) {
        canvas_->update();
        setModified();
    }
}

// The star at the end of the window title marks unsaved changes. An existing one is taken off
// first, so repeated edits do not pile up stars.
void TFrmReportDesigner::setModified(bool on)
{
    modified_ = on;
    QString t = windowTitle();
    if (t.endsWith(QLatin1Char('*'))) t.chop(1);
    setWindowTitle(on ? t + QLatin1Char('*') : t);
}

// Puts a new object into the selected band, or into the band of the selected object. Without a
// selection it takes the report title, then the first band there is, and creates a title band when
// the template has none at all. The text is used for text objects only.
void TFrmReportDesigner::addObject(ObjectType type, const QString& text)
{
    Band* band = canvas_->selectedBand();
    if (!band) {
        band = tpl_.band(BandType::ReportTitle);
        if (!band && !tpl_.bands.isEmpty()) band = &tpl_.bands.first();
        if (!band) band = &tpl_.ensureBand(BandType::ReportTitle);
    }
    ReportObject ob;
    ob.type = type;
    ob.x = 0;
    ob.y = 0;
    switch (type) {
    case ObjectType::Text:
        ob.text = text;
        ob.width = 30000;
        // The height follows the band, between 1 mm and the limit of the type: for text, a band of
        // 4500 gives 4500, one of 20000 gives 6000 and an empty band gives 1000.
        ob.height = std::min(std::max(band->height, kMinSize), 6000);
        break;
    case ObjectType::Line:
        ob.width = 50000;
        ob.height = 0;
        break;
    case ObjectType::Box:
        ob.width = 40000;
        ob.height = std::min(std::max(band->height, kMinSize), 10000);
        break;
    case ObjectType::Image:
        ob.width = 20000;
        ob.height = std::min(std::max(band->height, kMinSize), 20000);
        break;
    }
    // a new object lands beside the selected one, so it does not hide it
    if (const ReportObject* cur = canvas_->selectedObject()) {
        ob.x = cur->x + cur->width;
        ob.y = cur->y;
    }
    const int contentWidth = tpl_.page.width - tpl_.page.marginLeft - tpl_.page.marginRight;
    // Next to the right margin there may be no room. With a content width of 190000, an object
    // 30000 wide that would start at 180000 is moved back to 160000; one wider than the page
    // starts at 0.
    if (ob.x + ob.width > contentWidth) ob.x = std::max(0, contentWidth - ob.width);
    int n = 1;
    // Names are gathered from all bands, since an object's name should be unique in the whole
    // template. The lowest free number is taken, so a number freed by deleting an object is used
    // again.
    QSet<QString> names;
    for (const Band& b : tpl_.bands)
        for (const ReportObject& o : b.objects) names.insert(o.name);
    while (names.contains(objectTypeKey(type) + QString::number(n))) ++n;
    ob.name = objectTypeKey(type) + QString::number(n);
    const BandType bt = band->type;
    band->objects.push_back(ob);
    // Called before select, so the canvas has its size and a valid selection when the new one is
    // announced. The new object is the last in its band and so lies on top.
    canvas_->templateChanged();
    canvas_->select(DesignSelection{bt, int(tpl_.band(bt)->objects.size()) - 1});
    setModified();
    // select has already filled the panel with the new object, so the operator can type its text
    // at once; other types get the canvas focus and can be moved with the arrow keys.
    if (type == ObjectType::Text) textEdit_->setFocus();
    else canvas_->setFocus();
}

// Deletes the selected object at once, but asks before it removes a band, since all objects in the
// band go with it. Answering no leaves everything as it was.
void TFrmReportDesigner::deleteSelected()
{
    // A copy, because the selection is changed below while its band is still needed.
    const auto sel = canvas_->selection();
    if (!sel) return;
    Band* band = tpl_.band(sel->band);
    if (!band) return;
    if (sel->object >= 0) {
        band->objects.remove(sel->object);
        // Falls back to the band. Otherwise the old index would silently mean the object that
        // moved up into the gap.
        canvas_->select(DesignSelection{sel->band, -1});
    } else {
        if (ShowMessage(QStringLiteral("删除区域“") + bandTypeCaption(sel->band) + QStringLiteral("”及其中的全部对象？"),
                        QStringLiteral("报表设计"), MsgIcon::Question, MsgButtons::YesNo, this)
            != MsgResult::Yes)
            return;
        tpl_.removeBand(sel->band);
        // Has to come before templateChanged, which would drop the selection without a signal;
        // select would then see no change and the panel would go on showing the deleted band.
        canvas_->select(std::nullopt);
    }
    canvas_->templateChanged();
    updateBandActions();
    setModified();
}

void TFrmReportDesigner::toggleBand(BandType type)
{
    if (tpl_.band(type)) {
        // Selects the band itself and not an object in it, so that deleteSelected takes its path
        // for bands and asks first.
        canvas_->select(DesignSelection{type, -1});
        deleteSelected();
    } else {
        Band& b = tpl_.ensureBand(type);
        // A new data band starts with the first declared dataset; without declarations the dataset
        // is left as the new band has it.
        if (type == BandType::MasterData && !tpl_.datasets.isEmpty()) b.dataset = tpl_.datasets.first().name;
        canvas_->templateChanged();
        canvas_->select(DesignSelection{type, -1});
        setModified();
    }
    // Clicking the menu entry has already flipped its check mark. When the operator answers no to
    // deleting the band, this sets the mark back to what the template holds.
    updateBandActions();
}

void TFrmReportDesigner::pageSetup()
{
    if (!runPageSetup(tpl_.page, this)) return;
    canvas_->templateChanged();
    setModified();
}

void TFrmReportDesigner::previewReport()
{
    // A report of its own, filled with the template as it stands on the canvas, so changes can be
    // looked at before they are saved. It lives until the modal preview returns.
    Report r;
    r.setTemplate(tpl_, path_);
    if (data_)
        for (const QString& n : data_->dataSetNames()) r.setDataSet(n, data_->dataSet(n));
    try {
        r.preview(this);
    } catch (const ReportError& e) {
        ShowMessage(e.message(), QStringLiteral("报表设计"), MsgIcon::Warning);
    }
}

namespace {
// The problems as a message: the first few, and how many there are.
QString problemList(const QStringList& problems)
{
    // Keeps the message box to a readable height. Fifteen problems give twelve lines and a last
    // one with the total of 15; exactly twelve give no extra line.
    constexpr int shown = 12;
    QStringList lines = problems.mid(0, shown);
    if (problems.size() > shown) lines << QStringLiteral("……共 %1 处").arg(problems.size());
    return lines.join(QLatin1Char('\n'));
}
} // namespace

// Looks at the copy being edited, so the result includes changes that are not saved yet. The data
// may be null here.
QStringList TFrmReportDesigner::problems() const { return checkTemplate(tpl_, data_); }

void TFrmReportDesigner::checkReport()
{
    const QStringList found = problems();
    if (found.isEmpty()) {
        ShowMessage(QStringLiteral("报表检查完毕，没有发现问题。"), QStringLiteral("报表设计"), MsgIcon::Information, MsgButtons::Ok,
                    this);
        return;
    }
    ShowMessage(QStringLiteral("报表中有以下问题，打印时这些地方将是空白：\n") + problemList(found), QStringLiteral("报表设计"),
                MsgIcon::Warning, MsgButtons::Ok, this);
}

// Saves in a fixed order: refuse without a file name, show the problems, add the known fields,
// write the file. The result is true only when the file was written; askSave relies on this to
// keep the window open after a failure.
bool TFrmReportDesigner::save()
{
    if (path_.isEmpty()) {
        ShowMessage(QStringLiteral("报表没有文件名，不能保存！"), QStringLiteral("报表设计"), MsgIcon::Warning);
        return false;
    }
    const QStringList found = problems();
    // Problems do not forbid saving, so unfinished work can be kept; the operator only has to
    // confirm.
    if (!found.isEmpty()
        && ShowMessage(QStringLiteral("报表中有以下问题，打印时这些地方将是空白：\n") + problemList(found)
                           + QStringLiteral("\n\n是否仍然保存？"),
                       QStringLiteral("报表设计"), MsgIcon::Question, MsgButtons::YesNo, this)
               != MsgResult::Yes)
        return false;
    // the fields of the printing that opened the designer are kept for later designing
    if (data_) {
        for (const QString& n : data_->dataSetNames()) {
            const DataSet* ds = data_->dataSet(n);
            if (!ds) continue;
            const DatasetDecl* decl = tpl_.dataset(n);
            // Starts from the declared fields and adds what the data has beyond them, without
            // regard to case. Declared No, Date and data with no, Total give No, Date, Total.
            // Fields that this data lacks stay declared.
            QStringList fields = decl ? decl->fields : QStringList();
            for (const QString& f : ds->fieldNames())
                if (!fields.contains(f, Qt::CaseInsensitive)) fields << f;
            tpl_.declareDataset(decl ? decl->name : n, fields);
        }
    }
    QString error;
    if (!tpl_.save(path_, &error)) {
        ShowMessage(error, QStringLiteral("报表设计"), MsgIcon::Warning);
        return false;
    }
    // Set only after the file was written. It stays set when later edits are discarded, because
    // the file on disk has changed all the same.
    saved_ = true;
    setModified(false);
    return true;
}

// Tells whether the window may close: true when nothing changed, when the changes were saved or
// when the operator gives them up. Cancelling returns false, and so does a save that failed or was
// called off, so no edits are lost by it.
bool TFrmReportDesigner::askSave()
{
    if (!modified_) return true;
    const MsgResult r = ShowMessage(QStringLiteral("报表已修改，是否保存？"), QStringLiteral("报表设计"), MsgIcon::Question,
                                    MsgButtons::YesNoCancel, this);
    if (r == MsgResult::Cancel) return false;
    if (r == MsgResult::Yes) return save();
    return true;
}

// Escape arrives here without a close event, so the question has to be asked on this path as well
// as in closeEvent.
void TFrmReportDesigner::reject()
{
    if (!askSave()) return;
    modified_ = false;
    QDialog::reject();
}

void TFrmReportDesigner::closeEvent(QCloseEvent* e)
{
    if (!askSave()) {
        e->ignore();
        return;
    }
    // The base class closes the dialog by calling reject, which asks again if the template still
    // counts as modified. Clearing the mark first keeps it to one question, also when the operator
    // chose to drop the changes.
    modified_ = false;
    QDialog::closeEvent(e);
}

} // namespace report
