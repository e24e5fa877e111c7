#pragma once

#include "db/ColumnKinds.h"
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
    // The caption a page shows beside the box the field is typed into (the first one given
    // stays). A refusal of a typed value names the field by caption(): this caption, else the
    // display label.
    Field& setBoxCaption(const QString& caption);
    QString caption() const { return boxCaption_.isEmpty() ? displayLabel() : boxCaption_; }

    bool isVisible() const { return visible_; }
    Field& setVisible(bool visible);

    // A read-only field refuses values from widgets and grids (code may still set it).
    bool isReadOnly() const { return readOnly_; }
    Field& setReadOnly(bool readOnly);

    // What the column holds. A column of the schema gets its declared kind when the dataset
    // opens; a computed column (a sum, an alias) is given the kind of what it computes by
    // the report column or the screen that reads it. The kind decides how every surface shows
    // the value and what a person may type: an amount always two decimals ("10.00"), rounded
    // as amounts are stored, a column of amounts adding up its cells to the cent; a price two
    // to four ("12.3456"); a quantity, rate or points without trailing zeros; a whole number
    // none. A kind given here stays over the schema's.
    Field& setKind(db::ColumnKind kind);
    const std::optional<db::ColumnKind>& kind() const { return kind_; }
    bool isMoney() const { return kind_ == db::ColumnKind::Money; }
    // A shown column of floating values that has no kind: nothing says how to show it or what
    // may be typed into it (a computed column nobody declared, a schema column missing from
    // the list of kinds).
    bool isShownFloatWithoutKind() const;

    // Numbers with a fixed count of decimals (a count computed by a query, a rate shown as a
    // percentage); an amount keeps its two decimals whatever is set here.
    Field& setNumberFormat(int decimals, bool grouping = false);
    // Thousands separators in the whole part ("1,250.00").
    Field& setGrouping(bool grouping);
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
    // for a whole-number column, six otherwise) within the money range; a field with a kind
    // gets the kind's rule. None for other fields.
    std::optional<NumberRule> typingRule(const QVariant& value) const;

    Format format() const { return kind_ ? Format::Number : format_; }
    // The most decimals shown (what a fixed column adds up in).
    int decimals() const;
    bool isNumeric() const;
    // The text a grid shows for a value of this field.
    QString displayText(const QVariant& value) const;

    // Database type of the open column (QMetaType id), unknown while only declared.
    int typeId() const { return typeId_; }

private:
    friend class DataSet;
    void changed();
    // On opening: the kind the schema declares for this column's name, unless one was given.
    void takeSchemaKind();

    DataSet* owner_;
    QString name_;
    QString label_;
    QString boxCaption_;
    bool visible_ = true;
    bool readOnly_ = false;
    Format format_ = Format::Plain;
    int decimals_ = 2;
    int minDecimals_ = 2; // trailing zeros are dropped down to these
    std::optional<db::ColumnKind> kind_;
    bool kindGiven_ = false; // set by setKind: the schema's kind does not replace it
    bool grouping_ = false;
    QString dateFormat_;
    QString flagOn_;
    QString flagOff_;
    std::optional<NumberRule> numberRule_;
    int index_ = -1;
    int typeId_ = 0;
};

} // namespace vadu::framework
