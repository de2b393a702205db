/*
 * Draws the navigation's pictures in code with QPainter, so button plates, menu icons and the top
 * bar picture share one look. A caption is cut down to a single character by PlateSign, and that
 * character is drawn over a colour handed in by the caller. PaintPlateButton builds the three
 * state pictures of a button through plate, while PaintHomeBackground paints straight onto the
 * caller's painter. Nothing is kept between calls except constant tables. QPixmap needs the
 * application object, so the picture functions can run only after it exists.
 */
#include "nav/NavArt.h"

#include "ui/BtnImage.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace nav {

// A page outside 0 to 11 gets the colour of page 11. The bound in the return must follow the
// length of the table.
QColor PageColor(int page)
{
    static const QColor colors[12] = {
        QColor(0x2E, 0x86, 0xAB),   // 0 reminders
        QColor(0x2F, 0x6D, 0xB5),   // 1 purchasing
        QColor(0xD3, 0x7A, 0x24),   // 2 production
        QColor(0xC0, 0x39, 0x2B),   // 3 sales
        QColor(0x16, 0x8F, 0x7A),   // 4 warehouse
        QColor(0x2E, 0x9E, 0x58),   // 5 delivery
        QColor(0x8E, 0x44, 0xAD),   // 6 customers
        QColor(0xB0, 0x8A, 0x12),   // 7 accounts
        QColor(0x8D, 0x6E, 0x63),   // 8 assets
        QColor(0x34, 0x49, 0x5E),   // 9 vehicles
        QColor(0x5D, 0x6D, 0x7E),   // 10 company
        QColor(0x4A, 0x62, 0x8A),   // 11 system
    };
    return page >= 0 && page < 12 ? colors[page] : colors[11];
}

// Goes through a page number to borrow that page's colour: mnHelp maps to 9 and so shares the
// colour of page 9. The match is case-sensitive, and an unlisted name falls back to 11.
QColor MenuColor(const QString& topMenu)
{
    static const QHash<QString, int> pages = {
        {QStringLiteral("mnInit"), 11},   {QStringLiteral("mnCaigou"), 1}, {QStringLiteral("mnShenchan"), 2},
        {QStringLiteral("mnSell"), 3},    {QStringLiteral("mnStore"), 4},  {QStringLiteral("mnSonghuo"), 5},
        {QStringLiteral("mnCaiwu"), 7},   {QStringLiteral("mnRep"), 6},    {QStringLiteral("mnCompany"), 10},
        {QStringLiteral("mnTixing"), 0},  {QStringLiteral("mnHelp"), 9},
    };
    return PageColor(pages.value(topMenu, 11));
}

// Returns one character, or an empty string when nothing is left of the caption once the square
// brackets are removed.
QString PlateSign(const QString& caption)
{
    QString c = caption;
    c.remove(QLatin1Char('['));
    c.remove(QLatin1Char(']'));
    // Tested before 查询, so a caption holding both words gets 审. Both tests look anywhere in the
    // caption and win over the module prefixes.
    if (c.contains(QStringLiteral("审核")) || c.contains(QStringLiteral("审批"))) return QStringLiteral("审");
    if (c.contains(QStringLiteral("查询"))) return QStringLiteral("查");
    // most captions begin with their module ("采购入库", "其他付款"); the word after it
    // names the action
    static const char* const modules[] = {"采购", "销售", "生产", "库房", "配送", "送货", "其他", "费用",
                                          "账务", "系统", "车辆", "设备", "资产", "工资"};
    for (const char* m : modules) {
        const QString prefix = QString::fromUtf8(m);
        // At least two characters must follow the module. "采购入库" has 4, more than 2 + 1, and gives
        // "入"; a three-character caption such as "采购单" fails the test and falls through to its
        // first character, "采".
        if (c.size() > prefix.size() + 1 && c.startsWith(prefix)) return c.mid(prefix.size(), 1);
    }
    return c.left(1);
}

namespace {

QPixmap plate(const QString& caption, const QString& sign, const QSize& size, const QColor& fill, const QColor& ink,
             bool withCaption)
{
    const qreal dpr = 1.0;
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    // A new pixmap has undefined content; without this fill the corners outside the rounded plate
    // would show garbage.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Inset by one pixel so that the border stroke, centred on the path, is not cut off at the
    // pixmap's edge.
    const QRectF r(1, 1, size.width() - 2, size.height() - 2);
    QPainterPath path;
    path.addRoundedRect(r, 8, 8);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, fill.lighter(135));
    g.setColorAt(1, fill);
    p.fillPath(path, g);
    p.setPen(QPen(fill.darker(135), 1));
    p.drawPath(path);

    // the sign: a light disc with one character
    const qreal captionH = withCaption ? qMax<qreal>(14, size.height() * 0.26) : 0;
    // The disc is bounded by both the width and the height left above the caption. A 64 by 64
    // plate with a caption reserves 16.64 for it, so d is the smaller of 39.68 and 47.36 * 0.74,
    // about 35.
    const qreal d = qMin(size.width() * 0.62, (size.height() - captionH) * 0.74);
    const QRectF disc((size.width() - d) / 2, (size.height() - captionH - d) / 2 + (withCaption ? 2 : 0), d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 225));
    p.drawEllipse(disc);
    QFont f;
    f.setBold(true);
    f.setPixelSize(qMax(8, int(d * 0.56)));
    p.setFont(f);
    p.setPen(fill.darker(120));
    p.drawText(disc, Qt::AlignCenter, sign);

    if (withCaption) {
        QFont cf;
        cf.setBold(true);
        cf.setPixelSize(qMax(9, int(captionH * 0.78)));
        p.setFont(cf);
        p.setPen(ink);
        p.drawText(QRectF(2, size.height() - captionH - 3, size.width() - 4, captionH), Qt::AlignCenter, caption);
    }
    return pm;
}

} // namespace

// An empty sign means one is derived from the caption. The caption also becomes the accessible
// name, because on the plate it is only pixels, or not drawn at all when withCaption is false.
void PaintPlateButton(TBtnImage* button, const QString& caption, const QSize& size, const QColor& base,
                      bool withCaption, const QString& sign)
{
    const QString s = sign.isEmpty() ? PlateSign(caption) : sign;
    button->setXLeavePicture(plate(caption, s, size, base, Qt::white, withCaption));
    button->setXEnterPicture(plate(caption, s, size, base.lighter(118), QColor(255, 250, 210), withCaption));
    button->setXDisablePicture(plate(caption, s, size, QColor(168, 172, 178), QColor(238, 238, 238), withCaption));
    button->setFixedSize(size);
    button->setAccessibleName(caption);
    button->SetPEnable(button->PEnable());   // shows the picture of its current state
}

QIcon MenuIcon(const QString& caption, const QColor& base)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.fillPath(path, base);
    QFont f;
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, PlateSign(caption));
    return QIcon(pm);
}

void PaintHomeBackground(QPainter& p, const QSize& size, const QRect& dirty)
{
    // The gradient spans the full size, not the dirty part, so a partial repaint matches what is
    // already on screen.
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xF4, 0xF8, 0xFC));
    g.setColorAt(1, QColor(0xDD, 0xE8, 0xF3));
    p.fillRect(dirty, g);
    // faint brick courses across the lower part
    p.save();
    // The lines are translucent and only the dirty rectangle was just refilled; drawn outside it,
    // they would add up and grow brighter.
    p.setClipRect(dirty);
    p.setPen(QColor(255, 255, 255, 110));
    const int course = 18;
    for (int y = size.height() * 2 / 3, row = 0; y < size.height(); y += course, ++row) {
        // Skipped courses still advance y and row in the loop header, so the joints keep their
        // half-brick shift of 27 on odd rows whatever part is repainted.
        if (y + course < dirty.top() || y > dirty.bottom()) continue;
        p.drawLine(0, y, size.width(), y);
        for (int x = (row % 2) * 27; x < size.width(); x += 54) p.drawLine(x, y, x, y + course);
    }
    p.restore();
}

QPixmap TopBarPicture(const QSize& size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0x2F, 0x6D, 0xB5, 0));
    g.setColorAt(1, QColor(0x2F, 0x6D, 0xB5, 200));
    p.fillRect(pm.rect(), g);
    // three bricks and the name
    const int bw = 22, bh = 10, x0 = 10, y0 = size.height() / 2 - bh;
    p.setBrush(QColor(0xB8, 0x4A, 0x32));
    p.setPen(QColor(0x7A, 0x2E, 0x1F));
    p.drawRect(x0, y0, bw, bh);
    p.drawRect(x0 + bw + 2, y0, bw, bh);
    // The lower brick is centred under the gap: the upper two span x 10 to 32 and 34 to 56, this
    // one 22 to 44.
    p.drawRect(x0 + bw / 2 + 1, y0 + bh + 2, bw, bh);
    QFont f;
    f.setBold(true);
    f.setPixelSize(qMax(10, size.height() / 3));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(x0 + 2 * bw + 10, 0, size.width() - (x0 + 2 * bw + 14), size.height()),
               Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Brixel 砖厂"));
    return pm;
}

// Takes the caption's first character as it stands, without the bracket and module handling of
// PlateSign.
QPixmap ReminderBoxPicture(const QString& caption, const QColor& base)
{
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawEllipse(QRectF(2, 2, 36, 36));
    QFont f;
    f.setBold(true);
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 40, 40), Qt::AlignCenter, caption.left(1));
    return pm;
}

} // namespace nav
