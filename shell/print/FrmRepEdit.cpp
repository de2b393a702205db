#include "FrmRepEdit.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "ReportPrint.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "print/Report.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const char* const kSelect = "SELECT ReportName, ReportGao, EditDate, PxFlag FROM ReportSet ";
const char* const kOrder = " ORDER BY PxFlag, ReportName";

// The editable height column is painted pale yellow, so the administrator sees where to type.
// What is typed there is checked before it reaches the row: a height that is not a sensible
// number of centimetres is refused with a message, and the row keeps its height.
class HeightDelegate : public QStyledItemDelegate {
public:
    HeightDelegate(TFrmRepEdit* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) return;
        const Result<QVariant> r = CheckReportHeight(line->text());
        if (!r) {
            // shown once the editor has closed: a box raised while it commits would commit again
            QPointer<TFrmRepEdit> form = form_;
            const QString message = r.message();
            QMetaObject::invokeMethod(
                form_, [form, message] { if (form) ShowSysHint(message, form); }, Qt::QueuedConnection);
            return;
        }
        auto* ds = qobject_cast<DataSet*>(model);
        if (!ds) return;
        guarded(QStringLiteral("UntRepEdit"), QStringLiteral("RzDBGrid1"), QStringLiteral("保存报表高度出错"), [&] {
            ds->setCurrentRow(index.row());   // posts a height edited in another row
            ds->setValue(QStringLiteral("ReportGao"), *r);
        });
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = QColor(255, 255, 230);
    }

private:
    TFrmRepEdit* form_;
};

} // namespace

TFrmRepEdit::TFrmRepEdit(QWidget* parent) : BaseForm(parent), query_(std::make_unique<DataSet>())
{
    setObjectName(QStringLiteral("TFrmRepEdit"));
    setCaption(QStringLiteral("报表设计"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    filter_ = kit::named(new QLineEdit, QStringLiteral("EdtFilter"));
    kit::addField(top, QStringLiteral("过滤→"), filter_);
    top->addStretch();
    preview_ = kit::button(QStringLiteral("BtnPreview"), QStringLiteral("预览"));
    design_ = kit::button(QStringLiteral("BtnDesign"), QStringLiteral("设计"));
    close_ = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
    top->addWidget(preview_);
    top->addWidget(design_);
    top->addWidget(close_);
    v->addLayout(top);
    grid_ = kit::named(new QTableView, QStringLiteral("DBGridReport"));
    grid_->setAccessibleName(QStringLiteral("报表列表"));
    GiveGridKeys(grid_);   // Tab leaves the list, as it leaves the program's grid
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->setModel(query_.get());
    query_->setEditable(true);
    grid_->setItemDelegateForColumn(1, new HeightDelegate(this, grid_));
    v->addWidget(grid_, 1);
    // room for the list with both its columns and a good number of rows
    resize(560, 480);

    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& t) { ApplyFilter(t); });
    connect(preview_, &QPushButton::clicked, this, [this] { BtnPreviewClick(); });
    connect(design_, &QPushButton::clicked, this, [this] { BtnDesignClick(); });
    connect(close_, &QPushButton::clicked, this, [this] { close(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        if (!cur.isValid()) return;
        guarded(QStringLiteral("UntRepEdit"), QStringLiteral("RzDBGrid1"), QStringLiteral("保存报表高度出错"),
                [&] { query_->setCurrentRow(cur.row()); });   // posts an edited height
    });
}

TFrmRepEdit::~TFrmRepEdit() = default;

void TFrmRepEdit::formShow()
{
    guarded(QStringLiteral("UntRepEdit"), QStringLiteral("FormShow"), QStringLiteral("读取报表列表出错"), [&] { LoadTemplates(); });
}

void TFrmRepEdit::LoadTemplates()
{
    // every template file the workstation folder or the program holds has a row; rows of
    // removed files stay
    QStringList files = QDir(ReportFolder()).entryList({QStringLiteral("*") + ReportExtension()}, QDir::Files, QDir::Name);
    if (!ShippedReportFolder().isEmpty())
        files << QDir(ShippedReportFolder()).entryList({QStringLiteral("*") + ReportExtension()}, QDir::Files, QDir::Name);
    files.removeDuplicates();
    for (const QString& f : files) {
        const QString name = f.trimmed();
        const QVariant found = Connection::main().scalar(QStringLiteral("SELECT ReportName FROM ReportSet WHERE ReportName = :n"),
                                                         {{QStringLiteral(":n"), name}});
        if (found.isValid()) continue;
        // a row of its own, outside any step: a failure leaves the template unlisted until next time
        try {
            Connection::main().execute(QStringLiteral("INSERT INTO ReportSet (ReportName) VALUES (:n)"), {{QStringLiteral(":n"), name}});
        } catch (const DbError& e) {
            if (e.isConnectionLost()) throw;
        }
    }
    ApplyFilter(filter_->text());
}

void TFrmRepEdit::postPending()
{
    if (query_->state() == DataSet::State::Edit || query_->state() == DataSet::State::Insert) {
        try {
            query_->post();
        } catch (const DbError&) {
            query_->cancel();
        }
    }
}

void TFrmRepEdit::ApplyFilter(const QString& text)
{
    postPending();
    const QString t = text.trimmed();
    const bool opened = guarded(QStringLiteral("UntRepEdit"), QStringLiteral("Edit1Change"), QStringLiteral("过滤报表出错"), [&] {
        if (t.isEmpty()) {
            query_->open(QString::fromLatin1(kSelect) + QString::fromLatin1(kOrder));
        } else {
            query_->open(QString::fromLatin1(kSelect)
                             + QStringLiteral("WHERE ReportName ILIKE '%' || like_escape(:t) || '%' ESCAPE '\\'")
                             + QString::fromLatin1(kOrder),
                         {{QStringLiteral(":t"), t}});
        }
    });
    if (!opened) return;
    // a template's height, written only when changed here; no version is compared: the height
    // saved last holds, as a setting does
    query_->setUpdateTable(QStringLiteral("ReportSet"), QStringLiteral("ReportName"), false);
    query_->setUpdateFields({QStringLiteral("ReportGao"), QStringLiteral("EditDate")});
    query_->setCaption(QStringLiteral("ReportName"), QStringLiteral("报表名"));
    query_->setCaption(QStringLiteral("ReportGao"), QStringLiteral("报表高度(厘米)"));
    query_->field(query_->fieldIndex(QStringLiteral("ReportName"))).readOnly = true;
    query_->field(query_->fieldIndex(QStringLiteral("EditDate"))).readOnly = true;
    query_->field(query_->fieldIndex(QStringLiteral("PxFlag"))).readOnly = true;
    grid_->setColumnHidden(query_->fieldIndex(QStringLiteral("EditDate")), true);
    grid_->setColumnHidden(query_->fieldIndex(QStringLiteral("PxFlag")), true);
    grid_->setColumnWidth(0, 260);
    grid_->setColumnWidth(1, 130);
    if (!query_->isEmpty()) grid_->setCurrentIndex(query_->index(0, 0));
}

QString TFrmRepEdit::currentFile() const
{
    if (query_->isEmpty() || query_->currentRow() < 0) return QString();
    return query_->asString(QStringLiteral("ReportName"));
}

void TFrmRepEdit::BtnPreviewClick()
{
    const QString file = currentFile();
    if (file.isEmpty()) return;
    try {
        report::Report r;
        const QString found = FindReportFile(QFileInfo(file).completeBaseName());
        r.load(found.isEmpty() ? QDir(ReportFolder()).filePath(file) : found);
        r.setPageHeightLimit(StoredReportHeight(file));
        r.preview(this);
    } catch (const report::ReportError& e) {
        ShowSysHint(e.message(), this);
    } catch (const DbError& e) {
        WriteErrorLog(e, QStringLiteral("UntRepEdit"), QStringLiteral("BtnPreviewClick"), file);
    }
}

void TFrmRepEdit::BtnDesignClick()
{
    const QString file = currentFile();
    if (file.isEmpty()) return;
    // the site's own template is kept in the workstation folder, also when it starts as a copy
    // of the one the program ships
    const QString path = QDir(ReportFolder()).filePath(file);
    const QString found = FindReportFile(QFileInfo(file).completeBaseName());
    try {
        report::Report r;
        if (!found.isEmpty()) {
            r.load(found);
            if (found != path) {
                QDir().mkpath(ReportFolder());
                r.setTemplate(r.templ(), path);
            }
        } else {
            // a row whose file is gone: the administrator may start the template afresh
            if (!AskSysQuestion(QStringLiteral("报表文件不存在：") + QDir::toNativeSeparators(path)
                                    + QStringLiteral("\n是否新建一个空白报表？"),
                                this))
                return;
            report::ReportTemplate t;
            t.title = QFileInfo(file).completeBaseName();
            report::Band& title = t.ensureBand(report::BandType::ReportTitle);
            report::ReportObject caption;
            caption.text = QStringLiteral("[Header.COMname]") + t.title;
            caption.width = 190000;
            caption.height = 10000;
            caption.hAlign = report::HAlign::Center;
            caption.font.size = 16;
            caption.font.bold = true;
            title.objects << caption;
            t.declareDataset(QStringLiteral("Header"), {QStringLiteral("COMname"), QStringLiteral("COMtel"),
                                                        QStringLiteral("COMadder"), QStringLiteral("ZDName")});
            QDir().mkpath(ReportFolder());
            r.setTemplate(t, path);
        }
        r.design(this);
        if (!QFileInfo::exists(path)) return;   // a new template that was never saved
        report::ReportTemplate saved;
        if (!saved.load(path)) return;
        // the row takes the height of the template's page and the time of the visit
        const int row = query_->currentRow();
        query_->setCurrentRow(row);
        query_->edit();
        query_->setValue(QStringLiteral("ReportGao"), Currency::fromRaw(saved.page.height).toVariant());
        query_->setValue(QStringLiteral("EditDate"), GetServerDateTime());
        query_->post();
    } catch (const report::ReportError& e) {
        ShowSysHint(e.message(), this);
    } catch (const DbError& e) {
        WriteErrorLog(e, QStringLiteral("UntRepEdit"), QStringLiteral("BtnDesignClick"), file);
    }
}

bool TFrmRepEdit::canClose()
{
    // pending height changes are written before the form goes; a failure does not keep it open
    postPending();
    return true;
}

void ShowReportTemplates()
{
    if (!HasRight(Right::ReportDesign)) return;
    ShowFormModal(new TFrmRepEdit);
}
