-- The wage and commission run of one month and its commission detail.
--
-- Sources of a period [p_begin, p_end] (both days included), per active staff member:
--   sales       approved sales documents (InOutType 16, InOutFlags bit 4): counted for their
--               SellMan (YeNumber); the commission their lines recorded is paid (YewuTc): per
--               unit (TcMoney for the SellMan, TcMoney2 for the SellMan2), so a line pays its
--               quantity times it, as 销售提成统计 counts it; an approved sales return (17), whose
--               quantities are negative, takes back the commission of what came back;
--   deliveries  trips arrived in the period (ResultDate, DelFlag bit 1): counted for their
--               driver (DjNumber), who is paid the freight the settlement recorded (AreFee,
--               DaijiaTc); each porter of such a trip is paid his settled fee (TruckFee,
--               BanyunTc);
--   piece-work  approved piece-work entries (MadeManListGs TypeFlag 1, DanjuFlag bit 2) of the
--               worker dated in the period: WorkMoneys (JijianTc);
--   overtime    approved overtime and leave entries (WorkKaohe, DanjuFlag bit 2): the
--               allowances (JiaBanTc) and the deductions (QingjiaKK);
--   complaints  complaints against the person (Tscl.BToushuMan) dated in the period: counted
--               (TsNumber); a penalty (ChuliFangan 0) deducts ChuliMoney (TousuKk) and every
--               complaint becomes a reward and penalty item (FixRepGs_Detail, JCtype 1).
-- Production commissions and follow-up rewards and deductions have no source yet (0).
-- SumTc = YewuTc + DaijiaTc + BanyunTc + JijianTc + JiaBanTc - QingjiaKK - TousuKk; InitGz and OntherGz are the
-- person's BasicSalary and OntherM; SumGs = InitGz + OntherGz + SumTc.

-- The month a period stands for: the month of its end under "本月" (SysSetInfo.DayFlag bit 1
-- clear), the month after its start under "跨月".
CREATE OR REPLACE FUNCTION dbo.fn_WagePeriodMonth(p_begin date, p_end date) RETURNS date
    LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN coalesce((SELECT DayFlag FROM SysSetInfo WHERE Infocode = 1), 0) & 1 = 1
                THEN date_trunc('month', p_begin + interval '1 month')::date
                ELSE date_trunc('month', p_end)::date END
$$;

-- The run: replaces the month's FixRepGs rows and the period's reward and penalty items in the
-- caller's transaction. Two runs of one month wait for each other.
CREATE OR REPLACE PROCEDURE dbo.P_InertRepCalGs(p_begin date, p_end date, p_operator varchar)
    LANGUAGE plpgsql AS $$
DECLARE
    m    date := dbo.fn_WagePeriodMonth(p_begin, p_end);
    y    integer := extract(year FROM m);
    mon  integer := extract(month FROM m);
    stop timestamp := p_end + 1;
BEGIN
    IF p_begin IS NULL OR p_end IS NULL OR p_end < p_begin THEN
        RAISE EXCEPTION '核算期间无效！';
    END IF;
    PERFORM pg_advisory_xact_lock(80123, y * 100 + mon);

    DELETE FROM FixRepGs WHERE GzYear = y AND GzMonth = mon;
    DELETE FROM FixRepGs_Detail WHERE DanjuDate >= p_begin AND DanjuDate < stop AND abs(JCtype) IN (1, 2, 3);

    INSERT INTO FixRepGs_Detail (C_code, JCtype, FixCode, DanjuDate, JCFee, InputMan, Note)
    SELECT t.BToushuMan, 1, t.Tscode, t.TsDate,
           CASE WHEN t.ChuliFangan = 0 THEN coalesce(t.ChuliMoney, 0) ELSE 0 END, p_operator, left(t.TsNote, 255)
      FROM Tscl t
      JOIN DepartPeson p ON p.C_code = t.BToushuMan
     WHERE t.TsDate >= p_begin AND t.TsDate < stop;

    INSERT INTO FixRepGs (GzYear, GzMonth, C_code, YeNumber, DjNumber, HfOKNumber, HfNoNumber, TsNumber,
                          MadeTc, JijianTc, YewuTc, DaijiaTc, BanyunTc, HfOKTc, JiaBanTc, HfNoKk, TousuKk, QingjiaKK,
                          SumTc, InitGz, OntherGz, SumGs, InputMan, Inputdate, Notes)
    SELECT y, mon, p.C_code, s.n, t.n, 0, 0, c.n,
           0, w.money, s.tc, t.fee, b.fee, 0, o.plus, 0, c.minus, o.minus,
           s.tc + t.fee + b.fee + w.money + o.plus - o.minus - c.minus,
           coalesce(p.BasicSalary, 0), coalesce(p.OntherM, 0),
           coalesce(p.BasicSalary, 0) + coalesce(p.OntherM, 0) + s.tc + t.fee + b.fee + w.money + o.plus - o.minus - c.minus,
           p_operator, localtimestamp, to_char(p_begin, 'YYYY-MM-DD') || ' 至 ' || to_char(p_end, 'YYYY-MM-DD')
      FROM DepartPeson p
      CROSS JOIN LATERAL (
            SELECT count(*) FILTER (WHERE g.SellMan = p.C_code AND g.InOutType = 16)::integer AS n,
                   coalesce(sum((SELECT coalesce(sum(coalesce(l.Amount, 0)
                                                   * (CASE WHEN g.SellMan = p.C_code THEN coalesce(l.TcMoney, 0) ELSE 0 END
                                                      + CASE WHEN g.SellMan2 = p.C_code THEN coalesce(l.TcMoney2, 0) ELSE 0 END)), 0)
                                   FROM StoreGoodsInOutDetail l WHERE l.InOutRecnum = g.InOutRecnum)), 0) AS tc
              FROM StoreGoodsInOut g
             WHERE (g.SellMan = p.C_code OR g.SellMan2 = p.C_code) AND g.InOutType IN (16, 17) AND g.InOutFlags & 4 = 4
               AND g.InOutDate >= p_begin AND g.InOutDate < stop) s
      CROSS JOIN LATERAL (
            SELECT count(*)::integer AS n, coalesce(sum(d.AreFee), 0) AS fee
              FROM CarDelivery d
             WHERE d.SongLaMan = p.C_code AND d.DelFlag & 1 = 1
               AND d.ResultDate >= p_begin AND d.ResultDate < stop) t
      CROSS JOIN LATERAL (
            SELECT coalesce(sum(x.TruckFee), 0) AS fee
              FROM CarDelivery_Detail x JOIN CarDelivery d ON d.DelID = x.DelID
             WHERE x.TruckMan = p.C_code AND d.DelFlag & 1 = 1
               AND d.ResultDate >= p_begin AND d.ResultDate < stop) b
      CROSS JOIN LATERAL (
            SELECT coalesce(sum(a.WorkMoneys), 0) AS money
              FROM MadeManListGs a
             WHERE a.SellMan = p.C_code AND a.TypeFlag = 1 AND a.DanjuFlag & 2 = 2
               AND a.InputDate >= p_begin AND a.InputDate < stop) w
      CROSS JOIN LATERAL (
            SELECT coalesce(sum(k.BuZhuMoneys), 0) AS plus, coalesce(sum(k.KouMoneys), 0) AS minus
              FROM WorkKaohe k
             WHERE k.C_code = p.C_code AND k.DanjuFlag & 2 = 2
               AND k.DanDate >= p_begin AND k.DanDate < stop) o
      CROSS JOIN LATERAL (
            SELECT count(*)::integer AS n, coalesce(sum(d.JCFee), 0) AS minus
              FROM FixRepGs_Detail d
             WHERE d.C_code = p.C_code AND d.JCtype = 1
               AND d.DanjuDate >= p_begin AND d.DanjuDate < stop) c
     WHERE p.I_signed = 1;
END
$$;

-- The commission lines of a period per document, for one department (-1: all) and one person
-- (NULL: all), from the same sources and rules as the run.
CREATE OR REPLACE FUNCTION dbo.P_InertRepCalGs_Mx(p_begin date, p_end date, p_depart integer, p_person varchar)
    RETURNS TABLE (DepartName varchar, C_code varchar, C_name varchar, JCtypeName varchar, FixCode varchar,
                   DanjuDate timestamp, MadeTc numeric, JijianTc numeric, YewuTc numeric, DaijiaTc numeric,
                   BanyunTc numeric, HfOKTc numeric, JiaBanTc numeric, HfNoKk numeric, TousuKk numeric,
                   QingjiaKK numeric, SumTc numeric)
    LANGUAGE sql STABLE AS $$
    WITH people AS (
        SELECT p.C_code, p.C_name, p.DepartID, p.ywtc, d.DepartName
          FROM DepartPeson p LEFT JOIN Department d ON d.DepartID = p.DepartID
         WHERE (p_depart < 0 OR p.DepartID = p_depart) AND (p_person IS NULL OR p.C_code = p_person)
    ), lines AS (
        SELECT p.C_code, (CASE WHEN g.InOutType = 17 THEN '退货单' ELSE '销售单' END)::varchar AS kind,
               g.InOutNo::varchar AS code, g.InOutDate AS at,
               0::numeric AS jijian,
               (SELECT coalesce(sum(coalesce(l.Amount, 0)
                                    * (CASE WHEN g.SellMan = p.C_code THEN coalesce(l.TcMoney, 0) ELSE 0 END
                                       + CASE WHEN g.SellMan2 = p.C_code THEN coalesce(l.TcMoney2, 0) ELSE 0 END)), 0)
                  FROM StoreGoodsInOutDetail l WHERE l.InOutRecnum = g.InOutRecnum) AS yewu,
               0::numeric AS daijia, 0::numeric AS banyun,
               0::numeric AS jiaban, 0::numeric AS tousu, 0::numeric AS qingjia
          FROM people p JOIN StoreGoodsInOut g ON (g.SellMan = p.C_code OR g.SellMan2 = p.C_code)
         WHERE g.InOutType IN (16, 17) AND g.InOutFlags & 4 = 4 AND g.InOutDate >= p_begin AND g.InOutDate < p_end + 1
        UNION ALL
        SELECT p.C_code, '配送单', coalesce(nullif(d.DelCode, ''), d.DelID::varchar), d.ResultDate,
               0, 0, coalesce(d.AreFee, 0), 0, 0, 0, 0
          FROM people p JOIN CarDelivery d ON d.SongLaMan = p.C_code
         WHERE d.DelFlag & 1 = 1 AND d.ResultDate >= p_begin AND d.ResultDate < p_end + 1
        UNION ALL
        SELECT p.C_code, '搬运', coalesce(nullif(d.DelCode, ''), d.DelID::varchar), d.ResultDate,
               0, 0, 0, coalesce(x.TruckFee, 0), 0, 0, 0
          FROM people p JOIN CarDelivery_Detail x ON x.TruckMan = p.C_code JOIN CarDelivery d ON d.DelID = x.DelID
         WHERE d.DelFlag & 1 = 1 AND d.ResultDate >= p_begin AND d.ResultDate < p_end + 1
        UNION ALL
        SELECT p.C_code, '计件工资', coalesce(nullif(a.Danhao, ''), a.GsRecnum::varchar), a.InputDate,
               coalesce(a.WorkMoneys, 0), 0, 0, 0, 0, 0, 0
          FROM people p JOIN MadeManListGs a ON a.SellMan = p.C_code
         WHERE a.TypeFlag = 1 AND a.DanjuFlag & 2 = 2 AND a.InputDate >= p_begin AND a.InputDate < p_end + 1
        UNION ALL
        SELECT p.C_code, CASE WHEN coalesce(k.InoutType, 0) = 0 THEN '加班' ELSE '请假' END, k.Danhao, k.DanDate,
               0, 0, 0, 0, coalesce(k.BuZhuMoneys, 0), 0, coalesce(k.KouMoneys, 0)
          FROM people p JOIN WorkKaohe k ON k.C_code = p.C_code
         WHERE k.DanjuFlag & 2 = 2 AND k.DanDate >= p_begin AND k.DanDate < p_end + 1
        UNION ALL
        SELECT p.C_code, '投诉', t.Tscode, t.TsDate, 0, 0, 0, 0, 0,
               CASE WHEN t.ChuliFangan = 0 THEN coalesce(t.ChuliMoney, 0) ELSE 0 END, 0
          FROM people p JOIN Tscl t ON t.BToushuMan = p.C_code
         WHERE t.TsDate >= p_begin AND t.TsDate < p_end + 1
    )
    SELECT p.DepartName, p.C_code, p.C_name, l.kind, l.code, l.at,
           0::numeric, l.jijian, l.yewu, l.daijia, l.banyun, 0::numeric, l.jiaban, 0::numeric, l.tousu, l.qingjia,
           l.jijian + l.yewu + l.daijia + l.banyun + l.jiaban - l.tousu - l.qingjia
      FROM lines l JOIN people p ON p.C_code = l.C_code
     ORDER BY p.DepartID, p.C_code, l.at
$$;
