-- The tables of Corda.mdb, in the dialect of the server's data layer: bracketed names, the declared types
-- drive the values (CURRENCY exact to four decimals, DATETIME, BOOLEAN yes/no, SMALLINT 16-bit, INTEGER 32-bit).
-- Texts compare and sort ignoring letter case, as the system expects of its database. Number, money and yes/no
-- columns start at 0 where a new row leaves them unset, except in the workstation table, whose rows may hold
-- nothing but the one column written.

-- Products of the point of sale; Code is the product's identity.
CREATE TABLE [POS] (
    [Code] TEXT(20) COLLATE NOCASE UNIQUE,
    [Description] TEXT(100) COLLATE NOCASE,
    [CostPrice] CURRENCY DEFAULT 0,
    [SellingPrice] CURRENCY DEFAULT 0,
    [Stock] INTEGER DEFAULT 0,
    [Supplier] TEXT(20) COLLATE NOCASE,
    [Department] TEXT(20) COLLATE NOCASE,
    [Reminder] INTEGER DEFAULT 0,
    [CreatedDate] DATETIME,
    [UpdatedDate] DATETIME,
    [ServiceType] BOOLEAN DEFAULT 0
);

CREATE TABLE [POS Supplier] (
    [Code] TEXT(20) COLLATE NOCASE,
    [Name] TEXT(50) COLLATE NOCASE,
    [Description] TEXT(100) COLLATE NOCASE,
    [SupplierAddStreet] TEXT(50) COLLATE NOCASE,
    [SupplierAddArea] TEXT(50) COLLATE NOCASE,
    [SupplierAddPoscode] TEXT(10) COLLATE NOCASE,
    [SupplierAddCity] TEXT(50) COLLATE NOCASE,
    [SupplierAddState] TEXT(50) COLLATE NOCASE,
    [SupplierAddCountry] TEXT(50) COLLATE NOCASE
);

CREATE TABLE [POS Department] (
    [Code] TEXT(20) COLLATE NOCASE,
    [Name] TEXT(50) COLLATE NOCASE,
    [Description] TEXT(100) COLLATE NOCASE
);

-- Members; MemberID is the member's identity.
CREATE TABLE [Membership] (
    [MemberID] TEXT(20) COLLATE NOCASE UNIQUE,
    [MemberName] TEXT(100) COLLATE NOCASE,
    [MemberIC] TEXT(30) COLLATE NOCASE,
    [RegisteredDate] DATETIME,
    [ExpiredDate] DATETIME,
    [MemberAddStreet] TEXT(50) COLLATE NOCASE,
    [MemberAddArea] TEXT(50) COLLATE NOCASE,
    [MemberAddPoscode] TEXT(10) COLLATE NOCASE,
    [MemberAddCity] TEXT(50) COLLATE NOCASE,
    [MemberAddState] TEXT(50) COLLATE NOCASE,
    [MemberAddCountry] TEXT(50) COLLATE NOCASE
);

-- The income ledger: one row per member fee, per settled session or counter sale, per item line sold. A settled
-- session or counter sale is paid at one moment, its services row's [Paid At] and its item lines' [Date].
CREATE TABLE [Profit Member] (
    [Membercode] TEXT(20) COLLATE NOCASE,
    [Amount] CURRENCY DEFAULT 0,
    [Type] INTEGER DEFAULT 0,
    [Date] DATETIME
);

CREATE TABLE [Profit Services] (
    [PC ID] SMALLINT DEFAULT 0,
    [Policy] TEXT(50) COLLATE NOCASE,
    [Member] TEXT(20) COLLATE NOCASE,
    [Start At] DATETIME,
    [End At] DATETIME,
    [Service] CURRENCY DEFAULT 0,
    [Purchase] CURRENCY DEFAULT 0,
    [Paid At] DATETIME
);

CREATE TABLE [Profit Sales] (
    [Product Code] TEXT(20) COLLATE NOCASE,
    [Product Description] TEXT(100) COLLATE NOCASE,
    [Cost Price] CURRENCY DEFAULT 0,
    [Selling Price] CURRENCY DEFAULT 0,
    [Unit] INTEGER DEFAULT 0,
    [Date] DATETIME
);

-- The reports sum the income of a stretch of time, all of it dated by its payment: the dates that stretch is cut by
-- are indexed, each with the money summed, so that a day's sums are read from the index alone, in the order of the
-- days.
CREATE INDEX [Profit Services Paid At] ON [Profit Services] ([Paid At], [Service]);
CREATE INDEX [Profit Sales Date] ON [Profit Sales] ([Date], [Selling Price], [Cost Price], [Unit]);
CREATE INDEX [Profit Member Date] ON [Profit Member] ([Date], [Type], [Amount]);

-- One key per settlement booked: the token that the workstation's mark in Recovery.log names while its reset is
-- under way, so that a start of the server tells a booked settlement from one that was not booked.
CREATE TABLE [Settlement Tokens] (
    [Token] TEXT(16) PRIMARY KEY
);

-- Operators; the database numbers them, UserName is the log-in name.
-- Password holds the salted Argon2id string of the crypto library (about 100 characters): SQLite keeps a text
-- whole whatever its declared size; an older database may still hold a password as typed.
CREATE TABLE [SETTING Password] (
    [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [FullName] TEXT(100) COLLATE NOCASE,
    [UserName] TEXT(50) COLLATE NOCASE UNIQUE,
    [Password] TEXT(50),
    [LevelID] INTEGER DEFAULT 0,
    [SecurityString] TEXT(70),
    [Telephone] TEXT(30) COLLATE NOCASE,
    [AddStreet] TEXT(50) COLLATE NOCASE,
    [AddArea] TEXT(50) COLLATE NOCASE,
    [AddPoscode] TEXT(10) COLLATE NOCASE,
    [AddCity] TEXT(50) COLLATE NOCASE,
    [AddState] TEXT(50) COLLATE NOCASE,
    [AddCountry] TEXT(50) COLLATE NOCASE
);

-- Security levels; the database numbers them, SecurityString holds one right per menu number.
CREATE TABLE [(Security Level)] (
    [LevelID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [Level] TEXT(50) COLLATE NOCASE,
    [Description] TEXT(255) COLLATE NOCASE,
    [SecurityString] TEXT(70)
);

CREATE TABLE [USERLOG] (
    [UserID] INTEGER DEFAULT 0,
    [ActionTime] DATETIME,
    [Reason] TEXT(255) COLLATE NOCASE,
    [Result] TEXT(255) COLLATE NOCASE
);

-- The café's own details: one record.
CREATE TABLE [SETTING Info] (
    [Company1] TEXT(100) COLLATE NOCASE,
    [Company2] TEXT(100) COLLATE NOCASE,
    [Phone1] TEXT(30) COLLATE NOCASE,
    [Phone2] TEXT(30) COLLATE NOCASE,
    [Fax] TEXT(30) COLLATE NOCASE,
    [Email] TEXT(100) COLLATE NOCASE,
    [HomePage] TEXT(100) COLLATE NOCASE,
    [Address] TEXT COLLATE NOCASE,
    [Logo] TEXT(255)
);

-- Configured workstations, in the order they were added; Caption names a workstation and is unique.
CREATE TABLE [SETTING Workstation] (
    [ID] SMALLINT,
    [Caption] TEXT(50) COLLATE NOCASE UNIQUE,
    [MachineName] TEXT(50) COLLATE NOCASE,
    [MachineIP] TEXT(50) COLLATE NOCASE,
    [Policy] TEXT(50) COLLATE NOCASE,
    [MarkAsDamaged] BOOLEAN,
    [left] DOUBLE,
    [tOp] DOUBLE
);

-- Supplier and department codes name one row each.
CREATE UNIQUE INDEX [POS Supplier Code] ON [POS Supplier] ([Code]);
CREATE UNIQUE INDEX [POS Department Code] ON [POS Department] ([Code]);
