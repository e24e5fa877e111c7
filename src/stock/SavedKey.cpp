/*
 * Hooks DataSet events so that the key field is read-only except from BeforeInsert until the
 * following post or cancel.
 */
#include "stock/SavedKey.h"

#include "framework/dataset/DataSet.h"

namespace vadu::stock {

using framework::DataSet;

void keepSavedKey(DataSet& ds, const QString& field) {
    ds.field(field).setReadOnly(true);
    ds.on(DataSet::Event::BeforeInsert, [field](DataSet& d) { d.field(field).setReadOnly(false); });
    for (const DataSet::Event done : {DataSet::Event::AfterPost, DataSet::Event::AfterCancel})
        ds.on(done, [field](DataSet& d) { d.field(field).setReadOnly(true); });
}

} // namespace vadu::stock
