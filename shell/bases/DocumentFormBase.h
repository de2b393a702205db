// The shape of every document form (stock, purchase, sales, production, money documents):
// a tool bar of the standard commands, a header of labelled fields bound to the document's
// header, the line grid with its line menu, an optional bottom panel (备注), and the status
// bar ("合计：", "数量：", "金额：", "制单：", "单据状态："). The document itself is a
// DocumentModel (docs/DocumentModel.h): the engine of its area adapted once.
//
// - The list: the form names the documents it steps through (documentList(): the open
//   documents within the scopes, the model's key column first); "上一条"/"下一条" move in it
//   and each move shows that document. Opened as a tab the form starts a new document;
//   opened for one document (openDocument, a query's "修改") it shows only that one.
// - Two states: browsing (fields read-only, the document commands by the model's
//   commands(false)) and editing (新增 or 修改: fields, the line menu and the grid's editable
//   columns open, 保存 and 取消). The date box opens only while editing and while system
//   parameter 26 is not 0 (dateEditable()); the number box never opens; the picker buttons
//   follow their boxes.
// - Every command re-checks its right and the document's state in its handler, not only by
//   the disabled button, and runs its step through runStep(): the one place that shows a
//   step's refusal (and focuses the control it names), its failure (the model's failure
//   sentence and the error log) and its success sentence. A refused or failed save keeps the
//   editing state with the header and lines as typed; a step that succeeded re-reads the
//   list, returns to the document and to browsing.
// - 打印 looks for the document's template first (printOut in PrintModeCheck): a template
//   found nowhere is refused before the print dialog opens, and nothing is written. It
//   then asks the print dialog (cancelled: nothing happens), then runs the print step,
//   which refuses a document changed since the dialog opened, and only after the step has
//   committed puts the document out through printOut() on the printer chosen; a printer
//   failure then leaves the marks and says that a privileged print reprints. 预览 and 设计
//   put it out (preview, template designer) without marks; 保存打印 prints only after a
//   successful save.
// - Forms of other areas that a step asks for (the receipt after a sale is printed or
//   approved) open after it has committed; cancelling them undoes nothing.
// - Closing while editing with changes asks "数据已修改，是否保存？" (是: save first, 否:
//   discard, 取消: stay).
// - The line menu (it opens only while editing): 新增商品 and 修改商品 run the form's
//   addLine()/changeLine() (its line dialog); 删除商品, 清空明细, 导出明细 (title caption +
//   "明细表"), 列设置, 恢复列 and 快速定位 are the base's; 导入明细 calls the launcher
//   "ImportLinesFromExcel" (the line list as a QObject*, the import kind) and stays
//   disabled while no such launcher is registered.
// - The keyboard (the program's keys, ui/CommandKeys.h): every tool bar command has its key
//   (Ctrl+N 新增, Ctrl+E 修改, Ctrl+Del 删除, Ctrl+S 保存, Ctrl+Shift+S 保存打印, Ctrl+P 打印,
//   Ctrl+Shift+P 预览, Ctrl+Shift+D 设计, F9 审核, Ctrl+Q 退出, Ctrl+PgUp/PgDown 上一条/下一条),
//   shown in its tool tip; Esc while editing is 取消, asking first when something changed
//   ("数据已修改，是否保存？"). Tab and Enter walk the header, then the line grids, then the
//   bottom panel; Enter goes on from a check box too (Space ticks it) and from an empty
//   look-up box (setLookUpField), which looks nothing up. In a line grid while editing: Insert 新增商品, Enter 修改商品 (on an empty
//   list 新增商品), F2 修改商品 (in a column typed into it edits the cell), Delete 删除商品 after
//   "数据删除后不能恢复,是否确定删除?"; the menu key or Shift+F10 opens the line menu. Ctrl+F
//   reaches a look-up bar's number box.
//
//   class TFrmOutStoreInfo : public TDocumentFormBase {
//   public:
//       TFrmOutStoreInfo() {
//           setObjectName("FrmOutStoreInfo"); setCaption("其他出库单");
//           setModel(new stock::StockDocumentModel(stock::OtherStockOutKind::instance(), this));
//           setCommands({Command::Prior, Command::Next, Command::Add, Command::Edit, Command::Delete,
//                        Command::Cancel, Command::Save, Command::Print, Command::Approve, Command::Exit});
//           setGridKey("DBGrid1_OutStoreInfoKd"); setImportKind(1);
//           setNumberBox(addField(0, 0, "单 据 号", kit::named(new QLineEdit, "InOutNo"), "InOutNo"));
//           CMBStore = addComboField(0, 4, "库房名称", "CMBStore", "StoreID", "SPStore", [this] { SelectStore(CMBStore); });
//           …
//       }
//       ListQuery documentList() override { return stock::openDocuments(kind, DM_data->Scopes.nonSuppliers); }
//       void addLine() override { EditStockOutLine(0, storeId(), QString(), doc(), this); }
//       bool printOut(int id, int mode) override { return PrintStockDocument(id, mode, QString(), this); }
//   };
//   // launcher: auto* f = new TFrmOutStoreInfo; f->openDocument(InOutRecnum, EditFlag); ShowFormModal(f);
#pragma once

#include "docs/DocumentModel.h"
#include "lists/ListQuery.h"
#include "ui/BaseForm.h"
#include "ui/FieldBinder.h"

#include <QHash>
#include <QStringList>
#include <QVector>
#include <functional>

class DbError;

class DataGrid;
class DataSet;
class IdComboBox;
class QAction;
class QComboBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QStatusBar;
class QToolBar;
class QToolButton;

class TDocumentFormBase : public BaseForm {
    Q_OBJECT
public:
    // The tool bar's commands, with their object names and captions: BtnUP 上一条, BtnDown
    // 下一条, BtnAdd 新增, BtnEdit 修改, BtnDel 删除, BtnCancel 取消, BtnSave 保存,
    // BtnSavePrint 保存打印, BtnPrint 打印, BtnPreview 预览, BtnDesign 设计, BtnCheck 审核,
    // RzToolButton4 退出.
    enum class Command { Prior, Next, Add, Edit, Delete, Cancel, Save, SavePrint, Print, Preview, Design, Approve, Exit };
    // The line menu's items: N1 新增商品, N2 修改商品, N3 删除商品, N11 清空明细, N5 导入明细,
    // N6 导出明细, N8 列设置, N9 恢复列, N12 快速定位.
    enum class LineCommand { Add, Change, Delete, Clear, Import, Export, Columns, ResetColumns, Locate };

    explicit TDocumentFormBase(QWidget* parent = nullptr);
    ~TDocumentFormBase() override;

    // ---- set by a launcher before the form shows
    // Shows this document alone (the list holds only it). editFlag ≠ 0 puts it into editing
    // as 修改 does; 0 keeps the form in editing for good (it never browses).
    void openDocument(int documentId, int editFlag = -1);
    // Shows this document alone for browsing: no editing starts by itself (a list's double
    // click on an order that is only looked at).
    void viewDocument(int documentId);
    int openedDocument() const { return openedId_; }
    // Keeps the form editing until its first successful save (a document being taken over
    // from a query): 取消 drops what was typed into a new document and starts a new one, and
    // the form stays editing; after the save it browses as usual.
    void keepEditingUntilSaved();

    // ---- the form's parts
    QToolBar* RzToolbar1;
    QWidget* HeaderPanel;
    DataGrid* RzDBGrid1;        // the line grid over the model's line list
    QMenu* PopupMenu1;          // the line menu
    QWidget* BottomPanel;       // below the grid (备注); hidden until bottomLayout() is asked for
    QStatusBar* StatusBar1;
    QLabel* SPrercod;           // "合计：" + line count
    QLabel* SPNum;              // "数量：" + quantity total
    QLabel* SPMoneys;           // "金额：" + money total
    QLabel* SPMaker;            // "制单：" + maker
    QLabel* SPState;            // "单据状态：" + display state
    DataSet* Header;            // one row: the header values the fields show and write
    FieldBinder* Fields;        // the fields bound to Header
    DataSet* DocList;           // the documents the form steps through (their keys)

    // A further line grid over another list of the document (an assembly's consumed lines
    // beside its produced ones): its own line menu with the items of LineCommand (object
    // names as on PopupMenu1) acting on that grid and list, open only while editing like the
    // main one; its editable columns; its import kind (-1: none) and export title (caption +
    // exportTitle). 新增商品 and 修改商品 run add and change. The form places the grid.
    DataGrid* addLineGrid(const QString& gridName, const QString& menuName, DataSet* lines, const QString& gridKey,
                          int importKind, const QString& exportTitle, const QStringList& editableColumns,
                          std::function<void()> add, std::function<void()> change);
    QMenu* lineGridMenu(DataGrid* grid) const;

    QGridLayout* headerLayout() const { return header_; }
    QGridLayout* bottomLayout();
    DocumentModel* model() const { return model_; }
    QAction* command(Command c) const { return commands_.value(int(c)); }
    QAction* lineCommand(LineCommand c) const { return lineCommands_.value(int(c)); }
    bool isEditing() const { return editing_; }
    // The fields or the lines changed since the document was shown.
    bool isModified() const;

    // ---- what the commands run (each re-checks what its button shows)
    bool priorDocument();
    bool nextDocument();
    bool addDocument();
    bool editDocument();
    bool cancelEdit();
    // A form that closes after its save (an entry-only form) adds to these.
    virtual bool saveDocument();
    virtual bool savePrintDocument();
    bool printDocument();
    bool previewDocument();
    bool designDocument();
    bool approveDocument();
    bool deleteDocument();
    void deleteLine();
    void clearLines();
    bool importLines();
    void exportLines();
    void chooseColumns();
    void resetColumns();
    void locateLine();

    // Runs a step of the model and shows its outcome: the refusal (its control focused), the
    // failure (the model's failure sentence, the error log) or the success sentence. True
    // when the step was done.
    bool runStep(DocStep step, const std::function<StepResult()>& run);
    // For a step that failed because a row the header names is gone (a key refused it): the
    // refusal naming the box that shows the row, by caption and text; done for any other.
    StepResult goneChoice(const DbError& error) const;
    // The forms of other areas the last step asked for (the receipt after a print), opened
    // now that the step has committed.
    void openFollowUps();

protected:
    // ---- configured in the form's constructor
    // The document (the form becomes its parent).
    void setModel(DocumentModel* model);
    // The tool bar, in this order.
    void setCommands(const QVector<Command>& commands);
    // The line menu, in this order (default: every item in the order of the enum's comment).
    void setLineCommands(const QVector<LineCommand>& commands);
    // A look-up bar put on the tool bar before `before` (null: at its end): label + the number
    // box "InOutNoCode" with its picker action "InOutNoCodeButton" (text pickerText, enabled
    // while the launcher picker is registered) + "查询" (a button and its action, both named
    // queryName). The picker action and a double click on the box, while the picker action is
    // enabled, fill it from the launcher called with {mode} and, given a number, run find;
    // 查询 and Enter with a number in the box run find.
    struct LookupBar {
        QLabel* label;
        QLineEdit* box;
        QAction* picker;
        QAction* query;             // enabled or not, the button follows it
        QToolButton* queryButton;
    };
    LookupBar addLookupBar(QAction* before, const QString& label, const QString& pickerText, const QString& picker, int mode,
                           std::function<void()> find, const QString& queryName = QStringLiteral("BtnChaxun"));
    // A look-up box among the header fields (the number of an order whose lines the document
    // takes over): while editing, Enter with a number in it runs find and a double click runs
    // pick (when given); Enter in the empty box moves on to the next field without a look-up,
    // as from any field. Returns the box's key handler: a form that takes no look-up there
    // deletes it.
    QObject* setLookUpField(QLineEdit* box, std::function<void()> find, std::function<void()> pick = {});
    // The document of a number, or the refusal with its sentence; may throw DbError.
    using Finder = std::function<Result<int>(const QString& number)>;
    // Finds the document of the number in box, loads it and starts editing it; a refusal is
    // shown (and its control focused).
    bool lookUpForEditing(QLineEdit* box, const Finder& find);
    // The same, the document shown for browsing (an approval form's).
    bool lookUpForShowing(QLineEdit* box, const Finder& find);
    // A form that corrects one document closes once its save is done.
    void setCloseAfterSave(bool on) { closeAfterSave_ = on; }
    // The FieldData.ini key of the line grid ("DBGrid1_OutStoreInfoKd"; captions under key + "_sx").
    void setGridKey(const QString& key);
    QString gridKey() const;
    // The kind handed to the spreadsheet import ("导入明细").
    void setImportKind(int kind) { importKind_ = kind; }
    // Line columns typed into in the grid while editing.
    void setEditableColumns(const QStringList& fields) { editableColumns_ = fields; }
    // The number box (never editable) and the date box (see dateEditable()).
    void setNumberBox(QLineEdit* box) { numberBox_ = box; }
    void setDateBox(QWidget* box) { dateBox_ = box; }
    // The field 新增 focuses, and the form when it opens without a new document.
    void setFirstField(QWidget* w) { firstField_ = w; }
    // A field that only shows the document: disabled in every state.
    void showOnly(QWidget* w);
    // The editable columns (setEditableColumns) painted light yellow, so that the operator
    // sees where he may type.
    void paintEditableColumns();

    // Header fields: a labelled field bound to a header value of the model.
    template <class W>
    W* addField(int row, int col, const QString& caption, W* widget, const QString& field, int span = 1)
    {
        return Fields->add(header_, row, col, caption, widget, field, span);
    }
    // A combo over ids (editable for the incremental search), with its picker button
    // ("…", named pickerName, following the combo's state) when pick is given.
    IdComboBox* addComboField(int row, int col, const QString& caption, const QString& name, const QString& field,
                              const QString& pickerName = QString(), std::function<void()> pick = {});
    // A staff combo: its value is the staff code, a typed person is checked on leaving it
    // and before a step stores the header ("此人员不存在!").
    IdComboBox* addStaffField(int row, int col, const QString& caption, const QString& name, const QString& field,
                              const QString& pickerName = QString(), std::function<void()> pick = {});
    // A field of the bottom panel as wide as the panel (备注).
    QLineEdit* addBottomField(const QString& caption, const QString& name, const QString& field);
    QToolButton* pickerButton(int row, int col, const QString& name, const QString& caption);
    // One column of the line grid, of the width given; a money column shows the money mask.
    void addLineColumn(const QString& field, const QString& title, int width, bool money = false);
    // The line grid's columns, by the line list's field names, with the captions the
    // document forms share (SelfCode 商品编号, ChucangCode 出厂编码, GoodsName 商品名称, Model
    // 型号, Style 规格, Unit 单位, GoodsState 状态, Amount 数量, OldSalePrice 原价, Discount
    // 折扣, SalePrice 价格, Moneys 金额, Notes 说明); prices and amounts shown with the money
    // mask. A field without a shared caption is captioned by its name.
    void addLineColumns(const QStringList& fields = {QStringLiteral("SelfCode"), QStringLiteral("ChucangCode"),
                                                     QStringLiteral("GoodsName"), QStringLiteral("Model"),
                                                     QStringLiteral("Style"), QStringLiteral("Unit"),
                                                     QStringLiteral("GoodsState"), QStringLiteral("Amount"),
                                                     QStringLiteral("SalePrice"), QStringLiteral("Moneys"),
                                                     QStringLiteral("Notes")});

    // ---- what a form adds
    // The documents the form steps through; the model's key column must be one of the
    // columns. An empty statement: the form keeps no list.
    virtual ListQuery documentList() { return ListQuery(); }
    // 新增商品 and 修改商品 (the line list is the model's); checks of the header they need
    // (a warehouse chosen) are the form's.
    virtual void addLine() {}
    virtual void changeLine() {}
    // Puts the document out: mode 0 print (dialog), 1 preview, 2 template designer, 3 PDF,
    // 4 nothing (its template is only looked for). False when nothing was put out. Throws on
    // a failure (DbError, a template error).
    virtual bool printOut(int documentId, int mode);
    // After the fields showed a document (new, loaded, or after a step).
    virtual void documentShown() {}
    // After the fields went into the model, before a step: values of the form's own that no
    // field holds; a refusal stops the step.
    virtual StepResult headerStored() { return StepResult::done(); }
    // After the form entered or left the editing state.
    virtual void editingChanged(bool editing) { Q_UNUSED(editing); }
    // After a step was done and its success shown, before the form shows the document again.
    virtual void stepDone(DocStep step) { Q_UNUSED(step); }
    // Whether the date box opens while editing: system parameter 26 not 0.
    virtual bool dateEditable() const;
    // After 审核 approved the document and the form showed it again (a form that approves
    // one document and closes).
    virtual void documentApproved() {}
    // The title of 导出明细: caption + "明细表" unless the form names its document too.
    virtual QString lineExportTitle() const;

    void formShow() override;
    bool canClose() override;
    void arrangeFocus() override;
    void keyPressEvent(QKeyEvent* e) override;

    // Writes the fields into the model; false (after the refusal of a box that does not take
    // its text, the staff check's message or the form's refusal) when they cannot be taken.
    bool storeHeader();
    // Shows the model's document in the fields, the grid and the status bar.
    void showDocument();
    // Re-reads the list and shows the document id (the list's row of it when it is there).
    void returnTo(int documentId);
    void setEditing(bool on);
    void updateCommands();
    // The status bar from the model's totals; a form with panes of its own adds them.
    virtual void updateStatus();

private:
    QAction* makeCommand(Command c);
    QAction* makeLineCommand(LineCommand c);
    static void showLineKey(QAction* a, LineCommand c);
    // A key pressed in a line grid: true when it ran (or asked about) a line command.
    bool lineGridKey(DataGrid* grid, DataSet* lines, QKeyEvent* k, QAction* add, QAction* change, QAction* remove);
    void cancelByKey();
    void showListDocument();
    void openList();
    void focusFirstField();
    bool emptyModel() const;
    void linesTouched();
    QString modelRoutine(DocStep step) const;
    // Puts the printed document out on the printer chosen before the step; a failure leaves
    // the marks and says so.
    void putOutAfterStep(int documentId, QPrinter& printer);
    bool lookUp(QLineEdit* box, const Finder& find, bool edit);

    struct LineGrid {
        DataGrid* grid = nullptr;
        QMenu* menu = nullptr;
        DataSet* lines = nullptr;
        int importKind = -1;
        QString exportTitle;
        QStringList editable;
        QVector<QAction*> actions;
    };
    void runLineGridCommand(const LineGrid& g, LineCommand c, const std::function<void()>& add, const std::function<void()>& change);

    QGridLayout* header_;
    QGridLayout* bottom_ = nullptr;
    QVector<LineGrid> lineGrids_;
    DocumentModel* model_ = nullptr;
    QHash<int, QAction*> commands_;
    QVariantList shownHeader_;   // the header values as the fields showed them
    QHash<int, QAction*> lineCommands_;
    QVector<IdComboBox*> staffBoxes_;
    QVector<QWidget*> shownOnly_;
    QStringList editableColumns_;
    QLineEdit* numberBox_ = nullptr;
    QWidget* dateBox_ = nullptr;
    QWidget* firstField_ = nullptr;
    int importKind_ = -1;
    int openedId_ = 0;
    int editFlag_ = -1;
    bool editing_ = false;
    bool neverBrowse_ = false;
    bool untilSaved_ = false;
    bool closeAfterSave_ = false;
    bool linesDirty_ = false;
    bool showing_ = false;
};
