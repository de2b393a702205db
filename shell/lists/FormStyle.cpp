/*
 * Gives forms the operator's colours by marking controls with a role and setting one generated
 * style sheet, whose selectors match those roles, on the form. InstallFormStyling registers a
 * preparation hook that calls StyleForm; this passes the form's child widgets to classify, then
 * builds the sheet from the colours in DM_data. Classifying also bounds text inputs by their
 * database column's length, which ColumnMaxLength looks up and caches, and wires combo boxes to
 * the incremental search. DrawGridCell paints grid cells from the same colour scheme. The sorting
 * and display format helpers stand apart and work on the grid or DataSet handed in.
 */
#include "FormStyle.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmMain.h"
#include "Guarded.h"
#include "LoginState.h"
#include "lists/GridLayout.h"
#include "ui/BaseForm.h"
#include "ui/TextBound.h"
#include "ui/DataGrid.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>

namespace {

// Each styled control carries its role in this property; the form's style sheet selects
// by role, so a control the form creates later keeps the toolkit's look.
const char* const RoleProperty = "sf";

int tagOf(const QWidget* w) { return w->property("Tag").toInt(); }

void setRole(QWidget* w, const char* role) { w->setProperty(RoleProperty, QString::fromLatin1(role)); }

// Parts of other controls (the edit of a combo or spin box, a grid's cell editor) and the
// controls of a form nested in this one are not this form's to style.
bool belongsElsewhere(QWidget* w, QWidget* form)
{
    // The walk starts at the parent, so the line edit inside a combo box is caught one step up,
    // while a control placed directly on the form passes at once. A nested BaseForm is not caught
    // itself, only the controls inside it.
    for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p)
            || qobject_cast<BaseForm*>(p))
            return true;
    }
    return false;
}

// Compares the exact class, where qobject_cast would accept subclasses too. QLabel derives from
// QFrame, for instance, and must not be taken for a panel.
bool isPlain(const QWidget* w, const QMetaObject& mo) { return w->metaObject() == &mo; }

void limitLength(QLineEdit* edit, const QWidget* owner)
{
    // The owner carries the property and the edit takes the bound; they differ for a combo box,
    // whose inner line edit is bounded. "Goods.Name" has its dot at 5 and splits into "Goods" and
    // "Name". A missing dot (-1) or an empty table name (0) sets no bound.
    const QString column = owner->property("dbColumn").toString().trimmed();
    const int dot = column.indexOf(QLatin1Char('.'));
    if (!edit || dot <= 0) return;
    const int n = ColumnMaxLength(column.left(dot), column.mid(dot + 1));
    if (n >= 0) kit::boundTo(edit, n);   // 0: a column without a length, no bound
}

// The search runs first; when it picked another item the form's own handlers of the
// selection hear of it (the search itself selects silently).
void searchThenNotify(QComboBox* combo)
{
    // The search may change the combo's text, which would fire editTextChanged and land here
    // again. The flag is shared by all combos and stays set while the handlers below run, so text
    // they change in another combo starts no search either.
    static bool busy = false;
    if (busy) return;
    busy = true;
    const int before = combo->currentIndex();
    try {
        TFrmMain::ComboIncrementalSearch(combo);
    } catch (const std::exception&) {
        // parameter 15 comes from the login's cache; nothing here reaches the database
    }
    const int after = combo->currentIndex();
    if (after != before) {
        // Both signals are raised by hand, and only when the index really moved, so handlers are
        // not run for a keystroke that left the selection alone.
        Q_EMIT combo->currentIndexChanged(after);
        Q_EMIT combo->currentTextChanged(combo->currentText());
    }
    busy = false;
}

// The keys of a searched combo that the search hears of before the combo: a key that
// deletes completes nothing.
class ComboSearchKeys : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows the key, so the result of ComboSearchKey decides whether the combo
    // still gets it. The filter sits on the combo and not on its line edit, because an editable
    // QComboBox is the focus proxy of its edit and receives the keys first.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            if (auto* combo = qobject_cast<QComboBox*>(watched)) return TFrmMain::ComboSearchKey(combo, static_cast<QKeyEvent*>(e));
        }
        return QObject::eventFilter(watched, e);
    }
};

// Whether typing into a combo box searches its items (system parameter 15).
bool comboSearchOn()
{
    // A parameter that cannot be read counts as off, and the combo then keeps its built-in
    // completer.
    try {
        return GetSysbaseValue(SysParam::ComboIncrementalSearch) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

// The order of the tests matters: QTableView is also a QAbstractItemView, and QDateTimeEdit is
// also a QAbstractSpinBox, so the narrower class has to be asked first. A control that matches no
// branch, such as a label, gets no role and no rule of the sheet selects it by one.
void classify(QWidget* w)
{
    const int tag = tagOf(w);
    if (qobject_cast<QTableView*>(w)) {
        setRole(w, "grid");
    } else if (qobject_cast<QAbstractItemView*>(w)) {
        setRole(w, "tree");
    } else if (qobject_cast<QDateTimeEdit*>(w)) {
        setRole(w, "date");
    } else if (qobject_cast<QAbstractSpinBox*>(w)) {
        setRole(w, "edit");
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        setRole(w, "combo");
        if (combo->isEditable()) limitLength(combo->lineEdit(), combo);
        // The mark keeps a second styling of the same form from connecting the search and
        // installing the key filter twice. The filter object is a child of the combo and goes with
        // it.
        if (!combo->property("sfSearch").toBool()) {
            combo->setProperty("sfSearch", true);
            // The search completes what is typed itself. The box's own inline completion,
            // which takes the first item that begins with the text, would run after it and
            // put a longer name over the one typed ("成品库二号" for "成品库").
            if (combo->isEditable() && comboSearchOn()) combo->setCompleter(nullptr);
            QObject::connect(combo, &QComboBox::editTextChanged, combo, [combo] { searchThenNotify(combo); });
            combo->installEventFilter(new ComboSearchKeys(combo));
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        setRole(w, "edit");
        limitLength(edit, edit);
    } else if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
        setRole(w, "edit");
    } else if (qobject_cast<QPushButton*>(w)) {
        if (tag == 0) setRole(w, "button");
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        return;   // drawn without a background of their own: they show their panel's colour
    } else if (qobject_cast<QGroupBox*>(w)) {
        setRole(w, "panel");
    } else if (qobject_cast<QToolBar*>(w)) {
        setRole(w, "toolbar");
    } else if (qobject_cast<QStatusBar*>(w)) {
        // A bare QFrame is taken as a panel as it is, but a bare QWidget only if it has a Tag at
        // all, even 0. Plain helper widgets without one are left unmarked.
        setRole(w, "status");
    } else if (isPlain(w, QFrame::staticMetaObject) || (isPlain(w, QWidget::staticMetaObject) && w->property("Tag").isValid())) {
        const auto* frame = qobject_cast<QFrame*>(w);
        // Frames drawn as separator lines get no role, so they are not filled like a panel.
        if (frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine)) return;
        setRole(w, tag >= 1 && tag <= 3 ? "gpanel" : "panel");
    }
}

// Builds the sheet as a template with %NAME marks and fills in the colours at the end. Where two
// rules are equally specific the later one wins, so the order of the lines counts: a read-only
// edit that has the focus shows %DS, not %FOCUS, because its rule comes after the focus rule.
QString styleSheet(const TDM_data& d, bool flat)
{
    QString s = QStringLiteral(
        "*[sf=\"form\"], *[sf=\"panel\"], *[sf=\"status\"] { background-color: %SET; }\n"
        "*[sf=\"gpanel\"] { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %SET, stop:1 %JB); }\n"
        "*[sf=\"toolbar\"] { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %NAVB, stop:1 %NAVE);"
        " border: none; spacing: 3px; padding: 2px; }\n"
        "*[sf=\"toolbar\"]::separator { background-color: %BTN; width: 1px; height: 24px; margin: 2px 4px; }\n"
        "*[sf=\"button\"] { border: 1px solid %BTN; border-radius: 3px; padding: 4px 12px;"
        " background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 %SET); }\n"
        "*[sf=\"button\"]:hover { background-color: %JB; }\n"
        "*[sf=\"button\"]:pressed { background-color: %SET; }\n"
        "*[sf=\"button\"]:disabled { color: #8a8a8a; border-color: %EFRAME; }\n"
        "*[sf=\"edit\"], *[sf=\"date\"] { background-color: %EDIT; border: 1px solid %EFRAME; }\n"
        "*[sf=\"edit\"]:focus, *[sf=\"date\"]:focus { background-color: %FOCUS; }\n"
        "*[sf=\"edit\"]:read-only, *[sf=\"edit\"]:disabled, *[sf=\"date\"]:read-only, *[sf=\"date\"]:disabled"
        " { background-color: %DS; }\n"
        "*[sf=\"combo\"] { background-color: %EDIT; border: 1px solid %EFRAME; padding: 1px 3px; }\n"
        "*[sf=\"combo\"]:disabled { background-color: %DS; }\n"
        "*[sf=\"tree\"] { border: 1px solid %EFRAME; }\n"
        "*[sf=\"grid\"] { background-color: %GRID; gridline-color: %LINES; border: 1px solid %LINES; }\n"
        "*[sf=\"grid\"] QHeaderView::section { background-color: %SET; border: none;"
        " border-right: 1px solid %FIXED; border-bottom: 1px solid %FIXED; padding: 2px 4px; }\n"
        "*[sf=\"grid\"] QTableCornerButton::section { background-color: %SET; border: none;"
        " border-right: 1px solid %FIXED; border-bottom: 1px solid %FIXED; }\n");
    // Appended after the base rules so that these borders override theirs. The transparent border
    // keeps its one pixel, so the controls take the same room in both looks.
    if (flat) {
        // the flat look: no frames on the input controls, the menu's selection in blue
        s += QStringLiteral(
            "*[sf=\"edit\"], *[sf=\"combo\"] { border: 1px solid transparent; }\n"
            "*[sf=\"date\"] { border: 1px inset %EFRAME; }\n"
            "QMenu::item:selected { background-color: #009bdb; border: 1px solid #edeeee; }\n");
    }
    const std::pair<const char*, QColor> colours[] = {
        {"%SET", d.SetColor},           {"%JB", d.JianbianColor},     {"%NAVB", d.DaohangBenginColor},
        {"%NAVE", d.DaohangEndColor},   {"%BTN", d.BtnFrameColor},    {"%EFRAME", d.EditFrameColor},
        {"%EDIT", d.EditColor},         {"%FOCUS", d.FsColor},        {"%DS", d.DSColor},
        {"%GRID", d.GridColor},         {"%LINES", d.SetGridLinsColor}, {"%FIXED", d.SetGridFixedColor},
    };
    // The marks are replaced one after another over the whole text, including the flat part. This
    // works because no mark is the beginning of another and a colour's name ("#rrggbb") contains
    // no mark; a new mark must keep to that.
    for (const auto& [mark, colour] : colours) s.replace(QLatin1String(mark), colour.name());
    return s;
}

} // namespace

void StyleForm(QWidget* form)
{
    if (!form || !DM_data) return;
    const bool flat = GetSysbaseValue(SysParam::ControlBorders) == 0;
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // gives it.
    form->setAttribute(Qt::WA_StyledBackground, true);
    setRole(form, "form");
    const QList<QWidget*> children = form->findChildren<QWidget*>();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QWidget* w = *it;
        if (belongsElsewhere(w, form)) continue;
        classify(w);
    }
    // the form's own rules, if any, stay after ours and win where both apply
    QString own = form->property("sfOwnSheet").toString();
    // The form's own sheet is saved on the first run only. On a later run styleSheet() would
    // already return the generated rules, and they would be appended again each time.
    if (!form->property("sfStyled").toBool()) {
        own = form->styleSheet();
        form->setProperty("sfOwnSheet", own);
        form->setProperty("sfStyled", true);
    }
    form->setStyleSheet(styleSheet(*DM_data, flat) + own);
}

void DrawGridCell(const DataGrid&, int row, int, bool selected, CellStyle& style)
{
    if (!DM_data) return;
    style.background = DM_data->GridColor;
    style.foreground = QApplication::palette().color(QPalette::WindowText);
    // records count from 1: the 2nd, 4th, ... are striped
    if ((row + 1) % 2 == 0) style.background = DM_data->GridBrushColor;
    // Comes last so that selection wins over the stripe colour.
    if (selected) {
        style.foreground = QColor(Qt::white);
        style.background = DM_data->GridSelectedColor;
    }
}

bool ToggleColumnSort(DataGrid* grid, int position) { return grid && grid->toggleSort(position); }

bool ToggleGridSort(DataGrid* grid, int position)
{
    // A null grid passes this test and is turned down in ToggleColumnSort.
    if (grid && (!grid->dataSet() || !grid->dataSet()->isActive())) return false;
    return ToggleColumnSort(grid, position);
}

void SetFieldDisplayFormats(DataSet& ds, int decimals)
{
    if (!ds.isActive()) return;
    const QString money = decimals == 4 ? QStringLiteral("#0.0000")
        : decimals == 3                 ? QStringLiteral("#0.000")
                                        : QStringLiteral("#0.00");
    // Zero decimals switches the date format as well: 0 gives "#0.00" with date and time, 2 gives
    // "#0.00" with the date alone.
    const QString date = decimals != 0 ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd hh:nn");
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const FieldDef& f = ds.field(i);
        switch (f.type) {
        case FieldType::Float:
        case FieldType::Money: {
            // The name is compared in upper case, so "OrderNumber" and "TotalAmount" both count as
            // excluded and keep the format they have.
            const QString upper = f.name.toUpper();
            if (!upper.contains(QLatin1String("AMOUNT")) && !upper.contains(QLatin1String("NUM")))
                ds.setDisplayFormat(f.name, money);
            break;
        }
        case FieldType::Date:
        case FieldType::DateTime:
            ds.setDisplayFormat(f.name, date);
            break;
        default:
            break;
        }
    }
}

int ColumnMaxLength(const QString& table, const QString& column)
{
    static QHash<QString, int> known;
    // Trimmed and lower-cased like the query's own comparison, so " Goods" and "goods" share one
    // entry.
    const QString key = table.trimmed().toLower() + QLatin1Char('.') + column.trimmed().toLower();
    const auto it = known.constFind(key);
    if (it != known.constEnd()) return *it;
    int n = -1;
    const bool read = guarded(QStringLiteral("uShare"), QStringLiteral("ColumnMaxLength"), key, [&] {
        SqlResult q = Connection::main().run(
            QStringLiteral("SELECT character_maximum_length FROM information_schema.columns "
                           "WHERE table_schema = ANY (current_schemas(false)) AND table_name = lower(:t) "
                           "AND column_name = lower(:c) LIMIT 1"),
            {{QStringLiteral(":t"), table.trimmed()}, {QStringLiteral(":c"), column.trimmed()}});
        // A NULL length becomes 0. When no row comes back n stays -1, and that answer is cached
        // too.
        if (q.next()) n = q.value(0).isNull() ? 0 : q.value(0).toInt();
    });
    // A failed query is not cached, so the next call asks the database again.
    if (!read) return -1;
    known.insert(key, n);
    return n;
}

void InstallFormStyling()
{
    DataGrid::setDefaultCellStyler(&DrawGridCell);
    BaseForm::setPrepareHook(QStringLiteral("style"), [](BaseForm* form) {
        StyleForm(form);
        LoadGridLayouts(form);
    });
}
