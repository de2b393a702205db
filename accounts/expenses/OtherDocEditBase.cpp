/*
 * Builds one editor form for the four kinds of document out of the profile's labels and rights.
 * formShow fills the combos, newRecord sets the defaults or recordLoaded copies the record into
 * the boxes, and input() gathers the boxes into one OtherDocInput that both the check and the save
 * take. validate only checks; beforeWrite does the whole write through OtherDocuments::save, so
 * writeRecord stays empty. markPrinted_ and saved_ tie SavePrintClick to beforeWrite: the flag
 * goes in, and the number to print comes out.
 */
#include "OtherDocEditBase.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "OtherDocListBase.h"
#include "db/DataSet.h"
#include "lists/DocumentFilterPanel.h"
#include "print/Report.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"
#include "ui/MemoEdit.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

using namespace accounts;

namespace {

// The stretch of 1 gives spare width to the box, while the button keeps its own size. Zero margins
// line the pair up with boxes placed straight into the grid.
QWidget* withPicker(QWidget* box, QToolButton* picker)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(box, 1);
    h->addWidget(picker);
    return w;
}

// Editable so that a name can be typed, with NoInsert because Enter would otherwise add the typed
// text to the list as an entry of its own.
IdComboBox* staffBox(const QString& name)
{
    auto* c = kit::named(new IdComboBox, name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace

TOtherDocEditBase::TOtherDocEditBase(OtherDocKind kind, QWidget* parent)
    : TRecordEditorBase(parent), kind_(kind), profile_(OtherDocProfile::of(kind))
{
    const OtherDocProfile& p = profile_;
    setObjectName(QStringLiteral("FrmOtherDocEdit"));
    setCaption(p.caption + QStringLiteral("修改"));
    setNewCaption(p.caption + QStringLiteral("添加"));
    setSaveMessages(othertext::Saved, othertext::SaveFailed);
    setModifyRight(p.edit);
    setTable(QStringLiteral("qtsk"), QStringLiteral("SkRecnum"));
    // beforeWrite hands the version read to OtherDocuments::save, which compares it in the kind's words
    setVersionCheck(VersionCheck::ByStep);

    QGridLayout* g = fieldsLayout();
    // Puts the label at col and its box at col + 1, so a line holds two pairs in columns 0-1 and
    // 2-3. Where box is a withPicker wrapper the combo must be passed as buddy, or the label would
    // point at the container instead of the input. The notes use a span of 3 to fill columns 1 to
    // 3.
    auto place = [g](int row, int col, const QString& caption, QWidget* box, QWidget* buddy = nullptr, int span = 1) {
        auto* l = new QLabel(caption);
        l->setBuddy(buddy ? buddy : box);
        g->addWidget(l, row, col);
        g->addWidget(box, row, col + 1, 1, span);
    };
    Skcode = kit::named(new QLineEdit, QStringLiteral("Skcode"));
    Skcode->setReadOnly(true);
    SKtite = kit::named(new QComboBox, QStringLiteral("SKtite"));
    SKtite->setEditable(true);
    SKtite->setInsertPolicy(QComboBox::NoInsert);
    SkNote = kit::named(new QLineEdit, QStringLiteral("SkNote"));
    SKMoneys = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("SKMoneys"));
    SKMoneys->setAllowNegative(false);
    InOutDate = kit::named(new DateEdit, QStringLiteral("InOutDate"));
    SellMan = staffBox(QStringLiteral("SellMan"));
    ZDMan = staffBox(QStringLiteral("ZDMan"));
    SKtype = kit::named(new IdComboBox, QStringLiteral("SKtype"));
    CMBDepartID = kit::named(new IdComboBox, QStringLiteral("CMBDepartID"));
    CMBDepartID->setEditable(true);
    CMBDepartID->setInsertPolicy(QComboBox::NoInsert);
    CMBClientID = kit::named(new IdComboBox(this), QStringLiteral("CMBClientID"));
    CMBClientID->hide();   // kept for documents that carry a partner
    SPSellMan = TListFormBase::searchPickerButton(QStringLiteral("SPSellMan"), p.sellManLabel.simplified() + QStringLiteral("选择"));
    SPZDMan = TListFormBase::searchPickerButton(QStringLiteral("SPZDMan"), p.zdManLabel.simplified() + QStringLiteral("选择"));
    SPDepartID = TListFormBase::searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("部门选择"));
    connect(SPSellMan, &QToolButton::clicked, this, [this] { masterpick::staff(SellMan); });
    connect(SPZDMan, &QToolButton::clicked, this, [this] { masterpick::staff(ZDMan); });
    connect(SPDepartID, &QToolButton::clicked, this, [this] { masterpick::department(CMBDepartID); });
    Notes = kit::named(new MemoEdit, QStringLiteral("Notes"));
    Notes->setMaximumHeight(70);

    // row++ stands on the last box of a line. With a document type the lines run: number 0, name
    // 1, amount and type 2, staff 3, department and method 4, notes 5. The offset line of a
    // reimbursement moves what follows it down by one.
    int row = 0;
    place(row, 0, p.numberLabel, Skcode);
    place(row++, 2, p.dateLabel, InOutDate);
    place(row, 0, p.nameLabel, SKtite);
    place(row++, 2, p.contentLabel, SkNote);
    place(row, 0, p.amountLabel, SKMoneys);
    // Danjutype stays null for kinds without a document type, so later code tests the pointer
    // before using it. Where the type takes this place, the method box goes beside the department
    // instead.
    if (p.hasDocType) {
        Danjutype = kit::named(new IdComboBox, QStringLiteral("Danjutype"));
        place(row++, 2, QStringLiteral("单据类型"), Danjutype);
    } else {
        place(row++, 2, p.methodLabel, SKtype);
    }
    if (kind == OtherDocKind::Reimbursement) {
        DikouMoneys = kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("DikouMoneys"));
        DikouMoneys->setAllowNegative(false);
        SjbxMoneys = kit::named(new QLineEdit, QStringLiteral("SjbxMoneys"));
        SjbxMoneys->setReadOnly(true);   // always the claim less the offset
        place(row, 0, QStringLiteral("抵扣申请"), DikouMoneys);
        place(row++, 2, QStringLiteral("实报金额"), SjbxMoneys);
        // textChanged also fires when code sets the text, so the actual amount follows loading as
        // well as typing.
        connect(SKMoneys, &QLineEdit::textChanged, this, &TOtherDocEditBase::recomputeActual);
        connect(DikouMoneys, &QLineEdit::textChanged, this, &TOtherDocEditBase::recomputeActual);
    }
    place(row, 0, p.sellManLabel, withPicker(SellMan, SPSellMan), SellMan);
    place(row++, 2, p.zdManLabel, withPicker(ZDMan, SPZDMan), ZDMan);
    place(row, 0, QStringLiteral("部    门"), withPicker(CMBDepartID, SPDepartID), CMBDepartID);
    if (p.hasDocType) place(row, 2, p.methodLabel, SKtype);
    ++row;
    place(row++, 0, QStringLiteral("备    注"), Notes, nullptr, 3);

    BtnPrint = kit::named(new QPushButton(QStringLiteral("保存打印")), QStringLiteral("BtnPrint"));
    buttonBar()->addWidget(BtnPrint);
    connect(BtnPrint, &QPushButton::clicked, this, [this] { SavePrintClick(); });
    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存"), AfterSave::Close);
    BtnClose = addCancelButton(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    resize(620, 360);
}

// The combos are filled ahead of the base's formShow because recordLoaded finds entries by id, and
// a lookup in a list that is still empty would select nothing.
void TOtherDocEditBase::formShow()
{
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboFromDictionary(SKtite, profile_.nameList, DictionaryMode::PlainTexts);
        if (Danjutype) FillComboFromDictionary(Danjutype, 10, DictionaryMode::Values);
        FillComboFromDictionary(SKtype, 11, DictionaryMode::Values);
        FillComboByKind(CMBClientID, ComboKind::Partners);
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(SellMan, StaffRole::Any);
        FillStaffCombo(ZDMan, StaffRole::Any);
    });
    for (QComboBox* c : {static_cast<QComboBox*>(SellMan), static_cast<QComboBox*>(ZDMan)}) InstallStaffComboCheck(c);
    TRecordEditorBase::formShow();
    BtnPrint->setEnabled(HasRight(profile_.print) && !isReadOnly());
}

// Index -1 leaves a combo without a choice, which input() hands on as -1 for the method and type
// and as 0 for the department, so a forgotten box is not mistaken for the first entry of its list.
void TOtherDocEditBase::newRecord()
{
    SKtite->setCurrentIndex(-1);
    SKtite->setEditText(QString());
    for (QComboBox* c : {static_cast<QComboBox*>(SKtype), static_cast<QComboBox*>(CMBDepartID),
                         static_cast<QComboBox*>(SellMan), static_cast<QComboBox*>(ZDMan)})
        c->setCurrentIndex(-1);
    if (Danjutype) Danjutype->setCurrentIndex(-1);
    InOutDate->setDate(GetServerDateTime().date());
    // other income and expense name the operator as handler; applications and claims as 经办人
    SelectComboByCode(profile_.hasDocType ? SellMan : ZDMan, Workstation::program().operatorId);
    SKtite->setFocus();
}

void TOtherDocEditBase::recordLoaded()
{
    Skcode->setText(Record->asString(QStringLiteral("Skcode")));
    SKtite->setEditText(Record->asString(QStringLiteral("SKtite")));
    InOutDate->setDate(Record->asDate(QStringLiteral("InOutDate")));
    SkNote->setText(Record->asString(QStringLiteral("SkNote")));
    SKMoneys->setValue(Record->asCurrency(QStringLiteral("SKMoneys")));
    // A null offset shows as an empty box and a stored 0 as an amount, which keeps "none" and
    // "zero" apart when the document is saved again.
    if (DikouMoneys) {
        if (Record->isNull(QStringLiteral("DikouMoneys"))) DikouMoneys->clear();
        else DikouMoneys->setValue(Record->asCurrency(QStringLiteral("DikouMoneys")));
    }
    // A null field must give index -1 here; read as an integer it could be taken for an id and
    // looked up.
    auto byCode = [this](IdComboBox* c, const char* f) {
        c->setCurrentIndex(Record->isNull(QString::fromLatin1(f)) ? -1 : c->indexOfId(Record->asInteger(QString::fromLatin1(f))));
    };
    if (Danjutype) byCode(Danjutype, "Danjutype");
    byCode(SKtype, "SKtype");
    byCode(CMBDepartID, "DepartID");
    byCode(CMBClientID, "ClientID");
    ShowStoredStaff(SellMan, Record->asString(QStringLiteral("SellMan")));
    ShowStoredStaff(ZDMan, Record->asString(QStringLiteral("ZDMan")));
    Notes->setPlainText(Record->asString(QStringLiteral("Note")));
    // The setters above trigger this only when a text really changes, so the explicit call covers
    // a load that leaves both amounts as they were.
    recomputeActual();
}

// SjbxMoneys and DikouMoneys are created together, so one null test covers both. A claim of 500
// with an offset of 120 shows 380.00; with an offset of 500 the result is zero and the box is left
// blank.
void TOtherDocEditBase::recomputeActual()
{
    if (!SjbxMoneys) return;
    const Currency s = ReimbursementActual(SKMoneys->value(), DikouMoneys->value());
    SjbxMoneys->setText(s.isZero() ? QString() : s.toString(2));
}

// Reads the boxes without judging them, so the same values reach check and save. A new document
// goes out with SkRecnum 0, and seen carries the state the editor was showing, for the version
// comparison in save.
OtherDocInput TOtherDocEditBase::input() const
{
    OtherDocInput in;
    in.SkRecnum = mode() == EditMode::New ? 0 : recordKey().toInt();
    in.seen = shownState();
    in.SKtite = SKtite->currentText();
    in.SkNote = SkNote->text();
    in.Note = Notes->toPlainText();
    const QDate d = InOutDate->date();
    in.InOutDate = d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    // An empty amount stays nullopt rather than 0, so the check can tell a missing amount from a
    // typed zero. The offset goes along as raw text for the same reason.
    in.SKMoneys = SKMoneys->isEmpty() ? std::nullopt : SKMoneys->value();
    if (DikouMoneys) in.DikouText = DikouMoneys->text();
    // No choice is -1 for the type and the method, but 0 for the department and the partner below.
    // Keep the two conventions apart when adding a box.
    in.Danjutype = Danjutype ? (Danjutype->currentIndex() >= 0 ? Danjutype->itemId(Danjutype->currentIndex()) : -1) : -1;
    in.SKtype = SKtype->currentIndex() >= 0 ? SKtype->itemId(SKtype->currentIndex()) : -1;
    in.DepartID = std::max(0, GetComboObjectId(CMBDepartID));
    in.ClientID = std::max(0, GetComboObjectId(CMBClientID));
    in.SellMan = GetComboCode(SellMan);
    in.ZDMan = GetComboCode(ZDMan);
    // The visible names go along with the codes, so a typed name is still there when the combo has
    // no entry chosen.
    in.SellManText = SellMan->currentText().trimmed();
    in.ZDManText = ZDMan->currentText().trimmed();
    return in;
}

// Shared by validate and SavePrintClick. When guardedStep yields no value, the fallback is a
// refusal with an empty text, so a check that could not be finished stops the save just as a
// failed one does.
StepResult TOtherDocEditBase::checkInput()
{
    // the right is asked again here, not only by the buttons
    if (!HasRight(mode() == EditMode::New ? profile_.add : profile_.edit))
        return StepResult::refuse(QStringLiteral("您没有此操作权限！"));
    return guardedStep(this, QStringLiteral("validate"), othertext::SaveFailed, [&] {
               return OtherDocuments(kind_, Workstation::program()).check(input());
           })
        .value_or(StepResult::refuse(QString()));
}

StepResult TOtherDocEditBase::validate() { return checkInput(); }

// This step carries the whole write. On a refusal saved_, Record and the number box keep their old
// values; on success the new key goes into Record and the number into Skcode and saved_, where
// SavePrintClick picks it up.
StepResult TOtherDocEditBase::beforeWrite()
{
    // inside the editor's transaction: the document, its number and the log line
    const Result<SavedOtherDoc> r = OtherDocuments(kind_, Workstation::program()).save(input(), markPrinted_);
    if (!r) return r.refusal();
    saved_ = *r;
    Record->setValue(QStringLiteral("SkRecnum"), saved_.SkRecnum);
    Skcode->setText(saved_.Skcode);
    return StepResult::done();
}

// The order matters: right, input, template and printer are settled first, so giving up at any of
// them leaves the document unwritten. True means the document was saved; the result of the
// printing itself is not passed on.
bool TOtherDocEditBase::SavePrintClick()
{
    if (!HasRight(profile_.print)) {
        showHint(QStringLiteral("您没有此操作权限！"));
        return false;
    }
    if (!showStep(checkInput())) return false;
    if (!OtherDocPrintCanStart(this, profile_)) return false;
    const std::unique_ptr<QPrinter> printer = report::choosePrinter(this);
    if (!printer) return false;
    // Raised only around this one save and lowered before the result is looked at, so that after a
    // refusal a plain save from the still open form does not mark the document printed.
    markPrinted_ = true;
    const bool ok = save(AfterSave::Stay);
    markPrinted_ = false;
    if (!ok) return false;
    // AfterSave::Stay kept the form open, so the sheet can be filled from the boxes. The number
    // comes from saved_, since a new document had none before the save.
    OtherDocSheet s;
    s.SKtite = SKtite->currentText().trimmed();
    s.DanjutypeName = Danjutype ? Danjutype->currentText() : QString();
    s.SKtypeName = SKtype->currentText();
    s.Skcode = saved_.Skcode;
    s.SKMoneys = SKMoneys->value().value_or(Currency()).toString(2);
    if (DikouMoneys) {
        s.DikouMoneys = DikouMoneys->text().trimmed();
        s.SjbxMoneys = SjbxMoneys->text().trimmed();
    }
    s.SkNote = SkNote->text().trimmed();
    s.Note = Notes->toPlainText().trimmed();
    s.InOutDate = InOutDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    s.SellMan = SellMan->currentText();
    s.ClientName = CMBClientID->currentText();
    s.DepartName = CMBDepartID->currentText().trimmed();
    // Without a chosen entry the sheet names the operator who is logged in.
    s.ZDName = ZDMan->currentIndex() >= 0 ? ZDMan->currentText() : GetOperatorName(Workstation::program().operatorId);
    PrintOtherDocSheet(this, profile_, s, *printer);
    close();
    return true;
}
