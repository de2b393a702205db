/*
 * Builds, fills and prints a one-page form with the figures of a single day. The table from
 * DailyOverviewFigures() drives the constructor, fill() and printOn() alike, so its names and
 * order tie captions, boxes and result columns together. query() reads the day's row into ADOCar,
 * records the day in shownDay_ and calls fill(); formShow() runs it with the date the constructor
 * has preset. printOn() works from the boxes and captions on screen, not from the data set, so a
 * query has to succeed before printClick() prints.
 */
#include "DailyOverview.h"
#include "core/SiteClock.h"

#include "core/Utf8.h"

#include "DailyOverviewFigures.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "print/Report.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace decision;

TFrmDayInfo::TFrmDayInfo(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("FrmDayInfo"));
    setCaption(u("每日总揽"));
    ADOCar = new DataSet(this);
    ADOCar->setObjectName(QStringLiteral("ADOCar"));

    auto* top = new QHBoxLayout;
    InOutDate = kit::named(new DateEdit, QStringLiteral("InOutDate"));
    InOutDate->setCaption(u("选择日期"));
    InOutDate->setDate(site::today());
    kit::addField(top, u("选择日期 →"), InOutDate);
    BtnCX = kit::button(QStringLiteral("BtnCX"), u("查询"));
    BtnPrint = kit::button(QStringLiteral("BtnPrint"), u("打印"));
    btnClose = kit::button(QStringLiteral("btnClose"), u("关闭"));
    top->addWidget(BtnCX);
    top->addWidget(BtnPrint);
    top->addWidget(btnClose);
    top->addStretch(1);

    auto* page = new QGridLayout;
    const QVector<DayFigure>& figures = DailyOverviewFigures();
    int spare = 0;
    for (int i = 0; i < figures.size(); ++i) {
        const DayFigure& f = figures[i];
        auto* edit = kit::named(new QLineEdit, QLatin1String(f.name));
        edit->setReadOnly(true);
        edit->setProperty("Tag", f.amount ? 100 : 1);
        if (f.amount) edit->setAlignment(Qt::AlignRight);
        // The key is lower-cased because box() lower-cases the name it looks up: "CaigouSum" is
        // stored and found as "caigousum".
        boxes_.insert(QString::fromLatin1(f.name).toLower(), edit);
        // Four figures to a row, two grid columns apiece: i = 5 gives row 1, col 2.
        const int row = i / 4, col = (i % 4) * 2;
        if (*f.caption) {
            kit::addField(page, row, col, QString::fromUtf8(f.caption), edit);
        } else {
            // the spare figures: their captions come with the result
            QLabel* caption = kit::named(new QLabel(u("暂时预留")), QStringLiteral("OntherCaption%1").arg(spare + 1));
            caption->setBuddy(edit);
            // The table must hold exactly six figures with an empty caption: OntherCaption has six
            // slots, and fill() writes to all of them.
            OntherCaption[spare++] = caption;
            page->addWidget(caption, row, col);
            page->addWidget(edit, row, col + 1);
        }
    }

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(page);
    v->addStretch(1);

    connect(BtnCX, &QPushButton::clicked, this, &TFrmDayInfo::query);
    connect(BtnPrint, &QPushButton::clicked, this, &TFrmDayInfo::printClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 560);
}

void TFrmDayInfo::formShow()
{
    // today's figures as the dialog opens
    query();
}

bool TFrmDayInfo::query()
{
    // the day typed, or the box named: never another day's figures under it
    if (!figuresTaken()) return false;
    const QDate day = InOutDate->date();
    if (!day.isValid()) {
        showHint(u("请输入要查询的日期！"));
        InOutDate->setFocus();
        return false;
    }
    // after a failure the boxes keep what they showed (the print as well: it prints the boxes)
    if (!guarded(this, QStringLiteral("BtnCXClick"), [&] { ReadDailyOverview(*ADOCar, day, Workstation::program()); }))
        return false;
    // Set only after a successful read, so the printed date still belongs to the figures in the
    // boxes when a later query fails.
    shownDay_ = day;
    fill();
    return true;
}

void TFrmDayInfo::fill()
{
    for (const DayFigure& f : DailyOverviewFigures()) {
        QLineEdit* edit = box(QLatin1String(f.name));
        const QString text = DayFigureText(ADOCar->value(QLatin1String(f.name)), f.amount);
        edit->setText(text);
        // setText leaves the cursor at the end; moved back to 0, a text wider than its box shows
        // its beginning.
        edit->setCursorPosition(0);
        if (!f.amount) edit->setToolTip(text);
    }
    for (int i = 0; i < 6; ++i) OntherCaption[i]->setText(ADOCar->asString(QStringLiteral("OntherCaption%1").arg(i + 1)));
}

void TFrmDayInfo::printOn(QPrinter& printer) const
{
    // The heading takes shownDay_, not InOutDate, which the user may have changed since the last
    // query.
    QString html = QStringLiteral("<h2 align=\"center\">") + caption().toHtmlEscaped() + QStringLiteral("</h2><p align=\"center\">")
        + shownDay_.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("</p><table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\">");
    const QVector<DayFigure>& figures = DailyOverviewFigures();
    int spare = 0;
    for (int i = 0; i < figures.size(); ++i) {
        if (i % 4 == 0) html += QStringLiteral("<tr>");
        const DayFigure& f = figures[i];
        // Empty captions are counted in table order, as in the constructor, so each spare label
        // meets its own box.
        const QString label = *f.caption ? QString::fromUtf8(f.caption) : OntherCaption[spare++]->text();
        // Label and value are escaped, or a "<" or "&" in them would be read as markup.
        html += QStringLiteral("<td>") + label.toHtmlEscaped() + QStringLiteral("</td><td align=\"right\">")
            + box(QLatin1String(f.name))->text().toHtmlEscaped() + QStringLiteral("</td>");
        if (i % 4 == 3) html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    QTextDocument doc;
    doc.setHtml(html);
    doc.print(&printer);
}

void TFrmDayInfo::printClick()
{
    // shownDay_ is null until a first query succeeds, and until then there is nothing to print.
    if (!shownDay_.isValid()) return;
    const std::unique_ptr<QPrinter> printer = report::choosePrinter(this);
    if (printer) printOn(*printer);
}

void ShowDailyOverview(QWidget* parent)
{
    ShowFormModal(new TFrmDayInfo, parent);
}
