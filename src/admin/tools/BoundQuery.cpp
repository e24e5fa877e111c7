#include "admin/tools/BoundQuery.h"

#include "db/DbError.h"
#include "framework/dataset/DataSet.h"

#include <vector>

namespace vadu::admin {

namespace {

// The rows a list shows, taken before it is reopened so that a failed query can put them back.
struct ShownRows {
    bool active = false;
    QStringList fields;
    std::vector<QVariantList> rows;
    int current = -1;

    explicit ShownRows(const framework::DataSet& data) : active(data.isActive()) {
        if (!active)
            return;
        fields = data.fieldNames();
        rows.reserve(size_t(data.rowCount()));
        for (int r = 0; r < data.rowCount(); ++r) {
            QVariantList row;
            row.reserve(fields.size());
            for (int f = 0; f < fields.size(); ++f)
                row.push_back(data.valueAt(r, f));
            rows.push_back(std::move(row));
        }
        current = data.currentRowSoFar();
    }

    // Shows the taken rows again (as rows read, not typed), the same row current.
    void putBack(framework::DataSet& data) const {
        if (!active)
            return;
        data.defineFields(fields);
        data.loadRows(rows);
        if (current >= 0 && current < data.rowCount())
            data.moveTo(current);
    }
};

} // namespace

void reopenWith(framework::DataSet& data, const BoundQuery& query) {
    const ShownRows shown(data);
    data.close();
    data.setSql(query.sql);
    data.clearParams();
    for (auto it = query.binds.cbegin(); it != query.binds.cend(); ++it)
        data.setParam(it.key(), it.value());
    try {
        data.open();
    } catch (const db::DbError&) {
        shown.putBack(data);
        throw;
    }
}

} // namespace vadu::admin
