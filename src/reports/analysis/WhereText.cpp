/*
 * Keeps the conditions of one analysis run as fragments with positional "?" marks and turns them
 * into SQL with named placeholders. Numbered ?n marks are first rewritten to plain "?" in text
 * order, and render then names every mark by its place in binds.
 */
#include "reports/analysis/WhereText.h"

namespace vadu::reports {

void WhereText::add(const QString& fragment, const QVariantList& values) {
    Q_ASSERT(fragment.count(QLatin1Char('?')) == values.size());
    conditions_.push_back({fragment, values});
}

void WhereText::add(const db::SqlCondition& condition) {
    if (condition.sql.isEmpty())
        return;
    // Each ?n becomes a plain "?" with its value in the order the text uses them.
    QString fragment = QStringLiteral(" and ");
    QVariantList values;
    const QString& sql = condition.sql;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        fragment += sql.at(i);
        if (sql.at(i) != QLatin1Char('?'))
            continue;
        qsizetype end = i + 1;
        while (end < sql.size() && sql.at(end).isDigit())
            ++end;
        // Example: "x = ?2 or y = ?1" with values [A, B] becomes " and x = ? or y = ?" with values
        // [B, A]. The digits never reach the fragment, because i moves past them.
        values << condition.values.at(sql.mid(i + 1, end - i - 1).toInt() - 1);
        i = end - 1;
    }
    add(fragment, values);
}

void WhereText::append(const WhereText& other) {
    conditions_.insert(conditions_.end(), other.conditions_.begin(), other.conditions_.end());
}

QString WhereText::render(QVariantMap& binds, const QString& prefix) const {
    QString sql;
    for (const Condition& c : conditions_) {
        int value = 0;
        for (const QChar ch : c.fragment) {
            if (ch != QLatin1Char('?')) {
                sql += ch;
                continue;
            }
            // The serial is binds' size, so with two values already bound and prefix "w" the first
            // mark becomes :w2 and the next :w3.
            const QString name = prefix + QString::number(binds.size());
            binds.insert(name, c.values.at(value++));
            sql += QLatin1Char(':') + name;
        }
    }
    return sql;
}

} // namespace vadu::reports
