#pragma once

#include "reports/procedures/MemberCardReports.h"

class QLineEdit;

namespace vadu::reports {

class RadioGroup;
struct CodePair;

// The member filter a page's query panel holds: any edit may be missing (nullptr).
MemberFilter memberFilterOf(const QLineEdit* cardCode, const QLineEdit* memberName,
                            const RadioGroup* memberType, const CodePair* cardType);

} // namespace vadu::reports
