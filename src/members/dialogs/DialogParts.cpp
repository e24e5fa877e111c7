#include "members/dialogs/DialogParts.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vadu::members {

void addLabel(QGridLayout* grid, int row, int column, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, column);
}

QLineEdit* addDisplayRow(QGridLayout* grid, int row, int column, const QString& label,
                         QWidget* parent, const QString& objectName) {
    addLabel(grid, row, column, label, parent);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    edit->setPalette(p);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

bool runPosting(const std::function<QString()>& post, const QString& failureWord,
                const QString& successWord) {
    try {
        const QString refusal = post();
        if (!refusal.isEmpty()) {
            ShowInfoMsg(refusal);
            return false;
        }
    } catch (const db::DbError& e) {
        ShowInfoMsg(e.message().isEmpty() ? failureWord
                                          : failureWord + QLatin1Char('\n') + e.message());
        return false;
    }
    ShowInfoMsg(successWord);
    return true;
}

} // namespace vadu::members
