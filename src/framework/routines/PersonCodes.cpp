/*
 * Builds fixed code lists for personal records as pairs of a stored code and a name. Each code is
 * the 1-based position of its name, left-padded with zeros. Each named list is built on its first
 * call and then held in a function-local static.
 */
#include "framework/routines/PersonCodes.h"

namespace vadu::framework {

CodeList numberedCodes(const QStringList& names, int width) {
    CodeList list;
    // The width is a minimum, not a limit: with width 2, position 1 gives "01". With width 1,
    // position 15 would give "15".
    for (int i = 0; i < names.size(); ++i)
        list.emplace_back(QStringLiteral("%1").arg(i + 1, width, 10, QLatin1Char('0')), names[i]);
    return list;
}

const CodeList& sexCodes() {
    // The static is built once, on the first call. The returned reference stays valid for the rest
    // of the program.
    static const CodeList list = numberedCodes({QStringLiteral("男"), QStringLiteral("女")}, 1);
    return list;
}

const CodeList& maritalCodes() {
    static const CodeList list =
        numberedCodes({QStringLiteral("未婚"), QStringLiteral("已婚"), QStringLiteral("离婚"),
                       QStringLiteral("丧偶"), QStringLiteral("保密")},
                      1);
    return list;
}

const CodeList& educationCodes() {
    static const CodeList list =
        numberedCodes({QStringLiteral("小学及以下"), QStringLiteral("初中"), QStringLiteral("高中"),
                       QStringLiteral("大专"), QStringLiteral("本科"), QStringLiteral("研究生"),
                       QStringLiteral("博士及以上")},
                      1);
    return list;
}

const CodeList& politicsCodes() {
    // With fifteen names and width 2, the codes run from "01" to "15".
    static const CodeList list = numberedCodes(
        {QStringLiteral("中共党员"), QStringLiteral("中共预备党员"), QStringLiteral("共青团员"),
         QStringLiteral("民革会员"), QStringLiteral("民盟盟员"), QStringLiteral("民建会员"),
         QStringLiteral("民进会员"), QStringLiteral("农工党党员"), QStringLiteral("致公党党员"),
         QStringLiteral("九三学社社员"), QStringLiteral("台盟盟员"),
         QStringLiteral("无党派民主人士"), QStringLiteral("普通公民"), QStringLiteral("港澳同胞"),
         QStringLiteral("其他")},
        2);
    return list;
}

const CodeList& bloodCodes() {
    static const CodeList list =
        numberedCodes({QStringLiteral("A型"), QStringLiteral("B型"), QStringLiteral("AB型"),
                       QStringLiteral("O型"), QStringLiteral("其他")},
                      2);
    return list;
}

} // namespace vadu::framework
