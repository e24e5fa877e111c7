#include "framework/dataset/Field.h"

#include "db/Dialect.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/NumberTypes.h"
#include "framework/numbers/Money.h"

#include <algorithm>

namespace vadu::framework {

void Field::changed() {
    if (owner_ && index_ >= 0)
        owner_->fieldLayoutChanged();
}

Field& Field::setDisplayLabel(const QString& label) {
    label_ = label;
    changed();
    return *this;
}

Field& Field::setVisible(bool visible) {
    visible_ = visible;
    changed();
    return *this;
}

Field& Field::setReadOnly(bool readOnly) {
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
    minDecimals_ = decimals;
    grouping_ = grouping;
    money_ = false;
    changed();
    return *this;
}

Field& Field::setMoneyFormat(int maxDecimals, bool grouping) {
    format_ = Format::Number;
    minDecimals_ = 2;
    decimals_ = std::max(maxDecimals, minDecimals_);
    grouping_ = grouping;
    money_ = true;
    changed();
    return *this;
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
    if (numberRule_)
        return numberRule_;
    if (isFlag() || format_ == Format::Date)
        return std::nullopt;
    const bool wholeColumn = typeId_ == QMetaType::Int || typeId_ == QMetaType::LongLong ||
                             typeId_ == QMetaType::UInt || typeId_ == QMetaType::ULongLong;
    if (format_ != Format::Number && !isNumberType(typeId_) && !isNumberType(value.typeId()))
        return std::nullopt;
    NumberRule rule = moneyRule(displayLabel());
    rule.decimals = format_ == Format::Number ? decimals_ : wholeColumn ? 0 : 6;
    return rule;
}

bool Field::isNumeric() const {
    if (format_ == Format::Number || numberRule_)
        return true;
    return isNumberType(typeId_);
}

QString Field::displayText(const QVariant& value) const {
    if (value.isNull())
        return {};
    switch (format_) {
    case Format::Number: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        // Rounded as amounts are stored (snapped, a half away from zero): a line of 15.895
        // shows 15.90, the cents it is charged.
        QString text = fixedText(d, decimals_, grouping_);
        for (int shown = decimals_; shown > minDecimals_ && text.endsWith(QLatin1Char('0'));
             --shown)
            text.chop(1);
        return text;
    }
    case Format::Date: {
        const QDateTime dt = db::readDateTime(value);
        return dt.isValid() ? dt.toString(dateFormat_) : value.toString();
    }
    case Format::Plain:
        break;
    }
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.metaType().id() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace vadu::framework
