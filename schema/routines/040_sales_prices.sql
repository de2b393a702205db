-- Sales prices and commissions, from the sales settings (SellTypeSet, 040_sales.sql).
--
-- dbo.fn_GetSellPrice proposes the unit price a customer (and member) pays for a goods on
-- a day; 0 means no special price, and the line dialog then takes the goods' list price.
-- dbo.fn_GetSellTcMoney gives the commission per unit of a sales line, which the save of a
-- sale or return splits between its salesmen.
--
-- Periods (BeginDate, EndDate) are compared by calendar day: the settings editors store
-- the moment they were opened, so a price "from today" taken at 14:23 also holds for a
-- sale dated 09:00 that day, and the last day holds to its end. An empty bound is open.
-- Folder rows (MuluID) apply to every goods in that folder or below it (GoodsMulu.Paths
-- holds the ids from the top down, each between commas); a goods row goes before a folder
-- row, a nearer folder before a farther one, then the later start, then the newer row.
-- A setting whose value is empty applies nowhere.


-- A customer's promotions that still run on a day: the old ones are passed over by the
-- end of their period.
CREATE INDEX selltypeset_promotion_period ON SellTypeSet (ClientID, EndDate) WHERE SetClassID = 1;
-- What a customer bought over a period (a promotion limited to a total quantity): the
-- customer's approved sales and returns of those days, without the years around them. A
-- large contractor's many documents would otherwise lead the planner to read every
-- document of the period.
CREATE INDEX storegoodsinout_sold_to_client ON StoreGoodsInOut (ClientID, InOutDate) INCLUDE (InOutRecnum)
    WHERE InOutType IN (16, 17) AND (InOutFlags & 20) = 4;


-- dbo.fn_GetSellPrice(customer, member or 0, goods, day, system parameter 20) → price.
--
--   1. the customer's price list (class 0) for the goods, valid that day: its unit price;
--   2. else the customer's promotion (class 1) for the goods or its folder, valid that day,
--      whose total quantity (SetNumber, when set) is not used up yet: the list price ×
--      the discount ratio in percent. Used up counts the approved sales less the approved
--      returns of this customer in the promotion's period, of that goods (goods row) or of
--      the goods of that folder (folder row); a promotion that is used up gives way to the
--      next one that applies;
--   3. else, for a member who is not stopped, by parameter 20:
--        1  the member's discount (CustomInfo.DisCount, else the default discount of the
--           member's type) × the list price, when the discount is above 0 and not 1;
--        2  the goods' second sales price (SalePrice2), when above 0;
--        any other value: no member price;
--   4. else 0.
-- Prices are rounded to four decimals. Reads only the settings of this customer and goods
-- and, for a limited promotion, this customer's sales inside the promotion's period: the
-- cost does not grow with the years of history.
CREATE FUNCTION dbo.fn_GetSellPrice(p_client integer, p_member integer, p_goods integer, p_date timestamp,
                                    p_mode integer)
    RETURNS numeric(19,4) LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_day   date := coalesce(p_date, localtimestamp)::date;
    v_price numeric;
    v_list  numeric;
    v_price2 numeric;
    v_paths text;
    v_sold  numeric;
    v_from  timestamp;
    v_to    timestamp;
    v_disc  numeric;
    r       record;
BEGIN
    IF p_goods IS NULL THEN
        RETURN 0;
    END IF;

    IF coalesce(p_client, 0) > 0 THEN
        SELECT s.SetValue INTO v_price
          FROM SellTypeSet s
         WHERE s.SetClassID = 0 AND s.ClientID = p_client AND s.GoodsCode = p_goods
           AND s.SetValue IS NOT NULL
           AND (s.BeginDate IS NULL OR s.BeginDate < v_day + 1)
           AND (s.EndDate IS NULL OR s.EndDate >= v_day)
         ORDER BY s.BeginDate DESC NULLS LAST, s.SetID DESC
         LIMIT 1;
        IF FOUND THEN
            RETURN round(v_price, 4)::numeric(19,4);
        END IF;
    END IF;

    SELECT coalesce(g.SalePrice, 0), coalesce(g.SalePrice2, 0), coalesce(m.Paths, ',' || g.MuluID || ',', '')
      INTO v_list, v_price2, v_paths
      FROM GoodsInfoList g
      LEFT JOIN GoodsMulu m ON m.MuluID = g.MuluID
     WHERE g.GoodsCode = p_goods;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;

    IF coalesce(p_client, 0) > 0 THEN
        FOR r IN SELECT s.GoodsCode, s.MuluID, s.SetNumber, s.SetValue, s.BeginDate, s.EndDate
                   FROM SellTypeSet s
                  WHERE s.SetClassID = 1 AND s.ClientID = p_client
                    AND (s.GoodsCode = p_goods
                         OR (s.GoodsCode IS NULL AND s.MuluID IS NOT NULL
                             AND strpos(v_paths, ',' || s.MuluID || ',') > 0))
                    AND s.SetValue IS NOT NULL
                    AND (s.BeginDate IS NULL OR s.BeginDate < v_day + 1)
                    AND (s.EndDate IS NULL OR s.EndDate >= v_day)
                  ORDER BY (s.GoodsCode IS NOT NULL) DESC,
                           strpos(v_paths, ',' || s.MuluID || ',') DESC,
                           s.BeginDate DESC NULLS LAST, s.SetID DESC LOOP
            IF r.SetNumber IS NOT NULL THEN
                v_from := coalesce(r.BeginDate::date, '-infinity'::timestamp);
                v_to := coalesce(r.EndDate::date + 1, 'infinity'::timestamp);
                IF r.GoodsCode IS NOT NULL THEN
                    SELECT coalesce(sum(d.Amount), 0) INTO v_sold
                      FROM StoreGoodsInOut h
                      JOIN StoreGoodsInOutDetail d ON d.InOutRecnum = h.InOutRecnum
                     WHERE h.ClientID = p_client AND h.InOutDate >= v_from AND h.InOutDate < v_to
                       AND h.InOutType IN (16, 17) AND (h.InOutFlags & 20) = 4
                       AND d.GoodsCode = r.GoodsCode;
                ELSE
                    SELECT coalesce(sum(d.Amount), 0) INTO v_sold
                      FROM StoreGoodsInOut h
                      JOIN StoreGoodsInOutDetail d ON d.InOutRecnum = h.InOutRecnum
                     WHERE h.ClientID = p_client AND h.InOutDate >= v_from AND h.InOutDate < v_to
                       AND h.InOutType IN (16, 17) AND (h.InOutFlags & 20) = 4
                       AND d.GoodsCode IN (SELECT x.GoodsCode
                                             FROM GoodsInfoList x
                                             JOIN GoodsMulu xm ON xm.MuluID = x.MuluID
                                            WHERE strpos(xm.Paths, ',' || r.MuluID || ',') > 0);
                END IF;
                IF v_sold >= r.SetNumber THEN
                    CONTINUE;
                END IF;
            END IF;
            RETURN round(v_list * r.SetValue / 100, 4)::numeric(19,4);
        END LOOP;
    END IF;

    IF coalesce(p_member, 0) > 0 AND p_mode IN (1, 2) THEN
        SELECT coalesce(c.DisCount, t.TypeDis) INTO v_disc
          FROM CustomInfo c
          LEFT JOIN CustomInfo_Type t ON t.CustomType = c.CustomType AND t.TypeFlag = 0
         WHERE c.CustomID = p_member AND (c.CustomFlag & 1) = 0;
        IF FOUND THEN
            IF p_mode = 1 AND v_disc > 0 AND v_disc <> 1 THEN
                RETURN round(v_list * v_disc, 4)::numeric(19,4);
            ELSIF p_mode = 2 AND v_price2 > 0 THEN
                RETURN round(v_price2, 4)::numeric(19,4);
            END IF;
        END IF;
    END IF;

    RETURN 0;
END $$;

-- The same for a moment given with its time zone (now(), a bound date-time value).
CREATE FUNCTION dbo.fn_GetSellPrice(p_client integer, p_member integer, p_goods integer, p_date timestamptz,
                                    p_mode integer)
    RETURNS numeric(19,4) LANGUAGE sql STABLE
    AS $$ SELECT dbo.fn_GetSellPrice(p_client, p_member, p_goods, p_date::timestamp, p_mode) $$;


-- dbo.fn_GetSellTcMoney(customer, goods, unit price, system parameter 45) → commission per
-- unit, rounded to four decimals, never NULL.
--   0  the customer's commission rate (class 2) for the goods or its folder: price × rate
--      in percent; without a rate, the goods' commission per piece (TichengFee);
--   1  the customer's commission rate only;
--   2  the goods' commission per piece only;
--   any other value: 0 (the client computes mode 3 itself, from the salesmen's own rates).
CREATE FUNCTION dbo.fn_GetSellTcMoney(p_client integer, p_goods integer, p_price numeric, p_mode integer)
    RETURNS numeric(19,4) LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_paths text;
    v_fee   numeric;
    v_rate  numeric;
BEGIN
    IF p_goods IS NULL OR p_mode IS NULL OR p_mode NOT IN (0, 1, 2) THEN
        RETURN 0;
    END IF;
    SELECT coalesce(m.Paths, ',' || g.MuluID || ',', ''), coalesce(g.TichengFee, 0)
      INTO v_paths, v_fee
      FROM GoodsInfoList g
      LEFT JOIN GoodsMulu m ON m.MuluID = g.MuluID
     WHERE g.GoodsCode = p_goods;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    IF p_mode IN (0, 1) AND coalesce(p_client, 0) > 0 THEN
        SELECT s.SetValue INTO v_rate
          FROM SellTypeSet s
         WHERE s.SetClassID = 2 AND s.ClientID = p_client
           AND (s.GoodsCode = p_goods
                OR (s.GoodsCode IS NULL AND s.MuluID IS NOT NULL AND strpos(v_paths, ',' || s.MuluID || ',') > 0))
           AND s.SetValue IS NOT NULL
         ORDER BY (s.GoodsCode IS NOT NULL) DESC, strpos(v_paths, ',' || s.MuluID || ',') DESC, s.SetID DESC
         LIMIT 1;
        IF FOUND THEN
            RETURN round(coalesce(p_price, 0) * v_rate / 100, 4)::numeric(19,4);
        END IF;
    END IF;
    IF p_mode IN (0, 2) THEN
        RETURN round(v_fee, 4)::numeric(19,4);
    END IF;
    RETURN 0;
END $$;
