-- The example planar-intercept inventory, applied to a copy of the template.
-- Species are named by their lookup code only: the build fills in the texts from the
-- lookup database, so the example always matches the species list the program shows.

UPDATE InventoryArea SET
    LocationName = 'Juniper Flat, Unit 7',
    Organization = 'Example Ranger District',
    InventoryDate = '2023-06-14',
    InventoryBy = 'R. Ortega, M. Lindqvist',
    Acres = '42',
    NeedlesRetainedPercent = 0,
    TrnsLen0_25 = 6,
    TrnsLen25_1 = 6,
    TrnsLen1_3 = 12,
    TrnsLen3 = 50,
    Lrgebrk1 = 6,
    Lrgebrk2 = 9,
    Lrgebrk3 = 20,
    AgeClass = 1,
    Species1 = '122',
    Species2 = '202',
    Species3 = '015',
    SpeciesPercent1 = 60,
    SpeciesPercent2 = 30,
    SpeciesPercent3 = 10,
    Species1DBH = 16,
    Species2DBH = 12,
    Species3DBH = 9,
    Use3PlusLens = 1
WHERE ID = 1;

INSERT INTO Plot (ID, PlotNumber, TrnsSlope, FuelBedDepth1, FuelBedDepth2, FuelBedDepth3,
                  DuffDepth1, DuffDepth2, ParticleCount0_25, ParticleCount25_1, ParticleCount1_3,
                  HerbTonsPerAcre, woodyTonsPerAcre)
VALUES
    (1, 1, 12, 2.5, 3.0, 1.5, 1.2, 0.8, 34, 11, 3, 0.15, 0.40),
    (2, 2, 25, 4.0, 2.0, 3.5, 1.8, 1.4, 52, 17, 5, 0.10, 0.65),
    (3, 3, 8, 1.5, 1.0, 2.0, 0.6, 0.9, 21, 6, 1, 0.25, 0.20),
    (4, 4, 35, 5.5, 4.5, 3.0, 2.4, 2.0, 61, 22, 7, 0.05, 0.90),
    (5, 5, 18, 3.0, 2.5, 2.0, 1.0, 1.3, 40, 13, 4, 0.20, 0.35);

-- One row holds the pieces of one species in one plot: diameters in inches, lengths in feet.
INSERT INTO Material3Plus (PlotID, SpeciesCode, Dia1, Len1, Dia2, Len2, Dia3, Len3) VALUES
    (1, '122', 5.5, 14, 8.0, 22, 0, 0),
    (1, '202', 4.5, 9, 0, 0, 0, 0),
    (2, '122', 12.0, 31, 6.5, 18, 4.0, 7),
    (2, '999', 15.0, 26, 0, 0, 0, 0),
    (3, '015', 4.5, 11, 0, 0, 0, 0),
    (4, '122', 22.0, 45, 9.5, 28, 0, 0),
    (4, '202', 7.0, 16, 5.0, 12, 4.5, 10),
    (4, '999', 18.0, 33, 0, 0, 0, 0),
    (5, '202', 10.5, 24, 0, 0, 0, 0);
