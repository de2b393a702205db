-- What a workstation asks when the answer to a commit is lost, for a commit sent in one round
-- trip with its statements (so that the transaction's id is not known before COMMIT goes).
--
-- Each connection that commits so draws a row of its own (Token, at random) and counts its
-- commits on it: a commit's last statement before COMMIT writes its count into Last. After a
-- break the connection closes its row: Closed takes Last as committed, which says whether its
-- commit committed, and from then on the check fails every higher count, so that a commit
-- still on its way to the server can never commit after that answer. A closed row is done with;
-- the connection draws a new one. Rows no commit has written for a week are swept.
CREATE TABLE CommitFence (
    Token   uuid PRIMARY KEY,
    Last    bigint NOT NULL,
    Closed  bigint,
    Touched timestamp NOT NULL DEFAULT localtimestamp,
    CHECK (Closed IS NULL OR Last <= Closed)
);

-- A step whose statement goes with its COMMIT finds out only in that statement whether it is
-- refused: the statement fails then, with this SQLSTATE, and everything it sent is rolled back.
CREATE FUNCTION step_guard(ok boolean) RETURNS boolean LANGUAGE plpgsql AS $$
BEGIN
    IF ok IS NOT TRUE THEN
        RAISE EXCEPTION 'the step was refused' USING ERRCODE = 'BX001';
    END IF;
    RETURN true;
END $$;
