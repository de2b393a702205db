-- Depreciation of fixed assets.
--
-- dbo.fn_GetDepMoney(FixID, year, month) is the amount the depreciation of that month
-- books for the asset, by the asset's method (ZheOldType):
--   年限平均法    the depreciable value (value less residual) spread evenly over SumMonth
--   工作量法      the depreciable value per unit of the total workload (WorkValue) times the
--                 month's workload (Fixed_WorkValue)
--   双倍余额递减法 twice the straight-line rate on the net value at the start of the asset's
--                 year; the last two years of the life spread what is left evenly. The months
--                 of the year that were depreciated before the asset was entered (counted in
--                 YiMonth and YiZheMoneys, with no row in Fixed_DepValue) each took that rate
--                 too, so an asset entered part-way through its life books what one
--                 depreciated here from the start books
--   年数总和法    the depreciable value times the remaining years over the sum of the years'
--                 digits, a twelfth of it each month; a life that ends within a year gives
--                 its last year the weight of the months it has
-- The residual value is CanzhiMoney when it is set, else SumMoneys x CanzhiLV / 100.
-- Nothing is booked beyond the depreciable value nor after SumMonth months (0 then; for
-- 工作量法 only when SumMonth is set); the
-- last month of the life takes what is left, so the rounding never leaves a remainder.
-- A month already booked gives the amount then booked, so that taking the month back
-- restores the running figures exactly. NULL for an asset without method or unknown.
CREATE FUNCTION dbo.fn_GetDepMoney(p_fixid integer, p_year integer, p_month integer)
    RETURNS numeric(19,4)
    LANGUAGE plpgsql STABLE AS $$
DECLARE
    a          FixedListInfo%ROWTYPE;
    v_booked   numeric(19,4);
    v_value    numeric;
    v_residual numeric;
    v_base     numeric;     -- depreciable value
    v_done     numeric;     -- booked so far
    v_left     numeric;     -- still to book
    v_months   integer;     -- life in months
    v_used     integer;     -- months booked so far
    v_amount   numeric;
    v_work     numeric;
    v_years    integer;
    v_start    numeric;
    v_inyear   integer;
    v_rows     integer;     -- months of the asset's year booked here
BEGIN
    SELECT DepValue INTO v_booked FROM Fixed_DepValue
     WHERE FixID = p_fixid AND LYear = p_year AND LMonth = p_month;
    IF v_booked IS NOT NULL THEN
        RETURN v_booked;
    END IF;

    SELECT * INTO a FROM FixedListInfo WHERE FixID = p_fixid;
    IF NOT FOUND OR coalesce(trim(a.ZheOldType), '') = '' THEN
        RETURN NULL;
    END IF;

    v_value := coalesce(a.SumMoneys, 0);
    v_residual := CASE WHEN coalesce(a.CanzhiMoney, 0) > 0 THEN a.CanzhiMoney
                       ELSE v_value * coalesce(a.CanzhiLV, 0) / 100 END;
    v_base := v_value - v_residual;
    v_done := coalesce(a.YiZheMoneys, 0);
    v_left := v_base - v_done;
    v_months := coalesce(a.SumMonth, 0);
    v_used := coalesce(a.YiMonth, 0);
    IF v_left <= 0 THEN
        RETURN 0;
    END IF;

    IF trim(a.ZheOldType) = '工作量法' THEN
        IF coalesce(a.WorkValue, 0) <= 0 OR (v_months > 0 AND v_used >= v_months) THEN
            RETURN 0;
        END IF;
        SELECT WorkValues INTO v_work FROM Fixed_WorkValue
         WHERE FixID = p_fixid AND LYear = p_year AND LMonth = p_month;
        v_amount := v_base * coalesce(v_work, 0) / a.WorkValue;
        RETURN round(least(greatest(v_amount, 0), v_left), 4);
    END IF;

    -- the time-based methods end with the life
    IF v_months <= 0 OR v_used >= v_months THEN
        RETURN 0;
    END IF;
    IF v_used = v_months - 1 THEN
        RETURN round(v_left, 4);
    END IF;

    IF trim(a.ZheOldType) = '年限平均法' THEN
        v_amount := v_base / v_months;
    ELSIF trim(a.ZheOldType) = '双倍余额递减法' THEN
        IF v_months <= 24 OR v_used >= v_months - 24 THEN
            -- the last two years: what is left, evenly over the months left
            v_amount := v_left / (v_months - v_used);
        ELSE
            -- the net value at the start of the asset's year: the net value now plus what
            -- the months already booked in this year took; a month of this year booked
            -- before the asset was entered has no row and took 2 / SumMonth of that value
            v_inyear := v_used % 12;
            SELECT count(*), coalesce(sum(x.DepValue), 0) INTO v_rows, v_start
              FROM (SELECT DepValue FROM Fixed_DepValue
                     WHERE FixID = p_fixid AND DepValue IS NOT NULL
                       AND (LYear, LMonth) < (p_year, p_month)
                     ORDER BY LYear DESC, LMonth DESC
                     LIMIT v_inyear) x;
            v_start := (v_value - v_done + v_start) / (1 - 2.0 * (v_inyear - v_rows) / v_months);
            v_amount := v_start * 2 / v_months;
        END IF;
    ELSIF trim(a.ZheOldType) = '年数总和法' THEN
        -- year i (from 0) weighs (years - i) in each of its months; the last year has the
        -- months the life leaves it, so the weights of all months add up to the whole
        v_years := (v_months + 11) / 12;
        v_amount := v_base * (v_years - v_used / 12)
                    / (12 * (v_years * (v_years + 1) / 2 - 1) + (v_months - 12 * (v_years - 1)));
    ELSE
        RETURN NULL;
    END IF;
    RETURN round(least(greatest(v_amount, 0), v_left), 4);
END;
$$;
