/*
 * Declares the staff module's database schema as two ordered migrations of SQL text and registers
 * them with the shared schema registry. The same call also registers row locks for the four
 * document tables and the kinds of two number columns. The first migration creates the department
 * tree, the six dictionaries, the staff record with its photo and hobby tables, and a view that
 * adds lookup names to each record. Its LEFT JOINs keep records whose codes have no dictionary
 * entry, with null names, and the view maps Sex '1' and '2' to a name and anything else to empty.
 * The second migration creates the four dated document tables. The DDL contains a {{BLOB}}
 * placeholder, so the text is not plain SQL as written.
 */
#include "staff/StaffSchema.h"

#include "db/ColumnKinds.h"
#include "db/Schema.h"
#include "framework/dataset/StoredRowLocks.h"

namespace vadu::staff {

namespace {

// The department tree (the company is the single root, its parent NULL), the six personnel
// dictionaries and the staff records. HR_Personnel is read through HR_PersonnelView, which
// adds the names of the coded columns; it is written directly.
const char* const kStaffDdl = R"(
CREATE TABLE HR_sec (
  secCode VARCHAR(6) NOT NULL PRIMARY KEY,
  secName VARCHAR(30) NOT NULL,
  parentSecCode VARCHAR(6)
);
CREATE INDEX IX_HR_sec_Parent ON HR_sec (parentSecCode);
CREATE TABLE HR_PersonnelType (
  pnlTypeCode VARCHAR(2) NOT NULL PRIMARY KEY,
  pnlTypeName VARCHAR(60) NOT NULL,
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE HR_zw (
  zwCode VARCHAR(2) NOT NULL PRIMARY KEY,
  zwName VARCHAR(60) NOT NULL,
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE HR_leaveType (
  lvTypeCode VARCHAR(2) NOT NULL PRIMARY KEY,
  lvTypeName VARCHAR(60) NOT NULL,
  isXJ VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE HR_ChangType (
  chCode VARCHAR(2) NOT NULL PRIMARY KEY,
  chName VARCHAR(60) NOT NULL,
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE HR_repuType (
  rpCode VARCHAR(2) NOT NULL PRIMARY KEY,
  rpName VARCHAR(60) NOT NULL,
  rpType VARCHAR(1) NOT NULL DEFAULT '1',
  rpMoney DOUBLE PRECISION,
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE HR_dimissType (
  diCode VARCHAR(2) NOT NULL PRIMARY KEY,
  diName VARCHAR(60) NOT NULL,
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE HR_Personnel (
  pnl VARCHAR(10) NOT NULL PRIMARY KEY,
  pname VARCHAR(20) NOT NULL,
  secCode VARCHAR(6) NOT NULL,
  pnlTypeCode VARCHAR(2) NOT NULL,
  zwCode VARCHAR(2),
  Certificate_ID VARCHAR(1),
  IDNumber VARCHAR(60),
  Birthday DATE,
  Sex VARCHAR(1),
  MZ_Code VARCHAR(2),
  Country_ID VARCHAR(10),
  SF_Code VARCHAR(10),
  CS_Code VARCHAR(10),
  QY_Code VARCHAR(10),
  HJAddress VARCHAR(200),
  XJCountry_ID VARCHAR(10),
  XJSF_Code VARCHAR(10),
  XJCS_Code VARCHAR(10),
  XJQY_Code VARCHAR(10),
  XJAddress VARCHAR(200),
  MaritalStatus VARCHAR(1),
  PoliticsStatus VARCHAR(2),
  Education_ID VARCHAR(1),
  ZJXYCode VARCHAR(2),
  SX VARCHAR(2),
  XZ VARCHAR(2),
  XX VARCHAR(2),
  SG DOUBLE PRECISION,
  TZ DOUBLE PRECISION,
  DianHua VARCHAR(30),
  DHFenJi VARCHAR(10),
  ChuanZhen VARCHAR(30),
  CZFenJi VARCHAR(10),
  Mobile VARCHAR(60),
  Email VARCHAR(30),
  QQ VARCHAR(30),
  WeiXin VARCHAR(30),
  WeiBo VARCHAR(30),
  ChePai VARCHAR(30),
  HealthCardNumber VARCHAR(30),
  BankCardCode VARCHAR(30),
  KQCardNumber VARCHAR(30),
  DormCode VARCHAR(10),
  DormBedCode VARCHAR(10),
  JJLLRGX VARCHAR(10),
  JJLLRXM VARCHAR(30),
  JJLLRDH VARCHAR(30),
  JJLLRDZ VARCHAR(60),
  htCode VARCHAR(20),
  htBegDate DATE,
  htEndDate DATE,
  EntryDate DATE,
  didate DATE,
  diCode VARCHAR(2),
  QXDateTime DATE,
  SXDateTime DATE,
  Memo1 VARCHAR(200),
  Memo2 VARCHAR(200),
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP,
  isConsultant VARCHAR(1),
  isTrainer VARCHAR(1),
  isSale VARCHAR(10),
  isPeiL VARCHAR(1),
  isBuyer VARCHAR(1),
  isBlacklist VARCHAR(1),
  TrainerPrice DOUBLE PRECISION,
  OrderID INTEGER DEFAULT 10
);
CREATE INDEX IX_HR_Personnel_Sec ON HR_Personnel (secCode, pnl);
CREATE INDEX IX_HR_Personnel_Type ON HR_Personnel (pnlTypeCode);
CREATE INDEX IX_HR_Personnel_Zw ON HR_Personnel (zwCode);
CREATE INDEX IX_HR_Personnel_Name ON HR_Personnel (pname);
CREATE INDEX IX_HR_Personnel_Mobile ON HR_Personnel (Mobile);
CREATE INDEX IX_HR_Personnel_IDNumber ON HR_Personnel (IDNumber);
CREATE INDEX IX_HR_Personnel_Create ON HR_Personnel (CreateDateTime);
CREATE TABLE HR_Photo (
  pnl VARCHAR(10) NOT NULL PRIMARY KEY,
  Photo1 {{BLOB}},
  Photo2 {{BLOB}},
  TwoCode {{BLOB}},
  JianLi TEXT
);
CREATE TABLE HR_AiHao (
  pnl VARCHAR(10) NOT NULL,
  AiHaoTypeCode VARCHAR(2) NOT NULL,
  AiHaoCode VARCHAR(3) NOT NULL,
  PRIMARY KEY (pnl, AiHaoTypeCode, AiHaoCode)
);
CREATE VIEW HR_PersonnelView AS
SELECT a.*,
  b.secName, c.pnlTypeName, d.zwName, e.Certificate_Nm,
  CASE a.Sex WHEN '1' THEN '男' WHEN '2' THEN '女' ELSE '' END AS SexName,
  f.MZ_Name, g.Country_Nm,
  h.SF_Name, i.CS_Name AS Cs_Name, j.QY_Name,
  k.SF_Name AS XJSF_Name, l.CS_Name AS XJCs_Name, m.QY_Name AS XJQY_Name,
  n.ZJXYName, o.diName
FROM HR_Personnel a
LEFT JOIN HR_sec b ON b.secCode = a.secCode
LEFT JOIN HR_PersonnelType c ON c.pnlTypeCode = a.pnlTypeCode
LEFT JOIN HR_zw d ON d.zwCode = a.zwCode
LEFT JOIN sys_certificate e ON e.Certificate_ID = a.Certificate_ID
LEFT JOIN sys_MinZu f ON f.MZ_Code = a.MZ_Code
LEFT JOIN sys_country g ON g.Country_ID = a.Country_ID
LEFT JOIN sys_ShengFen h ON h.SF_Code = a.SF_Code
LEFT JOIN sys_ChengShi i ON i.CS_Code = a.CS_Code
LEFT JOIN sys_QuYu j ON j.QY_Code = a.QY_Code
LEFT JOIN sys_ShengFen k ON k.SF_Code = a.XJSF_Code
LEFT JOIN sys_ChengShi l ON l.CS_Code = a.XJCS_Code
LEFT JOIN sys_QuYu m ON m.QY_Code = a.XJQY_Code
LEFT JOIN Sys_ZJXY n ON n.ZJXYCode = a.ZJXYCode
LEFT JOIN HR_dimissType o ON o.diCode = a.diCode;
)";

// The personnel documents: at most one per date and staff number in each table. A document
// counts as audited while shUser is not empty; the audit procedures set and clear it.
const char* const kDocumentsDdl = R"(
CREATE TABLE HR_perch (
  chDate DATE NOT NULL,
  pnl VARCHAR(10) NOT NULL,
  chCode VARCHAR(2) NOT NULL,
  secCode1 VARCHAR(6),
  secCode2 VARCHAR(6),
  pnlTypeCode1 VARCHAR(2),
  pnlTypeCode2 VARCHAR(2),
  zwCode1 VARCHAR(2),
  zwCode2 VARCHAR(2),
  Memo VARCHAR(200),
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP,
  shUser VARCHAR(8),
  shdate TIMESTAMP,
  PRIMARY KEY (chDate, pnl)
);
CREATE INDEX IX_HR_perch_Pnl ON HR_perch (pnl, chDate);
CREATE INDEX IX_HR_perch_Code ON HR_perch (chCode);
CREATE INDEX IX_HR_perch_Create ON HR_perch (CreateDateTime);
CREATE INDEX IX_HR_perch_Audit ON HR_perch (shdate);
CREATE TABLE HR_perrepu (
  rpDate DATE NOT NULL,
  pnl VARCHAR(10) NOT NULL,
  rpCode VARCHAR(2) NOT NULL,
  rpMoney DOUBLE PRECISION,
  Memo VARCHAR(200),
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP,
  shUser VARCHAR(8),
  shdate TIMESTAMP,
  PRIMARY KEY (rpDate, pnl)
);
CREATE INDEX IX_HR_perrepu_Pnl ON HR_perrepu (pnl, rpDate);
CREATE INDEX IX_HR_perrepu_Code ON HR_perrepu (rpCode);
CREATE INDEX IX_HR_perrepu_Create ON HR_perrepu (CreateDateTime);
CREATE INDEX IX_HR_perrepu_Audit ON HR_perrepu (shdate);
CREATE TABLE HR_perdi (
  diDate DATE NOT NULL,
  pnl VARCHAR(10) NOT NULL,
  diCode VARCHAR(2) NOT NULL,
  Memo VARCHAR(200),
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP,
  shUser VARCHAR(8),
  shdate TIMESTAMP,
  PRIMARY KEY (diDate, pnl)
);
CREATE INDEX IX_HR_perdi_Pnl ON HR_perdi (pnl, diDate);
CREATE INDEX IX_HR_perdi_Code ON HR_perdi (diCode);
CREATE INDEX IX_HR_perdi_Create ON HR_perdi (CreateDateTime);
CREATE INDEX IX_HR_perdi_Audit ON HR_perdi (shdate);
CREATE TABLE HR_perleave (
  lvDate DATE NOT NULL,
  pnl VARCHAR(10) NOT NULL,
  lvTypeCode VARCHAR(2) NOT NULL,
  lvStatus VARCHAR(1),
  lvBegDate DATE,
  lvEndDate DATE,
  lvBegTime VARCHAR(5),
  lvEndTime VARCHAR(5),
  Memo VARCHAR(200),
  CreateUser VARCHAR(10),
  CreateDateTime TIMESTAMP,
  shUser VARCHAR(8),
  shdate TIMESTAMP,
  PRIMARY KEY (lvDate, pnl)
);
CREATE INDEX IX_HR_perleave_Pnl ON HR_perleave (pnl, lvDate);
CREATE INDEX IX_HR_perleave_Code ON HR_perleave (lvTypeCode);
CREATE INDEX IX_HR_perleave_Span ON HR_perleave (lvBegDate, lvEndDate);
CREATE INDEX IX_HR_perleave_Create ON HR_perleave (CreateDateTime);
CREATE INDEX IX_HR_perleave_Audit ON HR_perleave (shdate);
)";

} // namespace

// The four tables locked here are the four created by staff/0002-documents. A document table added
// to that migration gets this lock only if it is added to this list as well.
void registerSchema() {
    // Audited personnel documents are closed to every edit and delete.
    for (const char* table : {"HR_perch", "HR_perrepu", "HR_perdi", "HR_perleave"})
        framework::declareStoredRowLock(QLatin1String(table), framework::auditedDocumentLock());
    // What the number columns of these tables hold (a name shared with an earlier
    // library is declared there).
    using K = db::ColumnKind;
    // The kinds are given per column name, with no table. rpMoney therefore covers both
    // HR_repuType and HR_perrepu, and TrainerPrice covers the staff record.
    db::ColumnKinds::instance().add(QStringLiteral("staff"),
                                    {
                                        {QStringLiteral("rpMoney"), K::Money},
                                        {QStringLiteral("TrainerPrice"), K::Price},
                                    });
    // Both migration ids carry the module prefix and a sequence number, listed 0001 then 0002. The
    // view in 0001 joins HR_sec, the dictionaries and HR_dimissType, which 0001 creates earlier in
    // the same text. The last member of each Migration is left default-constructed.
    db::SchemaRegistry::instance().add(
        QStringLiteral("staff"),
        {db::Migration{QStringLiteral("staff/0001-personnel"), QString::fromUtf8(kStaffDdl), {}},
         db::Migration{
             QStringLiteral("staff/0002-documents"), QString::fromUtf8(kDocumentsDdl), {}}});
}

} // namespace vadu::staff
