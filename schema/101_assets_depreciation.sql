-- Fixed assets: what the depreciation run keeps beyond the booked amount.
--
-- A booked month keeps the workload it advanced the asset by (assets depreciated by
-- workload), so that taking the month back subtracts exactly what was added, even when the
-- month's workload was changed after the booking.
ALTER TABLE Fixed_DepValue ADD COLUMN WorkValues numeric(19,4);

-- The register lists a class's assets in code order, the due lists and the depreciation
-- assets in service with a method.
CREATE INDEX fixedlistinfo_class_code ON FixedListInfo (FixClassID, FixCode);
