-- Indexes for the home-page reminders: the twenty counts run as one statement when the main
-- window opens, so none of them may read a large table row by row.

-- Sales not followed up (reminder 18): the count grows with every sale that is never
-- visited, hundreds of thousands after a few years. The index holds every column the count
-- filters on (split marks, data scopes, own records), so the count is answered from the
-- index alone.
CREATE INDEX storegoodsinout_not_visited_scope ON StoreGoodsInOut (InOutFlags, DepartID, StoreID, ClientID, ZDMan)
    WHERE InOutType IN (16, 17) AND (InOutFlags & 64) = 0;
