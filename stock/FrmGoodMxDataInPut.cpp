/*
 * Sets up a dialog that maps worksheet columns to line fields and appends the chosen rows to a
 * line list owned by the caller. The base dialog supplies the workbook, the row range and the
 * mapping; checkImport decides whether the import may run, and importRows hands everything to
 * stock::importLines. The import kind selects the caption and is passed on to the import, and the
 * outcome returns as counts and a summary text.
 */
#include "FrmGoodMxDataInPut.h"

#include "LineImport.h"
#include "ui/FormKit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

// lines is kept as a plain pointer and not copied, so the caller's list must outlive the dialog.
TFrmGoodMxDataInPut::TFrmGoodMxDataInPut(int kind, DataSet* lines, QWidget* parent)
    : TImportDialogBase(parent), kind_(kind), lines_(lines)
{
    setObjectName(QStringLiteral("FrmGoodMxDataInPut"));
    setCaption(stock::lineImportCaption(kind));
    setFileBox(FileBox::OpensWhileClosed);
    setFailure(QStringLiteral("BtnImportClick"), QStringLiteral("数据库导入出错!"));
    addSourceRows(QStringLiteral(".."));
    // the check boxes line their captions up with blanks; the messages name the field plainly
    QGridLayout* group = addColumnGroup(ImportColumnsKind::Lines,
                                        {{QStringLiteral("CMBSelfCode"), QStringLiteral("商品编码"), QString()},
                                         {QStringLiteral("CMBAmount"), QStringLiteral("数    量"), QStringLiteral("数量")},
                                         {QStringLiteral("CMBSalePrice"), QStringLiteral("单    价"), QStringLiteral("单价")},
                                         {QStringLiteral("CMBGoodsState"), QStringLiteral("商品状态"), QString()},
                                         {QStringLiteral("CMBNote"), QStringLiteral("说    明"), QStringLiteral("说明")}},
                                        1);
    // rowCount() is the first row below the fields just added, so the hint stays beneath them if
    // the field list grows.
    group->addWidget(kit::named(new QLabel(QStringLiteral("3、商品状态不导入将默认为 成品")), QStringLiteral("LabelState")),
                     group->rowCount(), 0, 1, 2);
    addNotes(QStringLiteral("MemoNote"), QStringLiteral("说明：\n1、请使用EXCEL2000，EXCEL2003的表作为数据来源\n2、EXCEL不要设访问密码"), 70)
        ->setFocusPolicy(Qt::NoFocus);
    addProgressBar();
    addResultMemo(QStringLiteral("NoteSuccess"), QStringLiteral("导入结果："));
    addButtons();
    resize(520, 600);
}

std::optional<ImportRows> TFrmGoodMxDataInPut::checkImport()
{
    // The base check runs first, with whatever it reports. A missing list then turns even a valid
    // row range into nullopt, and importRows depends on this because it dereferences lines_
    // without a test of its own.
    const std::optional<ImportRows> rows = TImportDialogBase::checkImport();
    return lines_ ? rows : std::nullopt;
}

ImportOutcome TFrmGoodMxDataInPut::importRows(const ImportRows& rows, const Progress&)
{
    // The progress argument is unused: importLines handles the whole range in one call and its
    // report is read afterwards.
    const stock::LineImportReport report = stock::importLines(workbook(), rows.first, rows.last, mapping(), kind_, *lines_);
    return {report.imported, report.lines, report.summary()};
}

int ImportLinesFromExcel(DataSet* lines, int kind, QWidget* parent)
{
    // An empty caption marks a kind that does not exist. Both tests come before the dialog is
    // created, and 0 tells the caller that no line was added.
    if (!lines || stock::lineImportCaption(kind).isEmpty()) return 0;
    return ShowImportDialog(new TFrmGoodMxDataInPut(kind, lines), parent);
}
