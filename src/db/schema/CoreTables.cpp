/*
 * Returns the DDL that creates the core tables as one text of semicolon-separated statements. The
 * keys tie the rest of the code together: Sys_Menu.MN_Name is unique, so Pro_GetPopedom's caption
 * join finds at most one screen, and SYS_PRIVILEGES keeps one rights row per role and screen.
 * Sys_user.SR_ID has no foreign key, so a deleted role leaves its users pointing at a missing row,
 * which the LEFT JOIN in readUserStanding turns into an empty role.
 */
#include "db/schema/CoreTables.h"

namespace vadu::db::schema {

// The returned text still holds the placeholders {{SERIAL_PK}}, {{NOW}} and {{BLOB}}, so it cannot
// be run as it stands. They have to be replaced with the matching column types and default for the
// database in use before execution.
QString coreTablesDdl() {
    // Column widths limit the seeds and the numbering code: MN_ID VARCHAR(6) fits a
    // three-character module id plus three digits, and bill_no VARCHAR(4) limits document codes to
    // four characters. Sys_BillCounter.Period VARCHAR(8) holds "", yyMM or yyMMdd. Among the role
    // flags, only isCheckOut defaults to 'y', so a new role may check out unless this is turned
    // off.
    return QStringLiteral(R"SQL(
CREATE TABLE Sys_Roles (
  SR_ID VARCHAR(8) NOT NULL PRIMARY KEY,
  SR_NM VARCHAR(40),
  SR_TM VARCHAR(30),
  isDisabled VARCHAR(1) DEFAULT 'n',
  SR_RF VARCHAR(300),
  SR_UR VARCHAR(8),
  SR_MA VARCHAR(60),
  isItemXiaDan VARCHAR(1) DEFAULT 'n',
  isItemCancel VARCHAR(1) DEFAULT 'n',
  isItemGive VARCHAR(1) DEFAULT 'n',
  isBillCancel VARCHAR(1) DEFAULT 'n',
  isCheckOut VARCHAR(1) DEFAULT 'y',
  isEditPrice VARCHAR(1) DEFAULT 'n',
  isShouYaJin VARCHAR(1) DEFAULT 'n',
  isChangeNumber VARCHAR(1) DEFAULT 'n',
  isDiscount VARCHAR(1) DEFAULT 'n',
  isTheCheckOut VARCHAR(1) DEFAULT 'n',
  isGuaZhang VARCHAR(1) DEFAULT 'n',
  isQianDan VARCHAR(1) DEFAULT 'n',
  isPaoDan VARCHAR(1) DEFAULT 'n',
  DiscountRate DOUBLE PRECISION
);
-- SU_PS holds the self-describing salted hash of db/PasswordHash, or the empty string.
-- NULL marks a user whose password has never been set (the built-in admin of a new database).
CREATE TABLE Sys_user (
  SU_ID VARCHAR(8) NOT NULL PRIMARY KEY,
  SU_CardNo VARCHAR(30),
  SU_NM VARCHAR(40),
  SU_IME VARCHAR(60),
  SU_MA VARCHAR(60),
  SU_TM VARCHAR(28),
  SR_ID VARCHAR(8),
  SU_ST VARCHAR(1) DEFAULT 'n',
  SU_PS VARCHAR(200),
  isDisabled VARCHAR(1) DEFAULT 'n',
  FACE_IDX INTEGER DEFAULT -1
);
CREATE INDEX IX_Sys_user_CardNo ON Sys_user (SU_CardNo);
CREATE INDEX IX_Sys_user_Role ON Sys_user (SR_ID);
CREATE TABLE Sys_MoKuai (
  MK_ID VARCHAR(3) NOT NULL PRIMARY KEY,
  MK_Name VARCHAR(40)
);
CREATE TABLE Sys_Menu (
  MN_ID VARCHAR(6) NOT NULL PRIMARY KEY,
  MN_Name VARCHAR(40) NOT NULL
);
CREATE UNIQUE INDEX UX_Sys_Menu_Name ON Sys_Menu (MN_Name);
CREATE TABLE SYS_PRIVILEGES (
  SR_ID VARCHAR(8) NOT NULL,
  MK_ID VARCHAR(3),
  MN_ID VARCHAR(6) NOT NULL,
  Pri_Open VARCHAR(1) DEFAULT '0',
  Pri_Add VARCHAR(1) DEFAULT '0',
  Pri_Edit VARCHAR(1) DEFAULT '0',
  Pri_Del VARCHAR(1) DEFAULT '0',
  Pri_Cancel VARCHAR(1) DEFAULT '0',
  Pri_Save VARCHAR(1) DEFAULT '0',
  Pri_Query VARCHAR(1) DEFAULT '0',
  Pri_SH VARCHAR(1) DEFAULT '0',
  Pri_FSH VARCHAR(1) DEFAULT '0',
  Pri_Design VARCHAR(1) DEFAULT '0',
  Pri_Export VARCHAR(1) DEFAULT '0',
  Pri_Print VARCHAR(1) DEFAULT '0',
  PRIMARY KEY (SR_ID, MN_ID)
);
CREATE INDEX IX_SYS_PRIVILEGES_Module ON SYS_PRIVILEGES (SR_ID, MK_ID);
CREATE TABLE Sys_bill (
  bill_Type VARCHAR(4),
  bill_no VARCHAR(4) NOT NULL PRIMARY KEY,
  bill_nm VARCHAR(40),
  bill_l INTEGER,
  bill_r VARCHAR(2),
  OrderID INTEGER
);
-- Last serial handed out per document code and period ("" for plain serials, the yyMM month
-- or the yyMMdd date of the number otherwise).
CREATE TABLE Sys_BillCounter (
  bill_no VARCHAR(4) NOT NULL,
  Period VARCHAR(8) NOT NULL,
  LastSerial INTEGER NOT NULL,
  PRIMARY KEY (bill_no, Period)
);
CREATE TABLE Sys_iniSet (
  iniCode VARCHAR(6) NOT NULL PRIMARY KEY,
  iniName VARCHAR(30) NOT NULL,
  iniValue VARCHAR(20),
  Memo VARCHAR(200),
  MK_ID VARCHAR(3) NOT NULL
);
CREATE TABLE sys_Parameter (
  ParamId INTEGER NOT NULL PRIMARY KEY,
  cm_id VARCHAR(20),
  cm_name VARCHAR(100),
  cm_tel VARCHAR(40),
  cm_addr VARCHAR(200),
  StartTime VARCHAR(5),
  JiFenRule VARCHAR(1),
  JiFenRate DOUBLE PRECISION,
  isVisualCard VARCHAR(1) DEFAULT 'n',
  VisualCardCom VARCHAR(10),
  VisualCardHead1 VARCHAR(100),
  VisualCardHead2 VARCHAR(100),
  VisualCardHead3 VARCHAR(100),
  VisualCardHead4 VARCHAR(100),
  VisualCardHead5 VARCHAR(100),
  VisualCardFoot1 VARCHAR(100),
  VisualCardFoot2 VARCHAR(100),
  VisualCardFoot3 VARCHAR(100),
  VisualCardFoot4 VARCHAR(100),
  VisualCardFoot5 VARCHAR(100)
);
CREATE TABLE Sys_LocalConfig (
  MC_NM VARCHAR(30) NOT NULL PRIMARY KEY,
  isDYYJD VARCHAR(1),
  isDefaultCheckMoney VARCHAR(1),
  MainForm VARCHAR(1),
  isOpenEarlyWarning VARCHAR(1),
  SPKDRefreshRate INTEGER,
  CDKDRefreshRate INTEGER,
  CWGRefreshRate INTEGER,
  CheckPrintDevice VARCHAR(100),
  isRCDYXP VARCHAR(1),
  RCPrintDevice VARCHAR(100),
  isRCSRSP VARCHAR(1),
  isCheckOutLC VARCHAR(1),
  isChuWuGuiSetKX VARCHAR(1),
  isCZDYXP VARCHAR(1),
  isSuccessVoice VARCHAR(1),
  isFaileVoice VARCHAR(1),
  storeCode VARCHAR(20),
  StoreSpaceCode VARCHAR(20),
  isCardInterFace VARCHAR(1),
  CardInterface VARCHAR(1),
  isCashBox VARCHAR(1),
  CashBoxPath VARCHAR(260),
  isCustomerDisplay VARCHAR(1),
  CustomerDisplayModel VARCHAR(1),
  CustomerDisplayCom VARCHAR(10),
  RptPrintDevice VARCHAR(100),
  isJZCWGKX VARCHAR(1) DEFAULT 'n'
);
CREATE TABLE Sys_BanCi (
  BanCiCode VARCHAR(2) NOT NULL PRIMARY KEY,
  BanCiName VARCHAR(20),
  StartTime VARCHAR(5),
  EndTime VARCHAR(5),
  BanCiMemo VARCHAR(300)
);
CREATE TABLE Sys_CheckoutType (
  CheckoutTypeCode VARCHAR(8) NOT NULL PRIMARY KEY,
  CheckoutTypeName VARCHAR(60),
  isDefault VARCHAR(1) DEFAULT 'n',
  Memo VARCHAR(300),
  isStop VARCHAR(1) DEFAULT 'n',
  OrderID INTEGER DEFAULT 10
);
CREATE TABLE SYS_LOG (
  LogId {{SERIAL_PK}},
  SU_ID VARCHAR(8),
  MA_NM VARCHAR(40),
  DO_TH VARCHAR(1),
  Memo VARCHAR(200),
  DoDate TIMESTAMP DEFAULT {{NOW}}
);
CREATE INDEX IX_SYS_LOG_DoDate ON SYS_LOG (DoDate);
CREATE INDEX IX_SYS_LOG_User ON SYS_LOG (SU_ID, DoDate);
CREATE TABLE Sys_Report (
  MN_ID VARCHAR(6) NOT NULL,
  RptCode VARCHAR(6) NOT NULL,
  RptName VARCHAR(30),
  RptFile {{BLOB}},
  isDefault VARCHAR(1) DEFAULT 'n',
  RptMemo VARCHAR(300),
  PRIMARY KEY (MN_ID, RptCode)
);
)SQL");
}

} // namespace vadu::db::schema
