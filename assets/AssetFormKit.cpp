/*
 * Builds small widget groups and preset combos for the asset forms. The functions keep no state:
 * they create the widgets, fill them and hand them back, by return value or through the caller's
 * pointers.
 */
#include "AssetFormKit.h"

#include "AssetSteps.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QWidget>

namespace assetkit {

void addPeriodBoxes(QToolBar* bar, QAction* before, const QDate& today, QComboBox** year, QComboBox** month)
{
    auto* holder = new QWidget(bar);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(4, 0, 4, 0);
    *year = kit::named(new QComboBox, QStringLiteral("Lyear"));
    // Eleven years, so index 5 is the current one: for 2024 the items run from 2019 to 2029.
    for (int y = today.year() - 5; y <= today.year() + 5; ++y) (*year)->addItem(QString::number(y));
    (*year)->setCurrentIndex(5);
    *month = kit::named(new QComboBox, QStringLiteral("LMonth"));
    for (int m = 1; m <= 12; ++m) (*month)->addItem(QString::number(m));
    (*month)->setCurrentIndex(today.month() - 1);
    kit::addField(row, QStringLiteral("选择年份"), *year);
    kit::addField(row, QStringLiteral("月份"), *month);
    bar->insertWidget(before, holder);
}

QWidget* withPicker(QWidget* box, QWidget* picker)
{
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(box, 1);
    row->addWidget(picker);
    // Focus given to the cell goes on to the box, so callers can treat the cell as the input
    // itself.
    cell->setFocusProxy(box);
    return cell;
}

QComboBox* stateCombo(const char* objectName)
{
    auto* c = kit::named(new QComboBox, QString::fromLatin1(objectName));
    c->addItems({QStringLiteral("全部"), QStringLiteral("正常"), QStringLiteral("已减少")});
    return c;
}

QComboBox* methodCombo(const char* objectName)
{
    auto* c = kit::named(new QComboBox, QString::fromLatin1(objectName));
    // Index 0 stands for no method chosen.
    c->addItem(QString());
    c->addItems(AssetSteps::depreciationMethods());
    return c;
}

} // namespace assetkit
