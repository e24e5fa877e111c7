#include "members/pages/MemberPictures.h"

#include "db/Sql.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>

namespace vadu::members {

void MemberPictures::add(const QString& column, QLabel* label) {
    labels_.insert(column, label);
}

void MemberPictures::clear() {
    changed_.clear();
    for (QLabel* label : std::as_const(labels_))
        label->clear();
}

void MemberPictures::showStored(const QString& card) {
    clear();
    const auto row = db::firstRow(QStringLiteral("SELECT Photo1, Photo2, TwoCode, ZhiWen1, ZhiWen2 "
                                                 "FROM HY_Photo WHERE CardCode = :c"),
                                  {{QStringLiteral("c"), card}});
    if (!row)
        return;
    int i = 0;
    for (const char* column : {"Photo1", "Photo2", "TwoCode", "ZhiWen1", "ZhiWen2"})
        show(QString::fromLatin1(column), row->value(i++).toByteArray());
}

bool MemberPictures::load(const QString& column, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    changed_.insert(column, bytes);
    show(column, bytes);
    return true;
}

void MemberPictures::drop(const QString& column) {
    changed_.insert(column, QByteArray());
    if (QLabel* label = labels_.value(column))
        label->clear();
}

std::vector<ImageChange> MemberPictures::changes() const {
    std::vector<ImageChange> out;
    for (auto it = changed_.cbegin(); it != changed_.cend(); ++it)
        out.push_back({it.key(), it.value()});
    return out;
}

void MemberPictures::show(const QString& column, const QByteArray& bytes) {
    QLabel* label = labels_.value(column);
    QPixmap pixmap;
    if (label && pixmap.loadFromData(bytes))
        label->setPixmap(
            pixmap.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace vadu::members
