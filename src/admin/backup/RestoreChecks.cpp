/*
 * The refusals a restore can meet, and the checks behind them, each giving an empty Check when the
 * restore may go on. fileProblem reads the backup's head and, for SQLite, compares its size with
 * the free room; stepsProblem compares the schema step ids recorded in a backup with those this
 * program registers; restoredDatabaseProblem queries the filled scratch database on the shared
 * connection. Within each check the first refusal found is returned.
 */
#include "admin/backup/RestoreChecks.h"

#include "admin/backup/BackupHead.h"

#include "admin/users/SuperUsers.h"
#include "db/Schema.h"
#include "db/Sql.h"

#include <QFile>
#include <QHash>
#include <QStorageInfo>

namespace vadu::admin::restore_checks {

QString notOurBackupText() {
    return QStringLiteral("该文件不是本系统的数据库备份");
}

QString damagedText(const QString& detail) {
    return QStringLiteral("备份文件已损坏: ") + detail;
}

QString newerBackupText(const QStringList& unknownIds) {
    return QStringLiteral("备份文件由更新版本的程序生成（%1），本工作站的程序版本过旧,"
                          "请先升级本工作站的程序!")
        .arg(unknownIds.join(QStringLiteral(", ")));
}

QString incompleteText(const QStringList& tables) {
    return QStringLiteral("备份文件不完整,缺少或不符的数据表: ") + tables.join(QLatin1Char(' '));
}

QString logNotKeptText(const QString& detail) {
    return QStringLiteral("无法保留当前的操作日志,恢复没有进行,当前数据没有改变。\n原因: %1")
        .arg(detail);
}

QString connectionLostText(const QString& detail) {
    return QStringLiteral("恢复时与数据库服务器的连接已断开,恢复没有完成,请检查网络或数据库服务器后"
                          "重新恢复") +
           (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail);
}

QString notEnoughSpaceText(qint64 needed, qint64 available, const QString& folder) {
    // Rounds up to whole MiB: 1 byte shows as 1, 1,048,577 bytes as 2.
    const auto mb = [](qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); };
    return QStringLiteral("磁盘空间不足: 需要约 %1 MB,%2 所在的磁盘只剩 %3 MB")
        .arg(mb(needed), folder, mb(available));
}

framework::Check headerProblem(QIODevice& file, qint64 fileSize, bool sqlite) {
    using backup_head::Verdict;
    const backup_head::Reading reading =
        sqlite ? backup_head::readSqliteHead(file.read(backup_head::kSqliteHeadBytes), fileSize)
               : backup_head::readPgDump(file, fileSize);
    switch (reading.verdict) {
    case Verdict::NotABackup:
        return framework::Refusal::info(notOurBackupText());
    case Verdict::Damaged:
        return framework::Refusal::info(damagedText(reading.detail));
    case Verdict::Fits:
        break;
    }
    return {};
}

qint64 sqliteRestoreNeeds(qint64 fileSize) {
    // The private copy and the scratch database are each about as large as the file; the
    // margin keeps the disk from filling up to the last byte.
    constexpr qint64 kMargin = qint64(64) << 20;
    // A 100 MiB file needs 2 × 100 + 64 = 264 MiB.
    return 2 * fileSize + kMargin;
}

framework::Check spaceProblem(qint64 needed, qint64 available, const QString& folder) {
    // An unknown (negative) room never refuses, and a need equal to the room passes.
    if (available >= 0 && needed > available)
        return framework::Refusal::info(notEnoughSpaceText(needed, available, folder));
    return {};
}

qint64 availableBytes(const QString& folder) {
    const QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

framework::Check fileProblem(const QString& file, bool sqlite, const QString& workFolder) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return framework::Refusal::info(QStringLiteral("无法读取备份文件: ") + f.errorString());
    if (framework::Check bad = headerProblem(f, f.size(), sqlite))
        return bad;
    // A dump is judged by its head only, with no check of room.
    if (!sqlite)
        return {};
    return spaceProblem(sqliteRestoreNeeds(f.size()), availableBytes(workFolder), workFolder);
}

QStringList unknownSteps(const QSet<QString>& ids) {
    QSet<QString> ours;
    for (const db::Migration& m : db::SchemaRegistry::instance().migrations())
        ours.insert(m.id);
    QStringList unknown;
    for (const QString& id : ids)
        if (!ours.contains(id))
            unknown << id;
    // Sorted so that the message lists the same ids whatever the set's order.
    unknown.sort();
    return unknown;
}

QStringList missingSteps(const QSet<QString>& ids) {
    const std::vector<db::Migration>& all = db::SchemaRegistry::instance().migrations();
    if (all.empty())
        return {};
    // A step's library is the part of its id before the first '/': "a/3" belongs to "a".
    const auto moduleOf = [](const QString& id) { return id.section(QLatin1Char('/'), 0, 0); };
    // Per library, the last step recorded; the first library counts as recorded up to its first
    // step in any case.
    QHash<QString, qsizetype> lastRecorded;
    // The first library at index 0 makes its first step expected even when none of its steps is
    // recorded.
    lastRecorded.insert(moduleOf(all.front().id), 0);
    // Later indices overwrite earlier ones, so each library maps to its last recorded step in
    // registry order.
    for (qsizetype i = 0; i < qsizetype(all.size()); ++i)
        if (ids.contains(all[size_t(i)].id))
            lastRecorded.insert(moduleOf(all[size_t(i)].id), i);
    QStringList missing;
    for (qsizetype i = 0; i < qsizetype(all.size()); ++i) {
        const QString& id = all[size_t(i)].id;
        const auto last = lastRecorded.constFind(moduleOf(id));
        // Steps a0, a1, a2 with only a2 recorded: a0 and a1 are missing. A library other than the
        // first with no recorded step has no entry, so none of its steps count as missing.
        if (last != lastRecorded.cend() && i <= *last && !ids.contains(id))
            missing << id;
    }
    return missing;
}

QString missingStepsText(const QStringList& ids) {
    return QStringLiteral("备份文件不完整,缺少数据库结构记录: ") + ids.join(QStringLiteral(", "));
}

framework::Check stepsProblem(const QSet<QString>& ids) {
    using framework::Refusal;
    const QStringList unknown = unknownSteps(ids);
    // Unknown steps are checked first, so a newer backup is called newer, not incomplete.
    if (!unknown.isEmpty())
        return Refusal::info(newerBackupText(unknown));
    const QStringList missing = missingSteps(ids);
    if (!missing.isEmpty())
        return Refusal::info(missingStepsText(missing));
    return {};
}

framework::Check restoredDatabaseProblem() {
    using framework::Refusal;
    // The tables every database of this program fills when it is created, and that it cannot
    // run without.
    static const char* const core[] = {"Sys_user", "Sys_Roles",  "Sys_Menu",     "Sys_MoKuai",
                                       "Sys_bill", "Sys_iniSet", "sys_Parameter"};
    QStringList empty;
    for (const char* table : core)
        if (!db::exists(QStringLiteral("SELECT 1 FROM %1").arg(QLatin1String(table))))
            empty << QLatin1String(table);
    if (!empty.isEmpty())
        return Refusal::info(QStringLiteral("备份文件中的数据表是空的: ") +
                             empty.join(QLatin1Char(' ')));
    // Asked only once every core table holds rows.
    if (!workingSuperUserExists())
        return Refusal::info(QStringLiteral("备份文件中没有可以登录的超级用户"));
    return {};
}

} // namespace vadu::admin::restore_checks
