#include "reports/analysis/WhereText.h"

namespace vadu::reports {

void WhereText::add(const QString& fragment, const QVariantList& values) {
    Q_ASSERT(fragment.count(QLatin1Char('?')) == values.size());
    conditions_.push_back({fragment, values});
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
            const QString name = prefix + QString::number(binds.size());
            binds.insert(name, c.values.at(value++));
            sql += QLatin1Char(':') + name;
        }
    }
    return sql;
}

} // namespace vadu::reports
