#pragma once

#include "members/operations/MemberSave.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <vector>

class QLabel;

namespace vadu::members {

// The pictures of the member record (the HY_Photo columns Photo1, Photo2, TwoCode, ZhiWen1,
// ZhiWen2), each shown scaled into its label, and the ones changed since the member was shown,
// which the next save writes.
class MemberPictures {
public:
    void add(const QString& column, QLabel* label);

    // Empties every label and forgets the changes.
    void clear();
    // Clears, then shows the pictures stored for `card`.
    void showStored(const QString& card);
    // Shows the picture file in its label; the next save writes its bytes. False when the
    // file cannot be read.
    bool load(const QString& column, const QString& file);
    // Empties the label; the next save empties the column.
    void drop(const QString& column);

    std::vector<ImageChange> changes() const;
    void forgetChanges() { changed_.clear(); }

private:
    void show(const QString& column, const QByteArray& bytes);

    QMap<QString, QLabel*> labels_;
    QMap<QString, QByteArray> changed_; // column -> bytes (empty: emptied)
};

} // namespace vadu::members
