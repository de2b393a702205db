// A code box that finds its record: the goods code of a line dialog, a member's card number.
// On leaving the box (unless the focus goes to its suggestion list or to a control the form
// names, such as "关闭") the look-up statement runs with the trimmed code; the record is found
// when exactly one row comes back, and a failing statement counts as not found. While the
// operator types, an optional suggestion list under the box shows the rows containing the
// text (Down arrow into the list, Enter or a double click takes the row's code, Escape
// hides it). The "..." button in the box asks the form to pick a code (a picker).
//
//   EDSelfCode = kit::named(new CodeLookupEdit, QStringLiteral("EDSelfCode"));
//   EDSelfCode->pickAction()->setObjectName(QStringLiteral("BtnSelect"));
//   EDSelfCode->setLookup(QStringLiteral("SELECT GoodsCode, SelfCode, GoodsName FROM GoodsInfoList "
//                                        "WHERE GoodsFlag & 1 = 0 AND SelfCode = :code"));
//   connect(EDSelfCode, &CodeLookupEdit::found, this, [this] { GoodsName->setText(EDSelfCode->row().asString("GoodsName")); });
//   connect(EDSelfCode, &CodeLookupEdit::notFound, this, [this] { showHint("输入的商品编号错误!"); });
//   connect(EDSelfCode, &CodeLookupEdit::pickRequested, this, [this] { EDSelfCode->takeCode(SelectGoods()); });
#pragma once

#include "DataGrid.h"

#include <QLineEdit>
#include <QPointer>
#include <QVector>

class DataSet;
class QAction;

class CodeLookupEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CodeLookupEdit(QWidget* parent = nullptr);
    ~CodeLookupEdit() override;

    // The look-up statement; :code is bound to the trimmed text.
    void setLookup(const QString& sql);
    // The suggestion list: a statement with :pattern bound to "%" + trimmed text + "%", the
    // columns it shows, and the field whose value a chosen row puts into the box.
    void setSuggestions(const QString& sql, const QVector<GridColumn>& columns, const QString& codeField);
    // Leaving the box for one of these controls does not look the code up ("关闭").
    void addLookupException(QWidget* w) { exceptions_.push_back(w); }

    // The "..." button in the box (objectName "BtnSelect" unless the form renames it).
    QAction* pickAction() const { return pick_; }
    DataGrid* suggestionList() const { return list_; }

    // Runs the look-up now; true when exactly one row came back (then found() is emitted,
    // else notFound()). A blank box looks up nothing and returns false.
    bool lookUp();
    bool isFound() const { return found_; }
    // The code the last successful look-up found; false when the box holds another text
    // since (the line must not be written with a record the box no longer names).
    bool stillFound() const { return found_ && text().trimmed() == foundCode_; }
    // The found record (one row), empty when none.
    const DataSet& row() const { return *row_; }
    // Puts a picked code into the box and focuses it; the look-up runs when the box is left
    // (an empty code empties the box).
    void takeCode(const QString& code);
    // Shows another text for the record found (its code, name and model together), or for a
    // record the form already knows, and keeps the box found while that text stands: leaving
    // the box then looks nothing up.
    void showFound(const QString& shown);

Q_SIGNALS:
    void found();
    void notFound(const QString& code);
    void pickRequested();

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void runSuggestions();
    void placeList();
    void takeFromList();
    void hideList();

    QAction* pick_;
    DataSet* row_;
    QString lookupSql_;
    QString suggestSql_, codeField_;
    QVector<GridColumn> columns_;
    DataSet* suggestions_ = nullptr;
    QPointer<DataGrid> list_;
    QVector<QPointer<QWidget>> exceptions_;
    bool found_ = false;
    QString foundCode_;
    bool lookupPending_ = false;
};
