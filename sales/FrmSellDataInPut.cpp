#include "FrmSellDataInPut.h"

#include "Common.h"
#include "DataModule.h"
#include "LoginState.h"
#include "SalesImport.h"
#include "docs/DocRoutines.h"
#include "docs/ImportColumns.h"
#include "lists/ComboFillers.h"
#include "names/Rights.h"
#include "sheet/Workbook.h"
#include "ui/FileDialogs.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QCheckBox>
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

#include <algorithm>

TFrmSellDataInPut::TFrmSellDataInPut(QWidget* parent) : BaseForm(parent), book_(std::make_unique<sheet::Workbook>())
{
    setObjectName(QStringLiteral("FrmSellDataInPut"));
    setCaption(QStringLiteral("导入销售单"));
    auto* root = new QVBoxLayout(this);

    auto* source = new QGridLayout;
    EDSource = kit::named(new QLineEdit, QStringLiteral("EDSource"));
    RzButton1 = kit::button(QStringLiteral("RzButton1"), QStringLiteral("..."), this);
    RzButton1->setAccessibleName(QStringLiteral("选择文件"));
    kit::addField(source, 0, 0, QStringLiteral("文件路径"), EDSource);
    source->addWidget(RzButton1, 0, 2);
    CMBTableName = kit::named(new QComboBox, QStringLiteral("CMBTableName"));
    kit::addField(source, 1, 0, QStringLiteral("工作表名"), CMBTableName);
    EDBegin = kit::named(new QLineEdit(QStringLiteral("2")), QStringLiteral("EDBegin"));
    EDBegin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}")), this));
    EDEnd = kit::named(new QLineEdit, QStringLiteral("EDEnd"));
    kit::addField(source, 2, 0, QStringLiteral("导入起始行"), EDBegin);
    kit::addField(source, 3, 0, QStringLiteral("导入终止行"), EDEnd);
    CMBStore = kit::named(new IdComboBox, QStringLiteral("CMBStore"));
    kit::addField(source, 4, 0, QStringLiteral("库房名称"), CMBStore);
    root->addLayout(source);

    auto* map = kit::named(new QGroupBox(QStringLiteral("设置导入数据的对应,蓝色为必选项")), QStringLiteral("GroupMapping"));
    auto* grid = new QGridLayout(map);
    const QStringList required = RequiredImportColumnKeys(ImportColumnsKind::Sales);
    int i = 0;
    for (const sales::SalesImportField& f : sales::SalesImportFields()) {
        auto* check = kit::named(new QCheckBox(f.caption), QStringLiteral("CB") + f.key.mid(3));
        auto* combo = kit::named(new QComboBox, f.key);
        combo->setAccessibleName(f.caption);
        combo->setEnabled(false);
        if (required.contains(f.key)) check->setStyleSheet(QStringLiteral("color: blue"));
        grid->addWidget(check, i / 3, (i % 3) * 2);
        grid->addWidget(combo, i / 3, (i % 3) * 2 + 1);
        Checks.insert(f.key, check);
        Columns.insert(f.key, combo);
        connect(check, &QCheckBox::toggled, combo, [combo](bool on) {
            combo->setEnabled(on);
            if (!on) combo->setCurrentIndex(-1);
        });
        ++i;
    }
    root->addWidget(map);

    auto* notes = kit::named(new QPlainTextEdit, QStringLiteral("MemoNotes"));
    notes->setReadOnly(true);
    notes->setAccessibleName(QStringLiteral("说明"));
    notes->setPlainText(QStringLiteral("说明：\n1、请使用EXCEL2000，EXCEL2003的表作为数据来源\n2、EXCEL不要设访问密码\n"
                                       "3、商品状态不导入将默认为 成品\n4、手动选择库房\n5、原单号将导入到备注中体现"));
    notes->setMaximumHeight(110);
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

    // a path typed by hand opens its workbook when the box is left (another path, another book)
    connect(EDSource, &QLineEdit::editingFinished, this, [this] {
        const QString path = EDSource->text().trimmed();
        if (!path.isEmpty() && (!book_->isOpen() || book_->path() != path)) openWorkbook();
    });
    connect(RzButton1, &QPushButton::clicked, this, &TFrmSellDataInPut::chooseFile);
    connect(CMBTableName, &QComboBox::activated, this, &TFrmSellDataInPut::chooseSheet);
    connect(BtnSaveSet, &QPushButton::clicked, this, &TFrmSellDataInPut::saveSettings);
    connect(BtnImport, &QPushButton::clicked, this, &TFrmSellDataInPut::runImport);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
}

TFrmSellDataInPut::~TFrmSellDataInPut() = default;

void TFrmSellDataInPut::formShow()
{
    try {
        FillComboByKind(CMBStore, ComboKind::Warehouses);
    } catch (const DbError& e) {
        WriteErrorLog(e, formClassName(), QStringLiteral("formShow"), caption());
    }
    CMBStore->setCurrentIndex(-1);
}

bool TFrmSellDataInPut::openWorkbook()
{
    sheetChosen_ = false;
    CMBTableName->clear();
    try {
        book_->open(EDSource->text().trimmed());
    } catch (const sheet::SheetError& e) {
        showHint(e.message());
        return false;
    }
    CMBTableName->addItems(book_->sheetNames());
    CMBTableName->setCurrentIndex(-1);
    CMBTableName->setFocus();
    return true;
}

void TFrmSellDataInPut::chooseFile()
{
    const QString path = AskOpenFileName(QStringLiteral("打开"), EDSource->text(),
                                         QStringLiteral("EXCEL文件 (*.xls *.xlt *.xlsx *.ods);;所有文件 (*)"), this);
    EDSource->setFocus();
    // a cancelled choice keeps the workbook that is open
    if (path.isEmpty()) return;
    EDSource->setText(path);
    openWorkbook();
}

bool TFrmSellDataInPut::chooseSheet(int index)
{
    if (!book_->isOpen() || !book_->activate(index)) return false;
    sheetChosen_ = true;
    EDEnd->setText(QString::number(book_->rowCount()));
    QStringList letters;
    for (int c = 1; c <= book_->columnCount(); ++c) letters << ColumnLetters(c);
    for (QComboBox* combo : Columns) {
        combo->clear();
        combo->addItems(letters);
        combo->setCurrentIndex(-1);
    }
    const QMap<QString, QString> saved = ReadImportColumns(DM_data->sysIni(), ImportColumnsKind::Sales);
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (it.value().isEmpty() || !Columns.contains(it.key())) continue;
        Checks[it.key()]->setChecked(true);
        Columns[it.key()]->setCurrentText(it.value());
    }
    return true;
}

QMap<QString, QString> TFrmSellDataInPut::mapping() const
{
    QMap<QString, QString> m;
    for (auto it = Columns.begin(); it != Columns.end(); ++it)
        m.insert(it.key(), Checks[it.key()]->isChecked() ? it.value()->currentText().trimmed() : QString());
    return m;
}

bool TFrmSellDataInPut::saveSettings()
{
    const QMap<QString, QString> m = mapping();
    if (!ImportColumnsComplete(ImportColumnsKind::Sales, m)) return false;
    if (!SaveImportColumns(DM_data->sysIni(), ImportColumnsKind::Sales, m)) return false;
    ShowInfoBox(QStringLiteral("保存设置成功！"));
    return true;
}

int TFrmSellDataInPut::runImport()
{
    if (!HasRight(Right::SalesImport)) {
        showHint(QStringLiteral("你没有权限进行此操作！"));
        return -1;
    }
    if (!book_->isOpen()) {
        showHint(QStringLiteral("外部数据库没有连接!"));
        return -1;
    }
    if (!sheetChosen_) {
        showHint(QStringLiteral("工作表没有打开!"));
        return -1;
    }
    bool ok = false;
    const int first = EDBegin->text().trimmed().toInt(&ok);
    if (!ok || first < 1) {
        showHint(QStringLiteral("导入起始行错误!"));
        EDBegin->setFocus();
        return -1;
    }
    const int last = EDEnd->text().trimmed().toInt(&ok);
    if (!ok || last < 1) {
        showHint(QStringLiteral("导入终止行错误!"));
        EDEnd->setFocus();
        return -1;
    }
    if (last < first) {
        showHint(QStringLiteral("导入终止行比起始行小!"));
        return -1;
    }
    const QStringList required = RequiredImportColumnKeys(ImportColumnsKind::Sales);
    for (const sales::SalesImportField& f : sales::SalesImportFields()) {
        const bool ticked = Checks[f.key]->isChecked();
        const bool column = !Columns[f.key]->currentText().trimmed().isEmpty();
        if (required.contains(f.key) && !ticked) {
            showHint(f.caption + QStringLiteral("为必选项!"));
            return -1;
        }
        if (ticked && !column) {
            showHint(QStringLiteral("请给") + f.caption + QStringLiteral("选择数据!"));
            return -1;
        }
    }
    const int store = CMBStore->currentId();
    if (store <= 0) {
        showHint(QStringLiteral("请选择库房！"));
        CMBStore->setFocus();
        return -1;
    }

    NoteSuccess->clear();
    ProgressBar1->setRange(0, last - first + 1);
    ProgressBar1->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const sales::SalesImportReport report =
        sales::ImportSales(*book_, first, last, mapping(), store, Workstation::program(), [this](int done) {
            ProgressBar1->setValue(std::min(done, ProgressBar1->maximum()));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    RestoreCursor();
    // the sales saved are listed also when a failure stopped the import
    for (const QString& line : report.lines) NoteSuccess->appendPlainText(line);
    if (report.failure) {
        NoteSuccess->appendPlainText(QStringLiteral("数据库导入出错!"));
        ReportStepFailure(*report.failure, formClassName(), QStringLiteral("runImport"), QStringLiteral("数据库导入出错!"));
        return report.sales;
    }
    ProgressBar1->setValue(ProgressBar1->maximum());
    NoteSuccess->appendPlainText(report.summary());
    showHint(report.summary());
    return report.sales;
}

void ShowSalesImport(QWidget* parent)
{
    // the command is hidden without its right; asked again here
    if (!HasRight(Right::SalesImport)) {
        ShowSysHint(QStringLiteral("你没有权限进行此操作！"), parent);
        return;
    }
    ShowFormModal(new TFrmSellDataInPut, parent);
}
