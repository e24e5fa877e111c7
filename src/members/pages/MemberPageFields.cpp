/*
 * Holds the member page's fixed column lists, its field labels by member kind, a new member's
 * default column values, and the columns derived from a resident ID number. Each function returns
 * plain data; none of them touches the database.
 */
#include "members/pages/MemberPageFields.h"

#include "db/Dialect.h"
#include "framework/places/IdentityPlaces.h"
#include "framework/routines/ResidentId.h"

namespace vadu::members {

const QStringList& memberListColumns() {
    // The list is built once, on the first call, and the same object is returned from then on.
    static const QStringList columns = {
        "CardCode",       "CardStatusName", "MemberName",   "SexName",        "CardTypeName",
        "CardYuE",        "CardJiFen",      "CZMoneyTotal", "XFMoneyTotal",   "JiFenTotal",
        "isOverdraft",    "Mobile",         "TrainerPname", "ConsultantPame", "IDNumber",
        "Certificate_Nm", "Birthday",       "HJAddress",    "XJAddress",      "CreateDateTime",
        "CreateUser"};
    return columns;
}

const QStringList& memberAmountColumns() {
    static const QStringList columns = {"CardYuE", "CardJiFen", "CZMoneyTotal", "XFMoneyTotal",
                                        "JiFenTotal"};
    return columns;
}

// Every kind starts with the same 18 labels. Kind "1" adds six, for 24. Kind "2" adds eight, for
// 26. Any other kind adds six, for 24. The same column, such as JiFenTotal, gets a different label
// depending on the kind.
std::vector<std::pair<QString, QString>> memberFieldLabels(const QString& kind) {
    // clang-format off
    std::vector<std::pair<QString, QString>> labels = {
        {"CardCode", "会员卡号"},
        {"CardStatusName", "卡状态"},
        {"MemberName", "姓名"},
        {"SexName", "性别"},
        {"CardTypeName", "卡类型"},
        {"CardYuE", "卡余额"},
        {"CardJiFen", "卡积分"},
        {"isOverdraft", "允许透支"},
        {"Mobile", "移动号码"},
        {"TrainerPname", "私人教练"},
        {"ConsultantPame", "会籍顾问"},
        {"IDNumber", "证件号码"},
        {"Certificate_Nm", "证件类型"},
        {"Birthday", "出生日期"},
        {"HJAddress", "户籍地址"},
        {"XJAddress", "现居地址"},
        {"CreateDateTime", "登记时间"},
        {"CreateUser", "登记用户"}};
    if (kind == QLatin1String("1")) {
        labels.insert(labels.end(), {
            {"CZMoneyTotal", "累计充值金额"},
            {"XFMoneyTotal", "累计消费金额"},
            {"CZTimeTotal", "累计充值次数"},
            {"XFTimeTotal", "累计消费次数"},
            {"JiFenTotal", "积分总额"},
            {"CardEndDate", "有效日期"}});
        return labels;
    }
    labels.insert(labels.end(), {
        {"CZMoneyTotal", "充值总额"},
        {"XFMoneyTotal", "消费总额"},
        {"CardShipFree", "本期会费"},
        {"ShipFreeTotal", "累计会费"}});
    if (kind == QLatin1String("2"))
        labels.insert(labels.end(), {
            {"CZTimeTotal", "充值次数"},
            {"XFTimeTotal", "消费次数"},
            {"JiFenTotal", "累计积分"},
            {"CardTime", "卡余次"}});
    else
        labels.insert(labels.end(), {
            {"JiFenTotal", "积分总额"},
            {"CardTime", "卡次数"}});
    // clang-format on
    return labels;
}

std::vector<std::pair<QString, QVariant>> newMemberValues(const QString& kind, const QString& user,
                                                          const QDateTime& now) {
    // clang-format off
    return {
        {"MemberType", kind},
        {"Certificate_ID", QStringLiteral("1")},
        {"CardStatus", QStringLiteral("1")},
        {"Country_ID", QStringLiteral("CN")},
        {"Country_Nm", QStringLiteral("中国")},
        {"XJCountry_ID", QStringLiteral("CN")},
        {"MZ_Code", QStringLiteral("01")},
        {"isOverdraft", QStringLiteral("n")},
        {"Overdraft", 0},
        {"CreateUser", user},
        {"CreateDateTime", db::toDbDateTime(now)},
        {"FkDate", now.date()}};
    // clang-format on
}

std::optional<std::vector<std::pair<QString, QVariant>>>
idNumberValues(const QString& certificateId, const QString& number) {
    // Only certificate type "1" is decoded. Any other type, or a number that does not decode,
    // gives nothing, and the caller fills no columns.
    if (certificateId != QLatin1String("1"))
        return std::nullopt;
    const auto id = framework::decodeResidentId(number);
    if (!id)
        return std::nullopt;
    std::vector<std::pair<QString, QVariant>> values = {{"Birthday", id->birthday},
                                                        {"Sex", id->sex}};
    const framework::IdentityPlaces places = framework::identityPlaces(number);
    const struct {
        const char* codeField;
        const char* nameField;
        QString code;
        QString name;
    } found[] = {{"SF_Code", "SF_Name", places.provinceCode, places.provinceName},
                 {"CS_Code", "Cs_Name", places.cityCode, places.cityName},
                 {"QY_Code", "QY_Name", places.districtCode, places.districtName}};
    // Each place with a code gives four entries: for the province, SF_Code, XJSF_Code, SF_Name and
    // XJSF_Name. Places with an empty code are skipped. With all three found the result holds 2 +
    // 12 + 4 = 18 entries.
    for (const auto& place : found) {
        if (place.code.isEmpty())
            continue;
        const QString code = QString::fromLatin1(place.codeField);
        const QString name = QString::fromLatin1(place.nameField);
        values.insert(values.end(), {{code, place.code},
                                     {QStringLiteral("XJ") + code, place.code},
                                     {name, place.name},
                                     {QStringLiteral("XJ") + name, place.name}});
    }
    // The decoded address fills both the registered and the current address.
    values.insert(values.end(), {{"HJAddress", places.address},
                                 {"XJAddress", places.address},
                                 {"SX", framework::positionCode(id->zodiac, 1)},
                                 {"XZ", framework::positionCode(id->starSign, 1)}});
    return values;
}

} // namespace vadu::members
