-- What the home-page reminders read. The twenty counts run as one statement when the main
-- window opens and at every "[刷新]": each count reads the open rows it counts, never the
-- closed history beside them, so the statement costs the same after five years as after one.

-- Orders and plans printed and not approved yet (reminders 03 to 05): the open ones, with
-- every column the counts test, so that they are counted from the index.
CREATE INDEX orderinout_printed_open ON OrderInOut (InOutType)
    INCLUDE (InOutFlags, DepartID, StoreID, ClientID, ZDMan, PlanGoodscode)
    WHERE (InOutFlags & 6) = 2;

-- Stock documents without an approval date (reminders 06 to 08) likewise.
CREATE INDEX storegoodsinout_unchecked_scope ON StoreGoodsInOut (InOutType)
    INCLUDE (InOutFlags, DepartID, StoreID, ClientID, ZDMan)
    WHERE CheckDate IS NULL;

-- Sales and returns not followed up yet (reminder 18) are counted over all history, and
-- nearly every sale stays in that set for good: counting them would read more rows every
-- year. The database keeps the count instead, per combination of the columns the reminder's
-- scopes test (department, store, partner, the clerk who wrote the document), changed in the
-- same statement as the documents; the reminder adds up the rows within its scopes.
CREATE TABLE ReminderNotVisited (
    DepartID integer,
    StoreID  integer,
    ClientID integer,
    ZDMan    varchar(50),
    Cnt      bigint NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX remindernotvisited_key ON ReminderNotVisited (DepartID, StoreID, ClientID, ZDMan) NULLS NOT DISTINCT;

-- A document counts while it is a sale or return (16, 17) without a recorded visit (bit 64)
-- and not a part of a batch split (bit 32), unless a split of its own superseded that part
-- (bits 8 and 16): the documents that the list "未回访" shows when it opens.
CREATE FUNCTION reminder_not_visited(InOutType integer, InOutFlags integer) RETURNS boolean
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN InOutType IN (16, 17) AND (InOutFlags & 64) = 0 AND ((InOutFlags & 32) = 0 OR (InOutFlags & 24) = 24);

-- One statement's change of the counts: the rows it added minus the rows it took away, by
-- group, applied in the order of the groups (two statements at once lock them in the same
-- order).
CREATE FUNCTION reminder_not_visited_count() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        INSERT INTO ReminderNotVisited AS r (DepartID, StoreID, ClientID, ZDMan, Cnt)
        SELECT DepartID, StoreID, ClientID, ZDMan, count(*)
          FROM new_rows WHERE reminder_not_visited(InOutType, InOutFlags)
         GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4
        ON CONFLICT (DepartID, StoreID, ClientID, ZDMan) DO UPDATE SET Cnt = r.Cnt + EXCLUDED.Cnt;
    ELSIF TG_OP = 'DELETE' THEN
        INSERT INTO ReminderNotVisited AS r (DepartID, StoreID, ClientID, ZDMan, Cnt)
        SELECT DepartID, StoreID, ClientID, ZDMan, -count(*)
          FROM old_rows WHERE reminder_not_visited(InOutType, InOutFlags)
         GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4
        ON CONFLICT (DepartID, StoreID, ClientID, ZDMan) DO UPDATE SET Cnt = r.Cnt + EXCLUDED.Cnt;
    ELSE
        INSERT INTO ReminderNotVisited AS r (DepartID, StoreID, ClientID, ZDMan, Cnt)
        SELECT DepartID, StoreID, ClientID, ZDMan, sum(d)
          FROM (SELECT DepartID, StoreID, ClientID, ZDMan, 1 AS d
                  FROM new_rows WHERE reminder_not_visited(InOutType, InOutFlags)
                UNION ALL
                SELECT DepartID, StoreID, ClientID, ZDMan, -1
                  FROM old_rows WHERE reminder_not_visited(InOutType, InOutFlags)) c
         GROUP BY 1, 2, 3, 4 HAVING sum(d) <> 0 ORDER BY 1, 2, 3, 4
        ON CONFLICT (DepartID, StoreID, ClientID, ZDMan) DO UPDATE SET Cnt = r.Cnt + EXCLUDED.Cnt;
    END IF;
    RETURN NULL;
END $$;

CREATE FUNCTION reminder_not_visited_clear() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM ReminderNotVisited;
    RETURN NULL;
END $$;

CREATE TRIGGER storegoodsinout_not_visited_ins AFTER INSERT ON StoreGoodsInOut
    REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION reminder_not_visited_count();
CREATE TRIGGER storegoodsinout_not_visited_upd AFTER UPDATE ON StoreGoodsInOut
    REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION reminder_not_visited_count();
CREATE TRIGGER storegoodsinout_not_visited_del AFTER DELETE ON StoreGoodsInOut
    REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION reminder_not_visited_count();
CREATE TRIGGER storegoodsinout_not_visited_trunc AFTER TRUNCATE ON StoreGoodsInOut
    FOR EACH STATEMENT EXECUTE FUNCTION reminder_not_visited_clear();
