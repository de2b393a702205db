-- The number dbo.fn_GetDanCode would hand out next for series kind, without drawing it: what
-- a form shows for a document that is saved only once the operator has answered it. Nothing
-- is held, so another workstation may draw that number first; the saved document then carries
-- the number fn_GetDanCode hands out when it is saved. NULL when the kind has no series.
-- Written as fn_GetDanCode writes its numbers.
CREATE FUNCTION dbo.fn_PeekDanCode(kind integer) RETURNS varchar
    LANGUAGE sql STABLE AS $$
    SELECT trim(coalesce(Qianzui, ''))
           || CASE WHEN length(c::text) < 8 THEN lpad(c::text, 8, '0') ELSE c::text END
      FROM (SELECT Qianzui, greatest(CurrNo, MinNo, 1)::bigint AS c FROM SetXuhaoNo WHERE XuNo = kind) s
$$;
