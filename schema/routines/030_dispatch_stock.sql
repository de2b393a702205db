-- Stock that can still be dispatched.
--
-- dbo.fn_StoreNumber_SH(StoreID, GoodsCode, GoodsState): how much of a goods in a goods
-- state is in a warehouse and not yet on its way out. Delivery and pick-up dispatch test
-- the lines of a document against it before the trucks leave; NULL never comes back (an
-- unknown goods has 0).
--
-- The book stock (StoreGoodsShu) moves when a document is approved; goods that need
-- transport leave the yard when their trip is dispatched and arrive when it is settled
-- as delivered. The function starts from the book stock and corrects it by the documents
-- whose goods are between the two moments:
--   + what approved documents take out but no trip has carried off yet (still in the yard),
--   - what unapproved documents take out that a trip has already carried off,
--   - what approved documents bring in that has not arrived yet.
-- Goods of an unapproved document that have already arrived are left out until approval.
-- So an approved document under test counts its own quantity back in and is not charged
-- twice, an unapproved one has never left the book stock, and approving a document never
-- changes the figure: only dispatch, arrival and stock that moves without transport do.
--
-- Only documents that need transport (YewuFlag bit 1) and are not superseded by a batch
-- split (InOutFlags bit 16) count. A line takes Amount out of its row's warehouse on an
-- outbound row (InOutFlags bit 1) and brings it in on an inbound row; returns carry
-- negative quantities, so a negative amount turns the direction round.
-- A blank or NULL goods state means every state.

-- Documents whose goods are between book and yard: few beside the settled history.
CREATE INDEX storegoodsinout_dispatch_pending ON StoreGoodsInOut (StoreID)
    WHERE YewuFlag & 1 = 1 AND InOutFlags & 16 = 0
      AND ((InOutFlags & 4 = 4 AND (SongHuoPdDate IS NULL OR SongDaoDate IS NULL))
           OR (InOutFlags & 4 = 0 AND SongHuoPdDate IS NOT NULL));

CREATE FUNCTION dbo.fn_StoreNumber_SH(p_store integer, p_goods integer, p_state varchar)
    RETURNS numeric(19,4) LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT sum(s.CurrNumber)
                       FROM StoreGoodsShu s
                      WHERE s.StoreID = p_store AND s.GoodsCode = p_goods
                        AND (coalesce(p_state, '') = '' OR s.GoodsState = p_state)), 0)
         + coalesce((SELECT sum(CASE WHEN a.InOutFlags & 4 = 4 AND a.SongHuoPdDate IS NULL
                                     THEN greatest(m.qty_out, 0) ELSE 0 END
                              - CASE WHEN a.InOutFlags & 4 = 0 AND a.SongHuoPdDate IS NOT NULL
                                     THEN greatest(m.qty_out, 0) ELSE 0 END
                              - CASE WHEN a.InOutFlags & 4 = 4 AND a.SongDaoDate IS NULL
                                     THEN greatest(-m.qty_out, 0) ELSE 0 END)
                       FROM StoreGoodsInOut a
                       JOIN StoreGoodsInOutDetail b ON b.InOutRecnum = a.InOutRecnum
                      CROSS JOIN LATERAL (SELECT CASE WHEN a.InOutFlags & 1 = 1 THEN b.Amount
                                                      ELSE -b.Amount END AS qty_out) m
                      WHERE a.StoreID = p_store AND b.GoodsCode = p_goods
                        AND (coalesce(p_state, '') = '' OR b.GoodsState = p_state)
                        AND a.YewuFlag & 1 = 1 AND a.InOutFlags & 16 = 0
                        AND ((a.InOutFlags & 4 = 4 AND (a.SongHuoPdDate IS NULL OR a.SongDaoDate IS NULL))
                             OR (a.InOutFlags & 4 = 0 AND a.SongHuoPdDate IS NOT NULL))), 0)
$$;
