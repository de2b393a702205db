/*
 * Provides the common part of the editors whose table, captions, rights and print kind come from a
 * RecordKind. A form lays out the shared fields with placeShared and adds its own through the add
 * helpers, which also enter boxes in lists (fixed_, partners_, lookups_, staff_) that filling,
 * loading and saving walk later; the helpers must therefore run before formShow. In a save,
 * beforeWrite holds the staff rows and locks the record, writeRecord posts it and assigns its
 * number, afterWrite holds the register row, and recordSaved shows the number. The flag
 * printAfterSave_ carries the wish to print from savePrint to recordSaved.
 */
#include "AuxRecordEditor.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "print/DocumentPrint.h"
#include "print/Report.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"
#include "ui/PickerField.h"
#include "ui/MemoEdit.h"
#include "KeptRows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The item a typed text names: the selected one when the text is its text, else the first
// whose text (or, for staff, whose code) equals it; -1 when none, -2 when the text is blank.
int auxTypedItem(QComboBox* c, bool staffCodes)
{
    // Blank and unknown need different messages, so they get different codes. Both are negative,
    // which means callers must test for -2 before they test for less than 0.
    const QString text = c->currentText().trimmed();
    if (text.isEmpty()) return -2;
    // The selected item is tried first because texts may repeat: if items 2 and 5 share a name and
    // 5 is selected, 5 stays, whereas findText would give 2.
    if (c->currentIndex() >= 0 && c->itemText(c->currentIndex()).trimmed() == text) return c->currentIndex();
    // MatchFixedString compares the whole text and ignores case, so "abc" finds "ABC" but "ab"
    // does not.
    int i = c->findText(text, Qt::MatchFixedString);
    if (i < 0 && staffCodes) i = idcombo::indexOfCode(c, text);
    // The check also selects the item it found. Without this the box would show a valid text while
    // its id or code was still that of the old selection, and that would be stored.
    if (i >= 0) c->setCurrentIndex(i);
    return i;
}

// Empty when the data module does not exist, so callers need no null test of their own.
QString operatorCode() { return DM_data ? DM_data->OperatorID : QString(); }

} // namespace

TAuxRecordEditor::TAuxRecordEditor(const records::RecordKind& kind, bool staysOpen, QWidget* parent)
    : TRecordEditorBase(parent), kind_(kind), staysOpen_(staysOpen)
{
    setCaption(kind.editorCaption.isEmpty() ? kind.caption : kind.editorCaption);
    setHintCaption(QStringLiteral("提示"));
    setTable(kind.table, records::RecordKind::keyColumn());
    // beforeWrite hands the version read to records::lockForSave, which compares it in the kind's words
    setVersionCheck(VersionCheck::ByStep);
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));
    setModifyRight(Right(kind.editRight));

    // The shared controls are only created here; placeShared puts them in the grid and binds them
    // to their columns, so each form has to call it.
    Danhao = kit::named(new QLineEdit, QStringLiteral("Danhao"));
    Danhao->setReadOnly(true);
    Danhao->setFocusPolicy(Qt::NoFocus);
    DanDate = kit::named(new DateTimeEdit, QStringLiteral("DanDate"));
    DepartID = kit::typedCombo(QStringLiteral("DepartID"));
    SPDepartID = kit::pickerButton(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    JsMan = kit::typedCombo(QStringLiteral("JsMan"));
    SPJsMan = kit::pickerButton(QStringLiteral("SPJsMan"), QStringLiteral("选择经办人"));
    // a text that names none of their items is refused in the records' own words
    idcombo::setNamesNothingText(DepartID, QStringLiteral("你输入的部门不存在，请重新选择!"));
    idcombo::setNamesNothingText(JsMan, QStringLiteral("你输入的经办人不存在，请重新选择!"));
    Notes = kit::named(new MemoEdit, QStringLiteral("Notes"));
    Notes->setFixedHeight(50);

    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存"), staysOpen ? AfterSave::Stay : AfterSave::Close);
    btnSavePrint = kit::button(QStringLiteral("btnSavePrint"), QStringLiteral("保存打印"), this);
    buttonBar()->addWidget(btnSavePrint);
    btnClose = addCloseButton(QStringLiteral("btnClose"), QStringLiteral("关闭"));

    connect(SPDepartID, &QToolButton::clicked, this, [this] { masterpick::department(DepartID); });
    connect(SPJsMan, &QToolButton::clicked, this, [this] { masterpick::staff(JsMan, -1); });
    connect(btnSavePrint, &QPushButton::clicked, this, [this] { savePrint(); });
}

void TAuxRecordEditor::placeShared(int departRow, int notesRow, const QString& departCaption)
{
    QGridLayout* g = fieldsLayout();
    kit::addField(g, 0, 0, QStringLiteral("单据编号"), Danhao);
    Fields->add(g, 0, 2, QStringLiteral("制单日期"), DanDate, QStringLiteral("DanDate"));
    kit::addField(g, departRow, 0, departCaption, kit::withPicker(DepartID, SPDepartID))->setBuddy(DepartID);
    // Captions are padded with blanks for alignment; the accessible name drops them, as "经 办 人"
    // becomes "经办人".
    DepartID->setAccessibleName(departCaption.simplified().remove(QLatin1Char(' ')));
    Fields->bindCombo(DepartID, QStringLiteral("DepartID"), ComboValue::Id);
    // A picker button has no column of its own, so it is named here to be locked together with its
    // combo. Otherwise it could still change the department of a locked record.
    Fields->lockAlso(SPDepartID);
    kit::addField(g, departRow, 2, QStringLiteral("经 办 人"), kit::withPicker(JsMan, SPJsMan))->setBuddy(JsMan);
    JsMan->setAccessibleName(QStringLiteral("经办人"));
    Fields->bindCombo(JsMan, QStringLiteral("JsMan"), ComboValue::Code);
    Fields->lockAlso(SPJsMan);
    Fields->add(g, notesRow, 0, QStringLiteral("备    注"), Notes, QStringLiteral("Notes"), 3);
    Fields->lockAlso(btnSavePrint);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(notesRow + 1, 1);   // the rows keep together at the top
}

QLineEdit* TAuxRecordEditor::addText(int row, int col, const QString& caption, const QString& column, int span)
{
    // The column name also becomes the object name, which is what requireText puts into a refusal
    // to point at the box.
    return Fields->add(fieldsLayout(), row, col, caption, kit::named(new QLineEdit, column), column, span);
}

MoneyEdit* TAuxRecordEditor::addMoney(int row, int col, const QString& caption, const QString& column, bool readOnly)
{
    auto* e = kit::named(new MoneyEdit(MoneyEdit::Quantity), column);
    e->setAllowNegative(false);
    if (readOnly) {
        // computed: shown and written by the form, never typed
        kit::addField(fieldsLayout(), row, col, caption, e);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        // Such a box is not bound to Fields, so this list is its only link to the record:
        // newRecord clears it, recordLoaded fills it and writeRecord stores it.
        fixed_ << std::make_pair(e, column);
        return e;
    }
    return Fields->add(fieldsLayout(), row, col, caption, e, column);
}

DateEdit* TAuxRecordEditor::addDate(int row, int col, const QString& caption, const QString& column)
{
    return Fields->add(fieldsLayout(), row, col, caption, kit::named(new DateEdit, column), column);
}

DateTimeEdit* TAuxRecordEditor::addDateTime(int row, int col, const QString& caption, const QString& column)
{
    return Fields->add(fieldsLayout(), row, col, caption, kit::named(new DateTimeEdit, column), column);
}

QComboBox* TAuxRecordEditor::addPartner(int row, int col, const QString& caption, const QString& column, int partnerKind)
{
    auto* c = kit::typedCombo(column);
    // The partner is stored as text, not as an id, and unlike the lookups no text for an unknown
    // name is set here.
    Fields->addCombo(fieldsLayout(), row, col, caption, c, column, ComboValue::Text);
    partners_ << std::make_pair(static_cast<QComboBox*>(c), partnerKind);
    return c;
}

IdComboBox* TAuxRecordEditor::addLookup(int row, int col, const QString& caption, const QString& column, int listId)
{
    auto* c = kit::typedCombo(column);
    Fields->addCombo(fieldsLayout(), row, col, caption, c, column, ComboValue::Id);
    idcombo::setNamesNothingText(c, QStringLiteral("你输入的类型不存在，请从列表中选择!"));
    // Filled from dictionary listId in formShow; until then the combo has no items to choose from.
    lookups_ << std::make_pair(c, listId);
    return c;
}

IdComboBox* TAuxRecordEditor::addStaff(int row, int col, const QString& caption, const QString& column)
{
    auto* c = kit::typedCombo(column);
    QToolButton* pick = kit::pickerButton(QStringLiteral("SP") + column, QStringLiteral("选择") + caption.simplified().remove(QLatin1Char(' ')));
    kit::addField(fieldsLayout(), row, col, caption, kit::withPicker(c, pick))->setBuddy(c);
    c->setAccessibleName(caption.simplified().remove(QLatin1Char(' ')));
    // Staff are stored by code, so checkStaff accepts a typed code as well as a name.
    Fields->bindCombo(c, column, ComboValue::Code);
    idcombo::setNamesNothingText(c, QStringLiteral("你输入的人员不存在，请重新选择!"));
    Fields->lockAlso(pick);
    connect(pick, &QToolButton::clicked, this, [c] { masterpick::staff(c, -1); });
    // The list has two uses: formShow fills these combos, and beforeWrite holds the staff row each
    // one names.
    staff_ << c;
    return c;
}

void TAuxRecordEditor::sumInto(MoneyEdit* total, std::initializer_list<MoneyEdit*> parts)
{
    // A copy is needed because the array behind an initializer_list ends with the call, while the
    // lambda runs on every later change.
    const QList<MoneyEdit*> list(parts);
    auto recompute = [total, list] {
        Currency sum;
        // Blank parts are skipped: 12.5, blank and 7.5 give 20.
        for (MoneyEdit* p : list)
            if (const auto v = p->value()) sum = sum + *v;
        // A sum of zero is shown as blank, so all parts blank and all parts 0 look the same.
        total->setValue(sum == Currency() ? std::nullopt : std::optional<Currency>(sum));
    };
    for (MoneyEdit* p : list) connect(p, &QLineEdit::textChanged, total, recompute);
}

void TAuxRecordEditor::productInto(MoneyEdit* total, MoneyEdit* a, MoneyEdit* b)
{
    auto recompute = [total, a, b] {
        const auto x = a->value(), y = b->value();
        // One blank factor empties the total, unlike in sumInto, where blanks are passed over.
        // With 3 and 2.5 the total is 7.5; with 0 and 5 it is blank.
        if (!x || !y) {
            total->clear();
            return;
        }
        const Currency product = *x * *y;
        total->setValue(product == Currency() ? std::nullopt : std::optional<Currency>(product));
    };
    // loading runs it as typing does; the stored amount, loaded after, is what shows
    connect(a, &QLineEdit::textChanged, total, recompute);
    connect(b, &QLineEdit::textChanged, total, recompute);
}

void TAuxRecordEditor::fillContactOnChoice(QComboBox* partner, QLineEdit* address, QLineEdit* phones)
{
    // activated is sent only when the operator chooses an item, not when code changes the
    // selection, so loading a record does not overwrite its stored address and phones.
    connect(partner, &QComboBox::activated, this, [this, partner, address, phones] {
        const QString name = partner->currentText().trimmed();
        const auto found = guarded(this, QStringLiteral("PartnerClick"),
                                   [&] { return records::partnerContact(name, Connection::main()); });
        // Two levels are tested: the outer one is empty when the query failed, the inner one when
        // no partner has that name. In both cases the boxes keep what they hold.
        if (!found || !*found) return;
        address->setText((*found)->address);
        // phones may be null for a form without such a box; address must always be given.
        if (phones) phones->setText((*found)->phones);
    });
}

StepResult TAuxRecordEditor::requireText(QWidget* box, const QString& message)
{
    // A widget of another type leaves text empty and is therefore refused, so only these three
    // kinds of box may be passed.
    QString text;
    if (auto* e = qobject_cast<QLineEdit*>(box)) text = e->text();
    else if (auto* c = qobject_cast<QComboBox*>(box)) text = c->currentText();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) text = p->toPlainText();
    if (text.trimmed().isEmpty()) return StepResult::refuse(message, box->objectName());
    return StepResult::done();
}

StepResult TAuxRecordEditor::requireLookup(IdComboBox* combo, const QString& message)
{
    // Passes false for codes: a lookup value is recognised by its text alone. The call also
    // selects the matching item, so a passed check leaves the combo ready to be stored.
    const int i = auxTypedItem(combo, false);
    if (i == -2) return StepResult::refuse(message, combo->objectName());
    if (i < 0)
        return StepResult::refuse(QStringLiteral("你输入的类型不存在，请从列表中选择!"), combo->objectName());
    return StepResult::done();
}

StepResult TAuxRecordEditor::checkStaff(IdComboBox* combo, const QString& message, bool required)
{
    const int i = auxTypedItem(combo, true);
    // A blank optional person passes, but a typed name that matches nobody is refused below even
    // when the field is optional.
    if (i == -2) return required ? StepResult::refuse(message, combo->objectName()) : StepResult::done();
    if (i < 0) return StepResult::refuse(QStringLiteral("你输入的人员不存在，请重新选择!"), combo->objectName());
    return StepResult::done();
}

StepResult TAuxRecordEditor::checkHandler()
{
    // The handler is always required, and may be typed as a name or as a staff code.
    const int i = auxTypedItem(JsMan, true);
    if (i == -2) return StepResult::refuse(QStringLiteral("请选择经办人!"), JsMan->objectName());
    if (i < 0) return StepResult::refuse(QStringLiteral("你输入的经办人不存在，请重新选择!"), JsMan->objectName());
    return StepResult::done();
}

StepResult TAuxRecordEditor::checkDepartment(const QString& message)
{
    // Departments are matched by name only; a typed department code counts as unknown.
    const int i = auxTypedItem(DepartID, false);
    if (i == -2) return StepResult::refuse(message, DepartID->objectName());
    if (i < 0) return StepResult::refuse(QStringLiteral("你输入的部门不存在，请重新选择!"), DepartID->objectName());
    return StepResult::done();
}

StepResult TAuxRecordEditor::firstRefusal(std::initializer_list<StepResult> checks)
{
    // The checks have all run by the time this is called, since they are arguments. The order
    // decides only which message is shown, and every combo check has settled its typed text even
    // when an earlier one refused.
    for (const StepResult& r : checks)
        if (r.refused()) return r;
    return StepResult::done();
}

QString TAuxRecordEditor::kindCaption() const { return kind_.editorCaption.isEmpty() ? kind_.caption : kind_.editorCaption; }

void TAuxRecordEditor::setEntry(int recnum, EditMode mode, const QString& verb)
{
    // Without a positive key the record is new, whatever mode and verb say.
    if (recnum <= 0) {
        setMode(EditMode::New);
        setCaption(kindCaption() + QStringLiteral("添加"));
        return;
    }
    setRecordKey(recnum);
    // Any mode other than View becomes Modify, so an existing key can never be opened as a new
    // record.
    setMode(mode == EditMode::View ? EditMode::View : EditMode::Modify);
    // The caller's verb wins over the word for the mode: View without a verb gives "查看", and View
    // with a verb gives that verb.
    const QString word = !verb.isEmpty() ? verb : mode == EditMode::View ? QStringLiteral("查看") : QStringLiteral("修改");
    setCaption(kindCaption() + word);
}

void TAuxRecordEditor::formShow()
{
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        FillStaffCombo(JsMan, StaffRole::Any);
        for (IdComboBox* c : staff_) FillStaffCombo(c, StaffRole::Any);
        for (const auto& [c, partnerKind] : partners_)
            FillComboByKind(c, ComboKind::Partners, QStringLiteral(" and LeixingFlag = :lx"), QString(),
                            {{QStringLiteral(":lx"), partnerKind}});
    });
    for (const auto& [c, listId] : lookups_) FillComboFromDictionary(c, listId, DictionaryMode::Values);
    // Filling may leave an item selected, which would look like a choice nobody made. This has to
    // precede the base formShow, or it would wipe the selections made from there.
    for (QComboBox* c : findChildren<QComboBox*>()) c->setCurrentIndex(-1);
    TRecordEditorBase::formShow();
    // Set after the base call so that this state is the one that remains: printing from here saves
    // first, so it needs an editable record besides the print right.
    btnSavePrint->setEnabled(!isReadOnly() && HasRight(kind_.printRight));
}

void TAuxRecordEditor::newRecord()
{
    Danhao->clear();
    for (const auto& [box, column] : fixed_) box->clear();
    // The server's clock is used, so new records do not depend on the time set on the workstation.
    DanDate->setDateTime(GetServerDateTime());
    SelectComboByCode(JsMan, operatorCode());
    // -1 stands for no department when the data module does not exist.
    DepartID->selectId(DM_data ? DM_data->OperatorDepartID : -1);
    // Runs last so that a form can replace the shared defaults set above.
    newDefaults();
}

void TAuxRecordEditor::recordLoaded()
{
    // The number and the fixed_ boxes are not bound to Fields, so they are copied by hand.
    Danhao->setText(Record->asString(QStringLiteral("Danhao")));
    for (const auto& [box, column] : fixed_) box->setVariant(Record->value(column));
}

StepResult TAuxRecordEditor::beforeWrite()
{
    // the persons the record names (经办人, 用车人员 …) stay on the staff list until it commits:
    // none is stored for a person deleted meanwhile on another workstation
    QList<IdComboBox*> persons{JsMan};
    persons += staff_;
    for (IdComboBox* c : std::as_const(persons))
        if (StepResult r = keepRowByCode(Connection::main(), KeptRow::staff(), c->currentCode(), c->accessibleName(), c->currentText(),
                                         c->objectName());
            !r)
            return r;
    // A new record has no row to lock yet and passes 0 as its key.
    return records::lockForSave(kind_, mode() == EditMode::New ? 0 : recordId(), Workstation::program(), shownState(),
                                HeaderValues::ofRecord(*Record));
}

StepResult TAuxRecordEditor::afterWrite()
{
    // Kinds that name no register row have nothing to hold.
    if (kind_.masterCaption.isEmpty()) return StepResult::done();
    // the register row the record names, as written (an asset): kept, or the save refused by
    // the box that shows it
    if (records::keepMaster(kind_, Record->asInteger(records::RecordKind::keyColumn()), Connection::main()))
        return StepResult::done();
    // The box is looked up by object name and may be absent; the message then carries an empty
    // text.
    const auto* box = findChild<QLineEdit*>(kind_.masterBox);
    return StepResult::refuse(goneChoiceText(kind_.masterCaption, box ? box->text().trimmed() : QString()), kind_.masterBox);
}

void TAuxRecordEditor::writeRecord()
{
    // The order matters: store copies the bound boxes first, the columns no box holds are set
    // next, and post writes the row whose key assignNumber then uses.
    Fields->store();   // the combos as the checks settled a typed text on their items
    Record->setValue(records::RecordKind::kindColumn(), kind_.kindValue);
    Record->setValue(QStringLiteral("InputMan"), operatorCode());
    for (const auto& [box, column] : fixed_) Record->setValue(column, box->variant());
    Record->post();
    const QString number = records::assignNumber(kind_, Record->asInteger(records::RecordKind::keyColumn()), Connection::main());
    // Puts the assigned number into the row in memory, from where recordSaved reads it for the
    // box.
    Record->setValue(Record->currentRow(), QStringLiteral("Danhao"), number);
}

QString TAuxRecordEditor::number() const { return Danhao->text().trimmed(); }

void TAuxRecordEditor::recordSaved(AfterSave after)
{
    Q_UNUSED(after);
    Danhao->setText(Record->asString(QStringLiteral("Danhao")));
    Fields->markClean();
    if (!printAfterSave_) return;
    // The record is already saved at this point. A print failure is reported and leaves printed_
    // false, but does not undo the save.
    printed_ = false;
    try {
        printed_ = PrintDocument(number(), kind_.printKind, 0, QString(), this);
    } catch (const DbError& e) {
        ReportStepFailure(e, formClassName(), QStringLiteral("Print"), QStringLiteral("打印出错！"), hintCaption());
    } catch (const report::ReportError& e) {
        showHint(e.message());
    }
}

bool TAuxRecordEditor::savePrint()
{
    if (isReadOnly()) return false;
    if (!HasRight(kind_.printRight)) {
        showHint(QStringLiteral("没有打印权限!"));
        return false;
    }
    // The flag is raised only around save, which reads it through recordSaved; a later press of
    // the plain save button must not print.
    printAfterSave_ = true;
    // Reset here too, so a save that is refused before recordSaved does not return the result of
    // an earlier print.
    printed_ = false;
    save(staysOpen_ ? AfterSave::Stay : AfterSave::Close);
    printAfterSave_ = false;
    // False does not mean that nothing was saved: the record may be stored and the print dialog
    // cancelled.
    return printed_;
}
