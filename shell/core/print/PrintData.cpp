/*
 * Resolves a document kind or template name to a template file and loads the rows that template
 * shows. A file is looked for in the workstation folder first and then among the shipped
 * templates, while page heights come from ReportSet. The functions that load a document first
 * settle that the record and its template exist, throw PrintDataError if not, and then open the
 * caller's datasets. Marking a delivery slip as printed is a separate call, so loading its data
 * does not count as a print.
 */
#include "PrintData.h"

#include "DataModule.h"
#include "LoginState.h"
#include "PrintSql.h"
#include "SysLog.h"
#include "Workstation.h"
#include "db/Connection.h"
#include "docs/LifeCycle.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "sys/SysInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

// The text is held twice: as UTF-8 in the base class for what(), and as a QString so that
// message() can be shown without converting back.
PrintDataError::PrintDataError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

// ---------------------------------------------------------------- templates

QString ReportFolder() { return sys::workstationFile(QStringLiteral("Report")); }

namespace {
QString& shippedFolder()
{
    // Shared by SetShippedReportFolder and ShippedReportFolder for the whole process; empty means
    // that no override is set.
    static QString f;
    return f;
}
} // namespace

QString ShippedReportFolder()
{
    if (!shippedFolder().isEmpty()) return shippedFolder();
    // applicationDirPath needs a QCoreApplication. Without one the result is empty, which
    // FindReportFile takes as having no shipped templates.
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return program.isEmpty() ? QString() : QDir(program).filePath(QStringLiteral("Report"));
}

void SetShippedReportFolder(const QString& folder) { shippedFolder() = folder; }

QString ReportExtension() { return QStringLiteral(".brt"); }

// The name must come without its extension: "送货单" gives "送货单.brt", but "送货单.brt" would give
// "送货单.brt.brt".
QString ReportFileName(const QString& name) { return name.trimmed() + ReportExtension(); }

QString ReportFilePath(const QString& name) { return QDir(ReportFolder()).filePath(ReportFileName(name)); }

QString FindReportFile(const QString& name)
{
    const QString own = ReportFilePath(name);
    // isFile rather than exists, so a folder that happens to bear the template's name does not
    // hide the shipped file.
    if (QFileInfo(own).isFile()) return own;
    const QString shipped = ShippedReportFolder();
    // An empty folder has to stop here: QDir of an empty path means the current directory, and a
    // template lying there would be picked up.
    if (shipped.isEmpty()) return QString();
    const QString path = QDir(shipped).filePath(ReportFileName(name));
    return QFileInfo(path).isFile() ? path : QString();
}

QString MissingTemplateText(const QString& name)
{
    return QStringLiteral("找不到打印模板“") + ReportFileName(name)
        + QStringLiteral("”：本工作站的报表文件夹和程序自带的模板中都没有，没有打印。请与系统管理员联系。");
}

namespace {

// ReportGao as report units (centimetres × 10000, exact), or nullopt without a value.
std::optional<qint64> storedGao(const QString& reportName)
{
    // Letter case is ignored, so rows that differ only in case can all match; the order makes the
    // pick among them the same each time.
    const QVariant v = Connection::main().scalar(
        QStringLiteral("SELECT ReportGao FROM ReportSet WHERE lower(ReportName) = lower(:n) ORDER BY ReportName LIMIT 1"),
        {{QStringLiteral(":n"), reportName.trimmed()}});
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return Currency::fromVariant(v).raw();   // four decimals: 9.32 cm is 93200
}

FieldDef textField(const QString& n)
{
    FieldDef f;
    f.name = n;
    f.type = FieldType::String;
    return f;
}

} // namespace

int GetReportHeight(const QString& ReportName)
{
    const auto h = storedGao(ReportName);
    // A stored 0 counts as no height, like a missing row: 12.5 cm gives 125000, while 0 gives
    // 93200.
    if (!h || *h == 0) return 93200;
    return int(*h);
}

int StoredReportHeight(const QString& ReportName)
{
    // Unlike GetReportHeight this puts no default in, so a caller can tell a template without a
    // height of its own.
    const auto h = storedGao(ReportName);
    return h && *h > 0 ? int(*h) : 0;
}

// Validates only; storing the value is left to the caller. The tests run from the specific to the
// general, so that each kind of mistake gets its own message.
Result<QVariant> CheckReportHeight(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return QVariant();
    const QString range = QStringLiteral("报表高度必须在 1 到 100 厘米之间（例如 9.32），没有保存。");
    // Tested before the pattern, which would also reject "9,32" but only with the general message.
    // 0xFF0C is the full-width comma that Chinese input methods type.
    if (t.contains(QLatin1Char(',')) || t.contains(QChar(0xFF0C)))
        return Result<QVariant>::refuse(QStringLiteral("报表高度中不能有逗号，小数点请用“.”（例如 12.5），没有保存。"));
    // Group 1 is the whole part and group 3 the decimals, empty when there is no point. Both sides
    // of a point need digits, so "5." and ".5" do not match.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+)(\\.([0-9]+))?$"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch())
        return Result<QVariant>::refuse(QStringLiteral("报表高度只能是厘米数（数字，小数点用“.”，例如 9.32），没有保存。"));
    // Counts the digits as typed, so "9.320" is refused although it equals 9.32.
    if (m.captured(3).size() > 2) return Result<QVariant>::refuse(QStringLiteral("报表高度最多两位小数（例如 9.32），没有保存。"));
    const QString whole = m.captured(1);
    // Skips leading zeros but keeps the last digit: "0012" has lead 2 and two digits left, "000"
    // keeps one.
    qsizetype lead = 0;
    while (lead < whole.size() - 1 && whole[lead] == QLatin1Char('0')) ++lead;
    // More than three digits is over 100 already, so a very long number is refused before it is
    // parsed. "999" passes here and fails the range test below.
    if (t.startsWith(QLatin1Char('-')) || whole.size() - lead > 3) return Result<QVariant>::refuse(range);
    const std::optional<Currency> value = Currency::parse(t);
    // Both ends are included: "1" and "100.00" pass, "0.99" and "100.01" do not.
    if (!value || *value < Currency::fromInt(1) || *value > Currency::fromInt(100)) return Result<QVariant>::refuse(range);
    return value->toVariant();
}

void OpenPrintHeader(DataSet& header)
{
    DataSet q;
    q.open(QStringLiteral("SELECT COMname, tel, adder FROM sysinfo ORDER BY userID LIMIT 1"));
    // Without a sysinfo row the three texts stay empty and the header still gets its one row.
    const QString name = q.isEmpty() ? QString() : q.asString(QStringLiteral("COMname"));
    const QString tel = q.isEmpty() ? QString() : q.asString(QStringLiteral("tel"));
    const QString address = q.isEmpty() ? QString() : q.asString(QStringLiteral("adder"));
    QString op;
    // The name held in DM_data wins; only a blank one is looked up by the operator's ID. Without
    // DM_data the name stays empty.
    if (DM_data) op = DM_data->OperatorName.trimmed().isEmpty() ? GetOperatorName(DM_data->OperatorID) : DM_data->OperatorName;
    header.createFields({textField(QStringLiteral("COMname")), textField(QStringLiteral("COMtel")),
                         textField(QStringLiteral("COMadder")), textField(QStringLiteral("ZDName"))});
    // The values follow the order of the fields created above; a new field needs its value at the
    // same position.
    header.appendRow({name, tel, address, op.trimmed()});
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

void OpenDeliverySlipData(int DelID, int Kind, DataSet& note, DataSet& lines)
{
    // The template name doubles as the test of the kind, so a Kind such as 5 is refused before any
    // query runs.
    if (DeliverySlipTemplate(Kind).isEmpty()) throw PrintDataError(QStringLiteral("配送单类型无效：") + QString::number(Kind));
    note.open(QStringLiteral("SELECT * FROM dbo.P_SonghuoPrint(:id, :kind)"),
              {{QStringLiteral(":id"), DelID}, {QStringLiteral(":kind"), Kind}});
    if (note.isEmpty()) throw PrintDataError(QStringLiteral("找不到配送单：") + QString::number(DelID));
    // only the notes with goods have lines
    const bool withLines = Kind == 1 || Kind == 3;
    // Kinds without goods still run the statement, with -1 as a key no document is expected to
    // have, so that lines is open with its columns but has no rows.
    lines.open(printsql::DeliveryLines(),
               {{QStringLiteral(":id"), withLines ? note.asInteger(QStringLiteral("InOutRecnum")) : -1}});
}

void MarkDeliverySlipPrinted(int DelID, int Kind, const QString& DelCode, const Workstation& ws)
{
    // the slip's print count, its first printer and time, and the log line under the slip's
    // name; no state of its own (the dispatch and settlement marks are the delivery steps')
    lifecycle::DocKind slip = lifecycle::printCounted(QStringLiteral("CarDelivery"), QStringLiteral("DelID"), QStringLiteral("DelCode"));
    slip.caption = DeliverySlipTemplate(Kind);
    slip.printLog = QStringLiteral("打印配送单号:");
    // the trip's row locked and marked by the print step; a trip deleted meanwhile keeps nothing
    Q_UNUSED(DelCode);
    (void)lifecycle::markPrinted(slip, DelID, ws);
}

void MarkDeliverySlipPrinted(int DelID, int Kind, const QString& DelCode)
{
    MarkDeliverySlipPrinted(DelID, Kind, DelCode, Workstation::program());
}

// ---------------------------------------------------------------- stock documents and orders

QString StockDocumentTemplate(int InOutType)
{
    // each kind prints on the template named after it
    return printsql::StockTypeName(InOutType);
}

QString OrderDocumentTemplate(int InOutType)
{
    // OrderType has a fixed underlying type, so casting any stored number is allowed; one such as
    // 7 matches no case and reaches the empty string at the end.
    switch (OrderType(InOutType)) {
    case OrderType::PurchasePlan: return QStringLiteral("采购计划单");
    case OrderType::SalesOrder: return QStringLiteral("销售订单");
    case OrderType::ProductionPlan: return QStringLiteral("生产计划单");
    }
    return QString();
}

QString OpenStockDocumentData(int InOutRecnum, DataSet& doc, DataSet& lines)
{
    DataSet q;
    q.open(QStringLiteral("SELECT InOutType, InOutNo, InOutFlags FROM StoreGoodsInOut WHERE InOutRecnum = :id"),
           {{QStringLiteral(":id"), InOutRecnum}});
    if (q.isEmpty()) throw PrintDataError(QStringLiteral("找不到要打印的单据：") + QString::number(InOutRecnum));
    const int type = q.asInteger(QStringLiteral("InOutType"));
    const QString number = q.asString(QStringLiteral("InOutNo"));
    const bool outbound = q.asInteger(QStringLiteral("InOutFlags")) & stockflag::Outbound;
    const QString name = StockDocumentTemplate(type);
    // Checked before doc and lines are opened, so a kind without a template leaves both untouched.
    if (name.isEmpty()) throw PrintDataError(QStringLiteral("这种单据没有打印模板：") + QString::number(type));

    // a paired document prints from its out row, with the in row's warehouse beside it
    int outRow = InOutRecnum, inRow = -1;
    // A blank number cannot identify a pair: it would match any other unnumbered document of the
    // same type.
    if (IsPairedStockDoc(StockDocType(type)) && !number.isEmpty()) {
        DataSet p;
        // Looks for the other half: same number and type, opposite direction. From an out row :dir
        // is 0, from an in row it is 1.
        p.open(QStringLiteral("SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutNo = :no AND InOutType = :t "
                              "AND InOutFlags & %1 = :dir ORDER BY InOutRecnum LIMIT 1")
                   .arg(stockflag::Outbound),
               {{QStringLiteral(":no"), number}, {QStringLiteral(":t"), type}, {QStringLiteral(":dir"), outbound ? 0 : stockflag::Outbound}});
        // With out row 51 and in row 52, either key ends as outRow 51 and inRow 52. If the other
        // half is not found, the given row prints alone and inRow stays -1.
        if (!p.isEmpty()) {
            if (outbound) {
                inRow = p.asInteger(QStringLiteral("InOutRecnum"));
            } else {
                inRow = InOutRecnum;
                outRow = p.asInteger(QStringLiteral("InOutRecnum"));
            }
        }
    }
    // Production intake has a header statement of its own, which takes the operator's name instead
    // of an in row and a type name.
    if (StockDocType(type) == StockDocType::ProductionIntake) {
        const QString op = DM_data ? GetOperatorName(DM_data->OperatorID) : QString();
        doc.open(printsql::ProductionIntakeDoc(), {{QStringLiteral(":id"), outRow}, {QStringLiteral(":zd"), op}});
    } else {
        doc.open(printsql::StockDoc(), {{QStringLiteral(":id"), outRow},
                                        {QStringLiteral(":inrow"), inRow},
                                        {QStringLiteral(":typename"), printsql::StockTypeName(type)}});
    }
    // the cost of the lines goes to the template only for an operator who may see costs
    lines.open(printsql::StockLines(type, HasRight(Right::ViewCost)), {{QStringLiteral(":id"), outRow}, {QStringLiteral(":inrow"), inRow}});
    return name;
}

QString OpenOrderDocumentData(int OrderRecnum, DataSet& doc, DataSet& lines)
{
    const QVariant t = Connection::main().scalar(QStringLiteral("SELECT InOutType FROM OrderInOut WHERE OrderRecnum = :id"),
                                                 {{QStringLiteral(":id"), OrderRecnum}});
    if (!t.isValid()) throw PrintDataError(QStringLiteral("找不到要打印的单据：") + QString::number(OrderRecnum));
    const int type = t.toInt();
    const QString name = OrderDocumentTemplate(type);
    if (name.isEmpty()) throw PrintDataError(QStringLiteral("这种单据没有打印模板：") + QString::number(type));
    // The template name also serves as the type name handed to the statement.
    doc.open(printsql::OrderDoc(), {{QStringLiteral(":id"), OrderRecnum}, {QStringLiteral(":typename"), name}});
    lines.open(printsql::OrderLines(), {{QStringLiteral(":id"), OrderRecnum}});
    return name;
}
