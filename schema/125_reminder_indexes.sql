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
-- scopes test (department, store, partner, the clerk who wrote the document), in the same
-- statement as the documents; the reminder adds up the rows within its scopes.
--
-- A document that starts or stops counting adds a row of its own (+1 or -1 for its group)
-- instead of changing a shared count: a count row that every sale of a group changed would
-- be one row each workstation selling to that partner waits on until the other's
-- transaction ends. The rows a document adds are folded now and then into one row per group
-- (Folded) by whichever writer draws the lot, so that the table stays about as large as the
-- number of groups; a fold changes no sum, and runs in one transaction at a time.
CREATE TABLE ReminderNotVisited (
    DepartID integer,
    StoreID  integer,
    ClientID integer,
    ZDMan    varchar(50),
    Cnt      bigint NOT NULL DEFAULT 0,
    Folded   boolean NOT NULL DEFAULT false
);
CREATE UNIQUE INDEX remindernotvisited_key ON ReminderNotVisited (DepartID, StoreID, ClientID, ZDMan) NULLS NOT DISTINCT
    WHERE Folded;

-- A document counts while it is a sale or return (16, 17) without a recorded visit (bit 64)
-- and not a part of a batch split (bit 32), unless a split of its own superseded that part
-- (bits 8 and 16): the documents that the list "未回访" shows when it opens.
CREATE FUNCTION reminder_not_visited(InOutType integer, InOutFlags integer) RETURNS boolean
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN InOutType IN (16, 17) AND (InOutFlags & 64) = 0 AND ((InOutFlags & 32) = 0 OR (InOutFlags & 24) = 24);

-- The rows added since the last fold, one row per group added to its folded row. Only one
-- transaction folds at a time (another one that draws the lot meanwhile leaves it); the rows
-- it takes are those committed before it, and the rows other transactions add meanwhile
-- stay for the next fold.
CREATE FUNCTION reminder_not_visited_fold() RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF NOT pg_try_advisory_xact_lock(hashtext('ReminderNotVisited'), 0) THEN
        RETURN;
    END IF;
    WITH moved AS (
        DELETE FROM ReminderNotVisited WHERE NOT Folded RETURNING DepartID, StoreID, ClientID, ZDMan, Cnt
    )
    INSERT INTO ReminderNotVisited AS r (DepartID, StoreID, ClientID, ZDMan, Cnt, Folded)
    SELECT DepartID, StoreID, ClientID, ZDMan, sum(Cnt), true
      FROM moved GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4
    ON CONFLICT (DepartID, StoreID, ClientID, ZDMan) WHERE Folded DO UPDATE SET Cnt = r.Cnt + EXCLUDED.Cnt;
END $$;

-- One document's change of the counts: -1 for the group it counted in, +1 for the group it
-- counts in now (the triggers' conditions call it only when one of them applies).
CREATE FUNCTION reminder_not_visited_count() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') AND reminder_not_visited(OLD.InOutType, OLD.InOutFlags) THEN
        INSERT INTO ReminderNotVisited (DepartID, StoreID, ClientID, ZDMan, Cnt)
        VALUES (OLD.DepartID, OLD.StoreID, OLD.ClientID, OLD.ZDMan, -1);
    END IF;
    IF TG_OP IN ('UPDATE', 'INSERT') AND reminder_not_visited(NEW.InOutType, NEW.InOutFlags) THEN
        INSERT INTO ReminderNotVisited (DepartID, StoreID, ClientID, ZDMan, Cnt)
        VALUES (NEW.DepartID, NEW.StoreID, NEW.ClientID, NEW.ZDMan, 1);
    END IF;
    -- about one change in 256 folds
    IF random() < 1.0 / 256 THEN
        PERFORM reminder_not_visited_fold();
    END IF;
    RETURN NULL;
END $$;

CREATE FUNCTION reminder_not_visited_clear() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM ReminderNotVisited;
    RETURN NULL;
END $$;

-- Row triggers with their conditions: a change that moves no count (a print, an approval, a
-- receipt that settles the document) calls nothing.
CREATE TRIGGER storegoodsinout_not_visited_ins AFTER INSERT ON StoreGoodsInOut
    FOR EACH ROW WHEN (reminder_not_visited(NEW.InOutType, NEW.InOutFlags))
    EXECUTE FUNCTION reminder_not_visited_count();
CREATE TRIGGER storegoodsinout_not_visited_upd
    AFTER UPDATE OF InOutType, InOutFlags, DepartID, StoreID, ClientID, ZDMan ON StoreGoodsInOut
    FOR EACH ROW WHEN (reminder_not_visited(OLD.InOutType, OLD.InOutFlags) IS DISTINCT FROM reminder_not_visited(NEW.InOutType, NEW.InOutFlags)
                       OR (reminder_not_visited(NEW.InOutType, NEW.InOutFlags)
                           AND (OLD.DepartID, OLD.StoreID, OLD.ClientID, OLD.ZDMan)
                               IS DISTINCT FROM (NEW.DepartID, NEW.StoreID, NEW.ClientID, NEW.ZDMan)))
    EXECUTE FUNCTION reminder_not_visited_count();
CREATE TRIGGER storegoodsinout_not_visited_del AFTER DELETE ON StoreGoodsInOut
    FOR EACH ROW WHEN (reminder_not_visited(OLD.InOutType, OLD.InOutFlags))
    EXECUTE FUNCTION reminder_not_visited_count();
CREATE TRIGGER storegoodsinout_not_visited_trunc AFTER TRUNCATE ON StoreGoodsInOut
    FOR EACH STATEMENT EXECUTE FUNCTION reminder_not_visited_clear();
