// The shape of every line dialog of a document (stock, sales, purchase, production lines):
// one line of the caller's in-memory line list, entered or changed in labelled fields. The
// dialog never writes to the database: "保存|新添" and "保存|关闭" check the fields and write
// the line into the caller's list (a new line appended, or the list's current line changed),
// "关闭" closes without writing. A refused check leaves the list as it was and the dialog open.
//
// The fields are bound (Fields) to the columns of the line list; writeLine() adds what is not
// a field (the looked-up goods data). The checks below give the dialogs' usual messages. A
// dialog whose document checks and writes its lines itself (a stock document's putLine)
// overrides storeLine() instead.
//
// From the keyboard: Enter moves from field to field and, in the last field, saves as
// "保存|关闭" does; Ctrl+Enter is "保存|关闭", Ctrl+N "保存|新添" and Esc "关闭" (the host's
// close), each shown in its button's tool tip.
//
//   class TFrmStoreInDetail : public TLineDialogBase {
//       bool validate() override {
//           return checkFilled(EDSelfCode, "请选择商品！") && checkItem(GoodsState, "请选择商品状态！")
//               && checkQuantity(EDAmount) && checkPrice(EDSalePrice, "商品单价输入错误！", "商品单价为零,是否继续?");
//       }
//       void writeLine(DataSet& lines) override { lines.setValue("GoodsCode", EDSelfCode->row().value("GoodsCode")); }
//   };
//   // EditStockInLine(code, store, state, lines): auto* d = new TFrmStoreInDetail; d->setLines(lines, code > 0);
//   //   ShowFormModal(d);   // LineResult: SavedAndNew, SavedAndClose, Closed
#pragma once

#include "core/Step.h"
#include "ui/BaseForm.h"

#include <QDialog>

class DataSet;
class FieldBinder;
class MoneyEdit;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

class TLineDialogBase : public BaseForm {
    Q_OBJECT
public:
    // The dialog's modal result.
    enum LineResult {
        Closed = QDialog::Rejected,
        SavedAndClose = QDialog::Accepted,   // "保存|关闭"
        SavedAndNew = 2,                     // "保存|新添": the caller may open the dialog again
    };

    explicit TLineDialogBase(QWidget* parent = nullptr);
    ~TLineDialogBase() override;

    // The caller's line list; changeCurrent: the dialog changes the list's current line,
    // else it appends one. The caption shows "修改" or "添加" after the form's own.
    void setLines(DataSet* lines, bool changeCurrent);
    DataSet* lines() const { return lines_; }
    bool changesCurrent() const { return change_; }

    QWidget* Body;
    FieldBinder* Fields;         // bound to the line list
    QPushButton* BtnSaveNew;     // 保存|新添 (objectName RzBitBtn2)
    QPushButton* BtnSave;        // 保存|关闭
    QPushButton* BtnCancel;      // 关闭
    QGridLayout* fieldsLayout() const { return grid_; }
    QHBoxLayout* buttonBar() const { return buttons_; }

    // What the save buttons run: check, write the line, close with the result.
    bool saveLine(LineResult result);

    // ---- the usual checks: each shows its message and focuses its control when it fails
    // A box that must not be empty.
    bool checkFilled(QLineEdit* box, const QString& message);
    // A combo whose text must be one of its items.
    bool checkItem(QComboBox* box, const QString& message);
    // A quantity: a number ("商品数量输入错误！") and not zero ("商品数量不能为零！").
    bool checkQuantity(MoneyEdit* box, const QString& invalid = QStringLiteral("商品数量输入错误！"),
                       const QString& zero = QStringLiteral("商品数量不能为零！"));
    // A price: an amount (invalid), and when it is zero the question (zeroQuestion; 否 refuses).
    bool checkPrice(MoneyEdit* box, const QString& invalid, const QString& zeroQuestion);

protected:
    // The checks of the dialog, in its order; false refuses the line.
    virtual bool validate() { return true; }
    // The line is in the list's edit or insert state with the fields written; the dialog
    // writes the columns that are no fields.
    virtual void writeLine(DataSet& lines) { Q_UNUSED(lines); }
    // Writes the checked line into the list: by default the bound fields and writeLine().
    // A refusal is shown (its control focused) and keeps the dialog open.
    virtual StepResult storeLine();
    // After the fields took the line to change.
    virtual void lineLoaded() {}
    // A new line: after the fields were emptied (defaults).
    virtual void newLine() {}

    void formShow() override;
    void arrangeFocus() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QGridLayout* grid_;
    QHBoxLayout* buttons_;
    DataSet* lines_ = nullptr;
    bool change_ = false;
};
