-- A trip or a vehicle record always names a vehicle of the register, by the plate the
-- vehicle has now. The plate is what every list, statistic and print reads, so it stays the
-- reference, under a key: a save naming a vehicle deleted meanwhile on another workstation
-- fails instead of leaving a trip or a record of no vehicle, and the check holds the vehicle
-- in key-share mode until the save commits, so a delete begun meanwhile waits and then finds
-- the new row (the register's delete refuses a vehicle that trips or records name). A plate
-- changed in the vehicle editor carries every trip and record along in the same statement,
-- so no trip or record is left under a plate that no vehicle has, whichever workstation
-- wrote it last. An other delivery names its vehicle as a trip does; NULL stays "none".
--
-- Each constraint is named <table>_<column>_fk; goneRowText turns a refusal by one of them
-- into the sentence the operator reads.

ALTER TABLE CarDelivery ADD CONSTRAINT cardelivery_carcph_fk
    FOREIGN KEY (CarCPH) REFERENCES CarListInfo (CarCPH) ON UPDATE CASCADE;
ALTER TABLE CarFuzhuInfo ADD CONSTRAINT carfuzhuinfo_carcph_fk
    FOREIGN KEY (CarCPH) REFERENCES CarListInfo (CarCPH) ON UPDATE CASCADE;
