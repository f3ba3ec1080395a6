-- The example photo-series inventory, applied to a copy of the template. Each plot names
-- the photos of the demonstration book "Demo" it was matched with; the build copies the
-- photos' values into the plots the way the photo dialog does, so the example always
-- agrees with the photo database.

UPDATE InventoryArea SET
    LocationName = 'Demo Ridge, Unit 3',
    Organization = 'Example Ranger District',
    InventoryDate = '2023-08-22',
    InventoryBy = 'J. Whitcomb, A. Reyes',
    Acres = '18',
    AgeClass = 1,
    AgeClassText = 'Natural',
    InventoryType = 'SB',
    BookLabel = 'Demo'
WHERE ID = 1;

-- Source photos: 0 to 3 inch (tpa1), 3.1 inch plus (tpa4), live (Herb), depths (Duffavg).
-- The depths come with the 0 to 3 inch photo, or with the 3.1 inch plus one (plot 4).
INSERT INTO Plot (ID, PlotNumber, BookLabel, PhotoLabel, woodybooklabel, woodyphotolabel,
                  tpa1booklabel, TPA1PhotoLabel, tpa4booklabel, tpa4photolabel,
                  HerbBookLabel, herbphotolabel, Duffavgbooklabel, Duffavgphotolabel)
VALUES
    (1, 1, ' ', ' ', ' ', ' ', 'Demo', 'D02', 'Demo', 'D02', 'Demo', 'D02', 'Demo', 'D02'),
    (2, 2, ' ', ' ', ' ', ' ', 'Demo', 'D03', 'Demo', 'D03', 'Demo', 'D01', 'Demo', 'D03'),
    (3, 3, ' ', ' ', ' ', ' ', 'Demo', 'D01', 'Demo', 'D01', 'Demo', 'D01', 'Demo', 'D01'),
    (4, 4, ' ', ' ', ' ', ' ', 'Demo', 'D05', 'Demo', 'D04', 'Demo', 'D05', 'Demo', 'D04'),
    (5, 5, ' ', ' ', ' ', ' ', 'Demo', 'D06', 'Demo', 'D06', 'Demo', 'D06', 'Demo', 'D06'),
    (6, 6, ' ', ' ', ' ', ' ', 'Demo', 'D02', 'Demo', 'D03', 'Demo', 'D02', 'Demo', 'D02');
