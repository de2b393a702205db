/*
 * Edits the shared settings row and the colour scheme in one dialog. The constructor opens the row
 * and loads it into inputs bound by fields_, while formShow fills the swatches from the current
 * scheme. Colour choices stay in colors_ until saving, which writes the row first, then SYS.INI,
 * then the running session. Restoring the defaults skips the row and takes effect at once. Both
 * actions check the right again before changing anything.
 */
#include "FrmSysInfoSet.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "admin/SysSettingsSteps.h"
#include "db/DataSet.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"
#include "ui/MoneyEdit.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The dialog's label of each [ColorSetup] key, in the order of ColorKeys(), with its group.
struct SwatchLabel {
    const char* caption;
    // Entries sharing a group name land in one group box, which also tells equal captions apart:
    // "边框色" occurs under both "输入框" and "表格".
    const char* group;   // "" outside a group
};
// Matched to ColorKeys() by position alone, so a reordered or added key needs the same change
// here. The count 14 also sizes swatches_ and colors_ and bounds the loops over them.
const SwatchLabel kSwatchLabels[14] = {
    {"界面颜色", ""},    {"渐变颜色", ""}, {"按钮边框", ""},     {"背景色", "输入框"}, {"边框色", "输入框"},
    {"不可编辑色", ""},  {"获得焦点色", ""}, {"行颜色", "表格"}, {"边框色", "表格"},  {"内容颜色", ""},
    {"隔行颜色", ""},    {"双标点中颜色", ""}, {"开始色", "导航条"}, {"结束色", "导航条"},
};

const QString kNoRight = QStringLiteral("你没有权限进行此操作！");

// The dialog's reports: plain boxes captioned "保存".
void plainBox(const QString& text, QWidget* parent) { ShowMessage(text, QStringLiteral("保存"), MsgIcon::None, MsgButtons::Ok, parent); }

} // namespace

// record_ must exist before the binder is given its address in the body.
TFrmSysInfoSet::TFrmSysInfoSet(QWidget* parent)
    : BaseForm(parent), record_(std::make_unique<DataSet>()), fields_(new FieldBinder(this))
{
    setObjectName(QStringLiteral("FrmSysInfoSet"));
    setCaption(QStringLiteral("系统设置"));
    setHintCaption(QStringLiteral("保存"));
    // The data set is attached before any field is added; values arrive later, when load() runs on
    // the opened row.
    fields_->setDataSet(record_.get());

    auto* root = new QVBoxLayout(this);
    RzPageControl1 = kit::named(new QTabWidget, QStringLiteral("RzPageControl1"));
    root->addWidget(RzPageControl1, 1);

    // ---- 基础设置
    TabSheet1 = kit::named(new QWidget, QStringLiteral("TabSheet1"));
    auto* basic = new QVBoxLayout(TabSheet1);
    auto* period = kit::named(new QGroupBox(QStringLiteral("工资周期")), QStringLiteral("GroupPeriod"));
    auto* pg = new QGridLayout(period);
    RadioMonth = kit::named(new QRadioButton(QStringLiteral("本月(本月第一天到最后一天)")), QStringLiteral("RadioMonth"));
    RadioCross = kit::named(new QRadioButton(QStringLiteral("跨月")), QStringLiteral("RadioCross"));
    pg->addWidget(RadioMonth, 0, 0, 1, 4);
    pg->addWidget(RadioCross, 1, 0);
    // a day of the month, typed as the operator types it: "1e5" or "-5" is refused by name,
    // never read as 15 or 5
    auto day = [](const QString& name) {
        // Built as a count rather than an amount, limited to 1 through 31. The month's real length
        // is not considered here, so 31 is accepted for either day.
        auto* d = kit::named(new MoneyEdit(MoneyEdit::Count), name);
        d->setAllowNegative(false);
        d->setRange(Currency::fromInt(1), Currency::fromInt(31));
        // Input methods are switched off so that digits go straight into the box.
        d->setAttribute(Qt::WA_InputMethodEnabled, false);
        return d;
    };
    Day1 = fields_->add(pg, 1, 1, QStringLiteral("从上月"), day(QStringLiteral("Day1")), QStringLiteral("Day1"));
    pg->addWidget(new QLabel(QStringLiteral("日")), 1, 3);
    Day2 = fields_->add(pg, 1, 4, QStringLiteral("到本月"), day(QStringLiteral("Day2")), QStringLiteral("Day2"));
    pg->addWidget(new QLabel(QStringLiteral("日")), 1, 6);
    pg->setColumnStretch(7, 1);
    basic->addWidget(period);

    const QStringList grades = {QStringLiteral("非常满意"), QStringLiteral("满意"), QStringLiteral("一般"), QStringLiteral("不满意"),
                                QStringLiteral("非常不满意")};
    auto money = [](const QString& name) {
        auto* m = kit::named(new MoneyEdit, name);
        m->setAttribute(Qt::WA_InputMethodEnabled, false);
        return m;
    };
    auto* sales = kit::named(new QGroupBox(QStringLiteral("销售员 回访结果奖惩设置(单位：元)")), QStringLiteral("GroupSales"));
    auto* sg = new QGridLayout(sales);
    // The grade order runs against the field numbers. For g = 0 the field is PenFen5, kept in
    // PenFen[4] at row 0, column 0; for g = 3 it is PenFen2, kept in PenFen[1] at row 1, column 0.
    // Each row holds three grades, and the step of two columns leaves room for label and box.
    for (int g = 0; g < 5; ++g) {   // 非常满意 is PenFen5 … 非常不满意 PenFen1
        const QString field = QStringLiteral("PenFen%1").arg(5 - g);
        PenFen[size_t(4 - g)] = fields_->add(sg, g / 3, (g % 3) * 2, grades[g], money(field), field);
    }
    basic->addWidget(sales);
    auto* delivery = kit::named(new QGroupBox(QStringLiteral("送货员 回访结果奖惩设置(单位：元)")), QStringLiteral("GroupDelivery"));
    auto* dg = new QGridLayout(delivery);
    // Here the numbering follows the grades: g = 3 is HfFee4, kept in HfFee[3]. Copying the
    // reversed index from the loop above would attach amounts to the wrong grades.
    for (int g = 0; g < 5; ++g) {   // 非常满意 is HfFee1 … 非常不满意 HfFee5
        const QString field = QStringLiteral("HfFee%1").arg(g + 1);
        HfFee[size_t(g)] = fields_->add(dg, g / 3, (g % 3) * 2, grades[g], money(field), field);
    }
    basic->addWidget(delivery);

    auto* other = new QGridLayout;
    // Added without a field name; its text is set directly from the row once that has been opened.
    SoftName = fields_->add(other, 0, 0, QStringLiteral("软件名称"), kit::named(new QLineEdit, QStringLiteral("SoftName")), QString());
    SoftName->setReadOnly(true);
    DatabaseDate = fields_->add(other, 1, 0, QStringLiteral("数据版本"), kit::named(new QLineEdit, QStringLiteral("DatabaseDate")),
                                QStringLiteral("DatabaseDate"));
    DatabaseDate->setAttribute(Qt::WA_InputMethodEnabled, false);
    basic->addLayout(other);
    basic->addStretch();
    RzPageControl1->addTab(TabSheet1, QStringLiteral("基础设置"));

    // ---- 界面风格
    TabSheet2 = kit::named(new QWidget, QStringLiteral("TabSheet2"));
    auto* look = new QVBoxLayout(TabSheet2);
    auto* plain = new QGridLayout;
    QHash<QString, QGridLayout*> groups;
    int plainCount = 0;
    QHash<QString, int> groupCount;
    const auto& keys = ColorKeys();
    // Places each swatch either in the plain grid or in its group's grid, with a separate running
    // number for each grid. The group box is created when its first member appears.
    for (int i = 0; i < 14; ++i) {
        const QString key = QString::fromLatin1(keys[size_t(i)].key);
        const QString group = QString::fromUtf8(kSwatchLabels[i].group);
        const QString caption = QString::fromUtf8(kSwatchLabels[i].caption);
        QGridLayout* g = plain;
        int n = 0;
        if (group.isEmpty()) {
            n = plainCount++;
        } else {
            if (!groups.contains(group)) {
                auto* box = new QGroupBox(group);
                // The box is named after the key of the first swatch in the group, so reordering
                // the keys can change this object name.
                box->setObjectName(QStringLiteral("Group") + key);
                groups.insert(group, new QGridLayout(box));
                look->addWidget(box);
            }
            g = groups.value(group);
            // A missing entry in the hash starts at 0, so the first member of a group gets number
            // 0.
            n = groupCount[group]++;
        }
        // Two swatches to a row, three columns apart. The fifth plain one has n = 4 and goes to
        // row 2, column 0; the second of a group has n = 1 and goes to row 0, column 3.
        const int row = n / 2, col = (n % 2) * 3;
        auto* swatch = kit::named(new QFrame, key);
        swatch->setFrameShape(QFrame::Box);
        swatch->setFixedSize(60, 20);
        swatch->setAutoFillBackground(true);
        swatch->setProperty("Tag", 9);   // keeps its own colour under the form styling
        auto* pick = kit::named(new QPushButton(QStringLiteral("..")), QStringLiteral("Btn") + key);
        pick->setFixedWidth(28);
        pick->setProperty("Tag", 1);
        auto* label = new QLabel(caption);
        label->setBuddy(pick);
        // The button shows just "..", so its accessible name carries the caption, prefixed by the
        // group where there is one.
        pick->setAccessibleName(group.isEmpty() ? caption : group + caption);
        g->addWidget(label, row, col);
        auto* cell = new QHBoxLayout;
        cell->addWidget(swatch);
        cell->addWidget(pick);
        cell->addStretch();
        g->addLayout(cell, row, col + 1);
        swatches_[size_t(i)] = swatch;
        // The index is captured by value, since each button must keep its own number after the
        // loop has moved on.
        connect(pick, &QPushButton::clicked, this, [this, i] { ChooseColor(i); });
    }
    // Inserted at position 0 because the loop has already added the group boxes; the ungrouped
    // colours thus stand above them.
    look->insertLayout(0, plain);
    look->addStretch();
    RzPageControl1->addTab(TabSheet2, QStringLiteral("界面风格"));

    auto* buttons = new QHBoxLayout;
    BtnDefault = kit::button(QStringLiteral("BtnDefault"), QStringLiteral("恢复默认"));
    BtnSave = kit::button(QStringLiteral("BtnSave"), QStringLiteral("保存"));
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    buttons->addWidget(BtnDefault);
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnClose);
    root->addLayout(buttons);
    // Hidden at the start because the dialog opens on page 0; the handler below shows it on page
    // 1, the colour page, as restoring concerns colours alone.
    BtnDefault->setVisible(false);

    connect(RzPageControl1, &QTabWidget::currentChanged, this, [this](int page) { BtnDefault->setVisible(page == 1); });
    connect(BtnSave, &QPushButton::clicked, this, &TFrmSysInfoSet::BtnSaveClick);
    connect(BtnDefault, &QPushButton::clicked, this, &TFrmSysInfoSet::BtnDefaultClick);
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });

    guarded(QStringLiteral("UntSysInfoSet"), QStringLiteral("FormCreate"), QStringLiteral("读取系统设置错误！"), [&] {
        syssettings::OpenSettingsRow(*record_);
        fields_->load();
        // The radio buttons are not bound to a field: DayFlag 1 selects "跨月", and any other value
        // selects "本月". Saving writes the same 1 or 0 back.
        SoftName->setText(record_->asString(QStringLiteral("SoftName")));
        (record_->asInteger(QStringLiteral("DayFlag")) == 1 ? RadioCross : RadioMonth)->setChecked(true);
        // Set as the last step, so a read that breaks off earlier leaves loaded_ false, as does an
        // empty result. Saving then stays disabled, which keeps unloaded inputs from being written
        // over the settings.
        loaded_ = !record_->isEmpty();
    });
    BtnSave->setEnabled(loaded_);
    RzPageControl1->setCurrentIndex(0);
}

TFrmSysInfoSet::~TFrmSysInfoSet() = default;

// Without the data module there is no scheme to show, and the swatches keep their initial state.
void TFrmSysInfoSet::formShow()
{
    if (!DM_data) return;
    const syssettings::ColorScheme scheme = syssettings::CurrentScheme(*DM_data);
    for (int i = 0; i < 14; ++i) setSwatch(i, scheme[size_t(i)]);
}

// Keeps the stored colour and the visible one together. Saving reads colors_, not the frame, so
// every colour change must pass through here.
void TFrmSysInfoSet::setSwatch(int i, const QColor& c)
{
    colors_[size_t(i)] = c;
    QFrame* s = swatches_[size_t(i)];
    QPalette p = s->palette();
    p.setColor(QPalette::Window, c);
    s->setPalette(p);
    // The colour is set in both palette and style sheet, so the frame shows it whichever of the
    // two paints the background.
    s->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
    s->setToolTip(syssettings::ColorText(c));
}

// Changes the swatch alone; nothing reaches SYS.INI or the session until "保存" is pressed.
// Cancelling leaves the colour as it was.
void TFrmSysInfoSet::ChooseColor(int i)
{
    QColorDialog dlg(colors_[size_t(i)], this);
    dlg.setObjectName(QStringLiteral("ColorDialog1"));
    if (execModal(&dlg) != QDialog::Accepted) return;
    // selectedColor() can be invalid after acceptance when the dialog was not confirmed through
    // its own button; the colour currently shown is then used.
    const QColor c = dlg.selectedColor().isValid() ? dlg.selectedColor() : dlg.currentColor();
    if (c.isValid()) setSwatch(i, c);
}

// Stops at the first step that fails. Steps already done are kept, so a failed colour write does
// not undo the saved row.
void TFrmSysInfoSet::BtnSaveClick()
{
    if (!HasRight(Right::SystemSettings)) {
        showHint(kNoRight);
        return;
    }
    // Repeats the condition behind the disabled button, as this method is public and can be called
    // without a click.
    if (!loaded_ || !DM_data) return;
    if (!entriesTaken()) return;

    // 1. the row; a failure leaves SYS.INI and the colours of the session as they were
    StepResult written;
    const bool saved = guarded(
        QStringLiteral("UntSysInfoSet"), QStringLiteral("BtnSaveClick"), QStringLiteral("保存系统设置错误！"),
        [&] {
            // Editing starts from Browse; a row that is already being edited is not begun a second
            // time.
            if (record_->state() == DataSet::State::Browse) record_->edit();
            // The inputs must be copied into the record before SaveSettingsRow works on it.
            fields_->store();
            written = syssettings::SaveSettingsRow(Workstation::program(), *record_, RadioCross->isChecked() ? 1 : 0);
        },
        [&] { record_->cancel(); });
    if (!saved) return;
    if (!written) {
        // A refusal is not an exception, so the failure handler above has not run and the pending
        // edit is cancelled here. The inputs are not reloaded, so the typed values remain for
        // correction.
        record_->cancel();
        showStep(written);
        return;
    }
    // Done before the colours are written, because the row is saved by now whatever happens to
    // SYS.INI.
    fields_->markClean();
    // 2. and 3. the colours: SYS.INI, then the session
    if (!syssettings::WriteScheme(DM_data->sysIni(), colors_)) {
        // The message names both halves of the result. Returning here keeps the session on its old
        // colours, in line with the file that was not updated.
        plainBox(QStringLiteral("基础设置已保存，界面颜色写入SYS.INI失败！"), this);
        return;
    }
    syssettings::ApplyScheme(*DM_data, colors_);
    plainBox(QStringLiteral("内容保存成功！"), this);
}

// Acts at once, with no need for "保存", and leaves the settings row and its inputs alone.
void TFrmSysInfoSet::BtnDefaultClick()
{
    if (!HasRight(Right::SystemSettings)) {
        showHint(kNoRight);
        return;
    }
    if (!DM_data) return;
    if (!syssettings::WriteDefaultScheme(DM_data->sysIni())) {
        plainBox(QStringLiteral("界面颜色写入SYS.INI失败！"), this);
        return;
    }
    const syssettings::ColorScheme defaults = syssettings::DefaultScheme();
    // The session changes after the file has been written, so a failed write leaves both session
    // and swatches untouched.
    syssettings::ApplyScheme(*DM_data, defaults);
    // The swatches follow as well; otherwise a later save would write the previous colours back
    // from colors_.
    for (int i = 0; i < 14; ++i) setSwatch(i, defaults[size_t(i)]);
    plainBox(QStringLiteral("恢复默认成功！"), this);
}

// Without the right the call ends silently; the message about missing rights appears on the
// buttons, should the right be gone while the dialog is open.
void ShowSystemSettings()
{
    if (!HasRight(Right::SystemSettings)) return;
    ShowFormModal(new TFrmSysInfoSet);
}
