#include "framework/pages/PageServices.h"

#include "db/Sql.h"
#include "framework/PubDM.h"

#include <QFileDialog>
#include <QSqlRecord>

namespace vadu::framework {

namespace {

SaveFileChooser& chooser() {
    static SaveFileChooser c;
    return c;
}

} // namespace

SaveFileChooser setSaveFileChooser(SaveFileChooser c) {
    SaveFileChooser previous = std::move(chooser());
    chooser() = std::move(c);
    return previous;
}

QString chooseSaveFile(QWidget* parent, const QString& title, const QString& proposed,
                       const QString& filter) {
    if (chooser())
        return chooser()(parent, title, proposed, filter);
    return QFileDialog::getSaveFileName(parent, title, proposed, filter);
}

void writePageLog(const QString& caption, const QString& actionCode) {
    QString user;
    if (const TPubDM* dm = PubDM())
        user = dm->qryLogin().value(QStringLiteral("SU_ID")).toString().trimmed();
    db::execute(QStringLiteral("INSERT INTO SYS_LOG (SU_ID, MA_NM, DO_TH, Memo) "
                               "VALUES (:u, :m, :d, '')"),
                {{"u", user}, {"m", caption.left(40)}, {"d", actionCode}});
}

} // namespace vadu::framework
