#include "framework/dataset/RowMatcher.h"

#include "framework/dataset/NumberTypes.h"
#include "framework/dataset/TableWriter.h"

#include <QString>
#include <cstring>

namespace vadu::framework {

RowMatcher::RowMatcher(const std::vector<std::pair<int, QVariant>>& values,
                       const std::vector<QMetaType>& nullTypes) {
    terms_.reserve(values.size());
    for (const auto& [index, value] : values) {
        Term t;
        t.index = index;
        t.value = value;
        if (index >= 0 && size_t(index) < nullTypes.size())
            t.nullType = nullTypes[size_t(index)];
        if (value.isNull()) {
            t.kind = Term::Kind::Null;
        } else if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString();
            t.utf8 = text.toUtf8();
            // Text that UTF-8 cannot hold as it is (a lone surrogate) is compared unpacked.
            if (QString::fromUtf8(t.utf8) == text)
                t.kind = Term::Kind::Text;
        } else if (isNumberType(value.typeId())) {
            bool ok = false;
            t.number = value.toDouble(&ok);
            if (ok)
                t.kind = Term::Kind::Number;
        }
        terms_.push_back(std::move(t));
    }
}

bool RowMatcher::operator()(const PackedRow& row) const {
    for (const Term& t : terms_)
        if (!cellMatches(row, t))
            return false;
    return true;
}

bool RowMatcher::cellMatches(const PackedRow& row, const Term& term) {
    using Kind = PackedRow::Cell::Kind;
    const PackedRow::Cell cell = row.cell(term.index);
    // A null cell equals only a null value, and a null value only a null cell.
    if (cell.kind == Kind::Null || term.kind == Term::Kind::Null)
        return cell.kind == Kind::Null && term.kind == Term::Kind::Null;
    switch (term.kind) {
    case Term::Kind::Text:
        // Text against text is equality of the text; UTF-8 bytes are equal exactly then.
        if (cell.kind == Kind::Text)
            return cell.size == size_t(term.utf8.size()) &&
                   std::memcmp(cell.text, term.utf8.constData(), cell.size) == 0;
        break;
    case Term::Kind::Number:
        // Numbers are compared as doubles, as sameValue() does.
        if (cell.kind == Kind::Integer)
            return double(cell.integer) == term.number;
        if (cell.kind == Kind::Double)
            return cell.real == term.number;
        break;
    default:
        break;
    }
    return sameValue(row.value(term.index, term.nullType), term.value);
}

} // namespace vadu::framework
