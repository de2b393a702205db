-- The version of the goods list as a typed line reads it: a workstation keeps the goods it
-- finds typed numbers in (number, codes, name, model, style, unit of every goods not
-- stopped) and reads this one value, together with the server's time, when a new document
-- starts; while the value stands, its lines find their goods without a statement each.
--
-- A transaction that adds or deletes goods, or writes a column a line shows or the stop
-- flag, draws a new value at random as it commits, so that a value always stands for the
-- same list, in this database and in every copy made of it. The value is drawn once a
-- transaction, by a trigger deferred to its commit: the row is the last one the transaction
-- takes, after every goods row it holds, so writers of the goods list take turns here and
-- never wait on a goods row while holding it. A statement that writes none of those columns
-- (a folder move, a price) leaves the value as it is. Emptying the table draws at once.
CREATE TABLE GoodsListVersion (
    Version bigint NOT NULL,
    One     boolean PRIMARY KEY DEFAULT true CHECK (One)
);
INSERT INTO GoodsListVersion (Version) VALUES ((random() * 9.0e18)::bigint);

CREATE FUNCTION goods_list_version_draw() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF current_setting('brixel.goods_list_drawn', true) IS DISTINCT FROM 'on' THEN
        PERFORM set_config('brixel.goods_list_drawn', 'on', true);
        UPDATE GoodsListVersion SET Version = (random() * 9.0e18)::bigint;
    END IF;
    RETURN NULL;
END $$;

CREATE CONSTRAINT TRIGGER goods_list_version_rows AFTER INSERT OR DELETE ON GoodsInfoList
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION goods_list_version_draw();
CREATE CONSTRAINT TRIGGER goods_list_version_shown
    AFTER UPDATE OF GoodsCode, SelfCode, ChucangCode, GoodsName, Model, Style, Unit, GoodsFlag ON GoodsInfoList
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION goods_list_version_draw();
CREATE TRIGGER goods_list_version_emptied BEFORE TRUNCATE ON GoodsInfoList
    FOR EACH STATEMENT EXECUTE FUNCTION goods_list_version_draw();
