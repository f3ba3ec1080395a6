-- Lookup database: species parameters and codes, age classes.
-- Rows are read in stored (rowid) order by the calculation: insert them in file order.
PRAGMA journal_mode = DELETE;

CREATE TABLE Species (
    SpeciesCode TEXT,
    SpeciesText TEXT,
    OldSpeciesText TEXT,
    BRNSpecies TEXT,
    Use INTEGER DEFAULT -1,
    SpGravitySizeCls_1 REAL, SpGravitySizeCls_2 REAL, SpGravitySizeCls_3 REAL, SpGravitySizeCls_4 REAL,
    SlashDSqrSizeCls_1 REAL, SlashDSqrSizeCls_2 REAL, SlashDSqrSizeCls_3 REAL,
    NonSlashDSqrSizeCls_1 REAL, NonSlashDSqrSizeCls_2 REAL, NonSlashDSqrSizeCls_3 REAL,
    FlgeClass1 REAL, FlgeClass2 REAL, FlgeClass3 REAL, FlgeClass4 REAL, FlgeClass5 REAL, FlgeClass6 REAL,
    FlgeClass7 REAL, FlgeClass8 REAL, FlgeClass9 REAL, FlgeClass10 REAL, FlgeClass11 REAL, FlgeClass12 REAL
);

CREATE TABLE BRNSpecies (
    BRNSpecies TEXT,
    KVLSpeciesCode TEXT
);

CREATE TABLE AgeClass (
    AgeClassCode INTEGER,
    AgeClassText TEXT
);
