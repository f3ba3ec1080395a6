-- The demonstration book "Demo", added to the photo database after its schema.
-- Its values are illustrative only: they are made up to show how the program works and
-- are not taken from any published photo series. A negative value means "not available".
-- Totals follow the classes: Oto3FL = classes 1 to 3, TotalFL = Oto3FL + classes 4 to 7.

INSERT INTO Books (BookLabel, BookDescription, active, BreakInches4, BreakInches5, BreakInches6)
VALUES ('Demo', 'Demonstration photos with made-up values, not a published photo series', -1, 6, 9, 20);

INSERT INTO Photos (BookLabel, PhotoLabel, GroupLabel,
                    TonsPerAcreBreak1, TonsPerAcreBreak2, TonsPerAcreBreak3, TonsPerAcreBreak4,
                    TonsPerAcreBreak5, TonsPerAcreBreak6, TonsPerAcreBreak7,
                    Oto3FL, TotalFL, AverageDuffDepth, AverageFuelbedDepth, HerbTonsPerAcre, woodyTonsPerAcre,
                    VegType, Activity, PhotoPic, DataPic)
VALUES
    ('Demo', 'D01', 'Open pine', 0.10, 0.40, 0.60, 0.50, 0.00, 0.00, 0.00,
     1.10, 1.60, 0.30, 0.80, 0.25, 0.10, 'Ponderosa pine', 'Natural', 'D01.png', 'D01_data.png'),
    ('Demo', 'D02', 'Open pine', 0.20, 0.90, 1.40, 1.20, 0.80, 1.50, 0.00,
     2.50, 6.00, 0.80, 1.60, 0.15, 0.40, 'Ponderosa pine', 'Natural', 'D02.png', 'D02_data.png'),
    ('Demo', 'D03', 'Mixed conifer', 0.30, 1.20, 2.10, 2.40, 1.90, 3.20, 1.10,
     3.60, 12.20, 1.50, 2.40, 0.05, 0.90, 'Mixed conifer', 'Natural', 'D03.png', 'D03_data.png'),
    ('Demo', 'D04', 'Mixed conifer', 0.50, 2.30, 3.40, 3.10, 2.60, 4.80, 2.40,
     6.20, 19.10, 2.10, 4.50, 0.10, 0.55, 'Mixed conifer', 'Thinning slash', 'D04.png', 'D04_data.png'),
    ('Demo', 'D05', 'Lodgepole', 0.40, 1.60, 2.60, 1.80, 1.30, 2.20, 0.00,
     4.60, 9.90, 1.20, 3.10, -1.00, 0.30, 'Lodgepole pine', 'Natural', 'D05.png', 'D05_data.png'),
    ('Demo', 'D06', 'Lodgepole', 0.70, 2.90, 4.20, 4.40, 3.50, 5.10, 3.30,
     7.80, 24.10, 2.60, 6.20, 0.08, 0.75, 'Lodgepole pine', NULL, 'D06.png', 'D06_data.png');
