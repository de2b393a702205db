// What the two correction forms of a sale (privileged edit, batch split) build alike: the
// number box with its picker and 查询 on the tool bar, combos with their "…" picker buttons,
// the line grid's columns, its yellow editable cells and the status bar panes.
#pragma once

#include "ui/BaseForm.h"

#include <QString>
#include <QStringList>
#include <functional>

class DataGrid;
class DataSet;
class IdComboBox;
class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace correction {

// "销售单号 → " + the number box (its trailing picker action named pickerName) on the bar.
QLineEdit* numberBox(QToolBar* bar, QAction** picker);
// An editable combo over ids (or staff codes with staff: checked on leaving it) in the grid
// at (row, col), label at col, combo at col + 1 and, when pick is given, the "…" button
// named pickerName at col + 2.
IdComboBox* comboField(QGridLayout* grid, int row, int col, const QString& caption, const QString& name, bool staff,
                       const QString& pickerName = QString(), std::function<void()> pick = {});
// The grid's columns by field name, with the captions the sales lines use; titles given in
// captions (field → title) replace them.
void lineColumns(DataGrid* grid, const QStringList& fields, const QList<std::pair<QString, QString>>& captions = {});
// Money columns of the list shown with the money mask.
void moneyFormats(DataSet& lines, const QStringList& fields);
// Cells of the named fields painted on the light yellow of typed-in columns.
void paintEditable(DataGrid* grid, const QStringList& fields);
// A status bar pane (a label) named name.
QLabel* statusPane(QStatusBar* bar, const QString& name, int width = 120);

} // namespace correction

// The frame of both correction forms: on the tool bar "销售单号 → " with the sales-document
// picker (offered in the form's mode; a double click on the box picks too), 查询 (or Enter),
// the save button and 退出. The form lays out the rest below the bar in rootLayout() and
// says what looking up a number and saving mean.
class TSaleLookupForm : public BaseForm {
    Q_OBJECT
public:
    QToolBar* RzToolbar1;
    QLineEdit* InOutNoCode;          // 销售单号 →
    QAction* InOutNoCodeButton;      // the sales-document picker
    QAction* RzToolButton3;          // 查询
    QAction* BtnSave;                // the save button (disabled until a document is loaded)
    QAction* RzToolButton4;          // 退出

protected:
    TSaleLookupForm(const QString& saveCaption, int pickerMode, QWidget* parent);
    QVBoxLayout* rootLayout() const { return root_; }

    // 查询 with the number in the box, or the number the picker gave.
    virtual bool lookUp(const QString& number) = 0;
    // the save button
    virtual bool saveLoaded() = 0;

    void formShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void pick();

    QVBoxLayout* root_;
    int pickerMode_;
};
