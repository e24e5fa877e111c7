#pragma once

#include "framework/pages/ColumnStrip.h"

namespace vadu::framework {

// The upper row of a two-row grid header: bands, each with a caption (may be empty) over a
// run of the grid's columns, lined up with them. The grid's own header is the lower row.
class BandedHeader : public ColumnStrip {
    Q_OBJECT

public:
    struct Band {
        QString caption;
        QStringList fields;
    };
    // Places itself above the grid (in the box layout of the grid's parent widget).
    BandedHeader(QTableView* grid, const std::vector<Band>& bands);

    void setBands(const std::vector<Band>& bands);
    // The caption of the band holding `field` (empty when none).
    QString bandOf(const QString& field) const { return textOf(field); }
};

} // namespace vadu::framework
