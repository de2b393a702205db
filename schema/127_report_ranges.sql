-- What the summary procedures of the decision reports (schema/routines/127_report_ranges.sql)
-- need so that a report of a date range reads the rows of that range, not the history
-- before it: a report of last year costs the same after five years as after one.

-- The delivery trips of a stock document, by its record number (回访统计 finds the driver
-- of each sale of the range).
CREATE INDEX IF NOT EXISTS cardelivery_inoutrecnum_idx ON CarDelivery (InOutRecnum);

-- The records 人员统计 counts by their entry date, and the other income and expenses that
-- 营业总表, 利润总表 and 人员统计 read by their date whatever their kind.
CREATE INDEX IF NOT EXISTS carfuzhuinfo_inputdate_idx ON CarFuzhuInfo (InPutDate);
CREATE INDEX IF NOT EXISTS fixed_fuzhuinfo_inputdate_idx ON Fixed_FuzhuInfo (InPutDate);
CREATE INDEX IF NOT EXISTS qtsk_inoutdate_idx ON qtsk (InOutDate);

-- The partner ledger's running totals: per partner, every goods amount and every payment
-- ever posted (rows with a business date). A balance before a date is the total less what
-- was posted from that date on, so 往来单位统计 reads the ledger rows of its range (and any
-- later ones), never the years before it. Kept by the database in the statement that
-- changes the ledger.
CREATE TABLE PartnerLedgerTotal (
    ClientID integer PRIMARY KEY,
    YwMoney  numeric(19,4) NOT NULL DEFAULT 0,
    SkMoney  numeric(19,4) NOT NULL DEFAULT 0
);

-- One statement's change of the totals: what it added less what it took away, by partner,
-- applied in the order of the partners (two statements at once lock them in the same order).
CREATE FUNCTION partner_ledger_total_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        INSERT INTO PartnerLedgerTotal AS t (ClientID, YwMoney, SkMoney)
        SELECT ClientID, coalesce(sum(YwMoney), 0), coalesce(sum(SkMoney), 0)
          FROM new_rows WHERE ClientID IS NOT NULL AND YwDate IS NOT NULL
         GROUP BY 1 ORDER BY 1
        ON CONFLICT (ClientID) DO UPDATE SET YwMoney = t.YwMoney + EXCLUDED.YwMoney, SkMoney = t.SkMoney + EXCLUDED.SkMoney;
    ELSIF TG_OP = 'DELETE' THEN
        INSERT INTO PartnerLedgerTotal AS t (ClientID, YwMoney, SkMoney)
        SELECT ClientID, -coalesce(sum(YwMoney), 0), -coalesce(sum(SkMoney), 0)
          FROM old_rows WHERE ClientID IS NOT NULL AND YwDate IS NOT NULL
         GROUP BY 1 ORDER BY 1
        ON CONFLICT (ClientID) DO UPDATE SET YwMoney = t.YwMoney + EXCLUDED.YwMoney, SkMoney = t.SkMoney + EXCLUDED.SkMoney;
    ELSE
        INSERT INTO PartnerLedgerTotal AS t (ClientID, YwMoney, SkMoney)
        SELECT ClientID, coalesce(sum(yw), 0), coalesce(sum(sk), 0)
          FROM (SELECT ClientID, YwMoney AS yw, SkMoney AS sk
                  FROM new_rows WHERE ClientID IS NOT NULL AND YwDate IS NOT NULL
                UNION ALL
                SELECT ClientID, -YwMoney, -SkMoney
                  FROM old_rows WHERE ClientID IS NOT NULL AND YwDate IS NOT NULL) c
         GROUP BY 1 HAVING coalesce(sum(yw), 0) <> 0 OR coalesce(sum(sk), 0) <> 0 ORDER BY 1
        ON CONFLICT (ClientID) DO UPDATE SET YwMoney = t.YwMoney + EXCLUDED.YwMoney, SkMoney = t.SkMoney + EXCLUDED.SkMoney;
    END IF;
    RETURN NULL;
END $$;

CREATE FUNCTION partner_ledger_total_clear() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM PartnerLedgerTotal;
    RETURN NULL;
END $$;

CREATE TRIGGER clientyewu_total_ins AFTER INSERT ON ClientYewu
    REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION partner_ledger_total_change();
CREATE TRIGGER clientyewu_total_upd AFTER UPDATE ON ClientYewu
    REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION partner_ledger_total_change();
CREATE TRIGGER clientyewu_total_del AFTER DELETE ON ClientYewu
    REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION partner_ledger_total_change();
CREATE TRIGGER clientyewu_total_trunc AFTER TRUNCATE ON ClientYewu
    FOR EACH STATEMENT EXECUTE FUNCTION partner_ledger_total_clear();
