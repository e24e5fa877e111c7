#pragma once

#include "framework/pickers/PickerQuery.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vadu {
class TBase_frm;
}
namespace vadu::framework {
class DataSet;
}

namespace vadu::stock {

class PickerEdit;

// Runs the pick list of `screen` over `sql` and puts the chosen code and name into `target`.
bool pickInto(TBase_frm& screen, PickerEdit* target, const QString& sql,
              const QStringList& captions, const QVariantMap& binds = {});

// The store pick list (stopped stores too when `withStopped`), into `target`.
bool pickStore(TBase_frm& screen, PickerEdit* target, bool withStopped);
framework::PickerQuery storeList(bool withStopped);

// The space pick list, only the spaces of `store` when it is given.
bool pickSpace(TBase_frm& screen, PickerEdit* target, const QString& store, bool withStopped);
framework::PickerQuery spaceList(const QString& store, bool withStopped);

// Reopens a list on `sql` with `binds`; a database error is shown and the list stays closed.
// A pending row is posted first; a refused one is shown and the list stays as it was (false).
bool reopenList(framework::DataSet& list, const QString& sql, const QVariantMap& binds);

} // namespace vadu::stock
