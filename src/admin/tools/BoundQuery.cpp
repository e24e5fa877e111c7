#include "admin/tools/BoundQuery.h"

#include "framework/dataset/DataSet.h"

namespace vadu::admin {

void reopenWith(framework::DataSet& data, const BoundQuery& query) {
    data.close();
    data.setSql(query.sql);
    data.clearParams();
    for (auto it = query.binds.cbegin(); it != query.binds.cend(); ++it)
        data.setParam(it.key(), it.value());
    data.open();
}

} // namespace vadu::admin
