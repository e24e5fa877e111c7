#pragma once

#include "db/ColumnKinds.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace vadu::report {

// Expressions inside the square brackets of a text object:
//   销售明细."金额"            a field of an offered dataset, by report name and display label
//   Page, TotalPages, Date, Time, Line (and 页码, 总页数, 日期, 时间, 序号)
//   SUM(x), COUNT(), COUNT(数据集), AVG(x), MIN(x), MAX(x)   aggregates over the band's scope
//   GetControlValue('edtName')  a control of the calling screen
//   numbers, 'text' or "text" literals, + - * / and parentheses ("+" joins texts).

enum class Aggregate { Sum, Count, Avg, Min, Max };
enum class Variable { Page, TotalPages, Date, Time, Line };

struct ExprNode {
    enum Kind { Literal, Field, DataSet, Var, Agg, Control, Binary, Negate };
    Kind kind = Literal;
    QVariant literal;
    int slot = -1;  // Field / DataSet / Agg: the dataset slot, -1 when not offered
    int field = -1; // Field: index in the dataset, -1 when missing
    Variable variable = Variable::Page;
    Aggregate aggregate = Aggregate::Sum;
    QChar op;      // Binary: + - * /; Negate: '-' negates, '+' only takes the value as a number
    int depth = 1; // levels of the tree from this node down
    QString text;  // Field / DataSet: the name as the template writes it, for messages
    std::vector<std::unique_ptr<ExprNode>> args;

    // The dataset slot the node's first field (or dataset) reference names, or -1.
    int firstSlot() const;
};

// Looks up a dataset report name and a field label: {slot, field}; slot -1 when the dataset
// is not offered, field -1 when the dataset has no such field. An empty field asks for the
// dataset alone.
using NameResolver =
    std::function<std::pair<int, int>(const QString& dataSet, const QString& field)>;

// Parses one expression; throws ReportError with a readable message on bad syntax.
std::unique_ptr<ExprNode> parseExpression(const QString& text, const NameResolver& resolve);

// What an expression needs from the running report.
class ExprContext {
public:
    virtual ~ExprContext() = default;
    virtual QVariant fieldValue(int slot, int field) = 0;
    virtual QVariant variable(Variable v) = 0;
    virtual QVariant aggregate(Aggregate fn, const ExprNode* arg, int slot) = 0;
    virtual QString controlValue(const QString& name) = 0;
    // What a field of an offered dataset holds; none when unknown.
    virtual std::optional<db::ColumnKind> fieldKind(int slot, int field) {
        (void)slot;
        (void)field;
        return std::nullopt;
    }
};

QVariant evaluate(const ExprNode& node, ExprContext& context);

// What in an expression names nothing that is offered, one line each: a field of a dataset
// that is not offered, a field a dataset does not have, or a word that is neither a variable
// nor a dataset. Such parts print as nothing.
QStringList unknownNames(const ExprNode& node);

// The text of a text object split into fixed text and bracketed expressions.
class TextTemplate {
public:
    TextTemplate() = default;
    // Throws ReportError on a bad expression.
    TextTemplate(const QString& text, const NameResolver& resolve);
    bool isFixed() const { return fixed_; }
    bool usesAggregate() const { return aggregates_; }
    // unknownNames() of every expression in the text.
    QStringList unknownNames() const;
    QString render(ExprContext& context, int decimals) const;

private:
    std::vector<std::variant<QString, std::unique_ptr<ExprNode>>> parts_;
    bool fixed_ = true;
    bool aggregates_ = false;
};

// A value as text: numbers with the given decimals (-1: as they come, without trailing
// zeros), dates as yyyy-MM-dd, date-times as yyyy-MM-dd HH:mm:ss.
QString formatValue(const QVariant& value, int decimals);

// Whether a value takes part in arithmetic as a number.
bool isNumeric(const QVariant& value);

} // namespace vadu::report
