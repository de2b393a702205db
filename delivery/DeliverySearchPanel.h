// The filter boxes of the delivery search, the statistics and the reminder lists: date
// ranges (a tick, a choice of date column, from and to), warehouse, partner and department
// combos with their pickers, a person with the role to match, and the search panel's own
// "查询" and "关闭". TripFilterPanel is the whole filter of the search and the statistics.
#pragma once

#include "DeliverySearchQuery.h"

#include <QString>
#include <QStringList>

class BaseForm;
class Currency;
class DataSet;
class DateEdit;
class IdComboBox;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace deliverylists {

// A date range row: CBZhidan + suffix (the tick), CBDate + suffix (the column), DateBegin
// + suffix and DateEnd + suffix.
struct DateRangeBoxes {
    QCheckBox* check = nullptr;
    QComboBox* column = nullptr;
    DateEdit* from = nullptr;
    DateEdit* to = nullptr;
    DateRange value() const;
    void setToday(const QDate& today);
};
DateRangeBoxes addDateRange(QGridLayout* grid, int row, int col, int span, const QString& suffix, const QStringList& columns,
                            int defaultColumn, bool checked);

// A combo with its picker button (object names name and "SP" + name) in a label/field pair.
struct PickedCombo {
    IdComboBox* combo = nullptr;
    QToolButton* picker = nullptr;
};
PickedCombo addPickedCombo(QGridLayout* grid, int row, int col, const QString& caption, const QString& name);

// A line edit in a label/field pair.
QLineEdit* addTextBox(QGridLayout* grid, int row, int col, const QString& caption, const QString& name);
// A plain choice (no ids) in a label/field pair.
QComboBox* addChoice(QGridLayout* grid, int row, int col, const QString& caption, const QString& name,
                     const QStringList& items, int current = 0);
// The id of an id combo's selection; -1 for none (or its leading blank item).
int chosenId(const QComboBox* combo);

// The shared pickers of the filter combos: warehouse, partner (kind), department, staff.
void connectStorePicker(const PickedCombo& c);
void connectClientPicker(const PickedCombo& c, int kind);
void connectDepartPicker(const PickedCombo& c);
void connectStaffPicker(const PickedCombo& c, int roleKind = -1);

// The search panel's "查询" and "关闭" at the end of a row.
struct PanelButtons {
    QPushButton* query = nullptr;
    QPushButton* close = nullptr;
};
PanelButtons addPanelButtons(QGridLayout* grid, int row, int col);

// ---- shared by the delivery lists
// The sum of a money column over the listed rows, an empty value counting 0.
Currency columnSum(const DataSet& ds, const QString& field);
// A fee sum as the status panes show it ("%0.2f").
QString feeText(const Currency& sum);
// Prints the delivery note of a trip (kind 0 to 4) without preview; a failure is shown by the
// form. True when the note was put out.
bool printTripNote(int delId, int kind, BaseForm* form);
// The document viewer of the stock documents ("单据详情"), when the program has it.
bool documentDetailAvailable();
void showDocumentDetail(int inOutRecnum);

// The filter of the delivery search and statistics, built into a search panel.
class TripFilterPanel {
public:
    TripFilterPanel(QWidget* owner, QGridLayout* grid);

    DateRangeBoxes range1, range2;
    PickedCombo store, client, depart, person;
    QLineEdit* UserName;       // 联 系 人
    QLineEdit* UserTele;       // 联系电话
    QLineEdit* UserAddress;    // 拉送地址
    QLineEdit* InOutNo;        // 单 据 号
    QComboBox* CarCPH2;        // 车 牌 号 (typed or chosen)
    QLineEdit* DelCode;        // 配送单号
    QLineEdit* Note;           // 业务备注
    QLineEdit* Notes;          // 配送备注
    QComboBox* CBOnther;       // 配送内容 / 未送/拉回原因
    QLineEdit* EditOnther;
    QComboBox* CBState;        // 单据状态
    QComboBox* CBType;         // 单据类型
    QComboBox* CBpenson;       // the person's role
    IdComboBox* OntherType;    // 配送类型
    PanelButtons buttons;
    int nextRow = 0;           // the first free row of the grid

    // The combos' items and today's dates (when the form is first shown).
    void fill(const QString& formClass, const QString& caption);
    TripFilter filter() const;
};

} // namespace deliverylists
