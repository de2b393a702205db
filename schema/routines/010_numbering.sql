-- Document numbering.
--
-- dbo.fn_GetDanCode hands out the next number of a numbering series and advances the
-- series in the same statement. The client calls it inside the transaction that saves the
-- document: the row lock of the series serialises workstations that number documents of
-- one series at the same time, and a save that rolls back gives its number back.
--
-- dbo.fn_NextSubNumber numbers the documents derived from a stock document (the parts of a
-- batch split, the intakes of a production order) as "number-n".


-- The next number of series kind: the series' prefix followed by the counter, zero-padded
-- to eight digits (more digits once the counter outgrows them). NULL when the kind has no
-- series, so the caller numbers the document with its record id. The date is the moment
-- the number is drawn for; plain counters do not use it.
CREATE FUNCTION dbo.fn_GetDanCode(date timestamp, kind integer) RETURNS varchar
    LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_prefix  varchar;
    v_counter bigint;
    v_max     integer;
    v_name    varchar;
    v_text    text;
BEGIN
    -- CurrNo is the next counter to hand out; a series set up with CurrNo below its
    -- lower bound starts at the bound.
    UPDATE SetXuhaoNo
       SET CurrNo = greatest(CurrNo, MinNo, 1) + 1
     WHERE XuNo = kind
    RETURNING trim(coalesce(Qianzui, '')), CurrNo - 1, MaxNo, XuName
         INTO v_prefix, v_counter, v_max, v_name;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    IF v_max > 0 AND v_counter > v_max THEN
        RAISE EXCEPTION '编号已超出最大值：序号 % (%) 的当前值 % 大于最大值 %',
                        kind, trim(v_name), v_counter, v_max
              USING ERRCODE = 'numeric_value_out_of_range',
                    HINT = '请在序号设置中调整该序号的最大值或当前值。';
    END IF;
    v_text := v_counter::text;
    IF length(v_text) < 8 THEN
        v_text := lpad(v_text, 8, '0');
    END IF;
    RETURN v_prefix || v_text;
END $$;

-- The same for a moment given with its time zone (now(), a bound date-time value).
CREATE FUNCTION dbo.fn_GetDanCode(date timestamptz, kind integer) RETURNS varchar
    LANGUAGE sql VOLATILE
    AS $$ SELECT dbo.fn_GetDanCode(date::timestamp, kind) $$;


-- prefix + "-" + the next free sub-number: one more than the largest n among the stock
-- documents numbered exactly prefix-n (n digits only), 1 when there are none. The prefix
-- is matched literally, whatever characters it holds. The transaction-level lock on the
-- prefix keeps a second workstation from drawing the same sub-number until the caller's
-- transaction, which writes the derived document, has ended.
CREATE FUNCTION dbo.fn_NextSubNumber(prefix varchar) RETURNS varchar
    LANGUAGE plpgsql VOLATILE STRICT AS $$
DECLARE
    v_pattern text;
    v_max     numeric;
BEGIN
    IF btrim(prefix) = '' THEN
        RAISE EXCEPTION '单号不能为空，无法生成分单号'
              USING ERRCODE = 'invalid_parameter_value';
    END IF;
    PERFORM pg_advisory_xact_lock(hashtext(prefix));
    v_pattern := '^' || regexp_replace(prefix, '([.^$*+?()\[\]{}|\\-])', '\\\1', 'g')
                     || '-[0-9]+$';
    -- The byte-wise range narrows the search to numbers that start with prefix + "-"
    -- ("." follows "-"), through the number index; the pattern keeps exactly prefix-n.
    SELECT max(substr(InOutNo, length(prefix) + 2)::numeric)
      INTO v_max
      FROM StoreGoodsInOut
     WHERE InOutNo ~>=~ (prefix || '-')
       AND InOutNo ~<~ (prefix || '.')
       AND InOutNo ~ v_pattern;
    RETURN prefix || '-' || (coalesce(v_max, 0) + 1)::text;
END $$;
