-- Photo-series database: books and their photos with recorded loadings.
-- A negative loading or depth means "not available" for that photo.
PRAGMA journal_mode = DELETE;

CREATE TABLE Books (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    BookLabel TEXT,
    BookDescription TEXT,
    active INTEGER DEFAULT -1,
    BreakInches4 REAL DEFAULT 0,
    BreakInches5 REAL DEFAULT 0,
    BreakInches6 REAL DEFAULT 0
);

CREATE TABLE Photos (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    BookLabel TEXT,
    PhotoLabel TEXT,
    GroupLabel TEXT,
    TonsPerAcreBreak1 REAL, TonsPerAcreBreak2 REAL, TonsPerAcreBreak3 REAL, TonsPerAcreBreak4 REAL,
    TonsPerAcreBreak5 REAL, TonsPerAcreBreak6 REAL, TonsPerAcreBreak7 REAL,
    Oto3FL REAL,
    TotalFL REAL,
    AverageDuffDepth REAL,
    AverageFuelbedDepth REAL,
    HerbTonsPerAcre REAL,
    woodyTonsPerAcre REAL,
    VegType TEXT,
    Activity TEXT,
    PhotoPic TEXT,
    DataPic TEXT
);
