#include "ReportPrint.h"

#include "Common.h"
#include "DataModule.h"
#include "DocumentPrint.h"
#include "FrmFixPrint.h"
#include "FrmRepEdit.h"
#include "Launchers.h"
#include "LoginState.h"
#include "PrintSql.h"
#include "SysLog.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "print/Report.h"
#include "ui/Messages.h"
#include "sys/SysInfo.h"

#include <QDir>
#include <QRegularExpression>

// ---------------------------------------------------------------- templates

QString ReportFolder() { return sys::workstationFile(QStringLiteral("Report")); }

QString ReportExtension() { return QStringLiteral(".brt"); }

QString ReportFileName(const QString& name) { return name.trimmed() + ReportExtension(); }

QString ReportFilePath(const QString& name) { return QDir(ReportFolder()).filePath(ReportFileName(name)); }

namespace {

// ReportGao as report units (centimetres × 10000, exact), or nullopt without a value.
std::optional<qint64> storedGao(const QString& reportName)
{
    const QVariant v = Connection::main().scalar(
        QStringLiteral("SELECT ReportGao FROM ReportSet WHERE lower(ReportName) = lower(:n) ORDER BY ReportName LIMIT 1"),
        {{QStringLiteral(":n"), reportName.trimmed()}});
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return Currency::fromVariant(v).raw();   // four decimals: 9.32 cm is 93200
}

} // namespace

int GetReportHeight(const QString& ReportName)
{
    const auto h = storedGao(ReportName);
    if (!h || *h == 0) return 93200;
    return int(*h);
}

int StoredReportHeight(const QString& ReportName)
{
    const auto h = storedGao(ReportName);
    return h && *h > 0 ? int(*h) : 0;
}

StepResult CheckReportHeight(const QString& text, QVariant* height)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *height = QVariant();
        return StepResult::done();
    }
    const QString range = QStringLiteral("报表高度必须在 1 到 100 厘米之间（例如 9.32），没有保存。");
    if (t.contains(QLatin1Char(',')) || t.contains(QChar(0xFF0C)))
        return StepResult::refuse(QStringLiteral("报表高度中不能有逗号，小数点请用“.”（例如 12.5），没有保存。"));
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+)(\\.([0-9]+))?$"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch())
        return StepResult::refuse(QStringLiteral("报表高度只能是厘米数（数字，小数点用“.”，例如 9.32），没有保存。"));
    if (m.captured(3).size() > 2) return StepResult::refuse(QStringLiteral("报表高度最多两位小数（例如 9.32），没有保存。"));
    const QString whole = m.captured(1);
    qsizetype lead = 0;
    while (lead < whole.size() - 1 && whole[lead] == QLatin1Char('0')) ++lead;
    if (t.startsWith(QLatin1Char('-')) || whole.size() - lead > 3) return StepResult::refuse(range);
    const std::optional<Currency> value = Currency::parse(t);
    if (!value || *value < Currency::fromInt(1) || *value > Currency::fromInt(100)) return StepResult::refuse(range);
    *height = value->toVariant();
    return StepResult::done();
}

// ---------------------------------------------------------------- shared

void OpenPrintHeader(DataSet& header)
{
    QString name, tel, address;
    QSqlQuery q = Connection::main().run(QStringLiteral("SELECT COMname, tel, adder FROM sysinfo ORDER BY userID LIMIT 1"));
    if (q.next()) {
        name = q.value(0).toString().trimmed();
        tel = q.value(1).toString().trimmed();
        address = q.value(2).toString().trimmed();
    }
    QString op;
    if (DM_data) op = DM_data->OperatorName.trimmed().isEmpty() ? GetOperatorName(DM_data->OperatorID) : DM_data->OperatorName;
    auto text = [](const QString& n) {
        FieldDef f;
        f.name = n;
        f.type = FieldType::String;
        return f;
    };
    header.createFields({text(QStringLiteral("COMname")), text(QStringLiteral("COMtel")), text(QStringLiteral("COMadder")),
                         text(QStringLiteral("ZDName"))});
    header.appendRow({name, tel, address, op.trimmed()});
}

bool PrintReportTemplate(const QString& name, const QVector<std::pair<QString, const DataSet*>>& data, int mode,
                         const QString& pdfPath, QWidget* parent)
{
    TFrmFixPrint form(name);
    for (const auto& [n, ds] : data) form.bindDataSet(n, ds);
    form.load(name);
    return form.output(mode, pdfPath, parent);
}

// ---------------------------------------------------------------- delivery notes

QString DeliverySlipTemplate(int Kind)
{
    switch (Kind) {
    case 0: return QStringLiteral("送货单");
    case 1: return QStringLiteral("送货明细单");
    case 2: return QStringLiteral("拉货单");
    case 3: return QStringLiteral("拉货明细单");
    case 4: return QStringLiteral("其他配送单");
    default: return QString();
    }
}

bool PrintDeliverySlip(int DelID, int Kind, int Mode, const QString& pdfPath, QWidget* parent)
{
    const QString name = DeliverySlipTemplate(Kind);
    if (name.isEmpty()) throw report::ReportError(QStringLiteral("配送单类型无效：") + QString::number(Kind));
    TFrmFixPrint form(QStringLiteral("配送打印"));
    // the note data, the enterprise header and, for the notes with goods, the lines
    DataSet* note = form.addDataSet(QStringLiteral("Note"));
    note->open(QStringLiteral("SELECT * FROM dbo.P_SonghuoPrint(:id, :kind)"),
               {{QStringLiteral(":id"), DelID}, {QStringLiteral(":kind"), Kind}});
    if (note->isEmpty()) throw report::ReportError(QStringLiteral("找不到配送单：") + QString::number(DelID));
    OpenPrintHeader(*form.addDataSet(QStringLiteral("Header")));
    DataSet* lines = form.addDataSet(QStringLiteral("Lines"));
    if (Kind == 1 || Kind == 3) {
        lines->open(printsql::DeliveryLines(), {{QStringLiteral(":id"), note->asInteger(QStringLiteral("InOutRecnum"))}});
    } else {
        lines->open(printsql::DeliveryLines(), {{QStringLiteral(":id"), -1}});
    }
    form.load(name);
    const bool out = form.output(Mode, pdfPath, parent);
    if (!out) return false;
    const QString op = DM_data ? DM_data->OperatorID : QString();
    Connection::main().execute(
        QStringLiteral("UPDATE CarDelivery SET PrintNum = isnull(PrintNum, 0) + 1, PrintMan = isnull(PrintMan, :op), "
                       "PrintDate = isnull(PrintDate, getdate()) WHERE DelID = :id"),
        {{QStringLiteral(":op"), op}, {QStringLiteral(":id"), DelID}});
    write_sys_log(op, name, QStringLiteral("打印配送单号:") + note->asString(QStringLiteral("DelCode")));
    return true;
}

// ---------------------------------------------------------------- stock documents and orders

QString StockDocumentTemplate(int InOutType)
{
    // each kind prints on the template named after it
    return printsql::StockTypeName(InOutType);
}

bool PrintStockDocument(int InOutRecnum, int mode, const QString& pdfPath, QWidget* parent)
{
    Connection& c = Connection::main();
    QSqlQuery q = c.run(QStringLiteral("SELECT InOutType, InOutNo, InOutFlags FROM StoreGoodsInOut WHERE InOutRecnum = :id"),
                        {{QStringLiteral(":id"), InOutRecnum}});
    if (!q.next()) throw report::ReportError(QStringLiteral("找不到要打印的单据：") + QString::number(InOutRecnum));
    const int type = q.value(0).toInt();
    const QString number = q.value(1).toString();
    const bool outbound = q.value(2).toInt() & 1;
    const QString name = StockDocumentTemplate(type);
    if (name.isEmpty()) throw report::ReportError(QStringLiteral("这种单据没有打印模板：") + QString::number(type));

    // a paired document prints from its out row, with the in row's warehouse beside it
    int outRow = InOutRecnum, inRow = -1;
    if (printsql::IsPairedType(type) && !number.isEmpty()) {
        QSqlQuery p = c.run(QStringLiteral("SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutNo = :no AND InOutType = :t "
                                           "AND (InOutFlags & 1) = :dir ORDER BY InOutRecnum LIMIT 1"),
                            {{QStringLiteral(":no"), number}, {QStringLiteral(":t"), type}, {QStringLiteral(":dir"), outbound ? 0 : 1}});
        if (p.next()) {
            if (outbound) inRow = p.value(0).toInt();
            else {
                inRow = InOutRecnum;
                outRow = p.value(0).toInt();
            }
        }
    }
    TFrmFixPrint form(name);
    OpenPrintHeader(*form.addDataSet(QStringLiteral("Header")));
    DataSet* doc = form.addDataSet(QStringLiteral("Doc"));
    const QString op = DM_data ? GetOperatorName(DM_data->OperatorID) : QString();
    if (type == 20) {
        doc->open(printsql::ProductionIntakeDoc(), {{QStringLiteral(":id"), outRow}, {QStringLiteral(":zd"), op}});
    } else {
        doc->open(printsql::StockDoc(), {{QStringLiteral(":id"), outRow},
                                         {QStringLiteral(":inrow"), inRow},
                                         {QStringLiteral(":typename"), printsql::StockTypeName(type)}});
    }
    DataSet* lines = form.addDataSet(QStringLiteral("Lines"));
    lines->open(printsql::StockLines(type), {{QStringLiteral(":id"), outRow}, {QStringLiteral(":inrow"), inRow}});
    form.load(name);
    return form.output(mode, pdfPath, parent);
}

QString OrderDocumentTemplate(int InOutType)
{
    switch (InOutType) {
    case 0: return QStringLiteral("采购计划单");
    case 1: return QStringLiteral("销售订单");
    case 2: return QStringLiteral("生产计划单");
    default: return QString();
    }
}

bool PrintOrderDocument(int OrderRecnum, int mode, const QString& pdfPath, QWidget* parent)
{
    const QVariant t = Connection::main().scalar(QStringLiteral("SELECT InOutType FROM OrderInOut WHERE OrderRecnum = :id"),
                                                 {{QStringLiteral(":id"), OrderRecnum}});
    if (!t.isValid()) throw report::ReportError(QStringLiteral("找不到要打印的单据：") + QString::number(OrderRecnum));
    const int type = t.toInt();
    const QString name = OrderDocumentTemplate(type);
    if (name.isEmpty()) throw report::ReportError(QStringLiteral("这种单据没有打印模板：") + QString::number(type));
    TFrmFixPrint form(name);
    OpenPrintHeader(*form.addDataSet(QStringLiteral("Header")));
    form.addDataSet(QStringLiteral("Doc"))
        ->open(printsql::OrderDoc(), {{QStringLiteral(":id"), OrderRecnum}, {QStringLiteral(":typename"), name}});
    form.addDataSet(QStringLiteral("Lines"))->open(printsql::OrderLines(), {{QStringLiteral(":id"), OrderRecnum}});
    form.load(name);
    return form.output(mode, pdfPath, parent);
}

// ---------------------------------------------------------------- launchers

namespace {

// A launcher runs from a menu or a button: its failure is shown here and gives false, so
// nothing escapes into the event loop. Callers that need the failure call the functions.
QVariant guarded(const std::function<bool()>& fn)
{
    try {
        return fn();
    } catch (const DbError& e) {
        WriteErrorLog(e, QStringLiteral("uShare"), QStringLiteral("Print"), QStringLiteral("打印出错！"));
    } catch (const report::ReportError& e) {
        ShowSysHint(e.message());
    } catch (const std::exception& e) {
        ShowSysHint(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace

void RegisterPrintLaunchers()
{
    RegisterLauncher(QStringLiteral("ShowReportTemplates"), [](const QVariantList&) {
        ShowReportTemplates();
        return QVariant(true);
    });
    // (KeyText, Kind[, mode, pdfPath])
    RegisterLauncher(QStringLiteral("PrintDocument"), [](const QVariantList& a) {
        return guarded([&] { return PrintDocument(a.value(0).toString(), a.value(1).toInt(), a.value(2, 0).toInt(), a.value(3).toString()); });
    });
    // (DelID, Kind, Mode[, pdfPath])
    RegisterLauncher(QStringLiteral("PrintDeliverySlip"), [](const QVariantList& a) {
        return guarded([&] { return PrintDeliverySlip(a.value(0).toInt(), a.value(1).toInt(), a.value(2, 0).toInt(), a.value(3).toString()); });
    });
    // (InOutRecnum[, mode, pdfPath])
    RegisterLauncher(QStringLiteral("PrintStockDocument"), [](const QVariantList& a) {
        return guarded([&] { return PrintStockDocument(a.value(0).toInt(), a.value(1, 0).toInt(), a.value(2).toString()); });
    });
    // (OrderRecnum[, mode, pdfPath])
    RegisterLauncher(QStringLiteral("PrintOrderDocument"), [](const QVariantList& a) {
        return guarded([&] { return PrintOrderDocument(a.value(0).toInt(), a.value(1, 0).toInt(), a.value(2).toString()); });
    });
}
