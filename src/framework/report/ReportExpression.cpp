/*
 * Parses the bracketed expressions in report texts into ExprNode trees and evaluates them against
 * an ExprContext. A recursive-descent Parser reads sums, products, unary minus, parentheses,
 * numbers, quoted texts, dataset.field names, function calls and bare variable names, and throws
 * ReportError on anything it cannot read. Names are resolved once, while parsing, through the
 * NameResolver into slot and field indexes; a negative index marks a name that was not found.
 * evaluate walks a tree and asks the context for field values, variables, aggregates and control
 * values, and formatValue turns the result into text. TextTemplate splits a text into literal runs
 * and expressions, and render joins them back.
 */
#include "framework/report/ReportExpression.h"

#include "framework/NumberTypes.h"
#include "framework/numbers/KindFormat.h"
#include "framework/numbers/Money.h"
#include "framework/report/ReportError.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace vadu::report {

namespace {

// How deep parentheses, function calls and operators may nest in one expression. Templates
// need a handful of levels; the limit keeps the parser, the evaluation and the freeing of the
// tree (all recursive) far from the end of the stack whatever a template holds.
constexpr int kMaxDepth = 100;

// A name runs until whitespace, an operator, a bracket, a quote, a comma, a dot or a comparison
// sign, so '#' and CJK letters stay inside a name and "PAGE#" reads as one word.
bool isNameChar(QChar c) {
    static const QString stops = QStringLiteral(" \t\r\n+-*/(),.\"'[]<>=");
    return !stops.contains(c);
}

// Reads one expression left to right with pos_ as the cursor. A sum is made of products, and a
// product is made of unary terms, so "a+b*c" becomes a+(b*c). Each method returns the subtree it
// has read, and the caller owns it.
class Parser {
public:
    Parser(const QString& text, const NameResolver& resolve) : s_(text), resolve_(resolve) {}

    // Whatever is left after the top-level sum, apart from whitespace, is an error, so "a b" is
    // refused instead of being read as "a" alone.
    std::unique_ptr<ExprNode> parse() {
        auto node = parseSum();
        skipSpace();
        if (pos_ < s_.size())
            fail(QStringLiteral("多余的内容\"%1\"").arg(s_.mid(pos_)));
        return node;
    }

private:
    // Every message carries the expression, cut by shownText to its first 40 characters.
    [[noreturn]] void fail(const QString& what) const {
        throw ReportError(QStringLiteral("表达式[%1]有误: %2").arg(shownText(s_), what));
    }
    [[noreturn]] void tooDeep() const { fail(QStringLiteral("表达式嵌套过深")); }

    // Counts one level of parentheses or of a function call while it is being read.
    class Nesting {
    public:
        // Parentheses add no node, so the tree depth check in over() cannot see them. This counter
        // limits the recursion of the parser itself, and the destructor gives the level back when
        // it is left by return or by throw.
        explicit Nesting(Parser& p) : p_(p) {
            if (++p_.nesting_ > kMaxDepth)
                p_.tooDeep();
        }
        ~Nesting() { --p_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& p_;
    };

    // A node over its arguments; refused when the tree would grow too deep.
    std::unique_ptr<ExprNode> over(std::unique_ptr<ExprNode> n) {
        // A node's depth is one more than its deepest argument. A left-associative chain such as
        // a+b+c+… therefore grows one level per operator and is refused past kMaxDepth even
        // without parentheses.
        int below = 0;
        for (const auto& a : n->args)
            below = std::max(below, a->depth);
        n->depth = below + 1;
        if (n->depth > kMaxDepth)
            tooDeep();
        return n;
    }
    void skipSpace() {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
    }
    // Skips whitespace before it compares, so any token may be preceded by spaces.
    bool take(QChar c) {
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void expect(QChar c) {
        if (!take(c))
            fail(QStringLiteral("缺少\"%1\"").arg(c));
    }

    std::unique_ptr<ExprNode> binary(QChar op, std::unique_ptr<ExprNode> l,
                                     std::unique_ptr<ExprNode> r) {
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Binary;
        n->op = op;
        n->args.push_back(std::move(l));
        n->args.push_back(std::move(r));
        return over(std::move(n));
    }

    // The loop folds to the left, so "a-b-c" becomes (a-b)-c and not a-(b-c).
    std::unique_ptr<ExprNode> parseSum() {
        auto left = parseProduct();
        for (;;) {
            if (take(u'+'))
                left = binary(u'+', std::move(left), parseProduct());
            else if (take(u'-'))
                left = binary(u'-', std::move(left), parseProduct());
            else
                return left;
        }
    }

    std::unique_ptr<ExprNode> parseProduct() {
        auto left = parseUnary();
        for (;;) {
            if (take(u'*'))
                left = binary(u'*', std::move(left), parseUnary());
            else if (take(u'/'))
                left = binary(u'/', std::move(left), parseUnary());
            else
                return left;
        }
    }

    // A run of minus signs is read in a loop and becomes one node: an odd count negates, an
    // even count only takes the value as a number.
    std::unique_ptr<ExprNode> parseUnary() {
        // Unary minus sits below the product, so "-a*b" is read as (-a)*b. "--x" gives a '+' node,
        // which still turns x into a number.
        int minus = 0;
        while (take(u'-'))
            ++minus;
        auto operand = parsePrimary();
        if (minus == 0)
            return operand;
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Negate;
        n->op = minus % 2 ? u'-' : u'+';
        n->args.push_back(std::move(operand));
        return over(std::move(n));
    }

    // Called with pos_ on the opening quote, which also closes the text. A doubled quote inside
    // stands for one quote, so 'it''s' gives it's. If the text ends before the closing quote,
    // reading fails.
    QString parseQuoted() {
        const QChar quote = s_[pos_++];
        QString out;
        while (pos_ < s_.size()) {
            const QChar c = s_[pos_++];
            if (c == quote) {
                if (pos_ < s_.size() && s_[pos_] == quote) { // doubled quote
                    out += c;
                    ++pos_;
                    continue;
                }
                return out;
            }
            out += c;
        }
        fail(QStringLiteral("引号未闭合"));
    }

    // A quoted name may hold spaces or stop characters, which lets dataset and field names contain
    // them.
    QString parseName() {
        skipSpace();
        if (pos_ < s_.size() && (s_[pos_] == u'"' || s_[pos_] == u'\''))
            return parseQuoted();
        const int start = pos_;
        while (pos_ < s_.size() && isNameChar(s_[pos_]))
            ++pos_;
        // An empty name means the cursor sits on a stop character, as with the ')' in "a+)", or at
        // the end of the text.
        if (start == pos_)
            fail(pos_ < s_.size() ? QStringLiteral("不能识别\"%1\"").arg(s_[pos_])
                                  : QStringLiteral("表达式不完整"));
        return s_.mid(start, pos_ - start);
    }

    std::unique_ptr<ExprNode> literal(QVariant v) {
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Literal;
        n->literal = std::move(v);
        return n;
    }

    std::unique_ptr<ExprNode> parsePrimary() {
        skipSpace();
        if (pos_ >= s_.size())
            fail(QStringLiteral("表达式不完整"));
        const QChar c = s_[pos_];
        if (c == u'(') {
            ++pos_;
            const Nesting level(*this);
            auto inner = parseSum();
            expect(u')');
            return inner;
        }
        if (c.isDigit()) {
            const int start = pos_;
            while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == u'.'))
                ++pos_;
            bool ok = false;
            const double v = s_.mid(start, pos_ - start).toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("数字\"%1\"有误").arg(s_.mid(start, pos_ - start)));
            return literal(v);
        }
        // A double-quoted word may still name a dataset before ".field". Only a single-quoted text
        // is decided to be a literal at once.
        const bool quoted = c == u'"' || c == u'\'';
        if (quoted && c == u'\'') // a single-quoted text is always a literal
            return literal(parseQuoted());
        const QString name = parseName();
        // The node's text keeps the form name."field" for the unknown-name messages. The resolver
        // gives slot and field at parse time.
        if (take(u'.')) {
            const QString field = parseName();
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Field;
            n->text = QStringLiteral("%1.\"%2\"").arg(name, field);
            std::tie(n->slot, n->field) = resolve_(name, field);
            return n;
        }
        // A double-quoted word with no dot after it is plain text, and it is never taken as a
        // function or a variable.
        if (quoted)
            return literal(name);
        if (take(u'('))
            return parseCall(name);
        return parseBareName(name);
    }

    // Function names match in any letter case, and each function takes at most one argument, so a
    // comma fails at expect(')'). GetControlValue evaluates its argument to text at run time.
    // COUNT() may be empty, but the other aggregates need an argument.
    std::unique_ptr<ExprNode> parseCall(const QString& name) {
        const QString upper = name.toUpper();
        const Nesting level(*this);
        auto n = std::make_unique<ExprNode>();
        if (upper == QLatin1String("GETCONTROLVALUE")) {
            n->kind = ExprNode::Control;
            n->args.push_back(parseSum());
            expect(u')');
            return over(std::move(n));
        }
        static const std::pair<const char*, Aggregate> aggs[] = {{"SUM", Aggregate::Sum},
                                                                 {"COUNT", Aggregate::Count},
                                                                 {"AVG", Aggregate::Avg},
                                                                 {"MIN", Aggregate::Min},
                                                                 {"MAX", Aggregate::Max}};
        for (const auto& [fn, agg] : aggs) {
            if (upper == QLatin1String(fn)) {
                n->kind = ExprNode::Agg;
                n->aggregate = agg;
                if (!take(u')')) {
                    n->args.push_back(parseSum());
                    expect(u')');
                } else if (agg != Aggregate::Count) {
                    fail(QStringLiteral("%1需要一个参数").arg(upper));
                }
                // The aggregate counts over the first dataset found in its argument: SUM(a.x*b.y)
                // runs over a's slot. The slot is -1 when there is no argument or no dataset in
                // it.
                n->slot = n->args.empty() ? -1 : n->args.front()->firstSlot();
                return over(std::move(n));
            }
        }
        fail(QStringLiteral("未知函数\"%1\"").arg(name));
    }

    // The English names match in any case, with or without '#'. The Chinese names must match
    // exactly. Any other word becomes a DataSet node resolved with an empty field name.
    std::unique_ptr<ExprNode> parseBareName(const QString& name) {
        static const std::pair<const char*, Variable> vars[] = {
            {"PAGE", Variable::Page},
            {"PAGE#", Variable::Page},
            {"TOTALPAGES", Variable::TotalPages},
            {"TOTALPAGES#", Variable::TotalPages},
            {"DATE", Variable::Date},
            {"TIME", Variable::Time},
            {"LINE", Variable::Line},
            {"LINE#", Variable::Line}};
        static const std::pair<const char*, Variable> chinese[] = {{"页码", Variable::Page},
                                                                   {"总页数", Variable::TotalPages},
                                                                   {"日期", Variable::Date},
                                                                   {"时间", Variable::Time},
                                                                   {"序号", Variable::Line}};
        auto n = std::make_unique<ExprNode>();
        const QString upper = name.toUpper();
        for (const auto& [v, var] : vars) {
            if (upper == QLatin1String(v)) {
                n->kind = ExprNode::Var;
                n->variable = var;
                return n;
            }
        }
        for (const auto& [v, var] : chinese) {
            if (name == QString::fromUtf8(v)) {
                n->kind = ExprNode::Var;
                n->variable = var;
                return n;
            }
        }
        // A dataset by itself (COUNT(数据集)); gives no value elsewhere.
        n->kind = ExprNode::DataSet;
        n->text = name;
        n->slot = resolve_(name, QString()).first;
        return n;
    }

    QString s_;
    const NameResolver& resolve_;
    int pos_ = 0;
    int nesting_ = 0;
};

double toNumber(const QVariant& v) {
    return v.toDouble();
}

} // namespace

// Searches depth-first from the left. A Field or DataSet answers with its own slot, and a parent
// skips any branch that gives a negative slot.
int ExprNode::firstSlot() const {
    if (kind == Field || kind == DataSet)
        return slot;
    for (const auto& a : args) {
        const int s = a->firstSlot();
        if (s >= 0)
            return s;
    }
    return -1;
}

std::unique_ptr<ExprNode> parseExpression(const QString& text, const NameResolver& resolve) {
    return Parser(text, resolve).parse();
}

namespace {
// aggregated is true only for the direct arguments of an aggregate, so COUNT(ds) passes. In
// COUNT(ds+1) the ds sits under a Binary node and is reported.
void collectUnknownNames(const ExprNode& node, bool aggregated, QStringList& out) {
    if (node.kind == ExprNode::Field && node.slot < 0)
        out << QStringLiteral("数据集不存在: %1").arg(node.text);
    else if (node.kind == ExprNode::Field && node.field < 0)
        out << QStringLiteral("字段不存在: %1").arg(node.text);
    else if (node.kind == ExprNode::DataSet && node.slot < 0)
        out << QStringLiteral("不能识别的词: %1").arg(node.text);
    else if (node.kind == ExprNode::DataSet && !aggregated) // a dataset has no value of its own
        out << QStringLiteral("数据集名只能用在COUNT()中: %1").arg(node.text);
    for (const auto& a : node.args)
        collectUnknownNames(*a, node.kind == ExprNode::Agg, out);
}
} // namespace

QStringList unknownNames(const ExprNode& node) {
    QStringList out;
    collectUnknownNames(node, false, out);
    return out;
}

bool isNumeric(const QVariant& value) {
    return framework::isNumberType(value.typeId());
}

// A null value stands for "nothing to show". Negating a null gives a null. For '+', two numbers,
// or a number and a null, are added (1+null gives 1). Otherwise both sides are joined as text, so
// "x"+1 gives "x1" and two nulls give an empty text. The other operators give null only when both
// sides are null, and otherwise count a null side as 0.
QVariant evaluate(const ExprNode& node, ExprContext& context) {
    switch (node.kind) {
    case ExprNode::Literal:
        return node.literal;
    case ExprNode::Field:
        return node.slot < 0 || node.field < 0 ? QVariant()
                                               : context.fieldValue(node.slot, node.field);
    case ExprNode::DataSet:
        return {};
    case ExprNode::Var:
        return context.variable(node.variable);
    case ExprNode::Agg:
        return context.aggregate(node.aggregate, node.args.empty() ? nullptr : node.args[0].get(),
                                 node.slot);
    case ExprNode::Control:
        // The argument is evaluated first, and its text is the control name passed to the screen's
        // callback.
        return context.controlValue(evaluate(*node.args[0], context).toString());
    case ExprNode::Negate: {
        const QVariant v = evaluate(*node.args[0], context);
        if (v.isNull())
            return {};
        return node.op == u'-' ? -toNumber(v) : toNumber(v);
    }
    case ExprNode::Binary: {
        const QVariant l = evaluate(*node.args[0], context);
        const QVariant r = evaluate(*node.args[1], context);
        if (node.op == u'+') {
            const bool numbers = (isNumeric(l) || l.isNull()) && (isNumeric(r) || r.isNull()) &&
                                 !(l.isNull() && r.isNull());
            if (numbers)
                return toNumber(l) + toNumber(r);
            return formatValue(l, -1) + formatValue(r, -1);
        }
        if (l.isNull() && r.isNull())
            return {};
        const double a = toNumber(l);
        const double b = toNumber(r);
        if (node.op == u'-')
            return a - b;
        if (node.op == u'*')
            return a * b;
        if (b == 0)
            return {}; // division by zero shows nothing
        return a / b;
    }
    }
    return {};
}

// A negative decimals value keeps the value as it is. Text that parses as a number after trimming
// follows the requested decimals like a number.
QString formatValue(const QVariant& value, int decimals) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QString:
        if (decimals >= 0) {
            bool ok = false;
            const double d = value.toString().trimmed().toDouble(&ok);
            if (ok)
                return framework::fixedText(d, decimals);
        }
        return value.toString();
    default:
        break;
    }
    if (isNumeric(value)) {
        const double d = value.toDouble();
        if (decimals >= 0)
            return framework::fixedText(d, decimals);
        // Integer and other non-floating number types print through toString, and no decimals are
        // added.
        if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float)
            return value.toString();
        if (!std::isfinite(d))
            return {};
        // A double kept as it is shows up to six decimals with trailing zeros dropped: 2.50 gives
        // "2.5" and 3.0 gives "3". A tiny negative value rounds to "-0.000000", is trimmed to "-0"
        // and then shows as "0".
        QString s = QString::number(d, 'f', 6);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    return value.toString();
}

// Text outside brackets is kept as literal runs. Each [...] is parsed as one expression, and a
// parse error leaves the constructor as ReportError. For "Total [SUM(a.x)]" the parts are "Total "
// and an Agg node. Once any expression is present, fixed_ becomes false. aggregates_ records
// whether any expression holds an aggregate.
TextTemplate::TextTemplate(const QString& text, const NameResolver& resolve) {
    QString literalText;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'[') {
            literalText += c;
            ++i;
            continue;
        }
        // Find the closing bracket, skipping quoted text and nested brackets.
        int depth = 0;
        int j = i;
        QChar quote;
        // Quotes inside the brackets are skipped whole, so "]" inside a quoted name does not close
        // the expression. Nested brackets raise the depth, and only the bracket that brings it
        // back to zero closes the expression.
        for (; j < text.size(); ++j) {
            const QChar d = text[j];
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
            } else if (d == u'"' || d == u'\'') {
                quote = d;
            } else if (d == u'[') {
                ++depth;
            } else if (d == u']' && --depth == 0) {
                break;
            }
        }
        // If a '[' is never closed, that bracket and everything after it print as they are.
        if (j >= text.size()) { // no closing bracket: the rest is plain text
            literalText += text.mid(i);
            break;
        }
        if (!literalText.isEmpty())
            parts_.emplace_back(std::exchange(literalText, QString()));
        auto node = parseExpression(text.mid(i + 1, j - i - 1), resolve);
        std::function<bool(const ExprNode&)> hasAgg = [&](const ExprNode& n) {
            if (n.kind == ExprNode::Agg)
                return true;
            for (const auto& a : n.args)
                if (hasAgg(*a))
                    return true;
            return false;
        };
        aggregates_ = aggregates_ || hasAgg(*node);
        parts_.emplace_back(std::move(node));
        fixed_ = false;
        i = j + 1;
    }
    if (!literalText.isEmpty())
        parts_.emplace_back(std::move(literalText));
}

// Gathers the messages of every expression part, in the order they appear in the text.
QStringList TextTemplate::unknownNames() const {
    QStringList out;
    for (const auto& part : parts_)
        if (const auto* node = std::get_if<std::unique_ptr<ExprNode>>(&part))
            out << report::unknownNames(**node);
    return out;
}

namespace {

// What an expression's value holds when it is a field, or a sum, least, greatest or average of
// one (a count is a whole number).
std::optional<db::ColumnKind> valueKind(const ExprNode& node, ExprContext& context) {
    // Only a field, an aggregate other than COUNT, or a negation of such a value has a column
    // kind. A Binary node has none, so a+b is formatted by formatValue.
    switch (node.kind) {
    case ExprNode::Field:
        return node.slot >= 0 && node.field >= 0 ? context.fieldKind(node.slot, node.field)
                                                 : std::nullopt;
    case ExprNode::Agg:
        if (node.aggregate == Aggregate::Count || node.args.empty())
            return std::nullopt;
        return valueKind(*node.args.front(), context);
    case ExprNode::Negate:
        return node.args.empty() ? std::nullopt : valueKind(*node.args.front(), context);
    default:
        return std::nullopt;
    }
}

} // namespace

// Literal parts are copied as they are. With decimals of zero or more, each value goes through
// formatValue with that count. When decimals is negative, a numeric value whose column kind is
// known is written by kindText, and any other value goes through formatValue.
QString TextTemplate::render(ExprContext& context, int decimals) const {
    QString out;
    for (const auto& part : parts_) {
        if (const auto* s = std::get_if<QString>(&part)) {
            out += *s;
            continue;
        }
        const ExprNode& node = *std::get<std::unique_ptr<ExprNode>>(part);
        const QVariant value = evaluate(node, context);
        // A value kept as it is ("原样") shows as its field shows it: an amount with two
        // decimals, through the one rounding.
        if (decimals < 0 && !value.isNull() && isNumeric(value)) {
            if (const auto kind = valueKind(node, context)) {
                out += framework::kindText(*kind, value.toDouble());
                continue;
            }
        }
        out += formatValue(value, decimals);
    }
    return out;
}

} // namespace vadu::report
