#pragma once

#include "db/Dialect.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

namespace vadu::reports {

// One condition of an analysis page: a fragment written by the program (it starts with
// " and " and holds one "?" per value) and the values bound in its place. Typed text only
// ever travels as a value.
struct Condition {
    QString fragment;
    QVariantList values;
};

// The conditions of one run of an analysis page. The page keeps them unchanged until the
// next run, so every drill-down lists the people behind the counts shown.
class WhereText {
public:
    void add(const QString& fragment, const QVariantList& values = {});
    // A condition whose values are bound at ?1, ?2, … (added with " and "; nothing when its
    // text is empty).
    void add(const db::SqlCondition& condition);
    void append(const WhereText& other);
    void clear() { conditions_.clear(); }
    bool isEmpty() const { return conditions_.empty(); }
    const std::vector<Condition>& conditions() const { return conditions_; }

    // The fragments joined, each "?" replaced by a named placeholder (`prefix` + a serial
    // that continues after the values already in `binds`), and the values added to `binds`.
    QString render(QVariantMap& binds, const QString& prefix = QStringLiteral("w")) const;

private:
    std::vector<Condition> conditions_;
};

// A statement with its bound values.
struct BoundSql {
    QString sql;
    QVariantMap binds;
};

} // namespace vadu::reports
