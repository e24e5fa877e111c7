/*
 * Holds one column's display settings and works out from them how its values are shown and typed.
 * Each setter returns the field for chaining; one that changes how values look tells the owning
 * dataset through changed(), and setReadOnly emits fieldAccessChanged instead, which bindings
 * answer by re-applying access. A kind, given by setKind or taken from the schema on opening,
 * outranks the number format for amounts and for any field whose format is not Number. Otherwise
 * the format and then the column's or value's type decide.
 */
#include "framework/dataset/Field.h"

#include "db/Dialect.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/NumberTypes.h"
#include "framework/numbers/KindFormat.h"
#include "framework/numbers/Money.h"

#include <algorithm>

namespace vadu::framework {

// Only a field of an open dataset (index set) reports; a field that is only declared just keeps
// its settings.
void Field::changed() {
    if (owner_ && index_ >= 0)
        owner_->fieldLayoutChanged();
}

Field& Field::setDisplayLabel(const QString& label) {
    label_ = label;
    changed();
    return *this;
}

// A later caption is ignored once one is kept; an empty caption keeps nothing, so the next one
// given still takes.
Field& Field::setBoxCaption(const QString& caption) {
    if (boxCaption_.isEmpty())
        boxCaption_ = caption;
    return *this;
}

Field& Field::setVisible(bool visible) {
    visible_ = visible;
    changed();
    return *this;
}

Field& Field::setReadOnly(bool readOnly) {
    // Returning early spares the bindings a needless round of re-applying access.
    if (readOnly_ == readOnly)
        return *this;
    readOnly_ = readOnly;
    if (owner_ && index_ >= 0)
        emit owner_->fieldAccessChanged();
    return *this;
}

Field& Field::setNumberFormat(int decimals, bool grouping) {
    format_ = Format::Number;
    decimals_ = decimals;
    // With the minimum equal to the maximum no trailing zero is dropped: setNumberFormat(3) shows
    // 1.5 as "1.500".
    minDecimals_ = decimals;
    grouping_ = grouping;
    changed();
    return *this;
}

Field& Field::setGrouping(bool grouping) {
    grouping_ = grouping;
    changed();
    return *this;
}

Field& Field::setKind(db::ColumnKind kind) {
    kind_ = kind;
    kindGiven_ = true;
    changed();
    return *this;
}

void Field::takeSchemaKind() {
    // kindGiven_ keeps a kind set by setKind over the one the schema declares for the name.
    if (!kindGiven_)
        kind_ = db::ColumnKinds::instance().kindOf(name_);
}

bool Field::isShownFloatWithoutKind() const {
    // Hidden fields, unopened ones, fields with a kind, flags and dates never count.
    if (!visible_ || index_ < 0 || kind_ || isFlag() || format_ == Format::Date)
        return false;
    if (typeId_ == QMetaType::Double || typeId_ == QMetaType::Float)
        return true;
    // SQLite names a DOUBLE PRECISION column, or a computed one, by no type of its own: its
    // first value that is not empty tells.
    for (int row = 0; owner_ && row < owner_->rowCount(); ++row) {
        const QVariant v = owner_->valueAt(row, index_);
        if (!v.isNull())
            return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
    }
    return false;
}

int Field::decimals() const {
    // A Price field after setNumberFormat(2) keeps format Number and is no amount, so 2 is
    // returned, not the kind's maximum.
    if (kind_ && (*kind_ == db::ColumnKind::Money || format_ != Format::Number))
        return kindShape(*kind_).maxDecimals;
    return decimals_;
}

Field& Field::setDateFormat(const QString& format) {
    format_ = Format::Date;
    dateFormat_ = format;
    changed();
    return *this;
}

Field& Field::setFlagValues(const QString& on, const QString& off) {
    flagOn_ = on;
    flagOff_ = off;
    changed();
    return *this;
}

Field& Field::setNumberRule(const NumberRule& rule) {
    numberRule_ = rule;
    changed();
    return *this;
}

std::optional<NumberRule> Field::typingRule(const QVariant& value) const {
    // Order matters: a declared rule wins over the kind's rule, and flags and dates get none
    // before any number test.
    if (numberRule_)
        return numberRule_;
    if (kind_)
        return kindRule(*kind_, displayLabel());
    if (isFlag() || format_ == Format::Date)
        return std::nullopt;
    const bool wholeColumn = typeId_ == QMetaType::Int || typeId_ == QMetaType::LongLong ||
                             typeId_ == QMetaType::UInt || typeId_ == QMetaType::ULongLong;
    if (format_ != Format::Number && !isNumberType(typeId_) && !isNumberType(value.typeId()))
        return std::nullopt;
    NumberRule rule = moneyRule(displayLabel());
    // A plain Int column gets 0 decimals, a plain field holding a Double 6, and setNumberFormat(3)
    // gives 3.
    rule.decimals = format_ == Format::Number ? decimals_ : wholeColumn ? 0 : 6;
    return rule;
}

bool Field::isNumeric() const {
    if (kind_ || format_ == Format::Number || numberRule_)
        return true;
    return isNumberType(typeId_);
}

QString Field::displayText(const QVariant& value) const {
    if (value.isNull())
        return {};
    // An amount always shows as an amount; other kinds as the page fixed them (a rate as a
    // percentage with two decimals) or as the kind shows them.
    if (kind_ && (*kind_ == db::ColumnKind::Money || format_ != Format::Number)) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? kindText(*kind_, d, grouping_) : value.toString();
    }
    switch (format_) {
    case Format::Number: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        return shapedNumberText(d, decimals_, minDecimals_, grouping_);
    }
    case Format::Date: {
        const QDateTime dt = db::readDateTime(value);
        return dt.isValid() ? dt.toString(dateFormat_) : value.toString();
    }
    case Format::Plain:
        break;
    }
    // Plain values fall back to fixed ISO-like texts; a Double keeps 15 significant digits, so 0.1
    // shows as "0.1".
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.metaType().id() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace vadu::framework
