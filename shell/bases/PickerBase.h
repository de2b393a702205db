// The shape of every picker (departments, staff, partners, warehouses, goods, documents,
// members): a modal list the operator narrows by a search text and further conditions, and
// chooses from; the chosen rows go back to the caller as the launcher's result, never
// through a global object.
//
// A picker names its statement (listQuery(), with the scopes it keeps), puts its search
// boxes into searchLayout() and its grid columns into Grid; "选择", a double click or Enter
// in the grid chooses the current row (or the marked rows with setMultiPick), "搜索" (Ctrl+F)
// opens the quick locate, "退出" (or Escape) closes without a choice.
//
// From the keyboard: the grid has the focus; typing there goes on in the first search box
// (the list narrows as the operator types), and the arrows and page keys in a search box
// move in the grid, so that typing, an arrow and Enter Enter pick a row.
//
//   class TFrmDepartIDListSearch : public TPickerBase {
//   public:
//       TFrmDepartIDListSearch() {
//           setObjectName("FrmDepartIDListSearch"); setCaption("部门选择");
//           NoteValue = addSearchBox("搜索条件", "NoteValue"); requeryOn(NoteValue);
//           Grid->addColumn("DepartCode", "编码"); Grid->addColumn("DepartName", "部门");
//       }
//       ListQuery listQuery() override {
//           ListQuery q("select DepartID, DepartCode, DepartName from Department where 1 = 1");
//           return q.departScope().contains("DepartName", NoteValue->text()).orderBy("DepartCode");
//       }
//   };
//   PickResult r = TPickerBase::pick(new TFrmDepartIDListSearch, parent);
//   if (r.count()) combo->setCurrentIndex(IndexOfComboObject(combo, r.id("DepartID")));
#pragma once

#include "lists/ListQuery.h"
#include "ui/BaseForm.h"
#include "ui/Messages.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

class DataGrid;
class DataSet;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;

// What a picker hands back: the chosen rows with every column of the list.
class PickResult {
public:
    // The operator chose (选择, double click, Enter); false when the picker was closed.
    bool chosen() const { return chosen_; }
    int count() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    // A column of a chosen row (names without regard to case); invalid when absent.
    QVariant value(const QString& field, int row = 0) const;
    QString text(const QString& field, int row = 0) const { return value(field, row).toString().trimmed(); }
    int id(const QString& field, int row = 0) const { return value(field, row).toInt(); }

    static PickResult fromRows(const DataSet& list, const QList<int>& rows);

private:
    bool chosen_ = false;
    QStringList fields_;
    QVector<QVariantList> rows_;
};

class TPickerBase : public BaseForm {
    Q_OBJECT
public:
    // What choosing does while the list has no rows.
    enum class EmptyChoice {
        Stay,         // nothing happens (the department and staff pickers)
        CloseEmpty,   // the picker closes with an empty choice (the goods picker)
    };

    explicit TPickerBase(QWidget* parent = nullptr);
    ~TPickerBase() override;

    // Shows the picker modally (it is freed) and returns what the operator chose.
    static PickResult pick(TPickerBase* picker, QWidget* parent = nullptr);

    QPushButton* BtnChoose;   // 选择
    QPushButton* BtnSearch;   // 搜索
    QPushButton* BtnClose;    // 退出
    QLabel* HintLabel;        // "说明：双击列表即可选择返回"
    DataGrid* Grid;
    DataSet* List;

    // The search panel's grid (shown once asked for).
    QGridLayout* searchLayout();
    // A line edit in the search panel, labelled and named; Enter in it moves to the grid
    // (boxes a form adds itself move on to the next control).
    QLineEdit* addSearchBox(const QString& caption, const QString& objectName, int row = 0, int col = 0);
    // Re-reads the list whenever the text changes.
    void requeryOn(QLineEdit* edit);
    // A widget left of the grid (a folder tree), with a movable bar between them.
    void setLeftPanel(QWidget* panel, int share = 20);

    void setMultiPick(bool on);
    void setEmptyChoice(EmptyChoice c) { emptyChoice_ = c; }
    // Choosing before any list was read shows this and keeps the picker open
    // ("请选择一个商品!", with the icon given); empty: the list is read when the picker shows.
    void setNoListMessage(const QString& text, MsgIcon icon = MsgIcon::Information)
    {
        noListMessage_ = text;
        noListIcon_ = icon;
    }

    // Runs listQuery(); false (after the error box, the grid emptied) when it failed.
    bool refresh();
    // The choice: the current row, or the marked rows of a multi-row picker.
    bool choose();
    const PickResult& result() const { return result_; }

Q_SIGNALS:
    void rowsPicked(const PickResult& result);

protected:
    virtual ListQuery listQuery() = 0;
    virtual void afterRefresh() {}

    void formShow() override;
    void arrangeFocus() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QList<QLineEdit*> searchBoxes_;
    QGridLayout* search_ = nullptr;
    QWidget* searchPanel_;
    QSplitter* split_;
    PickResult result_;
    EmptyChoice emptyChoice_ = EmptyChoice::Stay;
    QString noListMessage_;
    MsgIcon noListIcon_ = MsgIcon::Information;
    bool multi_ = false;
};
