/*
 * Reads a member filter from whichever query edits a page passes, trimming the texts. A null edit
 * leaves its field of the filter at the MemberFilter default.
 */
#include "reports/pages/MemberFilterPanel.h"

#include "reports/ReportPage.h"

#include <QLineEdit>

namespace vadu::reports {

MemberFilter memberFilterOf(const QLineEdit* cardCode, const QLineEdit* memberName,
                            const RadioGroup* memberType, const CodePair* cardType) {
    MemberFilter f;
    if (cardCode)
        f.cardCode = cardCode->text().trimmed();
    if (memberName)
        f.memberNamePrefix = memberName->text().trimmed();
    if (memberType)
        f.memberType = memberType->itemIndex();
    if (cardType)
        f.cardTypeCode = cardType->text().trimmed();
    return f;
}

} // namespace vadu::reports
