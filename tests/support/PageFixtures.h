#pragma once

#include "framework/dataset/DataSet.h"
#include "framework/pages/PageRights.h"

#include <QString>

namespace vadu::test {

// Pages of a test see the rights string given here instead of the database's.
class FixedRights {
public:
    explicit FixedRights(const QString& rights = QString(12, QLatin1Char('1'))) {
        previous_ = framework::setRightsProvider([rights](const QString&) { return rights; });
    }
    ~FixedRights() { framework::setRightsProvider(previous_); }
    FixedRights(const FixedRights&) = delete;
    FixedRights& operator=(const FixedRights&) = delete;

private:
    framework::RightsProvider previous_;
};

// Makes the first row whose field shows `value` current; false when there is none.
inline bool moveTo(framework::DataSet* ds, const QString& field, const QString& value) {
    for (int r = 0; r < ds->rowCount(); ++r) {
        if (ds->valueAt(r, ds->fieldIndex(field)).toString() == value)
            return ds->moveTo(r);
    }
    return false;
}

} // namespace vadu::test
