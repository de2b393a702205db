// Ties the fields of a form to one row of a DataSet: each widget with its caption label (the
// label is its buddy, so a screen reader reads the caption), its column, the column's length
// (the longest text the box takes) and the form's read-only state. load() shows the current
// row, store() writes the changed fields back into it (the DataSet then writes only what
// changed), isModified() tells whether the operator changed anything since load().
//
// A widget's value follows its kind: line edits give trimmed text (empty: NULL) or, on a
// number column, the number read as strictly as a typed amount (NULL when the text is none:
// check() names such a box before a form stores anything); DateEdit, DateTimeEdit and
// MoneyEdit give their date, time or exact amount; a combo its item's id, index, text or
// staff code (ComboValue); a check box 1/0, or one bit of an integer column.
//
//   Fields->setDataSet(Record);
//   BMid   = Fields->add(grid, 0, 0, QStringLiteral("部门编码: "), kit::named(new QLineEdit, QStringLiteral("BMid")), QStringLiteral("DepartCode"));
//   BMsx   = Fields->addCombo(grid, 1, 0, QStringLiteral("部门属性: "), kit::named(new IdComboBox, QStringLiteral("BMsx")),
//                             QStringLiteral("DepartFlag"), ComboValue::IdOrMinusOne);
//   Stop   = Fields->bindBit(kit::named(new QCheckBox(QStringLiteral("停用")), QStringLiteral("CBStop")), QStringLiteral("GoodsFlag"), 1);
//   Fields->load();   …   Fields->store();
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <utility>

class DataSet;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class StepResult;
class QWidget;

// What a combo box stores in its column.
enum class ComboValue {
    Id,             // the id its items carry; NULL without a selection
    IdOrMinusOne,   // the same, -1 without a selection
    Index,          // the item's position; NULL without a selection
    Text,           // the shown text, trimmed; NULL when blank
    Code,           // the staff code its items carry; NULL without one
};

class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(QObject* parent = nullptr);
    ~FieldBinder() override;

    // The row the fields show and write: the DataSet's current row.
    void setDataSet(DataSet* ds);
    DataSet* dataSet() const { return ds_; }

    // ---- binding (field empty: the widget takes part in read-only and labelling only)
    template <class W>
    W* add(QGridLayout* grid, int row, int col, const QString& caption, W* widget, const QString& field, int span = 1)
    {
        label(grid, row, col, caption, widget, span);
        bind(widget, field);
        return widget;
    }
    template <class W>
    W* add(QFormLayout* form, const QString& caption, W* widget, const QString& field)
    {
        label(form, caption, widget);
        bind(widget, field);
        return widget;
    }
    template <class W>
    W* addCombo(QGridLayout* grid, int row, int col, const QString& caption, W* combo, const QString& field, ComboValue how,
                int span = 1)
    {
        label(grid, row, col, caption, combo, span);
        bindCombo(combo, field, how);
        return combo;
    }
    // Line edits (DateEdit, DateTimeEdit, MoneyEdit, CodeLookupEdit included), memos, check
    // boxes (1/0), spin boxes; an IdComboBox by its ids, another combo by its text (bindCombo
    // says otherwise).
    void bind(QWidget* widget, const QString& field);
    void bindCombo(QComboBox* combo, const QString& field, ComboValue how);
    // One bit of an integer column: ticked sets it, cleared clears it, other bits stay.
    QCheckBox* bindBit(QCheckBox* check, const QString& field, int bit);
    // A control of the form without a column that follows the read-only state.
    void lockAlso(QWidget* widget);

    QWidget* widgetOf(const QString& field) const;
    QString fieldOf(const QWidget* widget) const;

    // ---- values
    // Shows the current row (an inactive or empty DataSet: empty fields); applies the
    // columns' lengths; the shown values become the unmodified state.
    void load();
    // Empties every field (a new record); the empty state becomes the unmodified state.
    void clear();
    // Takes the fields as they stand as the unmodified state (after a form set defaults).
    void markClean();
    // Writes into the current row (which must be in edit or insert state): in insert state
    // every field with a value, otherwise the fields changed since load() or markClean().
    void store();
    bool isModified() const;
    // The value a widget gives its column now.
    QVariant valueOf(const QWidget* widget) const;
    // The combos that store a staff code (ComboValue::Code) and the code each gives its column
    // as store() writes it: every one with a code in a new row (newRow), the changed ones with a
    // code otherwise. What a save names and keeps.
    QVector<std::pair<QComboBox*, QString>> codesWritten(bool newRow) const;
    // Whether every bound box the operator can type into holds what its column takes: a
    // MoneyEdit its amount (MoneyEdit::read), a plain box on a number column a number of that
    // column (read as strictly: "1e5", "1.2.3" and "12,5" are none; a whole-number column
    // takes no point); else the refusal that names the first such box by its caption
    // (caption + "输入错误！") and carries its object name. store() writes NULL for such text,
    // so a form checks first (CheckTypedFigures does, for every binder of the form).
    StepResult check() const;
    // The box of check()'s refusal; null when there is none.
    QLineEdit* refusedBox() const;

    // ---- read-only
    void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly_; }

private:
    enum class Kind { Line, Memo, Check, Bit, Spin, Combo };
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        Kind kind;
        ComboValue how = ComboValue::Id;
        int bit = 0;
        QVariant clean;   // the value at load() / clear() / markClean()
    };
    static void label(QGridLayout* grid, int row, int col, const QString& caption, QWidget* w, int span);
    static void label(QFormLayout* form, const QString& caption, QWidget* w);
    QVariant value(const Binding& b) const;
    void show(const Binding& b, const QVariant& v);
    void applyLength(const Binding& b);
    void applyReadOnly(QWidget* w);

    DataSet* ds_ = nullptr;
    QVector<Binding> bindings_;
    QVector<QPointer<QWidget>> locked_;
    bool readOnly_ = false;
};
