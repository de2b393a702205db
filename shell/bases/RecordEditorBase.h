// The shape of every record editor (departments, staff, goods, partners, vehicles, assets…):
// one record of one table in labelled fields, opened to add a record, to change one, or to
// look at one, and saved through its DataSet.
//
// - Modes: EditMode::New starts an empty record (newRecord() sets the defaults), Modify and
//   View load the record of recordKey(). View, and Modify without the editor's right (right
//   104040 "修改基础资料" unless the form names another), show the record read-only: every
//   field locked, the save buttons disabled and "(无权限修改)" after the caption in Modify.
//   The save handlers check the right again.
// - Saving (the buttons of addSaveButton: "保存|关闭", "保存|新增", "保存", "确认"): the
//   fields go into Record, validate() may refuse (its message shown, its control focused), a
//   text longer than its column is refused by its box's caption, then writeRecord() posts the
//   record in one transaction (a tree editor's new node gets its ParentID and Paths in the
//   same transaction); the success message, or on a failure the form's failure message and
//   the error log, the form staying as it was.
// - What was shown decides: the save of an existing record first locks its row and compares
//   the version the editor read with it (VersionCheck); a record another workstation changed
//   since ("该记录在打开后已被其他工作站修改…") or deleted ("该记录已被其他工作站删除…") is
//   refused, nothing is written and the boxes keep what was typed. A write that finds no row
//   to change is refused the same way, never told 保存成功.
// - Stepping: given the caller's list (setBrowseList), "上一条" and "下一条" move the list and
//   load its record ("已到第一条记录!", "已到最后一条记录!"), each enabled unless the list
//   stands at that end.
// - Unsaved changes: closing (the close button, Escape, the frame) or stepping away from a
//   changed record asks "数据已修改，是否保存？" (是: save first, 否: discard, 取消: stay).
// - Enter moves to the next field (BaseForm). The keys (ui/CommandKeys.h): Ctrl+S "保存",
//   Ctrl+Enter the save that closes ("保存|关闭", "确认"), Ctrl+N "保存|新增", Ctrl+PgUp and
//   Ctrl+PgDown "上一条" and "下一条", Esc closes; Tab walks the fields, then the buttons.
//
//   class TFrmDepartmentSX : public TRecordEditorBase {
//   public:
//       TFrmDepartmentSX() {
//           setObjectName("FrmDepartmentSX"); setCaption("部门信息"); setTable("Department", "DepartID");
//           BMid = Fields->add(fieldsLayout(), 0, 0, "部门编码: ", kit::named(new QLineEdit, "BMid"), "DepartCode");
//           addSaveButton("btnSave", "确认", AfterSave::Close); addCloseButton("btnCancel", "取消");
//       }
//       StepResult validate() override { return DepartmentSteps::check(*Record); }   // a step of the area's core
//   };
//   // the launcher: ShowDepartmentEditor(mode, id) → auto* f = new TFrmDepartmentSX; f->setMode(mode);
//   //   mode == EditMode::New ? f->setTreeParent(TreeTable::departments(), id) : f->setRecordKey(id);
//   //   return ShowFormModal(f) == QDialog::Accepted;   // Accepted once anything was saved
#pragma once

#include "KeptRows.h"
#include "TreeStore.h"
#include "core/Step.h"
#include "db/DbError.h"
#include "docs/KindState.h"
#include "names/Rights.h"
#include "ui/BaseForm.h"

#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>

class DataSet;
class DbError;
class FieldBinder;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QPushButton;

enum class EditMode { New = 0, Modify = 1, View = 2 };

namespace recordtext {
inline const QString ChangedMeanwhile =
    QStringLiteral("该记录在打开后已被其他工作站修改，本次没有保存，请关闭后重新打开再修改！");
inline const QString GoneMeanwhile = DbError::rowGoneText();
} // namespace recordtext

class TRecordEditorBase : public BaseForm {
    Q_OBJECT
public:
    enum class AfterSave {
        Close,   // "保存|关闭", "确认"
        New,     // "保存|新增": an empty record follows
        Stay,    // "保存": the record stays shown
    };

    // How the save of an existing record learns that nobody changed or deleted it since the
    // editor read it.
    enum class VersionCheck {
        // the save locks the row and compares the version the editor read (shownState())
        // before beforeWrite; a record changed or deleted meanwhile is refused
        // (recordtext::ChangedMeanwhile, GoneMeanwhile)
        Compared,
        // beforeWrite hands shownState() to the kind's own step, which compares it under its
        // lock and refuses in the kind's words ("该单已审核，不能再做修改操作！" says more than
        // that the row changed)
        ByStep,
    };

    explicit TRecordEditorBase(QWidget* parent = nullptr);
    ~TRecordEditorBase() override;

    // ---- set by the launcher before the editor shows
    void setMode(EditMode mode) { mode_ = mode; }
    EditMode mode() const { return mode_; }
    void setRecordKey(const QVariant& key) { key_ = key; }
    const QVariant& recordKey() const { return key_; }
    // The caller's list: "上一条" and "下一条" step through it; keyField is its column with
    // the record's key.
    void setBrowseList(DataSet* list, const QString& keyField);
    // A tree editor: a new record goes under parentId (0: at the top) of the tree.
    void setTreeParent(const TreeTable& tree, int parentId);

    // ---- the form's parts
    QWidget* Body;            // the fields area
    DataSet* Record;          // the record: one row
    FieldBinder* Fields;      // the bound fields of Record
    QPushButton* btnLeft;     // 上一条
    QPushButton* btnNext;     // 下一条
    QGridLayout* fieldsLayout() const { return grid_; }
    QHBoxLayout* buttonBar() const { return buttons_; }
    QPushButton* addSaveButton(const QString& objectName, const QString& caption, AfterSave after);
    QPushButton* addCloseButton(const QString& objectName, const QString& caption);
    // A button that closes without saving and without asking ("取消").
    QPushButton* addCancelButton(const QString& objectName, const QString& caption);

    // Read-only: View, or Modify without the right.
    bool isReadOnly() const;
    bool lacksRight() const;
    bool savedAny() const { return savedAny_; }

    // ---- what the buttons run
    bool save(AfterSave after);
    bool stepBy(int delta);
    // Shows the record of recordKey() (Modify, View) or an empty one (New); false (after the
    // error box) when it could not be read.
    bool loadRecord();

protected:
    // ---- configured in the form's constructor
    void setTable(const QString& table, const QString& keyField, bool keyFromServer = true);
    // The right that lets a record be changed; Right(0) for none. Default: 104040.
    void setModifyRight(Right right) { modifyRight_ = right; }
    // "数据保存成功!" and "数据保存失败!" unless the form says otherwise (an empty success
    // message shows nothing).
    void setSaveMessages(const QString& success, const QString& failure);
    // The caption of a new record ("商品基础信息添加"); the caption otherwise.
    void setNewCaption(const QString& caption) { newCaption_ = caption; }
    // Compared unless the form's own step compares the version (ByStep).
    void setVersionCheck(VersionCheck check) { versionCheck_ = check; }
    // A bound box that shows what the save works out itself (an asset's 净值): read-only in
    // every mode, so that nothing typed into it is dropped by the save.
    void showOnly(QWidget* box) { shownOnly_ << box; }
    // A combo whose chosen item (a department, …) the record stores by id: each save keeps
    // that row in its transaction, before beforeWrite, and refuses by the item's text when
    // another workstation deleted it meanwhile (KeptRows.h), focusing the combo.
    void keepChosen(QComboBox* combo, const KeptRow& kind, const QString& caption);
    // The row the record goes under by an id its launcher gave rather than one chosen in a box
    // (the folder of a new goods, the category of a new partner, the class of an asset or of a
    // check item); parentId tells the id the save writes (0: none). Its name is read as the
    // editor shows a record, and each save keeps the row in its transaction, before
    // beforeWrite, refusing by that name when another workstation deleted it meanwhile
    // (KeptRows.h): nothing is stored under a parent that is gone.
    void keepParent(const KeptRow& kind, const QString& caption, std::function<int()> parentId);
    // The parent's name as the editor read it, for a step of the form's that keeps it as well.
    QString parentName() const { return parent_ ? parent_->shownName : QString(); }

    // ---- what a form adds
    // The record's statement, :key bound to the key (NULL for a new record).
    virtual QString recordSql() const;
    // Defaults of a new record, after the fields were emptied.
    virtual void newRecord() {}
    // After the fields took a record (fields without a column, extra lists).
    virtual void recordLoaded() {}
    // The fields are in Record (edit or insert state); a refusal keeps the editor as it is.
    virtual StepResult validate() { return StepResult::done(); }
    // Inside the save's transaction, before writeRecord: locks and re-reads what the save
    // depends on (the record's state flags, a code that must stay unique); a refusal rolls
    // the save back and keeps the editor as it is.
    virtual StepResult beforeWrite() { return StepResult::done(); }
    // The record as the editor read it (its version, read before its fields and taken again
    // from the editor's own save), which a save through the life cycle compares
    // (lifecycle::lockForSave); none for a new record.
    lifecycle::SeenState shownState() const;
    // Inside the save's transaction: posts Record (a form writes its further rows here).
    virtual void writeRecord();
    // Inside the save's transaction, after writeRecord: further rows that the save may still
    // refuse (a scope naming a department gone meanwhile); a refusal rolls the whole save back
    // and keeps the editor as it is.
    virtual StepResult afterWrite() { return StepResult::done(); }
    // After the commit.
    virtual void recordSaved(AfterSave after) { Q_UNUSED(after); }
    // Changes outside the bound fields (check lists, grids) for the unsaved question.
    virtual bool extraModified() const { return false; }
    // A failed save that is better told as a refusal: another workstation saved the same
    // code meanwhile (a unique index refused the row) gives the form's duplicate message.
    // Done: the failure message and the error log.
    virtual StepResult failureAsRefusal(const DbError& error) const
    {
        Q_UNUSED(error);
        return StepResult::done();
    }

    void formShow() override;
    bool canClose() override;
    void arrangeFocus() override;

private:
    // The row's version (xmin) as the database holds it now.
    QString rowVersion(const QVariant& key) const;
    // Inside the save's transaction: the record's row locked and its version compared with the
    // one the editor read.
    StepResult compareShownVersion() const;
    // The first text of Record longer than its column, refused by its box's caption.
    StepResult textsFit() const;
    void startNew();
    void applyMode();
    void updateStepButtons();
    void reopenAfterFailure();
    // The unsaved question; true when the editor may move on.
    bool confirmLeave();

    QGridLayout* grid_;
    QHBoxLayout* buttons_;
    QList<QPushButton*> saveButtons_;
    EditMode mode_ = EditMode::New;
    VersionCheck versionCheck_ = VersionCheck::Compared;
    QVariant key_;
    QString shownVersion_;
    QString table_, keyField_;
    bool keyFromServer_ = true;
    Right modifyRight_ = Right::ModifyBaseData;
    QString success_ = QStringLiteral("数据保存成功!");
    QString failure_ = QStringLiteral("数据保存失败!");
    QString newCaption_, baseCaption_;
    DataSet* list_ = nullptr;
    QString listKey_;
    std::optional<TreeTable> tree_;
    struct Kept {
        QComboBox* combo;
        KeptRow kind;
        QString caption;
    };
    QList<Kept> kept_;
    struct Parent {
        KeptRow kind;
        QString caption;
        std::function<int()> id;
        QString shownName;
    };
    std::optional<Parent> parent_;
    // The parent's name as it stands now (keepParent).
    void readParentName();
    QList<QPointer<QWidget>> shownOnly_;
    int treeParent_ = 0;
    bool savedAny_ = false;
    bool discard_ = false;
};
