/*
 * Seeds the resource tables of a test database for any of the three resource kinds and reads
 * single item columns back, with table and field names taken from the ResourceKind and values
 * bound through the db helpers. Types must be added before items, since items default to type
 * "01". For venues, the first type added also seeds the billing items V1, V2 and G1, and every
 * venue item points at V1. resourceKind maps the kind names used in test data to the kinds.
 */
#pragma once

#include "admin/resources/ResourceKind.h"
#include "db/Sql.h"

#include <QString>

namespace vadu::test {

// A type "01" of the kind and, for venues, the billing items V1 (a venue item), V2 (stopped)
// and G1 (not a venue item).
inline void addResourceType(const admin::ResourceKind& kind, const QString& code = "01") {
    // Names are formatted in from the kind and values are bound; the type name is the kind's noun
    // plus the code, e.g. the noun followed by "01".
    db::execute(QStringLiteral("INSERT INTO %1 (%2, %3, isStop, OrderID) VALUES (:c, :n, 'n', 10)")
                    .arg(kind.typeTable, kind.typeCodeField, kind.typeNameField),
                {{"c", code}, {"n", kind.noun + code}});
    // The existence check stops a second call, as tests make for types 01 and 02, from inserting
    // the billing items twice.
    if (kind.isVenue && !db::exists("SELECT 1 FROM Sp_ItemDetail WHERE ItemCode = 'V1'")) {
        for (const auto& [code, venue, stop] :
             {std::tuple{"V1", "y", "n"}, std::tuple{"V2", "y", "y"}, std::tuple{"G1", "n", "n"}})
            db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, isChangDi, "
                        "isStop, OrderID) "
                        "VALUES ('01', :c, :c, :v, :s, 10)",
                        {{"c", QString::fromLatin1(code)},
                         {"v", QString::fromLatin1(venue)},
                         {"s", QString::fromLatin1(stop)}});
    }
}

// An item of type "01" in a given state, as the front desk may have left it.
inline void addResourceItem(const admin::ResourceKind& kind, const QString& code,
                            const QString& status, const QString& isStop = "n",
                            const QString& typeCode = "01", const QString& vouCode = {}) {
    // Status and isStop are written as given without being checked against each other, so a test
    // can set up any state the front desk may leave.
    QString cols = QStringLiteral("%1, %2, %3, isStop, OrderID, Status")
                       .arg(kind.itemCodeField, kind.typeCodeField, kind.itemNameField);
    QString marks = QStringLiteral(":c, :t, :n, :s, 10, :st");
    QVariantMap binds{
        {"c", code}, {"t", typeCode}, {"n", kind.noun + code}, {"s", isStop}, {"st", status}};
    // Venue items always point at billing item V1 with light control off, so addResourceType must
    // already have seeded V1.
    if (kind.isVenue) {
        cols += QStringLiteral(", ItemCode, isLightControl");
        marks += QStringLiteral(", 'V1', 'n'");
    }
    // vouCode is listed only when one is given; otherwise the column is left out of the insert.
    if (!vouCode.isEmpty()) {
        cols += QStringLiteral(", vouCode");
        marks += QStringLiteral(", :v");
        binds.insert("v", vouCode);
    }
    db::execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(kind.itemTable, cols, marks),
                binds);
}

inline QString itemColumn(const admin::ResourceKind& kind, const QString& code,
                          const QString& column) {
    // deletes treats an empty result from this read as the item being gone.
    return db::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c")
                          .arg(column, kind.itemTable, kind.itemCodeField),
                      {{"c", code}})
        .toString();
}

// Any name other than wristband or locker, a misspelt one included, yields the venue kind.
inline const admin::ResourceKind& resourceKind(const QString& name) {
    if (name == QLatin1String("wristband"))
        return admin::wristbandKind();
    if (name == QLatin1String("locker"))
        return admin::lockerKind();
    return admin::venueKind();
}

} // namespace vadu::test
