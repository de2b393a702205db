// What the delivery lists keep beyond the shell's filter panel (lists/DocumentFilterPanel.h):
// the trip boxes the search, the statistics and the reminder lists share (TripBoxes),
// TripFilterPanel, the whole filter of the search and the statistics, and the small steps the
// lists share (the plates, the fee texts, the reprint of a trip's note, the document detail).
#pragma once

#include "DeliverySearchQuery.h"
#include "lists/DocumentFilterPanel.h"

#include <QLineEdit>
#include <QString>

class BaseForm;
class Currency;
class QComboBox;
class QPushButton;

namespace deliverylists {

// A filter's date range as its boxes give it.
inline DateRange rangeOf(const DateRangeBoxes& boxes) { return boxes.value<DateRange>(); }
// The id of an id combo's selection; -1 for none (or its leading blank item).
int chosenId(const QComboBox* combo);

// The plates of the vehicles in service after a blank item, the blank chosen.
void fillPlates(QComboBox* combo);

// The boxes the delivery search, the statistics and the reminder lists share, under their
// names: the two date ranges, the warehouse, partner, department and person boxes with their
// pickers (partners of both kinds), the document number, the contact and telephone, the
// person's role, and 查询 with 关闭 beside it.
struct TripBoxes {
    DateRangeBoxes range1, range2;
    PickedCombo store, client, depart, person;
    QLineEdit* UserName = nullptr;      // 联 系 人 / 客户姓名
    QLineEdit* UserTele = nullptr;      // 联系电话
    QLineEdit* InOutNo = nullptr;       // 单 据 号
    QComboBox* CBpenson = nullptr;      // the person's role
    QPushButton* BtnChaxun = nullptr;   // 查询 (关闭 beside it closes the form)

    // Rows 0 to 2 as far as they are the same: the ranges over columns (the first on column
    // firstColumn, ticked as told), 库房名称, 往来单位, 部    门, 单 据 号, then the contact
    // (captioned contact) and 联系电话.
    void addCommonRows(DocumentFilterPanel& p, const QStringList& columns, int firstColumn, bool firstTicked,
                       const QString& contact);
    // The role box at (row, 6) (its items, role chosen) and under it the person, 查询 and 关闭
    // at the row's start; the grid's field columns stretched; the pickers connected.
    void addPersonRows(DocumentFilterPanel& p, int row, const QStringList& roles, int role, std::function<void()> query);
    // Today's dates and the boxes' items after a blank one (a failure goes to the error log).
    void fillCommon(const QString& formClass, const QString& routine, const QString& caption);
    // What the filters take alike from these boxes.
    template <class Filter>
    void readCommon(Filter& f) const
    {
        f.range1 = rangeOf(range1);
        f.range2 = rangeOf(range2);
        f.storeId = chosenId(store.combo);
        f.clientId = chosenId(client.combo);
        f.departId = chosenId(depart.combo);
        f.contact = UserName->text();
        f.phone = UserTele->text();
        f.docNo = InOutNo->text();
        f.personRole = CBpenson->currentIndex();
        f.person = GetComboCode(person.combo);
    }
};

// A fee sum as the status panes show it ("%0.2f").
QString feeText(const Currency& sum);
// Prints the delivery note of a trip (kind 0 to 4) without preview; a failure is shown by the
// form. True when the note was put out.
bool printTripNote(int delId, int kind, BaseForm* form);
// The document viewer of the stock documents ("单据详情"), when the program has it.
bool documentDetailAvailable();
void showDocumentDetail(int inOutRecnum);

// The filter of the delivery search and statistics, built into the form's search panel;
// 查询 runs query.
class TripFilterPanel : public TripBoxes {
public:
    TripFilterPanel(TListFormBase* form, std::function<void()> query);

    QLineEdit* UserAddress;    // 拉送地址
    QComboBox* CarCPH2;        // 车 牌 号 (typed or chosen)
    QLineEdit* DelCode;        // 配送单号
    QLineEdit* Note;           // 业务备注
    QLineEdit* Notes;          // 配送备注
    QComboBox* CBOnther;       // 配送内容 / 未送/拉回原因
    QLineEdit* EditOnther;
    QComboBox* CBState;        // 单据状态
    QComboBox* CBType;         // 单据类型
    IdComboBox* OntherType;    // 配送类型
    int nextRow = 0;           // the first free row of the grid

    DocumentFilterPanel& panel() { return panel_; }
    // The combos' items and today's dates (when the form is first shown).
    void fill(const QString& formClass, const QString& caption);
    TripFilter filter() const;

private:
    DocumentFilterPanel panel_;
};

} // namespace deliverylists
