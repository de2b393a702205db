/*
 * Shows one production order as read-only boxes above a number box, and tells the owning form
 * which number to look up. Enter, the query button and the picker all end in the lookup signal;
 * the form reads the order and hands its row back through show(). One table of boxes drives both
 * the building and the filling, so the boxes and their values are matched by position.
 */
#include "ProgressOrderHeader.h"

#include "orders/FrmMadeTaskCx.h"
#include "db/DataSet.h"
#include "ui/FormKit.h"

#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// caption, box name, field of orderHeaderQuery ("" for the dates, done apart)
struct HeaderBox {
    const char* caption;
    const char* name;
    const char* field;
};
// The order here is the order on screen and the index into boxes_, which the constructor and
// show() both walk from the start. A new entry needs no other change unless its value wants its
// own formatting.
const HeaderBox kHeaderBoxes[] = {
    {"单据号", "InOutNo", "InOutNo"},         {"单据日期", "InOutDate", ""},          {"库房名称", "StoreName", "StoreName"},
    {"总负责人", "SellManName", "SellManName"}, {"门店", "ClientName", "ClientName"},  {"部门", "DepartName", "DepartName"},
    {"用户姓名", "UserName", "UserName"},     {"用户电话", "UserTele", "UserTele"},   {"商品编号", "SelfCode", "SelfCode"},
    {"商品名称", "GoodsTitle", "GoodsTitle"}, {"生产数量", "MadeNumber", "MadeNumber"}, {"开工日期", "BeginDate", ""},
    {"完成日期", "EndDate", ""},              {"备注", "Notes", "Notes"},
};

} // namespace

// Dates before 1901-01-02 count as no date: 1901-01-01 gives an empty text, 1901-01-02 is written
// out. A null or unreadable value gives an invalid QDate and so an empty text too.
QString orderDateText(const QVariant& value)
{
    const QDate d = value.toDate();
    if (!d.isValid() || d < QDate(1901, 1, 2)) return QString();
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

TProgressOrderHeader::TProgressOrderHeader(QWidget* parent) : QWidget(parent)
{
    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 4, 4, 4);
    InOutNoCode = kit::named(new QLineEdit, QStringLiteral("InOutNoCode"));
    SPInOutNo = kit::named(new QToolButton, QStringLiteral("SPInOutNo"));
    SPInOutNo->setText(QStringLiteral("…"));
    SPInOutNo->setAccessibleName(QStringLiteral("选择生产单"));
    RzToolButton3 = kit::button(QStringLiteral("RzToolButton3"), QStringLiteral("查询"));
    auto* numberCell = new QWidget;
    auto* h = new QHBoxLayout(numberCell);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(InOutNoCode, 1);
    h->addWidget(SPInOutNo);
    h->addWidget(RzToolButton3);
    kit::addField(g, 0, 0, QStringLiteral("生产单号"), numberCell, 3);
    int i = 0;
    for (const HeaderBox& b : kHeaderBoxes) {
        auto* e = kit::named(new QLineEdit, QString::fromUtf8(b.name));
        e->setReadOnly(true);
        // Four boxes a row below the number row, two grid columns apiece: entry 5 (部门) gets row 2,
        // column 2, and entry 13 (备注) row 4, column 2.
        const int row = 1 + i / 4, col = (i % 4) * 2;
        kit::addField(g, row, col, QString::fromUtf8(b.caption), e, QString::fromUtf8(b.name) == QStringLiteral("Notes") ? 3 : 1);
        boxes_ << e;
        ++i;
    }
    // QLineEdit has no double-click signal, so the event is caught in eventFilter.
    InOutNoCode->installEventFilter(this);
    connect(InOutNoCode, &QLineEdit::returnPressed, this, [this] { Q_EMIT lookup(InOutNoCode->text()); });
    connect(RzToolButton3, &QPushButton::clicked, this, [this] { Q_EMIT lookup(InOutNoCode->text()); });
    connect(SPInOutNo, &QToolButton::clicked, this, &TProgressOrderHeader::pick);
}

bool TProgressOrderHeader::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == InOutNoCode && e->type() == QEvent::MouseButtonDblClick) {
        pick();
        // Returning true keeps the double click from the line edit, which would otherwise select a
        // word.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void TProgressOrderHeader::pick()
{
    // approved orders (the picker's item 已审核)
    const QString number = SelectProductionOrder(2, window());
    if (number.isEmpty()) return;
    InOutNoCode->setText(number);
    // Setting the text does not fire returnPressed, so the look-up is asked for here.
    Q_EMIT lookup(number);
}

void TProgressOrderHeader::show(const DataSet& order)
{
    int i = 0;
    for (const HeaderBox& b : kHeaderBoxes) {
        // An empty field marks a date, whose column is then the box name itself. A null MadeNumber
        // stays blank instead of reading as 0.00.
        const QString field = QString::fromUtf8(b.field);
        QString text;
        if (field.isEmpty())
            text = orderDateText(order.value(QString::fromUtf8(b.name)));
        else if (field == QStringLiteral("MadeNumber"))
            text = order.isNull(field) ? QString() : order.asCurrency(field).toString(2);
        else
            text = order.asString(field);
        boxes_[i++]->setText(text);
    }
    InOutNoCode->setText(order.asString(QStringLiteral("InOutNo")));
}

// Finds a box by its object name, the second column of kHeaderBoxes; an unknown name gives an
// empty text.
QString TProgressOrderHeader::text(const QString& box) const
{
    for (QLineEdit* e : boxes_)
        if (e->objectName() == box) return e->text();
    return QString();
}
