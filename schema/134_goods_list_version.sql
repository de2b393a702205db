-- The version of the goods list as a typed line reads it: a workstation keeps the goods it
-- finds typed numbers in (number, codes, name, model, style, unit of every goods not
-- stopped) and reads this one value, together with the server's time, when a new document
-- starts; while the value stands, its lines find their goods without a statement each.
--
-- Every statement that adds, deletes or empties goods, or writes a column a line shows or
-- the stop flag, draws a new value at random before it runs, so that a value always stands
-- for the same list, in this database and in every copy made of it. The row is taken before
-- the goods the statement writes: writers of the goods list wait for each other here, never
-- on a goods row the other holds. A statement that writes none of those columns (a folder
-- move, a price) leaves the value as it is.
CREATE TABLE GoodsListVersion (
    Version bigint NOT NULL,
    One     boolean PRIMARY KEY DEFAULT true CHECK (One)
);
INSERT INTO GoodsListVersion (Version) VALUES ((random() * 9.0e18)::bigint);

CREATE FUNCTION goods_list_version_draw() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE GoodsListVersion SET Version = (random() * 9.0e18)::bigint;
    RETURN NULL;
END $$;

CREATE TRIGGER goods_list_version_rows BEFORE INSERT OR DELETE OR TRUNCATE ON GoodsInfoList
    FOR EACH STATEMENT EXECUTE FUNCTION goods_list_version_draw();
CREATE TRIGGER goods_list_version_shown BEFORE UPDATE OF GoodsCode, SelfCode, ChucangCode, GoodsName, Model, Style, Unit, GoodsFlag
    ON GoodsInfoList FOR EACH STATEMENT EXECUTE FUNCTION goods_list_version_draw();
