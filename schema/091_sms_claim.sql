-- The time a workstation claimed a queued message for sending (FsFlag 2). A claim older than a
-- send can last belongs to a workstation that stopped in the middle: the message may be claimed
-- and sent again instead of staying unsendable for good.
ALTER TABLE dx ADD COLUMN FsClaim timestamp;
