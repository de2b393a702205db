#include "FrmGoodMxDataInPut.h"

#include "Common.h"
#include "DataModule.h"
#include "LineImport.h"
#include "docs/DocRoutines.h"
#include "docs/ImportColumns.h"
#include "sheet/Workbook.h"
#include "ui/FileDialogs.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

struct MappedField {
    const char* key;
    const char* caption;   // the check box
    const char* name;      // in the messages
};

const MappedField kFields[] = {
    {"CMBSelfCode", "商品编码", "商品编码"}, {"CMBAmount", "数    量", "数量"}, {"CMBSalePrice", "单    价", "单价"},
    {"CMBGoodsState", "商品状态", "商品状态"}, {"CMBNote", "说    明", "说明"},
};

void hint(const QString& text, QWidget* parent)
{
    ShowMessage(text, QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, parent);
}

} // namespace

TFrmGoodMxDataInPut::TFrmGoodMxDataInPut(int kind, DataSet* lines, QWidget* parent)
    : BaseForm(parent), kind_(kind), lines_(lines), book_(std::make_unique<sheet::Workbook>())
{
    setObjectName(QStringLiteral("FrmGoodMxDataInPut"));
    setCaption(stock::lineImportCaption(kind));
    auto* root = new QVBoxLayout(this);

    auto* source = new QGridLayout;
    EDSource = kit::named(new QLineEdit, QStringLiteral("EDSource"));
    RzButton1 = kit::button(QStringLiteral("RzButton1"), QStringLiteral(".."), this);
    RzButton1->setAccessibleName(QStringLiteral("选择文件"));
    kit::addField(source, 0, 0, QStringLiteral("文件路径"), EDSource);
    source->addWidget(RzButton1, 0, 2);
    CMBTableName = kit::named(new QComboBox, QStringLiteral("CMBTableName"));
    kit::addField(source, 1, 0, QStringLiteral("工作表名"), CMBTableName);
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}")), this);
    EDBegin = kit::named(new QLineEdit(QStringLiteral("2")), QStringLiteral("EDBegin"));
    EDBegin->setValidator(digits);
    EDEnd = kit::named(new QLineEdit, QStringLiteral("EDEnd"));
    kit::addField(source, 2, 0, QStringLiteral("导入起始行"), EDBegin);
    kit::addField(source, 3, 0, QStringLiteral("导入终止行"), EDEnd);
    root->addLayout(source);

    auto* map = kit::named(new QGroupBox(QStringLiteral("设置导入数据的对应,蓝色为必选项")), QStringLiteral("GroupMapping"));
    auto* grid = new QGridLayout(map);
    const QStringList required = RequiredImportColumnKeys(ImportColumnsKind::Lines);
    int i = 0;
    for (const MappedField& f : kFields) {
        const QString key = QLatin1String(f.key);
        auto* check = kit::named(new QCheckBox(QString::fromUtf8(f.caption)), QStringLiteral("CB") + key.mid(3));
        auto* combo = kit::named(new QComboBox, key);
        combo->setAccessibleName(QString::fromUtf8(f.name));
        combo->setEnabled(false);
        if (required.contains(key)) check->setStyleSheet(QStringLiteral("color: blue"));
        grid->addWidget(check, i, 0);
        grid->addWidget(combo, i, 1);
        Checks.insert(key, check);
        Columns.insert(key, combo);
        connect(check, &QCheckBox::toggled, combo, [combo](bool on) {
            combo->setEnabled(on);
            if (!on) combo->setCurrentIndex(-1);
        });
        ++i;
    }
    grid->addWidget(kit::named(new QLabel(QStringLiteral("3、商品状态不导入将默认为 成品")), QStringLiteral("LabelState")), i, 0, 1, 2);
    root->addWidget(map);
    auto* notes = kit::named(new QPlainTextEdit(QStringLiteral("说明：\n1、请使用EXCEL2000，EXCEL2003的表作为数据来源\n"
                                                               "2、EXCEL不要设访问密码")),
                             QStringLiteral("MemoNote"));
    notes->setReadOnly(true);
    notes->setFocusPolicy(Qt::NoFocus);
    notes->setMaximumHeight(70);
    notes->setAccessibleName(QStringLiteral("说明"));
    root->addWidget(notes);

    ProgressBar1 = kit::named(new QProgressBar, QStringLiteral("ProgressBar1"));
    root->addWidget(ProgressBar1);
    NoteSuccess = kit::named(new QPlainTextEdit, QStringLiteral("NoteSuccess"));
    NoteSuccess->setReadOnly(true);
    auto* resultLabel = new QLabel(QStringLiteral("导入结果："));
    resultLabel->setBuddy(NoteSuccess);
    NoteSuccess->setAccessibleName(QStringLiteral("导入结果"));
    root->addWidget(resultLabel);
    root->addWidget(NoteSuccess, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnSaveSet = kit::button(QStringLiteral("BtnSaveSet"), QStringLiteral("保存设置"), this);
    BtnImport = kit::button(QStringLiteral("BtnImport"), QStringLiteral("导入"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    buttons->addWidget(BtnSaveSet);
    buttons->addWidget(BtnImport);
    buttons->addWidget(BtnClose);
    root->addLayout(buttons);

    connect(EDSource, &QLineEdit::editingFinished, this, [this] {
        if (!book_->isOpen() && !EDSource->text().trimmed().isEmpty()) openWorkbook();
    });
    connect(RzButton1, &QPushButton::clicked, this, &TFrmGoodMxDataInPut::chooseFile);
    connect(CMBTableName, &QComboBox::activated, this, &TFrmGoodMxDataInPut::chooseSheet);
    connect(BtnSaveSet, &QPushButton::clicked, this, &TFrmGoodMxDataInPut::saveSettings);
    connect(BtnImport, &QPushButton::clicked, this, &TFrmGoodMxDataInPut::runImport);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    resize(520, 600);
}

TFrmGoodMxDataInPut::~TFrmGoodMxDataInPut() = default;

bool TFrmGoodMxDataInPut::openWorkbook()
{
    sheetChosen_ = false;
    CMBTableName->clear();
    try {
        book_->open(EDSource->text().trimmed());
    } catch (const sheet::SheetError& e) {
        hint(e.message(), this);
        return false;
    }
    CMBTableName->addItems(book_->sheetNames());
    CMBTableName->setCurrentIndex(-1);
    CMBTableName->setFocus();
    return true;
}

void TFrmGoodMxDataInPut::chooseFile()
{
    book_->close();
    sheetChosen_ = false;
    const QString path = AskOpenFileName(QStringLiteral("打开"), EDSource->text(),
                                         QStringLiteral("EXCEL文件 (*.xls *.xlt *.xlsx *.ods);;所有文件 (*)"), this);
    EDSource->setText(path);
    EDSource->setFocus();
    if (!path.isEmpty()) openWorkbook();
}

bool TFrmGoodMxDataInPut::chooseSheet(int index)
{
    if (!book_->isOpen() || !book_->activate(index)) return false;
    sheetChosen_ = true;
    EDEnd->setText(QString::number(book_->rowCount()));
    QStringList letters;
    for (int c = 1; c <= book_->columnCount(); ++c) letters << ColumnLetters(c);
    for (QComboBox* combo : std::as_const(Columns)) {
        combo->clear();
        combo->addItems(letters);
        combo->setCurrentIndex(-1);
    }
    const QMap<QString, QString> saved = ReadImportColumns(DM_data->sysIni(), ImportColumnsKind::Lines);
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (it.value().isEmpty() || !Columns.contains(it.key())) continue;
        Checks[it.key()]->setChecked(true);
        Columns[it.key()]->setCurrentText(it.value());
    }
    return true;
}

QMap<QString, QString> TFrmGoodMxDataInPut::mapping() const
{
    QMap<QString, QString> m;
    for (auto it = Columns.begin(); it != Columns.end(); ++it)
        m.insert(it.key(), Checks[it.key()]->isChecked() ? it.value()->currentText().trimmed() : QString());
    return m;
}

bool TFrmGoodMxDataInPut::saveSettings()
{
    QMap<QString, QString> m;
    for (auto it = Columns.begin(); it != Columns.end(); ++it) m.insert(it.key(), it.value()->currentText().trimmed());
    if (!ImportColumnsComplete(ImportColumnsKind::Lines, m)) return false;
    if (!SaveImportColumns(DM_data->sysIni(), ImportColumnsKind::Lines, m)) return false;
    ShowInfoBox(QStringLiteral("保存设置成功！"));
    return true;
}

int TFrmGoodMxDataInPut::runImport()
{
    if (!book_->isOpen()) {
        hint(QStringLiteral("外部数据库没有连接!"), this);
        return -1;
    }
    if (!sheetChosen_) {
        hint(QStringLiteral("工作表没有打开!"), this);
        return -1;
    }
    bool ok = false;
    const int first = EDBegin->text().trimmed().toInt(&ok);
    if (!ok || first < 1) {
        hint(QStringLiteral("导入起始行错误!"), this);
        EDBegin->setFocus();
        return -1;
    }
    const int last = EDEnd->text().trimmed().toInt(&ok);
    if (!ok || last < 1) {
        hint(QStringLiteral("导入终止行错误!"), this);
        EDEnd->setFocus();
        return -1;
    }
    if (last < first) {
        hint(QStringLiteral("导入终止行比起始行小!"), this);
        return -1;
    }
    const QStringList required = RequiredImportColumnKeys(ImportColumnsKind::Lines);
    for (const MappedField& f : kFields) {
        const QString key = QLatin1String(f.key);
        const QString name = QString::fromUtf8(f.name);
        const bool ticked = Checks[key]->isChecked();
        if (required.contains(key) && !ticked) {
            hint(name + QStringLiteral("为必选项!"), this);
            return -1;
        }
        if (ticked && Columns[key]->currentText().trimmed().isEmpty()) {
            hint(QStringLiteral("请给") + name + QStringLiteral("选择数据!"), this);
            return -1;
        }
    }
    if (!lines_) return -1;
    NoteSuccess->clear();
    ProgressBar1->setRange(0, last - first + 1);
    ProgressBar1->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stock::LineImportReport report;
    try {
        report = stock::importLines(*book_, first, last, mapping(), kind_, *lines_);
    } catch (const DbError& e) {
        RestoreCursor();
        ReportStepFailure(e, formClassName(), QStringLiteral("BtnImportClick"), QStringLiteral("数据库导入出错!"));
        return -1;
    }
    RestoreCursor();
    ProgressBar1->setValue(last - first + 1);
    for (const QString& line : std::as_const(report.lines)) NoteSuccess->appendPlainText(line);
    NoteSuccess->appendPlainText(report.summary());
    importedTotal_ += report.imported;
    hint(report.summary(), this);
    return report.imported;
}

int ImportLinesFromExcel(DataSet* lines, int kind, QWidget* parent)
{
    if (!lines || stock::lineImportCaption(kind).isEmpty()) return 0;
    auto* f = new TFrmGoodMxDataInPut(kind, lines);
    int imported = 0;
    QObject::connect(f, &BaseForm::formClosed, f, [f, &imported] { imported = f->importedTotal(); });
    ShowFormModal(f, parent);
    return imported;
}
