-- The data of a delivery or pick-up note.
--
-- dbo.P_SonghuoPrint(trip, note kind) returns one row for the trip: the trip itself (number,
-- vehicle, driver, porters, fees, remark), the stock document it carries (number, kind,
-- dates, warehouses, customer or supplier with contact, salesman, department, amount) and,
-- for other deliveries, their kind. The client prints it beside the enterprise header and,
-- for the notes with goods lines (kinds 1 and 3), the lines of the document in InOutRecnum.
--
-- Note kinds: 0 送货单, 1 送货明细单, 2 拉货单, 3 拉货明细单, 4 其他配送单. A trip that does
-- not exist gives no row; a kind outside 0 to 4 is refused.

CREATE FUNCTION dbo.P_SonghuoPrint(p_delid integer, p_kind integer)
RETURNS TABLE (
    DelID          integer,
    DelCode        varchar,
    DelClassID     integer,
    DelClassName   varchar,
    NoteKind       integer,
    NoteName       varchar,
    DelDate        timestamp,
    CarCPH         varchar,
    CarName        varchar,
    SongLaMan      varchar,
    SongLaManName  varchar,
    SongLaManTel   varchar,
    TruckManName   text,
    InOutRecnum    integer,
    InOutNo        varchar,
    InOutType      integer,
    InOutTypeName  varchar,
    InOutDate      timestamp,
    SonghuoDate    timestamp,
    StoreName      varchar,
    OutStoreName   varchar,
    InStoreName    varchar,
    ClientCode     varchar,
    ClientName     varchar,
    Connector      varchar,
    TelePhone      varchar,
    MobilePhone    varchar,
    ClientAddress  varchar,
    UserName       varchar,
    UserTele       varchar,
    UserAddress    varchar,
    GoodsInfo      text,
    GoodsNumber    numeric(19,4),
    TangNum        integer,
    AreFee         numeric(19,4),
    TruckageFee    numeric(19,4),
    GongliNum      numeric(19,4),
    GuolvFee       numeric(19,4),
    OntherFee      numeric(19,4),
    FeeTotal       numeric(19,4),
    Notes          text,
    DocNote        varchar,
    SellManName    varchar,
    DepartName     varchar,
    DJMoneys       numeric(19,4),
    ReceMoneys     numeric(19,4),
    OntherType     integer,
    OntherTypeName varchar,
    InputManName   varchar,
    PrintNum       integer
)
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    IF p_kind IS NULL OR p_kind NOT BETWEEN 0 AND 4 THEN
        RAISE EXCEPTION '配送单类型无效：%', p_kind USING ERRCODE = 'invalid_parameter_value';
    END IF;
    RETURN QUERY
    WITH trip AS (
        SELECT t.*,
               -- the document row named at dispatch; older trips name only the number
               coalesce(t.InOutRecnum,
                        (SELECT x.InOutRecnum FROM StoreGoodsInOut x
                          WHERE x.InOutNo = t.InOutNo AND t.InOutNo <> ''
                          ORDER BY (x.InOutFlags & 1), x.InOutRecnum LIMIT 1)) AS DocRecnum
          FROM CarDelivery t
         WHERE t.DelID = p_delid
    )
    SELECT t.DelID,
           t.DelCode,
           t.DelClassID,
           (CASE t.DelClassID WHEN 0 THEN '送货' WHEN 1 THEN '拉货' ELSE '其他配送' END)::varchar,
           p_kind,
           (CASE p_kind WHEN 0 THEN '送货单' WHEN 1 THEN '送货明细单' WHEN 2 THEN '拉货单'
                        WHEN 3 THEN '拉货明细单' ELSE '其他配送单' END)::varchar,
           t.DelDate,
           t.CarCPH,
           (SELECT v.CarName FROM CarListInfo v WHERE v.CarCPH = t.CarCPH ORDER BY v.Recnum LIMIT 1),
           t.SongLaMan,
           (SELECT p.C_name FROM DepartPeson p WHERE p.C_code = t.SongLaMan LIMIT 1),
           (SELECT p.C_addtel FROM DepartPeson p WHERE p.C_code = t.SongLaMan LIMIT 1),
           (SELECT string_agg(coalesce(p.C_name, d.TruckMan), ',' ORDER BY d.RecNum)
              FROM CarDelivery_Detail d LEFT JOIN DepartPeson p ON p.C_code = d.TruckMan
             WHERE d.DelID = t.DelID),
           t.DocRecnum,
           coalesce(nullif(t.InOutNo, ''), s.InOutNo)::varchar,
           s.InOutType,
           (CASE s.InOutType WHEN 2 THEN '调拨单' WHEN 11 THEN '采购入库单' WHEN 12 THEN '采购退货单'
                             WHEN 16 THEN '销售出库单' WHEN 17 THEN '销售退货单' END)::varchar,
           s.InOutDate,
           s.SonghuoDate,
           st.TypeName,
           (CASE WHEN s.InOutType = 2 THEN
                (SELECT y.TypeName FROM StoreGoodsInOut o JOIN YansecimaKf y ON y.StoreID = o.StoreID
                  WHERE o.InOutNo = s.InOutNo AND o.InOutType = 2 AND (o.InOutFlags & 1) = 1
                  ORDER BY o.InOutRecnum LIMIT 1)
            ELSE st.TypeName END)::varchar,
           (CASE WHEN s.InOutType = 2 THEN
                (SELECT y.TypeName FROM StoreGoodsInOut o JOIN YansecimaKf y ON y.StoreID = o.StoreID
                  WHERE o.InOutNo = s.InOutNo AND o.InOutType = 2 AND (o.InOutFlags & 1) = 0
                  ORDER BY o.InOutRecnum LIMIT 1)
            END)::varchar,
           c.ClientCode,
           c.ClientName,
           c.Connector,
           c.TelePhone,
           c.MobilePhone,
           c.Address,
           coalesce(t.UserName, s.UserName)::varchar,
           coalesce(t.UserTele, s.UserTele)::varchar,
           coalesce(t.UserAddress, s.UserAddress)::varchar,
           t.GoodsInfo,
           t.GoodsNumber,
           t.TangNum,
           t.AreFee,
           t.TruckageFee,
           t.GongliNum,
           t.GuolvFee,
           t.OntherFee,
           (coalesce(t.AreFee, 0) + coalesce(t.TruckageFee, 0) + coalesce(t.GuolvFee, 0) + coalesce(t.OntherFee, 0))::numeric(19,4),
           t.Notes,
           s.Note,
           (SELECT p.C_name FROM DepartPeson p WHERE p.C_code = s.SellMan LIMIT 1),
           dp.DepartName,
           s.DJMoneys,
           s.ReceMoneys,
           t.OntherType,
           (SELECT v.SBValues FROM SBItemValue v WHERE v.ItemID = 32 AND v.ValueOrder = t.OntherType),
           (CASE WHEN t.InputMan IN ('admin', 'ADMIN') THEN '管理员'
                 ELSE (SELECT p.C_name FROM DepartPeson p WHERE p.C_code = t.InputMan LIMIT 1) END)::varchar,
           t.PrintNum
      FROM trip t
      LEFT JOIN StoreGoodsInOut s ON s.InOutRecnum = t.DocRecnum
      LEFT JOIN YansecimaKf st ON st.StoreID = s.StoreID
      LEFT JOIN ClientInfo c ON c.ClientID = s.ClientID
      LEFT JOIN Department dp ON dp.DepartID = s.DepartID;
END $$;
