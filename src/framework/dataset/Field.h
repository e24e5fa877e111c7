#pragma once

#include "framework/numbers/TypedNumber.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace vadu::framework {

class DataSet;

// One column of a DataSet: its name as the database reports it, the caption shown in grids
// and offered to report templates, whether it is shown, and how its values are displayed.
// Settings made before the dataset is opened (or between two openings) stay with the field
// name, so a screen declares its captions once and re-runs its query as often as it likes.
class Field {
public:
    enum class Format { Plain, Number, Date };

    Field(DataSet* owner, const QString& name) : owner_(owner), name_(name) {}

    const QString& name() const { return name_; }
    // Position among the open dataset's fields; -1 while the field is only declared.
    int index() const { return index_; }

    QString displayLabel() const { return label_.isEmpty() ? name_ : label_; }
    Field& setDisplayLabel(const QString& label);

    bool isVisible() const { return visible_; }
    Field& setVisible(bool visible);

    // A read-only field refuses values from widgets and grids (code may still set it).
    bool isReadOnly() const { return readOnly_; }
    Field& setReadOnly(bool readOnly);

    // Numbers with a fixed count of decimals (optionally with thousands separators).
    Field& setNumberFormat(int decimals, bool grouping = false);
    // Money (an amount or a price): always two decimals ("10.00"), and up to `maxDecimals`
    // where the value has them (a price kept to four decimals shows "12.3456"), rounded as
    // amounts are. A column of amounts adds up its cells to the cent.
    Field& setMoneyFormat(int maxDecimals = 2, bool grouping = false);
    bool isMoney() const { return money_; }
    // Dates and date-times shown with a QDateTime format such as "yyyy-MM-dd".
    Field& setDateFormat(const QString& format);
    // A flag field shown as a check box in grids: `on` is the checked value ("y"), `off`
    // the unchecked one ("n").
    Field& setFlagValues(const QString& on, const QString& off);
    bool isFlag() const { return !flagOn_.isEmpty(); }
    const QString& flagOn() const { return flagOn_; }
    const QString& flagOff() const { return flagOff_; }

    // What a person may type into this field (a grid cell, a bound number edit): an amount,
    // price, quantity or rate is read by the one parse of typed numbers under this rule,
    // whatever type the value in the row has (a new row's default may be a whole number).
    Field& setNumberRule(const NumberRule& rule);
    const std::optional<NumberRule>& numberRule() const { return numberRule_; }
    // The rule for typing into this field: the declared one; for an undeclared number field
    // (number format, a number column, or `value` a number) one fitting it: its decimals (none
    // for a whole-number column, six otherwise) within the money range. None for other fields.
    std::optional<NumberRule> typingRule(const QVariant& value) const;

    Format format() const { return format_; }
    int decimals() const { return decimals_; }
    bool isNumeric() const;
    // The text a grid shows for a value of this field.
    QString displayText(const QVariant& value) const;

    // Database type of the open column (QMetaType id), unknown while only declared.
    int typeId() const { return typeId_; }

private:
    friend class DataSet;
    void changed();

    DataSet* owner_;
    QString name_;
    QString label_;
    bool visible_ = true;
    bool readOnly_ = false;
    Format format_ = Format::Plain;
    int decimals_ = 2;
    int minDecimals_ = 2; // trailing zeros are dropped down to these
    bool money_ = false;
    bool grouping_ = false;
    QString dateFormat_;
    QString flagOn_;
    QString flagOff_;
    std::optional<NumberRule> numberRule_;
    int index_ = -1;
    int typeId_ = 0;
};

} // namespace vadu::framework
