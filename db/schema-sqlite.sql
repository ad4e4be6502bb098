-- Tables of the console, SQLite form: the embedded default, one file per database.
--
-- db::applySqliteSchema runs it statement by statement in one transaction: all
-- of it for the main database, the "security" section for the security
-- database, nothing for the accounting one. db/README.md says why.
--
-- Column for column the tables of schema-sqlserver.sql, with the same declared
-- types, from which the data layer derives ADO types and sizes. SQLite's own
-- rules: text compares without case (COLLATE NOCASE, as the server's
-- collation does), and a server-assigned key is INTEGER PRIMARY KEY
-- AUTOINCREMENT, so no id is handed out twice, even after a delete.
--
-- Conventions:
--   * a table kept by the maintenance windows has its key first and Nombre second;
--   * keys the server assigns are AUTOINCREMENT; keys the administrator types are plain int;
--   * ids the program carries in 16 bits are stored as int all the same;
--   * Borrado is the logical-delete mark, never Null;
--   * text is varchar: the windows' masks and the cut of over-long texts
--     look for the single-byte variable text type.

-- @tables security ------------------------------------------------------------
-- Read by sign-in and the menu harvest on the security database and kept by
-- the maintenance forms on the main database, so both databases have them.

-- The users of the whole suite.
CREATE TABLE Usuarios (
    UsuarioId      INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre         varchar(50) COLLATE NOCASE NULL,
    ApellidoNombre varchar(100) COLLATE NOCASE NULL,
    -- Scrambled form: up to four characters per typed character, so passwords up to 25.
    Password       varchar(100) COLLATE NOCASE NULL,
    -- Key text of the scramble: one single-precision fraction written as text.
    Nro            varchar(20) COLLATE NOCASE NULL,
    -- Null counts as enabled.
    Deshabilitado  bit NULL DEFAULT 0,
    Borrado        bit NOT NULL DEFAULT 0
);

-- The registered systems; the administrator types the key in the systems form.
CREATE TABLE Sistemas (
    SistemaId int NOT NULL PRIMARY KEY,
    Nombre    varchar(50) COLLATE NOCASE NULL,
    -- As long as a server's database names.
    BaseDatos varchar(128) COLLATE NOCASE NULL,
    Borrado   bit NOT NULL DEFAULT 0
);

-- Main-window menu items of each system, written only by the menu harvest.
-- Grants are not tied to these rows by a foreign key: the harvest deletes
-- items that left the window and leaves their grants behind.
CREATE TABLE Menu (
    MenuId     INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre     varchar(100) COLLATE NOCASE NULL,
    NombreReal varchar(100) COLLATE NOCASE NULL,
    Padre      varchar(100) COLLATE NOCASE NULL,
    SistemaId  int NOT NULL,
    Nro        smallint NULL,
    -- Here a harvest's "seen" mark; false between harvests.
    Borrado    bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_Menu_SistemaId ON Menu (SistemaId);

-- Functions under the menu items; registered from outside the console.
CREATE TABLE Funciones (
    FuncionId   INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre      varchar(100) COLLATE NOCASE NULL,
    SistemaId   int NOT NULL,
    MenuId      int NULL,
    -- Name of the control the function stands for, like Menu.Nombre.
    Control     varchar(100) COLLATE NOCASE NULL,
    -- Free text; nothing in the console reads it.
    Restriccion varchar(100) COLLATE NOCASE NULL,
    Borrado     bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_Funciones_SistemaId ON Funciones (SistemaId, MenuId);

-- Permission profiles: only ever inserted, never renamed or deleted, so no Borrado.
CREATE TABLE Perfiles (
    PerfilId  INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre    varchar(50) COLLATE NOCASE NULL,
    SistemaId int NOT NULL
);
CREATE INDEX IX_Perfiles_SistemaId ON Perfiles (SistemaId);

-- Menu items a profile grants; a profile id is unique across systems.
CREATE TABLE PerfilesMenu (
    SistemaId  int NOT NULL,
    PerfilId   int NOT NULL,
    MenuId     int NOT NULL,
    NombreMenu varchar(100) COLLATE NOCASE NULL,
    CONSTRAINT PK_PerfilesMenu PRIMARY KEY (PerfilId, MenuId)
);

-- Function grants, one row per profile: the profile save never sets FuncionId,
-- so its row takes 0.
CREATE TABLE PerfilesFunciones (
    SistemaId  int NOT NULL,
    PerfilId   int NOT NULL,
    FuncionId  int NOT NULL DEFAULT 0,
    -- Function ids joined by ",".
    categorias varchar(4000) COLLATE NOCASE NULL,
    CONSTRAINT PK_PerfilesFunciones PRIMARY KEY (PerfilId, FuncionId)
);

-- Member users of a profile.
CREATE TABLE PerfilesUsuarios (
    SistemaId int NOT NULL,
    PerfilId  int NOT NULL,
    UsuarioId int NOT NULL,
    CONSTRAINT PK_PerfilesUsuarios PRIMARY KEY (PerfilId, UsuarioId)
);
CREATE INDEX IX_PerfilesUsuarios_UsuarioId ON PerfilesUsuarios (UsuarioId, SistemaId);

-- The company row that sign-in reads (the first row).
CREATE TABLE Parametros (
    EmpresaId int NOT NULL PRIMARY KEY,
    Empresa   varchar(100) COLLATE NOCASE NULL,
    Direccion varchar(100) COLLATE NOCASE NULL,
    Telefono  varchar(50) COLLATE NOCASE NULL,
    cuit      varchar(20) COLLATE NOCASE NULL,
    IngBrutos varchar(20) COLLATE NOCASE NULL,
    Actividad varchar(100) COLLATE NOCASE NULL
);

-- The audit trail, insert only.
CREATE TABLE Auditoria (
    AuditoriaId INTEGER PRIMARY KEY AUTOINCREMENT,
    Sistemaid   int NULL,
    UsuarioId   int NULL,
    -- A computer name.
    Terminal    varchar(100) COLLATE NOCASE NULL,
    Fecha       datetime NULL,
    AccionId    int NULL,
    -- Free texts; Valor1 holds a typed user name.
    Valor1      varchar(255) COLLATE NOCASE NULL,
    Valor2      varchar(255) COLLATE NOCASE NULL
);

-- @tables main ----------------------------------------------------------------
-- Only on the main database.

-- Company parameters edited by the company-parameters window; the window never
-- names a key, the key is for the batch update.
CREATE TABLE Sistema (
    SistemaId      INTEGER PRIMARY KEY AUTOINCREMENT,
    nombre         varchar(50) COLLATE NOCASE NULL,
    NombreTitular  varchar(100) COLLATE NOCASE NULL,
    EmpresaNombre  varchar(100) COLLATE NOCASE NULL,
    Direccion      varchar(100) COLLATE NOCASE NULL,
    Telefono       varchar(50) COLLATE NOCASE NULL,
    CodigoPostal   varchar(10) COLLATE NOCASE NULL,
    CuitNumero     varchar(20) COLLATE NOCASE NULL,
    LocalidadId    int NULL,
    ProvinciaId    int NULL,
    CondicionIvaId int NULL,
    borrado        bit NOT NULL DEFAULT 0
);

-- Edit information per table column; read only.
CREATE TABLE sis_tablascampos (
    tablanombre varchar(128) COLLATE NOCASE NOT NULL,
    camponombre varchar(128) COLLATE NOCASE NOT NULL,
    edicion     varchar(100) COLLATE NOCASE NULL,
    CONSTRAINT PK_sis_tablascampos PRIMARY KEY (tablanombre, camponombre)
);

-- Named accesses, per terminal and per user; read only.
CREATE TABLE Accesos (
    AccesoId    int NOT NULL PRIMARY KEY,
    nombre      varchar(50) COLLATE NOCASE NULL,
    Interactivo bit NULL
);

CREATE TABLE AccesosTerminales (
    AccesoId   int NOT NULL,
    -- A computer name, compared with the terminal's.
    terminalid varchar(100) COLLATE NOCASE NOT NULL,
    CONSTRAINT PK_AccesosTerminales PRIMARY KEY (AccesoId, terminalid)
);

CREATE TABLE AccesosUsuarios (
    AccesoId  int NOT NULL,
    UsuarioId int NOT NULL,
    CONSTRAINT PK_AccesosUsuarios PRIMARY KEY (AccesoId, UsuarioId)
);

-- Help entries of each window, in order; read only. Nombre is the entry's text.
CREATE TABLE menuayuda (
    MenuAyudaId INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre      varchar(100) COLLATE NOCASE NULL,
    formulario  varchar(100) COLLATE NOCASE NULL,
    orden       int NULL
);

-- The menu tree table. A new row may not repeat a name, but an edit may, so
-- the rule stays in its data object and not in a unique index.
CREATE TABLE Menu1 (
    MenuId     INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre     varchar(100) COLLATE NOCASE NULL,
    NombreReal varchar(100) COLLATE NOCASE NULL,
    Padre      varchar(100) COLLATE NOCASE NULL,
    SistemaId  int NULL,
    Borrado    bit NOT NULL DEFAULT 0
);

-- The chart of accounts; read only. Codes of four two-digit levels, the
-- trailing zero pairs giving the level.
CREATE TABLE PlanCuentas (
    codigo     varchar(20) COLLATE NOCASE NOT NULL PRIMARY KEY,
    Nombre     varchar(100) COLLATE NOCASE NULL,
    Imputa     bit NULL,
    -- What the account works with; shown, never interpreted.
    TrabajaCon varchar(50) COLLATE NOCASE NULL,
    Colectiva  bit NULL,
    -- Account type 1 to 4.
    Tip_Cta    smallint NULL,
    Cosecha    bit NULL
);

-- The report catalogue; read only. Archivo is the layout's base name and code.
CREATE TABLE Reportes (
    ReporteId int NOT NULL PRIMARY KEY,
    Nombre    varchar(100) COLLATE NOCASE NULL,
    Archivo   varchar(50) COLLATE NOCASE NULL,
    -- The report's query with its [placeholders]; the longest non-max varchar of SQL Server.
    SQL       varchar(8000) COLLATE NOCASE NULL
);
