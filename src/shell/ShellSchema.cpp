#include "shell/ShellSchema.h"

#include "db/Schema.h"

namespace vadu::shell {

void registerSchema() {
    using db::Migration;
    // HY_RemindInfo and HY_MemberRemindInfo are the schedules (for everyone, for one member)
    // from which Pro_GetTxCount writes HY_RemindLog; each schedule has a surrogate key that its
    // reminders carry, so a schedule falls due at most once per minute whichever workstation
    // polls. Schedule times are "yyyy-MM-dd HH:mm"; the index on the time of day lets the
    // minute's poll read only the schedules of that minute.
    db::SchemaRegistry::instance().add("shell", {Migration{"shell/0001-reminders",
                                                           R"SQL(
CREATE TABLE HY_RemindItem (
  Item_No VARCHAR(1) NOT NULL PRIMARY KEY,
  Item_Name VARCHAR(20),
  Memo VARCHAR(200),
  isStop VARCHAR(1) DEFAULT 'n'
);
CREATE TABLE HY_RemindInfo (
  RemindID {{SERIAL_PK}},
  Item_No VARCHAR(1),
  CreateDateTime VARCHAR(16),
  RepeatType VARCHAR(10),
  isStop VARCHAR(1) DEFAULT 'n'
);
CREATE INDEX IX_HY_RemindInfo_Minute ON HY_RemindInfo ((substr(CreateDateTime, 12, 5)));
CREATE TABLE HY_MemberRemindInfo (
  RemindID {{SERIAL_PK}},
  CardCode VARCHAR(16) NOT NULL,
  Item_No VARCHAR(1),
  CreateDateTime VARCHAR(16),
  RepeatType VARCHAR(10),
  isStop VARCHAR(1) DEFAULT 'n'
);
CREATE INDEX IX_HY_MemberRemindInfo_Card ON HY_MemberRemindInfo (CardCode);
CREATE INDEX IX_HY_MemberRemindInfo_Minute ON HY_MemberRemindInfo ((substr(CreateDateTime, 12, 5)));
CREATE TABLE HY_RemindLog (
  OrderID {{SERIAL_PK}},
  TypeID VARCHAR(1),
  Item_No VARCHAR(1),
  CardCode VARCHAR(16),
  CreateDateTime VARCHAR(16),
  TxDateTime VARCHAR(16),
  RepeatType VARCHAR(10),
  isChuLi VARCHAR(1) DEFAULT 'n',
  RemindID INTEGER
);
CREATE UNIQUE INDEX UX_HY_RemindLog_Due ON HY_RemindLog (TypeID, RemindID, TxDateTime);
CREATE INDEX IX_HY_RemindLog_Minute ON HY_RemindLog (TxDateTime, TypeID);
)SQL",
                                                           {}}});
}

} // namespace vadu::shell
