-- Foundations every other file relies on: the dbo schema for the server routines that the
-- client calls as dbo.fn_..., and small helpers so that SQL reads naturally here.

CREATE SCHEMA IF NOT EXISTS dbo;

-- The server's local date and time (the catalog's TimeZone is the site's).
CREATE FUNCTION getdate() RETURNS timestamp
    LANGUAGE sql STABLE PARALLEL SAFE
    AS $$ SELECT localtimestamp $$;

-- The first argument unless it is NULL. Both arguments must have compatible types.
CREATE FUNCTION isnull(anycompatible, anycompatible) RETURNS anycompatible
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT coalesce($1, $2) $$;

-- Whole days from a to b (b - a) by calendar date, as reports count them.
CREATE FUNCTION datediff_day(a timestamp, b timestamp) RETURNS integer
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT (b::date - a::date) $$;

-- Whole months from a to b by calendar month.
CREATE FUNCTION datediff_month(a timestamp, b timestamp) RETURNS integer
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT ((extract(year FROM b) - extract(year FROM a)) * 12 + extract(month FROM b) - extract(month FROM a))::integer $$;

-- Whole years from a to b by calendar year.
CREATE FUNCTION datediff_year(a timestamp, b timestamp) RETURNS integer
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT (extract(year FROM b) - extract(year FROM a))::integer $$;

-- The start of the day of t, and the first day of t's week (Monday), month and year.
CREATE FUNCTION day_start(t timestamp) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT date_trunc('day', t) $$;
CREATE FUNCTION week_start(t timestamp) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT date_trunc('week', t) $$;
CREATE FUNCTION month_start(t timestamp) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT date_trunc('month', t) $$;
CREATE FUNCTION year_start(t timestamp) RETURNS timestamp
    LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT date_trunc('year', t) $$;

-- The next anniversary of a date (birthdays, yearly checks) on or after day d.
-- 29 February falls on 28 February in other years.
CREATE FUNCTION next_anniversary(birth timestamp, d date) RETURNS date
    LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    y integer := extract(year FROM d)::integer;
    c date;
BEGIN
    IF birth IS NULL THEN
        RETURN NULL;
    END IF;
    c := make_date(y, extract(month FROM birth)::integer, 1)
         + (least(extract(day FROM birth)::integer,
                  extract(day FROM (make_date(y, extract(month FROM birth)::integer, 1) + interval '1 month - 1 day'))::integer) - 1);
    IF c < d THEN
        y := y + 1;
        c := make_date(y, extract(month FROM birth)::integer, 1)
             + (least(extract(day FROM birth)::integer,
                      extract(day FROM (make_date(y, extract(month FROM birth)::integer, 1) + interval '1 month - 1 day'))::integer) - 1);
    END IF;
    RETURN c;
END $$;

-- Escapes %, _ and \ so that a typed text can stand inside a LIKE pattern (ESCAPE '\').
CREATE FUNCTION like_escape(t text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT replace(replace(replace(t, '\', '\\'), '%', '\%'), '_', '\_') $$;

-- Which version of the schema this database holds; the installer refuses a second install.
CREATE TABLE brixel_install (
    installed_at timestamp NOT NULL DEFAULT localtimestamp,
    schema_files text NOT NULL
);
