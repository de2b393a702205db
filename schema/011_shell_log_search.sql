-- The operation-log viewer's search on the operation text ("操作内容", a contains search
-- without regard to letter case): a trigram index, so that the search stays fast on a log of
-- years. The time range and the operator use the indexes of 010_shell.sql.
CREATE EXTENSION IF NOT EXISTS pg_trgm;
CREATE INDEX z_sys_log_c_remarks_trgm ON z_sys_log USING gin (c_remarks gin_trgm_ops);
