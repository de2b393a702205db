#!/usr/bin/env python3
"""Writes the report templates the program ships (Report/*.brt) and their ReportSet rows
(schema/seed/050_reportset.sql).

The templates are plain files of our report format; an administrator changes them later in
the designer ("报表设计"). This script only lays out the first version of each: run it from
the repository's top folder after changing a layout here, and commit its output.

    python3 shell/print/templates/make_report_templates.py

Layouts, in millimetres:
- documents with goods lines on continuous paper 241 × 140 (two to a sheet of 280): title
  with the enterprise's name, the header fields in three columns, the lines as a table whose
  head repeats on every page, totals with the amount in capitals, signatures, page numbers;
- money documents on 241 × 93.1 (three to a sheet): a framed field table, the amount in
  figures and in capitals, signatures;
- records (vehicles, equipment, plans, quotations, checks) on A5 landscape 210 × 148, or A4
  when their fields need the room: a framed field table of two label/value pairs a row.
"""

import json
import math
import os
import sys

UNIT = 1000  # report units per millimetre

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
OUT = os.path.join(ROOT, "Report")
SEED = os.path.join(ROOT, "schema", "seed", "050_reportset.sql")

LABEL_FILL = "#f2f2f2"
DATE = "yyyy-mm-dd"
DATETIME = "yyyy-mm-dd hh:nn"
MONEY = "#,##0.00"

HEADER_FIELDS = ["COMname", "COMtel", "COMadder", "ZDName"]

STOCK_DOC_FIELDS = [
    "InOutRecnum", "InOutNo", "InOutType", "InOutTypeName", "InOutDate", "StateName", "StoreName", "OutStoreName",
    "InStoreName", "ClientCode", "ClientName", "Connector", "TelePhone", "MobilePhone", "ClientAddress", "Fax",
    "DepartName", "SellManName", "SellMan2Name", "ShiyongManName", "ZDManName", "CheckManName", "PrintManName",
    "CustomCode", "CustomName", "UserName", "UserTele", "UserAddress", "Note", "YewuCode", "OldInOutNo", "TuiInOutNo",
    "Introducer", "Invoice", "ReceMoneys", "DJMoneys", "InDJMoneys", "SumAmount", "SonghuoDate", "PrintDate",
    "PrintNum", "CheckDate"]
STOCK_LINE_FIELDS = [
    "LineNo", "Direction", "SelfCode", "ChucangCode", "GoodsName", "Model", "Style", "Unit", "GoodsCode", "GoodsState",
    "Amount", "SalePrice", "Moneys", "OldSalePrice", "Discount", "CBPrice", "InSalePrice", "InMoneys", "DiffMoneys",
    "Notes"]
ORDER_DOC_FIELDS = [
    "OrderRecnum", "InOutNo", "InOutType", "InOutTypeName", "InOutDate", "StateName", "StoreName", "ClientCode",
    "ClientName", "Connector", "TelePhone", "MobilePhone", "ClientAddress", "Fax", "DepartName", "SellManName",
    "ZDManName", "CheckManName", "PrintManName", "UserName", "UserTele", "UserAddress", "DaohuoDate", "Note",
    "DJMoneys", "SumAmount", "PlanSelfCode", "PlanGoodsName", "PlanModel", "PlanStyle", "PlanUnit", "PlanNumber",
    "SuccNumber", "ReslutNote"]
ORDER_LINE_FIELDS = [
    "LineNo", "SelfCode", "ChucangCode", "GoodsName", "Model", "Style", "Unit", "GoodsCode", "GoodsState", "Amount",
    "SalePrice", "Moneys", "FHAmount", "OpenAmount", "Notes"]
NOTE_FIELDS = [
    "DelID", "DelCode", "DelClassID", "DelClassName", "NoteKind", "NoteName", "DelDate", "CarCPH", "CarName",
    "SongLaMan", "SongLaManName", "SongLaManTel", "TruckManName", "InOutRecnum", "InOutNo", "InOutType",
    "InOutTypeName", "InOutDate", "SonghuoDate", "StoreName", "OutStoreName", "InStoreName", "ClientCode",
    "ClientName", "Connector", "TelePhone", "MobilePhone", "ClientAddress", "UserName", "UserTele", "UserAddress",
    "GoodsInfo", "GoodsNumber", "TangNum", "AreFee", "TruckageFee", "GongliNum", "GuolvFee", "OntherFee", "FeeTotal",
    "Notes", "DocNote", "SellManName", "DepartName", "DJMoneys", "ReceMoneys", "OntherType", "OntherTypeName",
    "InputManName", "PrintNum"]
DELIVERY_LINE_FIELDS = [
    "LineNo", "SelfCode", "GoodsCode", "ChucangCode", "GoodsName", "OldSalePrice", "Model", "Style", "Unit", "Amount",
    "SalePrice", "GoodsState", "Notes", "Discount", "Moneys"]
INTAKE_FIELDS = [
    "COMname", "COMtel", "StoreName", "InOutNo", "OldInOutNo", "DesignCode", "MadeBaoCode", "UserName", "UserTele",
    "UserAddress", "Selfcode", "GoodsInfo", "MadeNumber", "MadePrice", "DJMoneys", "BeginDate", "EndDate", "Notes",
    "InOutDate", "SellMan", "MassMan", "SafeMan", "ClientCode", "ClientName", "Connector", "TelePhone", "MobilePhone",
    "Address", "Fax", "DepartName", "NewInOutNo", "NewNote", "NewInOutDate", "NewSellMan", "NewNumber", "GoodsState",
    "SuccNumber", "NoSuccNumber", "BanCengNumber", "NewMoneys", "ZDName"]
MONEY_DOC_FIELDS = [
    "SyRecnum", "DanJucode", "SyInout", "SyType", "DirectionName", "TypeName", "FixNum", "CarCode", "CustomCode",
    "CustomName", "UserName", "ClientCode", "ClientName", "DepartName", "SyMan", "SyManName", "InputMan",
    "InputManName", "SyDate", "Notes", "SumMoneys", "CashName", "CashMoney", "BankName", "BankMoney", "BankName2",
    "BankMoney2", "BankName3", "BankMoney3", "HYMoney", "DJQCodeList", "DJQMoney", "OnthName", "OnthMoney", "ComeNote",
    "PrintNum", "PrintDate", "InputDate"]


# ------------------------------------------------------------------ objects

def mm(v):
    return int(round(v * UNIT))


def text(t, x, y, w, h, size=9.0, bold=False, align="left", valign="center", borders="", fmt="", fill=None,
         wrap=True):
    o = {"type": "text", "x": mm(x), "y": mm(y), "width": mm(w), "height": mm(h), "text": t,
         "font": {"size": size}, "align": align, "valign": valign, "lineWidth": 200}
    if bold:
        o["font"]["bold"] = True
    if fmt:
        o["format"] = fmt
    if borders:
        o["borders"] = borders
    if fill:
        o["fill"] = fill
    if not wrap:
        o["wordWrap"] = False
    return o


def line(x, y, w, width=0.3):
    return {"type": "line", "x": mm(x), "y": mm(y), "width": mm(w), "height": 0, "lineWidth": mm(width)}


def expr(e):
    """"Doc.Field|fmt" -> "[Doc.Field|fmt]"; literal text stays as it is."""
    if not e:
        return ""
    if e.startswith("=") or "[" in e:
        return e.lstrip("=")
    return "[" + e + "]"


def band(kind, height, objects, dataset=None, first_page=True):
    b = {"type": kind, "height": mm(height), "objects": objects}
    if dataset:
        b["dataset"] = dataset
    if kind == "pageHeader" and not first_page:
        b["printOnFirstPage"] = False
    return b


def template(title, page, bands, datasets):
    w, h, ml, mt, mr, mb = page
    return {"format": "brixel-report", "version": 1, "title": title,
            "page": {"width": mm(w), "height": mm(h), "marginLeft": mm(ml), "marginTop": mm(mt),
                     "marginRight": mm(mr), "marginBottom": mm(mb)},
            "datasets": [{"name": n, "fields": f} for n, f in datasets],
            "bands": bands}


# ------------------------------------------------------------------ building blocks

def title_block(title, width, company="Header.COMname", phone="Header.COMtel"):
    objs = [text("[" + company + "]", 0, 0, width, 6.5, size=13, bold=True, align="center"),
            text(title, 0, 6.5, width, 7.5, size=15, bold=True, align="center")]
    if phone:
        objs.append(text("电话：[" + phone + "]", width * 0.65, 7.5, width * 0.35, 5.5, size=8, align="right"))
    return objs, 14.5


def field_grid(fields, y, width, columns=3, row_h=5.5, size=9):
    """Header fields as "caption：value" in columns; a field may span several columns."""
    objs = []
    col_w = width / columns
    col = 0
    row = 0
    for f in fields:
        caption, e = f[0], f[1]
        span = f[2] if len(f) > 2 else 1
        if col + span > columns:
            col = 0
            row += 1
        objs.append(text(caption + "：" + expr(e), col * col_w, y + row * row_h, col_w * span, row_h, size=size,
                         wrap=False))
        col += span
        if col >= columns:
            col = 0
            row += 1
    rows = row + (1 if col > 0 else 0)
    return objs, rows * row_h


def form_table(fields, y, width, pairs=2, label_w=24, row_h=7, size=9):
    """A framed table of label/value cells; ("caption", "expr", span, height) with span in
    pairs (a full row is `pairs`)."""
    objs = []
    pair_w = width / pairs
    col = 0
    cy = y
    row_h_now = row_h
    for f in fields:
        caption, e = f[0], f[1]
        span = f[2] if len(f) > 2 else 1
        h = f[3] if len(f) > 3 else row_h
        if col + span > pairs:
            cy += row_h_now
            col = 0
            row_h_now = row_h
        if col == 0:
            row_h_now = h
        else:
            row_h_now = max(row_h_now, h)
        x = col * pair_w
        value_w = pair_w * span - label_w
        objs.append(text(caption, x, cy, label_w, h, size=size, align="center", borders="LTRB", fill=LABEL_FILL))
        objs.append(text(expr(e), x + label_w, cy, value_w, h, size=size, borders="LTRB",
                         valign="center" if h <= row_h else "top"))
        col += span
        if col >= pairs:
            cy += row_h_now
            col = 0
            row_h_now = row_h
    if col > 0:
        # close the last row with empty cells
        while col < pairs:
            x = col * pair_w
            objs.append(text("", x, cy, label_w, row_h_now, borders="LTRB", fill=LABEL_FILL))
            objs.append(text("", x + label_w, cy, pair_w - label_w, row_h_now, borders="LTRB"))
            col += 1
        cy += row_h_now
    # stretch the cells of each row to the row's height
    rows = {}
    for o in objs:
        rows.setdefault(o["y"], []).append(o)
    for ys, cells in rows.items():
        hmax = max(c["height"] for c in cells)
        for c in cells:
            c["height"] = hmax
    return objs, cy - y


def signatures(items, y, width, size=9):
    w = width / len(items)
    return [text(c + "：" + (expr(e) if e else ""), i * w, y, w, 6, size=size, wrap=False)
            for i, (c, e) in enumerate(items)], 6


def page_footer(width, who="Header.ZDName"):
    return band("pageFooter", 5, [
        text("打印：[" + who + "]  [DATE] [TIME]", 0, 0.5, width * 0.6, 4.5, size=7.5, wrap=False),
        text("第[PAGE]页 共[PAGES]页", width * 0.6, 0.5, width * 0.4, 4.5, size=7.5, align="right", wrap=False),
    ])


def scale_columns(columns, width):
    total = sum(c[2] for c in columns)
    out = []
    x = 0.0
    for i, c in enumerate(columns):
        w = c[2] * width / total
        if i == len(columns) - 1:
            w = width - x
        out.append((c, x, w))
        x += w
    return out


# ------------------------------------------------------------------ layouts

LINE_PAGE = (241, 140, 10, 6, 10, 6)
MONEY_PAGE = (241, 93.1, 8, 5, 8, 5)
A5_PAGE = (210, 148, 10, 8, 10, 8)
A4_PAGE = (210, 297, 12, 12, 12, 12)


def line_document(title, fields, columns, sums, summary_rows, signs, datasets, lines="Lines",
                  number="Doc.InOutNo", page=LINE_PAGE, company="Header.COMname", phone="Header.COMtel"):
    """columns: (caption, expression, relative width, align, format)."""
    width = page[0] - page[2] - page[4]
    objs, y = title_block(title, width, company, phone)
    grid, gh = field_grid(fields, y, width)
    title_band = band("reportTitle", y + gh + 1.5, objs + grid)
    head = band("pageHeader", 6, [text(title + "  单号：[" + number + "]（续）", 0, 0, width, 5.5, size=9, wrap=False)],
                first_page=False)
    placed = scale_columns(columns, width)
    col_objs = [text(c[0], x, 0, w, 6.5, size=9, bold=True, align="center", borders="LTRB", fill=LABEL_FILL)
                for c, x, w in placed]
    row_objs = [text(expr(c[1]), x, 0, w, 6, size=9, align=c[3], borders="LRB", fmt=c[4] if len(c) > 4 else "",
                     wrap=False) for c, x, w in placed]
    # totals row: "合计" across the columns before the first sum
    total_objs = []
    first_sum = min([i for i, (c, x, w) in enumerate(placed) if c[1] in sums] or [len(placed)])
    if sums:
        x_end = placed[first_sum][1] if first_sum < len(placed) else width
        total_objs.append(text("合计", 0, 0, x_end, 6.5, size=9, bold=True, align="center", borders="LRB"))
        for i, (c, x, w) in enumerate(placed):
            if i < first_sum:
                continue
            t = ""
            if c[1] in sums:
                fmt = sums[c[1]]
                t = "[SUM(" + c[1].split("|")[0] + ")" + ("|" + fmt if fmt else "") + "]"
            total_objs.append(text(t, x, 0, w, 6.5, size=9, bold=True, align="right", borders="LRB", wrap=False))
        sy = 6.5
    else:
        sy = 0
    for row in summary_rows:
        caption, e = row[0], row[1]
        h = row[2] if len(row) > 2 else 6
        total_objs.append(text(caption + "：" + expr(e), 0, sy, width, h, size=9,
                               valign="center" if h <= 6 else "top"))
        sy += h
    sig, sh = signatures(signs, sy + 1, width)
    summary = band("summary", sy + 1 + sh + 1, total_objs + sig)
    bands = [title_band, head, band("columnHeader", 6.5, col_objs), band("masterData", 6, row_objs, dataset=lines),
             summary, page_footer(width)]
    return template(title, page, bands, datasets)


def record_document(title, fields, signs, datasets, lines=None, company="Header.COMname", phone="Header.COMtel",
                    who="Header.ZDName", page=None, pairs=2, label_w=24):
    """A framed field table; lines (caption, expression, width, align, format) for a table of
    items below it."""
    def build(pg):
        width = pg[0] - pg[2] - pg[4]
        objs, y = title_block(title, width, company, phone)
        table, th = form_table(fields, y + 1, width, pairs=pairs, label_w=label_w)
        bands = [band("reportTitle", y + 1 + th + (1 if lines else 0), objs + table)]
        if lines:
            placed = scale_columns(lines, width)
            bands.append(band("columnHeader", 6.5, [
                text(c[0], x, 0, w, 6.5, size=9, bold=True, align="center", borders="LTRB", fill=LABEL_FILL)
                for c, x, w in placed]))
            bands.append(band("masterData", 6, [
                text(expr(c[1]), x, 0, w, 6, size=9, align=c[3], borders="LRB", fmt=c[4] if len(c) > 4 else "",
                     wrap=False) for c, x, w in placed], dataset="Lines"))
        sig, sh = signatures(signs, 2, width)
        bands.append(band("summary", 2 + sh + 1, sig))
        bands.append(page_footer(width, who))
        used = pg[3] + sum(b["height"] for b in bands) / UNIT + pg[5] + (20 if lines else 0)
        return template(title, pg, bands, datasets), used

    if page:
        return build(page)[0]
    t, used = build(A5_PAGE)
    if used <= A5_PAGE[1]:
        return t
    return build(A4_PAGE)[0]


def money_document(title, fields, amount, signs, datasets, company="Header.COMname", phone="Header.COMtel",
                   who="Header.ZDName", lines=None, pairs=2):
    """A money document: fields, the amount in figures and in capitals, signatures."""
    pg = MONEY_PAGE
    width = pg[0] - pg[2] - pg[4]
    objs, y = title_block(title, width, company, phone)
    rows = list(fields)
    if amount:
        rows.append(("金额", amount + "|" + MONEY))
        rows.append(("金额大写", amount.split("|")[0] + "|大写"))
    table, th = form_table(rows, y + 0.5, width, pairs=pairs, row_h=6.5)
    bands = [band("reportTitle", y + 0.5 + th + (1 if lines else 0), objs + table)]
    if lines:
        placed = scale_columns(lines, width)
        bands.append(band("columnHeader", 6, [
            text(c[0], x, 0, w, 6, size=9, bold=True, align="center", borders="LTRB", fill=LABEL_FILL)
            for c, x, w in placed]))
        bands.append(band("masterData", 6, [
            text(expr(c[1]), x, 0, w, 6, size=9, align=c[3], borders="LRB", fmt=c[4] if len(c) > 4 else "",
                 wrap=False) for c, x, w in placed], dataset="Lines"))
    sig, sh = signatures(signs, 1.5, width)
    bands.append(band("summary", 1.5 + sh, sig))
    bands.append(page_footer(width, who))
    return template(title, pg, bands, datasets)


# ------------------------------------------------------------------ the documents

def goods_columns(price_caption="单价", amount_caption="金额", with_state=True, notes=True):
    cols = [("序号", "Lines.LineNo", 8, "center"),
            ("商品编号", "Lines.SelfCode", 18, "left"),
            ("商品名称", "Lines.GoodsName", 30, "left"),
            ("型号", "Lines.Model", 16, "left"),
            ("规格", "Lines.Style", 16, "left"),
            ("单位", "Lines.Unit", 9, "center")]
    if with_state:
        cols.append(("状态", "Lines.GoodsState", 10, "center"))
    cols += [("数量", "Lines.Amount", 14, "right"),
             (price_caption, "Lines.SalePrice|" + MONEY, 15, "right"),
             (amount_caption, "Lines.Moneys|" + MONEY, 18, "right")]
    if notes:
        cols.append(("说明", "Lines.Notes", 20, "left"))
    return cols


STOCK_SUMS = {"Lines.Amount": "", "Lines.Moneys|" + MONEY: MONEY}
STOCK_DATA = [("Header", HEADER_FIELDS), ("Doc", STOCK_DOC_FIELDS), ("Lines", STOCK_LINE_FIELDS)]
ORDER_DATA = [("Header", HEADER_FIELDS), ("Doc", ORDER_DOC_FIELDS), ("Lines", ORDER_LINE_FIELDS)]
MAKER_SIGNS = [("制单人", "Doc.ZDManName"), ("审核人", "Doc.CheckManName"), ("经手人", "Doc.SellManName")]
AMOUNT_CAPS = ("金额大写", "SUM(Lines.Moneys)|大写")
REMARK = ("备注", "Doc.Note")


def stock_templates():
    t = {}
    t["其他入库单"] = line_document("其他入库单", [
        ("单据编号", "Doc.InOutNo"), ("单据日期", "Doc.InOutDate|" + DATE), ("入库库房", "Doc.StoreName"),
        ("往来单位", "Doc.ClientName"), ("部门", "Doc.DepartName"), ("责任人", "Doc.SellManName"),
        ("领用人", "Doc.ShiyongManName")],
        goods_columns("进价"), STOCK_SUMS, [AMOUNT_CAPS, REMARK],
        MAKER_SIGNS + [("库管员", "")], STOCK_DATA)
    t["其他出库单"] = line_document("其他出库单", [
        ("单据编号", "Doc.InOutNo"), ("单据日期", "Doc.InOutDate|" + DATE), ("出库库房", "Doc.StoreName"),
        ("往来单位", "Doc.ClientName"), ("部门", "Doc.DepartName"), ("责任人", "Doc.SellManName"),
        ("领用人", "Doc.ShiyongManName"), ("业务单号", "Doc.YewuCode")],
        goods_columns(), STOCK_SUMS, [AMOUNT_CAPS, REMARK],
        MAKER_SIGNS + [("领用人签字", "")], STOCK_DATA)
    t["调拨单"] = line_document("调拨单", [
        ("单据编号", "Doc.InOutNo"), ("单据日期", "Doc.InOutDate|" + DATE), ("部门", "Doc.DepartName"),
        ("调出库房", "Doc.OutStoreName"), ("调入库房", "Doc.InStoreName"), ("责任人", "Doc.SellManName"),
        ("拉货日期", "Doc.SonghuoDate|" + DATETIME)],
        goods_columns(), STOCK_SUMS, [REMARK],
        MAKER_SIGNS + [("收货人", "")], STOCK_DATA)
    t["盘点单"] = line_document("盘点单", [
        ("单据编号", "Doc.InOutNo"), ("单据日期", "Doc.InOutDate|" + DATE), ("库房", "Doc.StoreName"),
        ("部门", "Doc.DepartName"), ("责任人", "Doc.SellManName")],
        goods_columns(), STOCK_SUMS, [REMARK],
        MAKER_SIGNS + [("盘点人", "")], STOCK_DATA)
    cols = goods_columns()
    cols.insert(1, ("方向", "Lines.Direction", 9, "center"))
    t["组装拆分单"] = line_document("组装拆分单", [
        ("单据编号", "Doc.InOutNo"), ("单据日期", "Doc.InOutDate|" + DATE), ("部门", "Doc.DepartName"),
        ("出库库房", "Doc.OutStoreName"), ("入库库房", "Doc.InStoreName"), ("责任人", "Doc.SellManName")],
        cols, {}, [("出库金额", "Doc.DJMoneys|" + MONEY), ("入库金额", "Doc.InDJMoneys|" + MONEY), REMARK],
        MAKER_SIGNS + [("库管员", "")], STOCK_DATA)
    t["调价单"] = line_document("调价单", [
        ("单据编号", "Doc.InOutNo"), ("单据日期", "Doc.InOutDate|" + DATE), ("调整库房", "Doc.StoreName"),
        ("往来单位", "Doc.ClientName"), ("部门", "Doc.DepartName"), ("责任人", "Doc.SellManName")],
        [("序号", "Lines.LineNo", 8, "center"), ("商品编号", "Lines.SelfCode", 18, "left"),
         ("商品名称", "Lines.GoodsName", 28, "left"), ("型号", "Lines.Model", 14, "left"),
         ("规格", "Lines.Style", 14, "left"), ("单位", "Lines.Unit", 9, "center"),
         ("数量", "Lines.Amount", 13, "right"), ("原价", "Lines.SalePrice|" + MONEY, 14, "right"),
         ("原金额", "Lines.Moneys|" + MONEY, 17, "right"), ("新价", "Lines.InSalePrice|" + MONEY, 14, "right"),
         ("新金额", "Lines.InMoneys|" + MONEY, 17, "right"), ("说明", "Lines.Notes", 16, "left")],
        {"Lines.Amount": "", "Lines.Moneys|" + MONEY: MONEY, "Lines.InMoneys|" + MONEY: MONEY},
        [("金额差异(新价-原价)", "SUM(Lines.DiffMoneys)|" + MONEY), REMARK],
        MAKER_SIGNS, STOCK_DATA)
    t["采购入库单"] = line_document("采购入库单", [
        ("单据编号", "Doc.InOutNo"), ("入库日期", "Doc.InOutDate|" + DATE), ("入库库房", "Doc.StoreName"),
        ("供应商", "Doc.ClientName"), ("联系人", "Doc.Connector"), ("电话", "Doc.TelePhone"),
        ("部门", "Doc.DepartName"), ("采购员", "Doc.SellManName"), ("采购计划", "Doc.OldInOutNo")],
        goods_columns("进价"), STOCK_SUMS, [AMOUNT_CAPS, REMARK],
        MAKER_SIGNS + [("库管员", "")], STOCK_DATA)
    t["采购退货单"] = line_document("采购退货单", [
        ("单据编号", "Doc.InOutNo"), ("退货日期", "Doc.InOutDate|" + DATE), ("库房", "Doc.StoreName"),
        ("供应商", "Doc.ClientName"), ("联系人", "Doc.Connector"), ("电话", "Doc.TelePhone"),
        ("部门", "Doc.DepartName"), ("经手人", "Doc.SellManName"), ("原入库单", "Doc.TuiInOutNo")],
        goods_columns("进价"), STOCK_SUMS, [AMOUNT_CAPS, REMARK],
        MAKER_SIGNS + [("库管员", "")], STOCK_DATA)
    t["采购调价单"] = line_document("采购调价单", [
        ("单据编号", "Doc.InOutNo"), ("调价日期", "Doc.InOutDate|" + DATE), ("库房", "Doc.StoreName"),
        ("供应商", "Doc.ClientName"), ("部门", "Doc.DepartName"), ("经手人", "Doc.SellManName"),
        ("原单号", "Doc.TuiInOutNo")],
        [("序号", "Lines.LineNo", 8, "center"), ("商品编号", "Lines.SelfCode", 18, "left"),
         ("商品名称", "Lines.GoodsName", 30, "left"), ("型号", "Lines.Model", 15, "left"),
         ("规格", "Lines.Style", 15, "left"), ("单位", "Lines.Unit", 9, "center"),
         ("数量", "Lines.Amount", 13, "right"), ("原单价", "Lines.SalePrice|" + MONEY, 15, "right"),
         ("新单价", "Lines.InSalePrice|" + MONEY, 15, "right"), ("调价金额", "Lines.DiffMoneys|" + MONEY, 18, "right"),
         ("说明", "Lines.Notes", 16, "left")],
        {"Lines.Amount": "", "Lines.DiffMoneys|" + MONEY: MONEY}, [REMARK],
        MAKER_SIGNS, STOCK_DATA)
    t["销售出库单"] = line_document("销售出库单", [
        ("单据编号", "Doc.InOutNo"), ("销售日期", "Doc.InOutDate|" + DATE), ("出库库房", "Doc.StoreName"),
        ("客户", "Doc.ClientName"), ("联系人", "Doc.UserName"), ("电话", "Doc.UserTele"),
        ("送货地址", "Doc.UserAddress", 2), ("业务员", "Doc.SellManName"),
        ("部门", "Doc.DepartName"), ("订单号", "Doc.OldInOutNo"), ("发票号", "Doc.Invoice")],
        goods_columns(), STOCK_SUMS,
        [AMOUNT_CAPS, ("实收金额", "Doc.ReceMoneys|" + MONEY), REMARK],
        MAKER_SIGNS[:2] + [("业务员", "Doc.SellManName"), ("客户签收", "")], STOCK_DATA)
    t["销售退货单"] = line_document("销售退货单", [
        ("单据编号", "Doc.InOutNo"), ("退货日期", "Doc.InOutDate|" + DATE), ("入库库房", "Doc.StoreName"),
        ("客户", "Doc.ClientName"), ("联系人", "Doc.UserName"), ("电话", "Doc.UserTele"),
        ("业务员", "Doc.SellManName"), ("部门", "Doc.DepartName"), ("原销售单", "Doc.TuiInOutNo")],
        goods_columns(), STOCK_SUMS, [AMOUNT_CAPS, REMARK],
        MAKER_SIGNS[:2] + [("业务员", "Doc.SellManName"), ("客户签字", "")], STOCK_DATA)
    for name, caption in (("生产材料入库单", "入库日期"), ("生产材料单", "领料日期")):
        t[name] = line_document(name, [
            ("单据编号", "Doc.InOutNo"), (caption, "Doc.InOutDate|" + DATE), ("库房", "Doc.StoreName"),
            ("生产单号", "Doc.YewuCode"), ("部门", "Doc.DepartName"), ("经手人", "Doc.SellManName")],
            goods_columns(), STOCK_SUMS, [AMOUNT_CAPS, REMARK],
            MAKER_SIGNS + [("库管员", "")], STOCK_DATA)
    for name, title in (("生产入库单", "生产入库单"), ("半成品转成品单", "半成品转成品单")):
        t[name] = record_document(title, [
            ("入库单号", "Doc.NewInOutNo"), ("入库日期", "Doc.NewInOutDate|" + DATE),
            ("生产单号", "Doc.InOutNo"), ("库房", "Doc.StoreName"),
            ("客户", "Doc.ClientName"), ("部门", "Doc.DepartName"),
            ("商品编号", "Doc.Selfcode"), ("商品", "Doc.GoodsInfo"),
            ("生产数量", "Doc.MadeNumber"), ("商品状态", "Doc.GoodsState"),
            ("本次入库", "Doc.NewNumber"), ("入库金额", "Doc.NewMoneys|" + MONEY),
            ("已入库", "Doc.SuccNumber"), ("未入库", "Doc.NoSuccNumber"),
            ("半成品数", "Doc.BanCengNumber"), ("设计编号", "Doc.DesignCode"),
            ("经手人", "Doc.NewSellMan"), ("质检员", "Doc.MassMan"),
            ("备注", "Doc.NewNote", 2, 12)],
            [("制单人", "Doc.ZDName"), ("质检员", ""), ("库管员", "")],
            [("Doc", INTAKE_FIELDS)], company="Doc.COMname", phone="Doc.COMtel", who="Doc.ZDName")
    return t


def order_templates():
    t = {}
    cols = goods_columns()
    cols.insert(-1, ("已到货", "Lines.FHAmount", 12, "right"))
    t["采购计划单"] = line_document("采购计划单", [
        ("单据编号", "Doc.InOutNo"), ("计划日期", "Doc.InOutDate|" + DATE), ("库房", "Doc.StoreName"),
        ("供应商", "Doc.ClientName"), ("联系人", "Doc.Connector"), ("电话", "Doc.TelePhone"),
        ("部门", "Doc.DepartName"), ("采购员", "Doc.SellManName"), ("到货日期", "Doc.DaohuoDate|" + DATE)],
        cols, STOCK_SUMS, [AMOUNT_CAPS, REMARK], MAKER_SIGNS, ORDER_DATA)
    cols = goods_columns()
    cols.insert(-1, ("已发货", "Lines.FHAmount", 12, "right"))
    t["销售订单"] = line_document("销售订单", [
        ("单据编号", "Doc.InOutNo"), ("订单日期", "Doc.InOutDate|" + DATE), ("库房", "Doc.StoreName"),
        ("客户", "Doc.ClientName"), ("联系人", "Doc.UserName"), ("电话", "Doc.UserTele"),
        ("地址", "Doc.UserAddress", 2), ("交货日期", "Doc.DaohuoDate|" + DATE),
        ("业务员", "Doc.SellManName"), ("部门", "Doc.DepartName")],
        cols, STOCK_SUMS, [AMOUNT_CAPS, REMARK],
        MAKER_SIGNS[:2] + [("业务员", "Doc.SellManName"), ("客户确认", "")], ORDER_DATA)
    t["生产计划单"] = line_document("生产计划单", [
        ("单据编号", "Doc.InOutNo"), ("计划日期", "Doc.InOutDate|" + DATE), ("库房", "Doc.StoreName"),
        ("部门", "Doc.DepartName"), ("负责人", "Doc.SellManName"), ("完工日期", "Doc.DaohuoDate|" + DATE),
        ("计划产品", "=[Doc.PlanSelfCode] [Doc.PlanGoodsName] [Doc.PlanModel] [Doc.PlanStyle]", 2),
        ("计划数量", "=[Doc.PlanNumber] [Doc.PlanUnit]")],
        goods_columns(with_state=True), STOCK_SUMS, [REMARK], MAKER_SIGNS, ORDER_DATA)
    return t


NOTE_DATA = [("Note", NOTE_FIELDS), ("Header", HEADER_FIELDS), ("Lines", DELIVERY_LINE_FIELDS)]


def delivery_templates():
    t = {}
    for name, pickup, with_lines in (("送货单", False, False), ("送货明细单", False, True),
                                     ("拉货单", True, False), ("拉货明细单", True, True)):
        verb = "拉货" if pickup else "送货"
        fields = [("配送单号", "Note.DelCode"), (verb + "日期", "Note.DelDate|" + DATETIME),
                  ("单据号", "Note.InOutNo"),
                  ("供应商" if pickup else "客户", "Note.ClientName"), ("联系人", "Note.UserName"),
                  ("电话", "Note.UserTele"),
                  ((verb + "地址"), "Note.UserAddress", 2), ("车牌号", "Note.CarCPH"),
                  (verb + "人员", "=[Note.SongLaManName] [Note.SongLaManTel]"), ("搬运人员", "Note.TruckManName", 2)]
        signs = [("制单人", "Header.ZDName"), (verb + "人", ""), ("收货人签字" if not pickup else "发货人签字", "")]
        if with_lines:
            cols = [("序号", "Lines.LineNo", 8, "center"), ("商品编号", "Lines.SelfCode", 18, "left"),
                    ("商品名称", "Lines.GoodsName", 32, "left"), ("型号", "Lines.Model", 16, "left"),
                    ("规格", "Lines.Style", 16, "left"), ("单位", "Lines.Unit", 9, "center"),
                    ("数量", "Lines.Amount", 14, "right"), ("单价", "Lines.SalePrice|" + MONEY, 15, "right"),
                    ("金额", "Lines.Moneys|" + MONEY, 18, "right"), ("说明", "Lines.Notes", 20, "left")]
            t[name] = line_document(name, fields, cols, STOCK_SUMS,
                                    [AMOUNT_CAPS, ("备注", "=[Note.Notes] [Note.DocNote]")], signs, NOTE_DATA,
                                    number="Note.DelCode")
        else:
            t[name] = money_document(name, [
                ("配送单号", "Note.DelCode"), (verb + "日期", "Note.DelDate|" + DATETIME),
                ("单据号", "Note.InOutNo"), ("供应商" if pickup else "客户", "Note.ClientName"),
                ("联系人", "=[Note.UserName] [Note.UserTele]"), ("车牌号", "Note.CarCPH"),
                (verb + "地址", "Note.UserAddress", 2),
                (verb + "人员", "=[Note.SongLaManName] [Note.SongLaManTel]"), ("搬运人员", "Note.TruckManName"),
                ("货物", "Note.GoodsInfo", 2), (verb + "总量", "Note.GoodsNumber"), ("备注", "Note.Notes")],
                None, signs, NOTE_DATA)
    t["其他配送单"] = money_document("其他配送单", [
        ("配送单号", "Note.DelCode"), ("配送日期", "Note.DelDate|" + DATETIME),
        ("配送类型", "Note.OntherTypeName"), ("车牌号", "Note.CarCPH"),
        ("负责人", "=[Note.SongLaManName] [Note.SongLaManTel]"), ("搬运人员", "Note.TruckManName"),
        ("联系人", "=[Note.UserName] [Note.UserTele]"), ("地址", "Note.UserAddress"),
        ("货物", "Note.GoodsInfo", 2), ("数量", "Note.GoodsNumber"), ("费用合计", "Note.FeeTotal|" + MONEY),
        ("备注", "Note.Notes", 2)],
        None, [("制单人", "Header.ZDName"), ("负责人", ""), ("收货人签字", "")], NOTE_DATA)
    return t


def doc(fields):
    return [("Header", HEADER_FIELDS), ("Doc", fields)]


CAR_COMMON = ["Recnum", "DanjuType", "Danhao", "CarCPH", "CarName", "DanDate", "BeginDate", "EndDate", "NextDate",
              "DepartName", "JsManName", "InputManName", "CheckManName", "PrintManName", "Notes", "InfoCode",
              "DanLianxiName", "DanLianxiAdder", "DanLianxiTel", "RanyouTypeName", "DanjuName", "DanjuName2",
              "DanjuName3", "DanjuName4", "DanjuName5", "DanjuName6", "DanjuName6Name", "InfoAdder", "JiashiYuan",
              "JiashiYuanName", "DanPrice", "DanPrice2", "DanPrice3", "DanPrice4", "DanNumber", "DanNumber2",
              "DanMoney"]
FIX_COMMON = ["Recnum", "DanjuType", "Danhao", "FixCode", "FixName", "FixModel", "FixUnit", "DanDate", "BeginDate",
              "EndDate", "NextDate", "DepartName", "JsManName", "InputManName", "CheckManName", "PrintManName",
              "Notes", "FixNote", "InfoCode", "RanyouTypeName", "DanLianxiName", "DanLianxiAdder", "DanLianxiTel",
              "InfoAdder", "ChuliMan", "ChuliInfo", "ChuliResult", "DanPrice", "DanPrice2", "DanPrice3", "DanPrice4",
              "DanMoney", "DanNumber"]
CHECK_LINES = ["LineNo", "TypeName", "MinTypeName", "BeginValue", "EndValue", "CheckValue", "ResultText", "ResultNote"]
RECORD_SIGNS = [("制单人", "Doc.InputManName"), ("审核人", "Doc.CheckManName"), ("经办人", "Doc.JsManName")]


def record_templates():
    t = {}
    car_head = [("单据编号", "Doc.Danhao"), ("制单日期", "Doc.DanDate|" + DATE), ("车牌号", "Doc.CarCPH"),
                ("车辆名称", "Doc.CarName")]
    note = ("备注", "Doc.Notes", 2, 12)
    car = doc(CAR_COMMON)
    t["车辆清理单"] = record_document("车辆清理单", [
        ("车牌号", "Doc.CarCPH"), ("车辆名称", "Doc.CarName"), ("车辆类型", "Doc.CarTypeName"),
        ("所属部门", "Doc.DepartName"), ("购买日期", "Doc.BuyDate|" + DATE), ("购买价格", "Doc.BuyPrice|" + MONEY),
        ("清理方式", "Doc.ChuliFlagName"), ("清理日期", "Doc.ChuliDate|" + DATE),
        ("处理部门", "Doc.ChuliDepartName"), ("处理人", "Doc.ChuliManName"),
        ("单位个人", "Doc.ChuliName"), ("处理金额", "Doc.ChuliMoneys|" + MONEY),
        ("清理说明", "Doc.ChuliNote", 2, 14)],
        [("制单人", "Header.ZDName"), ("审核人", ""), ("经办人", "Doc.ChuliManName")],
        doc(["CarCPH", "CarName", "CarTypeName", "DepartName", "BuyDate", "BuyPrice", "ChuliFlagName", "ChuliDate",
             "ChuliDepartName", "ChuliManName", "ChuliName", "ChuliMoneys", "ChuliNote", "JsyManName",
             "InputManName"]))
    t["内部用车单"] = record_document("内部用车单", car_head + [
        ("用车部门", "Doc.DepartName"), ("用车人员", "Doc.JiashiYuanName"),
        ("用车日期", "Doc.BeginDate|" + DATETIME), ("到期日期", "Doc.NextDate|" + DATETIME),
        ("还车日期", "Doc.EndDate|" + DATE), ("目的地", "Doc.InfoAdder"),
        ("出车里程", "Doc.DanNumber"), ("收车里程", "Doc.DanNumber2"),
        ("油费", "Doc.DanPrice|" + MONEY), ("过路费", "Doc.DanPrice2|" + MONEY),
        ("停车费", "Doc.DanPrice3|" + MONEY), ("其他费用", "Doc.DanPrice4|" + MONEY),
        ("总费用", "Doc.DanMoney|" + MONEY), ("经办人", "Doc.JsManName"),
        ("用车事由", "Doc.DanjuName", 2, 12), ("还车情况", "Doc.DanjuName2", 2, 12), note],
        RECORD_SIGNS, car)
    t["车辆年检单"] = record_document("车辆年检单", car_head + [
        ("部门", "Doc.DepartName"), ("年检单号", "Doc.InfoCode"),
        ("年检日期", "Doc.BeginDate|" + DATE), ("到期日期", "Doc.EndDate|" + DATE),
        ("车管所", "Doc.DanLianxiName"), ("年检金额", "Doc.DanMoney|" + MONEY),
        ("经办人", "Doc.JsManName"), note],
        RECORD_SIGNS, car)
    t["车辆保险单"] = record_document("车辆保险单", car_head + [
        ("部门", "Doc.DepartName"), ("保险单号", "Doc.InfoCode"),
        ("保险公司", "Doc.DanLianxiName"), ("保险类型", "Doc.RanyouTypeName"),
        ("开始日期", "Doc.BeginDate|" + DATE), ("结束日期", "Doc.EndDate|" + DATE),
        ("投保金额", "Doc.DanMoney|" + MONEY), ("经办人", "Doc.JsManName"), note],
        RECORD_SIGNS, car)
    t["车辆维修保养单"] = record_document("车辆维修保养单", car_head + [
        ("部门", "Doc.DepartName"), ("维保单号", "Doc.InfoCode"),
        ("维保公司", "Doc.DanLianxiName"), ("维保类型", "Doc.RanyouTypeName"),
        ("联系地址", "Doc.DanLianxiAdder"), ("联系电话", "Doc.DanLianxiTel"),
        ("维保日期", "Doc.BeginDate|" + DATE), ("完工日期", "Doc.EndDate|" + DATE),
        ("下次保养", "Doc.NextDate|" + DATE), ("经办人", "Doc.JsManName"),
        ("上门费", "Doc.DanPrice|" + MONEY), ("人工费", "Doc.DanPrice2|" + MONEY),
        ("材料费", "Doc.DanPrice3|" + MONEY), ("其他费", "Doc.DanPrice4|" + MONEY),
        ("总费用", "Doc.DanMoney|" + MONEY), ("总费用大写", "Doc.DanMoney|大写"),
        ("维保内容", "Doc.DanjuName", 2, 12), ("处理措施", "Doc.DanjuName2", 2, 12), note],
        RECORD_SIGNS, car)
    t["车辆加油单"] = record_document("车辆加油单", car_head + [
        ("部门", "Doc.DepartName"), ("加油单号", "Doc.InfoCode"),
        ("加油站", "Doc.DanLianxiName"), ("加油地址", "Doc.DanLianxiAdder"),
        ("燃油类型", "Doc.RanyouTypeName"), ("加油日期", "Doc.BeginDate|" + DATE),
        ("加油单价", "Doc.DanPrice|" + MONEY), ("加油量", "Doc.DanNumber"),
        ("加油金额", "Doc.DanMoney|" + MONEY), ("经办人", "Doc.JsManName"), note],
        RECORD_SIGNS, car)
    t["车辆违章单"] = record_document("车辆违章单", car_head + [
        ("部门", "Doc.DepartName"), ("违章单号", "Doc.InfoCode"),
        ("违章日期", "Doc.BeginDate|" + DATE), ("处理日期", "Doc.EndDate|" + DATE),
        ("违章地点", "Doc.InfoAdder"), ("驾驶员", "Doc.JiashiYuan"),
        ("责任人", "Doc.DanjuName6Name"), ("交管部门", "Doc.DanjuName4"),
        ("责任方", "Doc.DanjuName5"), ("处罚金额", "Doc.DanPrice|" + MONEY),
        ("违章原因", "Doc.DanjuName", 2, 10), ("处罚情况", "Doc.DanjuName2", 2, 10),
        ("处理情况", "Doc.DanjuName3", 2, 10), ("经办人", "Doc.JsManName"), ("备注", "Doc.Notes")],
        RECORD_SIGNS, car)
    t["车辆事故单"] = record_document("车辆事故单", car_head + [
        ("部门", "Doc.DepartName"), ("事故单号", "Doc.InfoCode"),
        ("事故日期", "Doc.BeginDate|" + DATE), ("处理日期", "Doc.EndDate|" + DATE),
        ("发生地点", "Doc.InfoAdder"), ("驾驶员", "Doc.JiashiYuan"),
        ("维修公司", "Doc.DanLianxiName"), ("维修地址", "Doc.DanLianxiAdder"),
        ("判定人", "Doc.DanjuName4"), ("责任方", "Doc.DanjuName5"),
        ("保险公司", "Doc.DanjuName6"), ("经办人", "Doc.JsManName"),
        ("车损金额", "Doc.DanPrice|" + MONEY), ("赔偿金额", "Doc.DanPrice2|" + MONEY),
        ("事故说明", "Doc.DanjuName", 2, 12), ("处理情况", "Doc.DanjuName2", 2, 12),
        ("处理结果", "Doc.DanjuName3", 2, 10), note],
        RECORD_SIGNS, car)
    t["工作计划单"] = record_document("工作计划单", [
        ("计划单号", "Doc.JihuaCode"), ("计划日期", "Doc.PlanDate|" + DATE),
        ("计划类型", "Doc.JihuaTypeName"), ("部门", "Doc.DepartName"),
        ("责任人", "Doc.ZherenManName"), ("开始日期", "Doc.BeginDate|" + DATE),
        ("完成期限", "Doc.EndDate|" + DATE), ("完成日期", "Doc.SjWanchengDate|" + DATE),
        ("工作内容", "Doc.MailTile", 2, 22), ("完成结果", "Doc.ResultFlagName"), ("", ""),
        ("结果说明", "Doc.ResultNote", 2, 12), note],
        RECORD_SIGNS[:2] + [("责任人", "Doc.ZherenManName")],
        doc(["Recnum", "JihuaCode", "PlanDate", "JihuaType", "JihuaTypeName", "MailTile", "BeginDate", "EndDate",
             "DepartName", "ZherenManName", "Notes", "InputManName", "ResultFlagName", "ResultNote",
             "SjWanchengDate", "CheckManName", "PrintManName", "CheckDate"]))
    t["加班请假单"] = record_document("加班请假单", [
        ("单据编号", "Doc.Danhao"), ("制单日期", "Doc.DanDate|" + DATE),
        ("类型", "Doc.InoutTypeName"), ("人员", "Doc.C_name"),
        ("部门", "Doc.DepartName"), ("日期类型", "Doc.WorkDayTypeName"),
        ("开始时间", "Doc.BeginDate|" + DATETIME), ("结束时间", "Doc.EndDate|" + DATETIME),
        ("时段", "Doc.WorkTimeDuanName"), ("小时数", "Doc.HourAmount"),
        ("补助金额", "Doc.BuZhuMoneys|" + MONEY), ("扣款金额", "Doc.KouMoneys|" + MONEY),
        ("说明", "Doc.Notes", 2, 14)],
        [("制单人", "Doc.InputManName"), ("审核人", "Doc.CheckManName"), ("本人签字", "")],
        doc(["Recnum", "Danhao", "InoutTypeName", "DanDate", "WorkDayTypeName", "WorkTimeDuanName", "C_code", "C_name",
             "BeginDate", "EndDate", "DepartName", "HourAmount", "BuZhuMoneys", "KouMoneys", "Notes", "InputManName",
             "CheckManName", "PrintManName"]))
    fix = doc(FIX_COMMON)
    fix_head = [("单据编号", "Doc.Danhao"), ("制单日期", "Doc.DanDate|" + DATE), ("资产编号", "Doc.FixCode"),
                ("资产名称", "Doc.FixName"), ("型号", "Doc.FixModel"), ("部门", "Doc.DepartName")]
    t["资产减少单"] = record_document("资产减少单", [
        ("资产编号", "Doc.FixCode"), ("资产名称", "Doc.FixName"), ("资产型号", "Doc.FixModel"),
        ("资产类别", "Doc.FixClassName"), ("所属部门", "Doc.DepartName"), ("资产金额", "Doc.SumMoneys|" + MONEY),
        ("已折金额", "Doc.YiZheMoneys|" + MONEY), ("净值", "Doc.SyuMoneys|" + MONEY),
        ("减少方式", "Doc.ChuliFlagName"), ("减少日期", "Doc.ChuliDate|" + DATE),
        ("处理部门", "Doc.ChuliDepartName"), ("处理人员", "Doc.ChuliManName"),
        ("单位个人", "Doc.ChuliName"), ("处理金额", "Doc.ChuliMoneys|" + MONEY),
        ("减少说明", "Doc.ChuliNote", 2, 14)],
        [("制单人", "Header.ZDName"), ("审核人", ""), ("经办人", "Doc.ChuliManName")],
        doc(["FixID", "FixCode", "FixName", "FixModel", "FixUnit", "FixClassName", "DepartName", "SumMoneys",
             "YiZheMoneys", "SyuMoneys", "ChuliFlagName", "ChuliDate", "ChuliDepartName", "ChuliManName", "ChuliName",
             "ChuliMoneys", "ChuliNote", "InputManName"]))
    t["设备事故单"] = record_document("设备事故单", fix_head + [
        ("事故日期", "Doc.BeginDate|" + DATE), ("处理日期", "Doc.EndDate|" + DATE),
        ("发生地点", "Doc.InfoAdder"), ("当事人", "Doc.DanLianxiName"),
        ("处理人", "Doc.ChuliMan"), ("维修地址", "Doc.DanLianxiAdder"),
        ("损失金额", "Doc.DanPrice|" + MONEY), ("处理结果", "Doc.ChuliResult"),
        ("事故说明", "Doc.FixNote", 2, 12), ("处理情况", "Doc.ChuliInfo", 2, 12), note],
        RECORD_SIGNS, fix)
    t["设备维修保养单"] = record_document("设备维修保养单", fix_head + [
        ("维保单号", "Doc.InfoCode"), ("维保类型", "Doc.RanyouTypeName"),
        ("维保公司", "Doc.DanLianxiName"), ("联系电话", "Doc.DanLianxiTel"),
        ("联系地址", "Doc.DanLianxiAdder", 2),
        ("维保日期", "Doc.BeginDate|" + DATE), ("完工日期", "Doc.EndDate|" + DATE),
        ("下次保养", "Doc.NextDate|" + DATE), ("上门费", "Doc.DanPrice|" + MONEY),
        ("人工费", "Doc.DanPrice2|" + MONEY), ("材料费", "Doc.DanPrice3|" + MONEY),
        ("其他费", "Doc.DanPrice4|" + MONEY), ("总费用", "Doc.DanMoney|" + MONEY),
        ("维保内容", "Doc.FixNote", 2, 12), ("处理措施", "Doc.ChuliInfo", 2, 12), note],
        RECORD_SIGNS, fix)
    t["设备能耗单"] = record_document("设备能耗单", fix_head + [
        ("能耗单号", "Doc.InfoCode"), ("能耗类型", "Doc.RanyouTypeName"),
        ("能耗日期", "Doc.BeginDate|" + DATE), ("能耗单价", "Doc.DanPrice|" + MONEY),
        ("能耗量", "Doc.DanNumber"), ("能耗金额", "Doc.DanMoney|" + MONEY),
        ("能耗说明", "Doc.FixNote", 2, 10), note],
        RECORD_SIGNS, fix)
    t["设备巡检单"] = record_document("设备巡检单", fix_head + [
        ("巡检单号", "Doc.InfoCode"), ("巡检类型", "Doc.RanyouTypeName"),
        ("巡检日期", "Doc.BeginDate|" + DATE), ("结束日期", "Doc.EndDate|" + DATE),
        ("下次巡检", "Doc.NextDate|" + DATE), ("巡检人员", "Doc.DanLianxiName"),
        ("负责人", "Doc.ChuliMan"), ("巡检结果", "Doc.ChuliResult"),
        ("巡检说明", "Doc.FixNote", 2, 10), ("备注", "Doc.Notes", 2)],
        RECORD_SIGNS, fix + [("Lines", CHECK_LINES)],
        lines=[("序号", "Lines.LineNo", 8, "center"), ("检查项目", "Lines.TypeName", 26, "left"),
               ("检查内容", "Lines.MinTypeName", 30, "left"), ("下限", "Lines.BeginValue", 12, "right"),
               ("上限", "Lines.EndValue", 12, "right"), ("检查值", "Lines.CheckValue", 12, "right"),
               ("结果", "Lines.ResultText", 12, "center"), ("说明", "Lines.ResultNote", 30, "left")],
        page=A4_PAGE)
    t["设备租借单"] = record_document("设备租借单", fix_head + [
        ("租借单号", "Doc.InfoCode"), ("租借人员", "Doc.DanLianxiName"),
        ("租借日期", "Doc.BeginDate|" + DATE), ("归还日期", "Doc.NextDate|" + DATE),
        ("租借说明", "Doc.FixNote", 2, 10), note],
        RECORD_SIGNS[:2] + [("租借人签字", "")], fix)
    t["生产报价单"] = record_document("生产报价单", [
        ("报价单号", "Doc.MadeBaoCode"), ("制单日期", "Doc.DanDate|" + DATE),
        ("客户", "Doc.ClientName"), ("报价日期", "Doc.BaoPriceDate|" + DATE),
        ("联系人", "Doc.UserName"), ("电话", "Doc.UserTele"),
        ("地址", "Doc.UserAddress", 2),
        ("商品编号", "Doc.SelfCode"), ("商品名称", "Doc.GoodsName"),
        ("型号", "Doc.Model"), ("规格", "Doc.Style"),
        ("报价单价", "Doc.BaoPrice|" + MONEY), ("报价数量", "=[Doc.BaoNumber] [Doc.Unit]"),
        ("报价金额", "Doc.BaoMoneys|" + MONEY), ("金额大写", "Doc.BaoMoneys|大写"),
        ("成交单价", "Doc.SuccPrice|" + MONEY), ("成交数量", "Doc.SuccNumber"),
        ("报价人", "Doc.SellManName"), ("部门", "Doc.DepartName"),
        ("说明", "Doc.Notes", 2, 14)],
        [("制单人", "Doc.InputManName"), ("审核人", "Doc.CheckManName"), ("客户确认", "")],
        doc(["PriceID", "MadeBaoCode", "DanDate", "BaoPriceDate", "ClientCode", "ClientName", "Connector", "TelePhone",
             "UserName", "UserTele", "UserAddress", "SelfCode", "GoodsName", "Model", "Style", "Unit", "BaoPrice",
             "BaoNumber", "BaoMoneys", "SuccPrice", "SuccNumber", "SuccMoneys", "SuccDate", "SuccNote", "SellManName",
             "DepartName", "InputManName", "CheckManName", "Notes"]))
    made = doc(["FuRecNum", "DanjuType", "Danhao", "DanDate", "BeginDate", "EndDate", "NextDate", "InfoCode",
                "SelfCode", "GoodsName", "Model", "Style", "Unit", "RanyouTypeName", "CheckNumber", "HegeNumber",
                "HegeLv", "DanLianxiName", "ChuliMan", "ChuliResult", "FuNotes", "Notes", "DepartName", "JsManName",
                "InputManName", "CheckManName", "PrintManName"]) + [("Lines", CHECK_LINES)]
    t["安全巡检单"] = record_document("安全巡检单", [
        ("单据编号", "Doc.Danhao"), ("制单日期", "Doc.DanDate|" + DATE),
        ("生产单号", "Doc.InfoCode"), ("巡检类型", "Doc.RanyouTypeName"),
        ("巡检日期", "Doc.BeginDate|" + DATE), ("下次巡检", "Doc.NextDate|" + DATE),
        ("巡检人", "Doc.DanLianxiName"), ("负责人", "Doc.ChuliMan"),
        ("部门", "Doc.DepartName"), ("说明", "Doc.FuNotes"),
        ("巡检结果", "Doc.ChuliResult", 2, 10), ("备注", "Doc.Notes", 2)],
        RECORD_SIGNS, made,
        lines=[("序号", "Lines.LineNo", 8, "center"), ("检查项目", "Lines.TypeName", 30, "left"),
               ("检查内容", "Lines.MinTypeName", 40, "left"), ("结果", "Lines.ResultText", 14, "center"),
               ("说明", "Lines.ResultNote", 40, "left")],
        page=A4_PAGE)
    t["质量检查单"] = record_document("质量检查单", [
        ("单据编号", "Doc.Danhao"), ("制单日期", "Doc.DanDate|" + DATE),
        ("生产单号", "Doc.InfoCode"), ("检查日期", "Doc.BeginDate|" + DATE),
        ("商品", "=[Doc.SelfCode] [Doc.GoodsName] [Doc.Model] [Doc.Style]", 2),
        ("抽检数量", "Doc.CheckNumber"), ("合格数量", "Doc.HegeNumber"),
        ("合格率(%)", "Doc.HegeLv|#0.00"), ("检查人", "Doc.DanLianxiName"),
        ("负责人", "Doc.ChuliMan"), ("部门", "Doc.DepartName"),
        ("检查结果", "Doc.ChuliResult", 2, 10), ("说明", "Doc.FuNotes"), ("备注", "Doc.Notes")],
        RECORD_SIGNS, made,
        lines=[("序号", "Lines.LineNo", 8, "center"), ("检查项目", "Lines.TypeName", 26, "left"),
               ("检查内容", "Lines.MinTypeName", 32, "left"), ("下限", "Lines.BeginValue", 12, "right"),
               ("上限", "Lines.EndValue", 12, "right"), ("检查值", "Lines.CheckValue", 12, "right"),
               ("结果", "Lines.ResultText", 12, "center"), ("说明", "Lines.ResultNote", 26, "left")],
        page=A4_PAGE)
    return t


def money_templates():
    t = {}
    money = doc(MONEY_DOC_FIELDS)
    accounts = ("结算账户", "=[Doc.CashName] [Doc.CashMoney|#0.00] [Doc.BankName] [Doc.BankMoney|#0.00] "
                "[Doc.BankName2] [Doc.BankMoney2|#0.00] [Doc.BankName3] [Doc.BankMoney3|#0.00]", 2)
    sign = [("制单人", "Doc.InputManName"), ("审核人", ""), ("经手人", "Doc.SyManName")]
    for name, partner in (("收款单", ("交款人", "=[Doc.UserName][Doc.ClientName]")),
                          ("付款单", ("收款人", "=[Doc.UserName][Doc.ClientName]")),
                          ("销售收款单", ("客户", "Doc.ClientName")),
                          ("采购付款单", ("供应商", "Doc.ClientName")),
                          ("委托付款单", ("委托单位", "Doc.ClientName")),
                          ("收付款单", ("往来单位", "=[Doc.UserName][Doc.ClientName]"))):
        fields = [("单据编号", "Doc.DanJucode"), ("日期", "Doc.SyDate|" + DATE),
                  ("类型", "=[Doc.TypeName]（[Doc.DirectionName]）"), partner,
                  ("源单号", "Doc.CarCode"), ("部门", "Doc.DepartName"),
                  ("摘要", "Doc.ComeNote", 2), accounts]
        if name == "销售收款单":
            fields.insert(5, ("会员", "Doc.CustomName"))
            fields.insert(6, ("会员余额/代金券", "=[Doc.HYMoney|#0.00] / [Doc.DJQMoney|#0.00]"))
        t[name] = money_document(name, fields, "Doc.SumMoneys", sign, money)
    t["账务转移单"] = money_document("账务转移单", [
        ("单据编号", "Doc.DanJucode"), ("日期", "Doc.SyDate|" + DATE),
        ("经手人", "Doc.SyManName"), ("部门", "Doc.DepartName"),
        ("摘要", "Doc.ComeNote", 2)],
        "Doc.SumMoneys", sign, money + [("Lines", ["LineNo"] + MONEY_DOC_FIELDS)],
        lines=[("方向", "Lines.TypeName", 16, "center"), ("现金账户", "Lines.CashName", 30, "left"),
               ("现金金额", "Lines.CashMoney|" + MONEY, 20, "right"), ("银行账户", "Lines.BankName", 30, "left"),
               ("银行金额", "Lines.BankMoney|" + MONEY, 20, "right"), ("金额", "Lines.SumMoneys|" + MONEY, 20, "right")])
    t["会员充值提现单"] = money_document("会员充值提现单", [
        ("单据编号", "Doc.XFCode"), ("日期", "Doc.XFDate|" + DATETIME),
        ("会员编号", "Doc.CustomCode"), ("会员名称", "Doc.CustomName"),
        ("电话", "Doc.CustomTel"), ("类型", "Doc.XFtypeName"),
        ("原余额", "Doc.OldCzMoneys|" + MONEY), ("现余额", "Doc.NewCzMoneys|" + MONEY),
        ("部门", "Doc.DepartName"), ("备注", "Doc.Notes")],
        "Doc.CzMoneys", [("制单人", "Doc.InputManName"), ("经办人", "Doc.JsrManName"), ("会员签字", "")],
        doc(["XFRecnum", "XFCode", "XFtype", "XFtypeName", "XFDate", "CustomCode", "CustomName", "CustomTel",
             "CustomAdder", "OldJifen", "Jifen", "NewJifen", "OldCzMoneys", "CzMoneys", "NewCzMoneys", "DhGoodsName",
             "DhNumber", "DepartName", "JsrManName", "InputManName", "PrintManName", "Notes"]))
    t["积分兑换单"] = money_document("积分兑换单", [
        ("单据编号", "Doc.XFCode"), ("日期", "Doc.XFDate|" + DATETIME),
        ("会员编号", "Doc.CustomCode"), ("会员名称", "Doc.CustomName"),
        ("电话", "Doc.CustomTel"), ("兑换礼品", "Doc.DhGoodsName"),
        ("兑换数量", "Doc.DhNumber"), ("原积分", "Doc.OldJifen"),
        ("使用积分", "Doc.Jifen"), ("剩余积分", "Doc.NewJifen"),
        ("部门", "Doc.DepartName"), ("备注", "Doc.Notes")],
        None, [("制单人", "Doc.InputManName"), ("经办人", "Doc.JsrManName"), ("会员签字", "")],
        doc(["XFRecnum", "XFCode", "XFtype", "XFtypeName", "XFDate", "CustomCode", "CustomName", "CustomTel",
             "CustomAdder", "OldJifen", "Jifen", "NewJifen", "OldCzMoneys", "CzMoneys", "NewCzMoneys", "DhGoodsName",
             "DhNumber", "DepartName", "JsrManName", "InputManName", "PrintManName", "Notes"]))
    t["发票"] = money_document("发票登记单", [
        ("发票号码", "Doc.InvoiceCode"), ("开票日期", "Doc.InvoiceDate|" + DATE),
        ("发票类型", "Doc.InvoiceTypeName"), ("收/开", "Doc.InvoiceInoutName"),
        ("往来单位", "Doc.ClientName"), ("名称", "Doc.UserName"),
        ("业务单号", "Doc.YewuCode"), ("部门", "Doc.DepartName"),
        ("摘要", "Doc.Summary", 2), ("备注", "Doc.Notes", 2)],
        "Doc.SumMoneys", [("制单人", "Doc.InputManName"), ("审核人", ""), ("经手人", "")],
        doc(["Recnum", "InvoiceCode", "InvoiceDate", "InvoiceType", "InvoiceTypeName", "InvoiceInout",
             "InvoiceInoutName", "Summary", "ClientCode", "ClientName", "YewuCode", "UserName", "SumMoneys", "Notes",
             "DepartName", "InputManName", "InputDate"]))
    t["计件工资单"] = money_document("计件工资单", [
        ("单据编号", "Doc.Danhao"), ("日期", "Doc.InputDate|" + DATE),
        ("员工", "Doc.SellManName"), ("部门", "Doc.DepartName"),
        ("班次", "Doc.WorkTimeDuanName"), ("计件数量", "Doc.WorkValue"),
        ("开始时间", "Doc.BeginDate|" + DATETIME), ("结束时间", "Doc.EndDate|" + DATETIME),
        ("备注", "Doc.Notes", 2)],
        "Doc.WorkMoneys", [("制单人", "Doc.InputManName"), ("审核人", "Doc.CheckManName"), ("员工签字", "")],
        doc(["GsRecnum", "Danhao", "InputDate", "SellManName", "DepartName", "WorkTimeDuanName", "BeginDate", "EndDate",
             "WorkValue", "WorkMoneys", "Notes", "InputManName", "CheckManName"]))
    return t


def form_templates():
    """Templates printed by forms with a one-row dataset "Doc" of their own."""
    t = {}
    qt = ["COMname", "COMtel", "SKtite", "DanjutypeName", "SKtypeName", "Skcode", "SKMoneys", "SkNote", "Note",
          "InOutDate", "SellMan", "ClientName", "DepartName", "ZDName"]
    own = {"company": "Doc.COMname", "phone": "Doc.COMtel", "who": "Doc.ZDName"}
    for name, item, pay in (("其他收入单", "收入项目", "收款方式"), ("其他费用单", "费用项目", "付款方式")):
        t[name] = money_document(name, [
            ("单据编号", "Doc.Skcode"), ("日期", "Doc.InOutDate|" + DATE),
            (item, "Doc.SKtite"), ("单据类型", "Doc.DanjutypeName"),
            (pay, "Doc.SKtypeName"), ("往来单位", "Doc.ClientName"),
            ("部门", "Doc.DepartName"), ("经手人", "Doc.SellMan"),
            ("内容", "Doc.SkNote", 2), ("备注", "Doc.Note", 2)],
            "Doc.SKMoneys", [("制单人", "Doc.ZDName"), ("审核人", ""), ("经手人", "Doc.SellMan")],
            [("Doc", qt)], **own)
    t["费用申请单"] = money_document("费用申请单", [
        ("单据编号", "Doc.Skcode"), ("日期", "Doc.InOutDate|" + DATE),
        ("费用项目", "Doc.SKtite"), ("付款方式", "Doc.SKtypeName"),
        ("申请人", "Doc.SellMan"), ("部门", "Doc.DepartName"),
        ("往来单位", "Doc.ClientName", 2), ("申请内容", "Doc.SkNote", 2), ("备注", "Doc.Note", 2)],
        "Doc.SKMoneys", [("经办人", "Doc.ZDName"), ("审批人", ""), ("申请人", "Doc.SellMan")],
        [("Doc", [f for f in qt if f != "DanjutypeName"])], **own)
    t["费用报销单"] = money_document("费用报销单", [
        ("单据编号", "Doc.Skcode"), ("日期", "Doc.InOutDate|" + DATE),
        ("费用项目", "Doc.SKtite"), ("付款方式", "Doc.SKtypeName"),
        ("报销人", "Doc.SellMan"), ("部门", "Doc.DepartName"),
        ("抵扣金额", "Doc.DikouMoneys|" + MONEY), ("实际报销", "Doc.SjbxMoneys|" + MONEY),
        ("报销内容", "Doc.SkNote", 2), ("备注", "Doc.Note", 2)],
        "Doc.SKMoneys", [("经办人", "Doc.ZDName"), ("审批人", ""), ("报销人", "Doc.SellMan")],
        [("Doc", [f for f in qt if f != "DanjutypeName"][:7] + ["DikouMoneys", "SjbxMoneys"]
          + [f for f in qt if f != "DanjutypeName"][7:])], **own)
    ys = ["COMname", "COMtel", "DanjutypeName", "SKtypeName", "SFcode", "SKMoneys", "InOutDate", "SellMan",
          "ClientName", "ZDName"]
    for name, partner, verb in (("应收账款单", "客户", "收款"), ("应付账款单", "供应商", "付款")):
        t[name] = money_document(name, [
            ("单据编号", "Doc.SFcode"), ("日期", "Doc.InOutDate|" + DATE),
            (partner, "Doc.ClientName", 2), ("单据类型", "Doc.DanjutypeName"),
            (verb + "方式", "Doc.SKtypeName"), ("经手人", "Doc.SellMan"), ("", "")],
            "Doc.SKMoneys", [("制单人", "Doc.ZDName"), ("审核人", ""), (partner + "签字", "")],
            [("Doc", ys)], **own)
    t["投诉处理单"] = record_document("投诉处理单", [
        ("投诉日期", "Doc.TsDate|" + DATETIME), ("被投诉人", "Doc.BToushuMan"),
        ("部门", "Doc.DepartName"), ("处理人", "Doc.ChuliManName"),
        ("处理状态", "Doc.ChuliFlag"), ("打印人", "Doc.PrintMan"),
        ("处理方式", "Doc.ChuliFangshi", 2, 30)],
        [("制单人", "Doc.ZDName"), ("处理人", "Doc.ChuliManName"), ("客户签字", "")],
        [("Doc", ["COMname", "COMtel", "ChuliFangshi", "ChuliFlag", "BToushuMan", "DepartName", "TsDate",
                  "ChuliManName", "PrintMan", "ZDName"])], **own)
    t["生产完工单"] = record_document("生产完工单", [
        ("生产单号", "Doc.InOutNo"), ("开单日期", "Doc.InOutDate|" + DATE),
        ("库房", "Doc.StoreName"), ("部门", "Doc.DepartName"),
        ("客户", "Doc.ClientName"), ("负责人", "Doc.SellMan"),
        ("商品编号", "Doc.Selfcode"), ("商品", "Doc.GoodsInfo"),
        ("生产数量", "Doc.MadeNumber"), ("单价", "Doc.MadePrice|" + MONEY),
        ("金额", "Doc.DJMoneys|" + MONEY), ("设计编号", "Doc.DesignCode"),
        ("开始日期", "Doc.BeginDate|" + DATE), ("交货日期", "Doc.EndDate|" + DATE),
        ("成品数量", "Doc.SuccNumber"), ("未完成数", "Doc.NoSuccNumber"),
        ("半成品数", "Doc.BanCengNumber"), ("损耗数量", "Doc.SHLV"),
        ("完工日期", "Doc.SuccEndDate|" + DATE), ("完工人", "Doc.SuccEndMan"),
        ("完工说明", "Doc.SuccEndNote", 2, 10),
        ("核算日期", "Doc.CBHSDate|" + DATE), ("核算人", "Doc.CBHSMan"),
        ("材料成本", "Doc.CLCB|" + MONEY), ("人工成本", "Doc.GSCB|" + MONEY),
        ("运输成本", "Doc.YSCB|" + MONEY), ("损耗成本", "Doc.OTCB|" + MONEY),
        ("其他成本", "Doc.OTCB2|" + MONEY), ("其他成本二", "Doc.OTCB3|" + MONEY),
        ("总成本", "Doc.CBMoneys|" + MONEY), ("质检员", "Doc.MassMan"),
        ("成本说明", "Doc.CBNote", 2, 10)],
        [("制单人", "Doc.ZDName"), ("审核人", ""), ("负责人", "Doc.SellMan")],
        [("Doc", ["COMname", "COMtel", "StoreName", "InOutNo", "OldInOutNo", "DesignCode", "MadeBaoCode", "UserName",
                  "UserTele", "UserAddress", "Selfcode", "GoodsInfo", "MadeNumber", "MadePrice", "DJMoneys",
                  "BeginDate", "EndDate", "Notes", "InOutDate", "SellMan", "MassMan", "SafeMan", "ClientCode",
                  "ClientName", "Connector", "TelePhone", "MobilePhone", "Address", "Fax", "DepartName",
                  "SuccNumber", "NoSuccNumber", "BanCengNumber", "SuccEndDate", "SuccEndMan", "SHLV", "SuccEndNote",
                  "CBHSDate", "CBHSMan", "CBMoneys", "CLCB", "GSCB", "YSCB", "OTCB", "OTCB2", "OTCB3", "CBNote",
                  "ZDName"])],
        **own)
    return t


MADE_DOC_FIELDS = ["ScRecNum", "InOutNo", "InOutType", "InOutDate", "MadeNumber", "MadePrice", "DJMoneys", "BeginDate",
                   "EndDate", "Notes", "OldInOutNo", "MadeBaoCode", "DesignCode", "UserName", "UserTele", "UserAddress",
                   "PrintNum", "MadeSelfCode", "MadeGoodsName", "MadeModel", "MadeStyle", "MadeUnit", "StoreName",
                   "ClientName", "DepartName", "SellManName", "SafeManName", "MassManName", "ZDManName", "CheckManName"]
MADE_LINE_FIELDS = ["LineNo", "SelfCode", "ChucangCode", "GoodsName", "Model", "Style", "Unit", "GoodsCode", "GoodsState",
                    "Amount", "SalePrice", "Moneys", "Notes"]


# the production order with its materials (辅料)
def made_order_templates():
    t = {}
    cols = goods_columns(with_state=True)
    cols = [(c[0].replace("商品", "辅料"),) + tuple(c[1:]) for c in cols]
    t["生产单"] = line_document("生产单", [
        ("单据编号", "Doc.InOutNo"), ("单据日期", "Doc.InOutDate|" + DATE), ("库房", "Doc.StoreName"),
        ("门店", "Doc.ClientName"), ("部门", "Doc.DepartName"), ("总负责人", "Doc.SellManName"),
        ("产品", "=[Doc.MadeSelfCode] [Doc.MadeGoodsName] [Doc.MadeModel] [Doc.MadeStyle]", 2),
        ("生产数量", "=[Doc.MadeNumber] [Doc.MadeUnit]"),
        ("开工日期", "Doc.BeginDate|" + DATE), ("完成日期", "Doc.EndDate|" + DATE), ("计划单号", "Doc.OldInOutNo"),
        ("用户", "=[Doc.UserName] [Doc.UserTele]"), ("用户地址", "Doc.UserAddress", 2)],
        cols, STOCK_SUMS, [("备注", "Doc.Notes")],
        [("制单人", "Doc.ZDManName"), ("审核人", "Doc.CheckManName"), ("安全员", "Doc.SafeManName"),
         ("质检员", "Doc.MassManName")],
        [("Header", HEADER_FIELDS), ("Doc", MADE_DOC_FIELDS), ("Lines", MADE_LINE_FIELDS)])
    return t


# the order of the template list ("报表设计"): delivery notes, stock documents, orders,
# records, money documents, then the forms' own
def main():
    groups = [delivery_templates(), stock_templates(), order_templates(), record_templates(), money_templates(),
              form_templates(), made_order_templates()]
    os.makedirs(OUT, exist_ok=True)
    rows = []
    order = 0
    for g in groups:
        for name, tpl in g.items():
            order += 10
            path = os.path.join(OUT, name + ".brt")
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                json.dump(tpl, f, ensure_ascii=False, indent=2)
                f.write("\n")
            height_cm = tpl["page"]["height"] / 10000.0
            rows.append((name + ".brt", height_cm, order))
    with open(SEED, "w", encoding="utf-8", newline="\n") as f:
        f.write("-- The report templates the program ships (the folder Report), one row each, in the order\n"
                "-- of the template list. ReportGao is each template's own page height in centimetres, what\n"
                "-- the designer writes back; only a full page (29.7 cm or more) is ever shortened by it.\n"
                "-- Written by shell/print/templates/make_report_templates.py.\n\n"
                "INSERT INTO ReportSet (ReportName, ReportGao, PxFlag) VALUES\n")
        f.write(",\n".join("    ('%s', %s, %d)" % (n, ("%.2f" % h).rstrip("0").rstrip("."), o) for n, h, o in rows))
        f.write(";\n")
    print("%d templates written to %s" % (len(rows), OUT))


if __name__ == "__main__":
    sys.exit(main())
