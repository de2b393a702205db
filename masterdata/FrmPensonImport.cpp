#include "FrmPensonImport.h"

#include "Common.h"
#include "DataModule.h"
#include "StaffSteps.h"
#include "sheet/Workbook.h"
#include "ui/FileDialogs.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("PensonInput");

QString columnLetters(int n)
{
    QString s;
    while (n > 0) {
        const int r = (n - 1) % 26;
        s.prepend(QChar(u'A' + r));
        n = (n - 1) / 26;
    }
    return s;
}
} // namespace

TFrmPensonImport::TFrmPensonImport(int departId, QWidget* parent) : BaseForm(parent), departId_(departId)
{
    setObjectName(QStringLiteral("FrmPensonImport"));
    setCaption(QStringLiteral("人员导入"));
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    root->addLayout(g);
    EditFile = kit::named(new QLineEdit, QStringLiteral("EditFile"));
    EditFile->setReadOnly(true);
    kit::addField(g, 0, 0, QStringLiteral("文件"), EditFile, 3);
    BtnFile = kit::named(new QToolButton, QStringLiteral("BtnFile"));
    BtnFile->setText(QStringLiteral("…"));
    BtnFile->setAccessibleName(QStringLiteral("选择文件"));
    g->addWidget(BtnFile, 0, 4);
    CMBSheet = kit::named(new QComboBox, QStringLiteral("CMBSheet"));
    kit::addField(g, 1, 0, QStringLiteral("工作表"), CMBSheet, 3);
    EditFirstRow = kit::named(new QLineEdit(QStringLiteral("2")), QStringLiteral("EditFirstRow"));
    EditFirstRow->setValidator(new QIntValidator(1, 1048576, EditFirstRow));
    kit::addField(g, 2, 0, QStringLiteral("开始行"), EditFirstRow);
    EditLastRow = kit::named(new QLineEdit, QStringLiteral("EditLastRow"));
    EditLastRow->setValidator(new QIntValidator(1, 1048576, EditLastRow));
    kit::addField(g, 2, 2, QStringLiteral("结束行"), EditLastRow);

    int row = 3;
    int col = 0;
    const auto box = [&](const char* name, const char* caption) {
        auto* c = kit::named(new QComboBox, QString::fromLatin1(name));
        kit::addField(g, row, col, QString::fromUtf8(caption), c);
        col = col == 0 ? 2 : 0;
        if (col == 0) ++row;
        return c;
    };
    CMBCode = box("CMBCode", "人员编号*");
    CMBName = box("CMBName", "人员姓名*");
    CMBAddress = box("CMBAddress", "地址");
    CMBPhone = box("CMBPhone", "电话手机");
    CMBSalary = box("CMBSalary", "基本工资");
    CMBNote = box("CMBNote", "备注");
    CMBIdCard = box("CMBIdCard", "证件号码");
    CMBOnWork = box("CMBOnWork", "入职日期");
    CMBAllowance = box("CMBAllowance", "其他补贴");
    CMBBirthday = box("CMBBirthday", "出生日期");
    for (QComboBox* c : columnBoxes()) {
        c->addItem(QString());
        for (int n = 1; n <= 52; ++n) c->addItem(columnLetters(n));
    }
    Memo = kit::named(new QPlainTextEdit, QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setAccessibleName(QStringLiteral("导入结果"));
    root->addWidget(Memo, 1);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    BtnSaveSet = kit::button(QStringLiteral("BtnSaveSet"), QStringLiteral("保存设置"), this);
    BtnImport = kit::button(QStringLiteral("BtnImport"), QStringLiteral("导入"), this);
    BtnClose = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), this);
    bar->addWidget(BtnSaveSet);
    bar->addWidget(BtnImport);
    bar->addWidget(BtnClose);
    root->addLayout(bar);

    connect(BtnFile, &QToolButton::clicked, this, [this] {
        const QString path = AskOpenFileName(QStringLiteral("选择文件"), EditFile->text(),
                                             QStringLiteral("电子表格 (*.xls *.xlsx *.ods)"), this);
        if (!path.isEmpty()) openFile(path);
    });
    connect(CMBSheet, &QComboBox::activated, this, [this] { sheetChosen(); });
    connect(BtnSaveSet, &QPushButton::clicked, this, &TFrmPensonImport::saveSettings);
    connect(BtnImport, &QPushButton::clicked, this, &TFrmPensonImport::import);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    resize(560, 480);
}

TFrmPensonImport::~TFrmPensonImport() = default;

QList<QComboBox*> TFrmPensonImport::columnBoxes() const
{
    return {CMBCode, CMBName, CMBAddress, CMBPhone, CMBSalary, CMBNote, CMBIdCard, CMBOnWork, CMBAllowance, CMBBirthday};
}

void TFrmPensonImport::formShow()
{
    if (!DM_data) return;
    for (QComboBox* c : columnBoxes()) {
        const int i = c->findText(DM_data->sysIni().readString(Section, c->objectName()).trimmed().toUpper());
        c->setCurrentIndex(i < 0 ? 0 : i);
    }
}

bool TFrmPensonImport::saveSettings()
{
    if (CMBCode->currentText().isEmpty() || CMBName->currentText().isEmpty()) {
        showHint(QStringLiteral("请选择人员编号和人员姓名对应的列!"));
        return false;
    }
    if (!DM_data) return false;
    for (QComboBox* c : columnBoxes())
        if (!DM_data->sysIni().writeString(Section, c->objectName(), c->currentText())) {
            showHint(QStringLiteral("设置保存失败!"));
            return false;
        }
    showHint(QStringLiteral("设置保存成功!"));
    return true;
}

bool TFrmPensonImport::openFile(const QString& path)
{
    auto book = std::make_unique<sheet::Workbook>();
    try {
        book->open(path);
    } catch (const sheet::SheetError& e) {
        showHint(e.message());
        return false;
    }
    book_ = std::move(book);
    EditFile->setText(path);
    CMBSheet->clear();
    CMBSheet->addItems(book_->sheetNames());
    CMBSheet->setCurrentIndex(0);
    sheetChosen();
    return true;
}

void TFrmPensonImport::sheetChosen()
{
    if (!book_ || !book_->activate(CMBSheet->currentIndex())) return;
    EditLastRow->setText(QString::number(book_->rowCount()));
}

bool TFrmPensonImport::import()
{
    if (!book_ || !book_->isOpen()) {
        showHint(QStringLiteral("请选择需要导入的文件!"));
        return false;
    }
    if (CMBCode->currentText().isEmpty() || CMBName->currentText().isEmpty()) {
        showHint(QStringLiteral("请选择人员编号和人员姓名对应的列!"));
        return false;
    }
    book_->activate(CMBSheet->currentIndex());
    const int first = EditFirstRow->text().toInt();
    const int last = std::min(EditLastRow->text().toInt(), book_->rowCount());
    if (first < 1 || last < first) {
        showHint(QStringLiteral("请输入正确的开始行和结束行!"));
        return false;
    }
    const auto cell = [this](int row, QComboBox* c) {
        return c->currentText().isEmpty() ? QString() : book_->text(row, c->currentText()).trimmed();
    };
    QVector<StaffImportRow> rows;
    for (int r = first; r <= last; ++r) {
        StaffImportRow x;
        x.sheetRow = r;
        x.code = cell(r, CMBCode);
        x.name = cell(r, CMBName);
        x.address = cell(r, CMBAddress);
        x.phone = cell(r, CMBPhone);
        x.salary = cell(r, CMBSalary);
        x.note = cell(r, CMBNote);
        x.idCard = cell(r, CMBIdCard);
        x.onWork = cell(r, CMBOnWork);
        x.allowance = cell(r, CMBAllowance);
        x.birthday = cell(r, CMBBirthday);
        // rows left wholly empty are no persons
        if (x.code.isEmpty() && x.name.isEmpty()) continue;
        rows << x;
    }
    StaffImportResult result;
    try {
        result = StaffSteps::importPersons(rows, departId_);
    } catch (const DbError& e) {
        ReportStepFailure(e, formClassName(), QStringLiteral("import"), QStringLiteral("导入失败!"), hintCaption());
        return false;
    }
    added_ += result.added;
    if (added_ > 0) setModalResult(QDialog::Accepted);
    QStringList lines{QStringLiteral("导入完成：新增%1人，未导入%2行。").arg(result.added).arg(result.problems.size())};
    lines << result.problems;
    Memo->setPlainText(lines.join(QLatin1Char('\n')));
    return true;
}

bool ShowStaffImport(int departId, QWidget* parent)
{
    return ShowFormModal(new TFrmPensonImport(departId), parent) == QDialog::Accepted;
}
