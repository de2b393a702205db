#include "RecordEditorBase.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "ui/CommandKeys.h"
#include "ui/FieldBinder.h"
#include "ui/IdComboBox.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TRecordEditorBase::TRecordEditorBase(QWidget* parent) : BaseForm(parent)
{
    auto* root = new QVBoxLayout(this);
    Body = new QWidget(this);
    Body->setObjectName(QStringLiteral("Body"));
    grid_ = new QGridLayout(Body);
    root->addWidget(Body, 1);

    Record = new DataSet(this);
    Record->setObjectName(QStringLiteral("Record"));
    Fields = new FieldBinder(this);
    Fields->setDataSet(Record);

    buttons_ = new QHBoxLayout;
    btnLeft = new QPushButton(QStringLiteral("上一条"), this);
    btnLeft->setObjectName(QStringLiteral("btnLeft"));
    btnNext = new QPushButton(QStringLiteral("下一条"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnLeft->hide();
    btnNext->hide();
    buttons_->addWidget(btnLeft);
    buttons_->addWidget(btnNext);
    buttons_->addStretch();
    root->addLayout(buttons_);
    connect(btnLeft, &QPushButton::clicked, this, [this] { stepBy(-1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { stepBy(1); });
    keys::bind(btnLeft, keys::of(keys::Command::Prior), this);
    keys::bind(btnNext, keys::of(keys::Command::Next), this);
}

void TRecordEditorBase::arrangeFocus()
{
    // the fields in reading order, row by row and left to right, whatever order the form made
    // them in (a kind places the rows it shares with the others before its own); then the
    // buttons in the order they stand (the stepping buttons were made before the fields)
    QList<QWidget*> order = tabStopsAsLaidOut(Body);
    if (order.isEmpty()) return;
    for (int i = 0; i < buttons_->count(); ++i)
        if (QWidget* w = buttons_->itemAt(i)->widget()) order << w;
    chainFocus(order);
}

TRecordEditorBase::~TRecordEditorBase() = default;

void TRecordEditorBase::setTable(const QString& table, const QString& keyField, bool keyFromServer)
{
    table_ = table;
    keyField_ = keyField;
    keyFromServer_ = keyFromServer;
}

void TRecordEditorBase::setSaveMessages(const QString& success, const QString& failure)
{
    success_ = success;
    failure_ = failure;
}

void TRecordEditorBase::setBrowseList(DataSet* list, const QString& keyField)
{
    list_ = list;
    listKey_ = keyField;
    if (list_) connect(list_, &DataSet::afterScroll, this, &TRecordEditorBase::updateStepButtons);
}

void TRecordEditorBase::setTreeParent(const TreeTable& tree, int parentId)
{
    tree_ = tree;
    treeParent_ = parentId;
}

QPushButton* TRecordEditorBase::addSaveButton(const QString& objectName, const QString& caption, AfterSave after)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    buttons_->addWidget(b);
    saveButtons_ << b;
    connect(b, &QPushButton::clicked, this, [this, after] { save(after); });
    const keys::Command key = after == AfterSave::Close ? keys::Command::SaveAndClose
        : after == AfterSave::New                       ? keys::Command::SaveAndNew
                                                        : keys::Command::Save;
    keys::bind(b, keys::of(key), this);
    return b;
}

QPushButton* TRecordEditorBase::addCloseButton(const QString& objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    buttons_->addWidget(b);
    connect(b, &QPushButton::clicked, this, &QWidget::close);
    keys::showKey(b, QStringLiteral("Esc"));
    return b;
}

QPushButton* TRecordEditorBase::addCancelButton(const QString& objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    buttons_->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this] {
        discard_ = true;
        if (!close()) discard_ = false;
    });
    keys::showKey(b, QStringLiteral("Esc"));
    return b;
}

lifecycle::SeenState TRecordEditorBase::shownState() const
{
    return mode_ == EditMode::New ? lifecycle::SeenState() : lifecycle::SeenState::ofVersion(shownVersion_);
}

QString TRecordEditorBase::rowVersion(const QVariant& key) const
{
    return Connection::main()
        .scalar(QStringLiteral("select xmin::text from %1 where %2 = :key").arg(table_, keyField_), {{QStringLiteral(":key"), key}})
        .toString();
}

StepResult TRecordEditorBase::compareShownVersion() const
{
    // locked as an update of its columns takes it: other saves that only name the record
    // (FOR KEY SHARE) go on beside this one
    const QVariant now = Connection::main().scalar(
        QStringLiteral("select xmin::text from %1 where %2 = :key for no key update").arg(table_, keyField_),
        {{QStringLiteral(":key"), key_}});
    if (!now.isValid() || now.isNull()) return StepResult::refuse(recordtext::GoneMeanwhile);
    if (now.toString() != shownVersion_) return StepResult::refuse(recordtext::ChangedMeanwhile);
    return StepResult::done();
}

namespace {

// A box's caption as its label shows it, without the blanks that align it, the colon or the
// mark of a required box ("备    注" → "备注", "资产编号 *" → "资产编号").
QString captionOf(const QWidget* box)
{
    if (!box) return QString();
    for (const QLabel* l : box->window()->findChildren<QLabel*>())
        if (l->buddy() == box) {
            QString t = l->text().remove(QLatin1Char('&')).remove(QLatin1Char(' ')).remove(QChar(0x3000));
            while (t.endsWith(QLatin1Char(':')) || t.endsWith(QChar(0xff1a)) || t.endsWith(QLatin1Char('*'))) t.chop(1);
            return t;
        }
    return QString();
}

} // namespace

StepResult TRecordEditorBase::textsFit() const
{
    for (int c = 0; c < Record->fieldCount(); ++c) {
        const FieldDef& f = Record->field(c);
        if (f.type != FieldType::String || f.size <= 0 || f.calculated) continue;
        const QVariant v = Record->value(f.name);
        // the column counts characters, not the halves of a character beyond the first plane
        if (v.isNull() || v.toString().toUcs4().size() <= f.size) continue;
        const QWidget* box = Fields->widgetOf(f.name);
        const QString caption = captionOf(box);
        return StepResult::refuse((caption.isEmpty() ? f.name : caption) + QStringLiteral("不能超过%1个字符！").arg(f.size),
                                  box ? box->objectName() : QString());
    }
    return StepResult::done();
}

QString TRecordEditorBase::recordSql() const
{
    return QStringLiteral("select * from %1 where %2 = :key").arg(table_, keyField_);
}

bool TRecordEditorBase::lacksRight() const
{
    return mode_ == EditMode::Modify && modifyRight_ != Right(0) && !HasRight(modifyRight_);
}

bool TRecordEditorBase::isReadOnly() const { return mode_ == EditMode::View || lacksRight(); }

void TRecordEditorBase::formShow()
{
    baseCaption_ = caption();
    loadRecord();
}

bool TRecordEditorBase::loadRecord()
{
    if (baseCaption_.isEmpty()) baseCaption_ = caption();
    const bool opened = guarded(this, QStringLiteral("loadRecord"), [&] {
        Record->setUpdateTable(table_, keyField_, keyFromServer_);
        // the version first: a change between the two reads makes the save refuse, never
        // overrule it
        shownVersion_ = mode_ == EditMode::New ? QString() : rowVersion(key_);
        Record->open(recordSql(), {{QStringLiteral(":key"), mode_ == EditMode::New ? QVariant() : key_}});
        readParentName();
    });
    if (!opened) {
        applyMode();
        return false;
    }
    if (mode_ == EditMode::New) {
        startNew();
        return true;
    }
    Fields->load();
    recordLoaded();
    Fields->markClean();
    applyMode();
    return true;
}

void TRecordEditorBase::startNew()
{
    mode_ = EditMode::New;
    if (Record->state() == DataSet::State::Edit || Record->state() == DataSet::State::Insert) Record->cancel();
    Record->clearRows();
    Record->append();
    Fields->clear();
    newRecord();
    Fields->markClean();
    applyMode();
}

void TRecordEditorBase::applyMode()
{
    const bool ro = isReadOnly();
    Fields->setReadOnly(ro);
    for (QWidget* w : std::as_const(shownOnly_)) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(true);
        else if (w) w->setEnabled(false);
    }
    const bool missing = mode_ != EditMode::New && (!Record->isActive() || Record->isEmpty());
    for (QPushButton* b : saveButtons_) b->setEnabled(!ro && !missing);
    QString c = mode_ == EditMode::New && !newCaption_.isEmpty() ? newCaption_ : baseCaption_;
    if (lacksRight()) c += QStringLiteral("(无权限修改)");
    setCaption(c);
    const bool stepping = list_ && mode_ != EditMode::New;
    btnLeft->setVisible(stepping);
    btnNext->setVisible(stepping);
    updateStepButtons();
}

void TRecordEditorBase::updateStepButtons()
{
    if (!list_) return;
    btnLeft->setEnabled(list_->recordCount() > 0 && list_->currentRow() > 0);
    btnNext->setEnabled(list_->recordCount() > 0 && list_->currentRow() < list_->recordCount() - 1);
}

bool TRecordEditorBase::confirmLeave()
{
    if (discard_ || isReadOnly() || !(Fields->isModified() || extraModified())) return true;
    const MsgResult a = ShowMessage(QStringLiteral("数据已修改，是否保存？"), QStringLiteral("询问"), MsgIcon::Question,
                                    MsgButtons::YesNoCancel, this);
    if (a == MsgResult::Yes) return save(AfterSave::Stay);
    return a == MsgResult::No;
}

bool TRecordEditorBase::canClose() { return confirmLeave(); }

bool TRecordEditorBase::stepBy(int delta)
{
    if (!list_ || delta == 0) return false;
    if (!confirmLeave()) return false;
    const int row = list_->currentRow();
    if (delta < 0 && row <= 0) {
        showHint(QStringLiteral("已到第一条记录!"));
        return false;
    }
    if (delta > 0 && row >= list_->recordCount() - 1) {
        showHint(QStringLiteral("已到最后一条记录!"));
        return false;
    }
    list_->setCurrentRow(row + (delta < 0 ? -1 : 1));
    key_ = list_->value(listKey_);
    return loadRecord();
}

void TRecordEditorBase::writeRecord() { Record->post(); }

void TRecordEditorBase::keepChosen(QComboBox* combo, const KeptRow& kind, const QString& caption)
{
    kept_.push_back({combo, kind, caption});
}

void TRecordEditorBase::keepParent(const KeptRow& kind, const QString& caption, std::function<int()> parentId)
{
    parent_ = Parent{kind, caption, std::move(parentId), QString()};
}

void TRecordEditorBase::readParentName()
{
    if (parent_) parent_->shownName = keptRowName(Connection::main(), parent_->kind, parent_->id());
}

bool TRecordEditorBase::save(AfterSave after)
{
    // the right is checked again here, not only by the disabled buttons
    if (lacksRight()) {
        showHint(QStringLiteral("没有修改基础资料权限！"));
        return false;
    }
    if (mode_ == EditMode::View) return false;
    if (mode_ == EditMode::Modify && (!Record->isActive() || Record->isEmpty())) {
        // read again after a save found it deleted: saying nothing would look like a dead button
        if (Record->isActive()) showStep(StepResult::refuse(recordtext::GoneMeanwhile));
        return false;
    }
    if (!entriesTaken()) return false;
    if (mode_ == EditMode::New) {
        if (Record->state() != DataSet::State::Insert) Record->append();
    } else {
        Record->edit();
    }
    Fields->store();
    if (!showStep(validate()) || !showStep(textsFit())) {
        Record->cancel();   // the next save writes the fields as they stand then
        return false;
    }

    const bool adding = mode_ == EditMode::New;
    try {
        Transaction t;
        // what the editor showed first: a record changed or deleted meanwhile is not written over
        StepResult ready = !adding && versionCheck_ == VersionCheck::Compared ? compareShownVersion() : StepResult::done();
        for (const Kept& k : std::as_const(kept_)) {
            if (!ready) break;
            ready = keepRow(Connection::main(), k.kind, idcombo::selectedId(k.combo), k.caption, k.combo->currentText(),
                            k.combo->objectName());
        }
        // every person the save writes into the record (a staff box): kept until it commits,
        // or refused by the box when another workstation deleted him meanwhile
        for (const auto& [box, code] : Fields->codesWritten(adding)) {
            if (!ready) break;
            ready = keepRowByCode(Connection::main(), KeptRow::staff(), code, captionOf(box), box->currentText(), box->objectName());
        }
        // the row the record goes under, kept as well: one deleted meanwhile takes nothing
        if (ready && parent_)
            ready = keepRow(Connection::main(), parent_->kind, parent_->id(), parent_->caption, parent_->shownName);
        if (ready) ready = beforeWrite();
        if (!ready) {
            t.rollback();
            reopenAfterFailure();
            showStep(ready);
            return false;
        }
        writeRecord();
        if (const StepResult written = afterWrite(); !written) {
            t.rollback();
            reopenAfterFailure();
            showStep(written);
            return false;
        }
        if (adding && tree_) {
            const StepResult placed = TreeStore(*tree_).place(Record->asInteger(keyField_), treeParent_);
            if (!placed) {
                t.rollback();
                reopenAfterFailure();
                showStep(placed);
                return false;
            }
        }
        // the version this save leaves, which the editor shows from now on
        const QString version = rowVersion(Record->value(keyField_));
        t.commit();
        shownVersion_ = version;
    } catch (const DbError& e) {
        reopenAfterFailure();
        if (e.kind() == DbError::RowGone) {   // the record's own row, or one its save writes with it
            showStep(StepResult::refuse(recordtext::GoneMeanwhile));
            return false;
        }
        const StepResult refusal = failureAsRefusal(e);
        if (refusal.refused()) {
            showStep(refusal);
            return false;
        }
        ReportStepFailure(e, formClassName(), QStringLiteral("save"), failure_, hintCaption());
        return false;
    }
    key_ = Record->value(keyField_);
    savedAny_ = true;
    setModalResult(QDialog::Accepted);
    Fields->markClean();
    if (!success_.isEmpty()) showHint(success_);
    recordSaved(after);
    switch (after) {
    case AfterSave::Close:
        close();
        break;
    case AfterSave::New:
        startNew();
        // the next record goes under the parent the editor names now
        if (parent_) guarded(this, QStringLiteral("readParentName"), [&] { readParentName(); });
        break;
    case AfterSave::Stay:
        if (adding) {
            mode_ = EditMode::Modify;
            loadRecord();
        }
        break;
    }
    return true;
}

void TRecordEditorBase::reopenAfterFailure()
{
    // the fields keep what the operator typed; the record is read again, so that the next
    // save writes them against what the database holds
    try {
        Record->open(recordSql(), {{QStringLiteral(":key"), mode_ == EditMode::New ? QVariant() : key_}});
        if (mode_ == EditMode::New) Record->append();
    } catch (const DbError&) {
        Record->close();
    }
}
