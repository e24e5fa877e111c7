#pragma once

#include "framework/pages/TBase_WorkFrm.h"
#include "frontdesk/operations/Leaving.h"
#include "frontdesk/operations/VisitLists.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QHBoxLayout;

namespace vadu::framework {
class DataGrid;
}

namespace vadu::frontdesk {

class VisitQueryPanel;

// The frame the admission, leaving and not-yet-left pages share: the hint panel
// " 温馨提示：" with the hint line lblHint and, at its right, the code box with its label (and
// the read button where the page has one); the grid of visits with its "行数：###" footer; the
// query panel's filters; the hourly refresh timer tmrShuXinTimer, which reloads the list only
// while RefreshGate is 'y' (an operation closes the gate while it runs). F2 focuses the code
// box; Enter in it submits it (the base pages' Enter-to-next-field is off here).
class VisitListPage : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    VisitListPage(const QString& caption, VisitList list, const QString& codeLabel,
                  QWidget* parent = nullptr);

    QLabel* lblHint;
    QLineEdit* edtCardCode;
    framework::DataGrid* grid;
    QLabel* footer;
    QTimer* tmrShuXinTimer;
    VisitQueryPanel* queryPanel;
    QString RefreshGate = QStringLiteral("y");

    // Reloads the list without filters (only while the gate is open), then focuses the box.
    virtual void RefreshList();
    // The hint line's text, with the result sound.
    void showHint(const QString& text, LeaveResult::Sound sound = LeaveResult::Sound::None);
    // A leave's answer: done or refused on the hint line (nothing when it has no text); a
    // database failure as `failedHint` on the hint line and, with the database's message, in
    // an error box.
    void showLeave(const LeaveResult& result, const QString& failedHint);
    // Empties, focuses and selects the code box.
    void resetCodeBox();

    void actEditExecute() override;                         // 刷新
    void readQuery(const TakenCriteria& criteria) override; // 查询

protected:
    // What Enter in the code box does.
    virtual void submitCode() = 0;
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    // The row at the hint panel's right, for a read button.
    QHBoxLayout* codeRow() const { return codeRow_; }
    // Opens the list with `filter`.
    void openList(const VisitFilter& filter);
    // Hides the actions the page does not offer.
    void hideActions(std::initializer_list<PageAction> actions);

private:
    VisitList list_;
    QHBoxLayout* codeRow_;
};

} // namespace vadu::frontdesk
