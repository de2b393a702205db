// 每日总揽: the business of one day across the areas on one page, read from the database's
// dbo.P_RepSearch_DaySum in one row (DailyOverviewFigures.h). A modal dialog opened by the
// launcher ShowDailyOverview; it reads today's figures as it opens and the chosen day's at
// "查询", and prints the figures of the day last read. It writes nothing.
#pragma once

#include "ui/BaseForm.h"

#include <QDate>
#include <QHash>

class DataSet;
class DateEdit;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

class TFrmDayInfo : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmDayInfo(QWidget* parent = nullptr);

    DateEdit* InOutDate;
    QPushButton* BtnCX;       // 查询
    QPushButton* BtnPrint;    // 打印
    QPushButton* btnClose;    // 关闭
    DataSet* ADOCar;          // the day's row
    QLabel* OntherCaption[6];

    // The value box of a result column ("CaigouSum"), null for none.
    QLineEdit* box(const QString& name) const { return boxes_.value(name.toLower()); }
    // 查询: the day's row read and every box filled; false after a database failure (shown,
    // the boxes keep what they showed).
    bool query();
    // The figures of the day last read, on printer.
    void printOn(QPrinter& printer) const;
    void printClick();

protected:
    void formShow() override;

private:
    void fill();

    QHash<QString, QLineEdit*> boxes_;
    QDate shownDay_;
};

// Creates the daily overview, shows it modally and frees it.
void ShowDailyOverview(QWidget* parent = nullptr);
