#pragma once

#include "admin/AdminListPage.h"

namespace vadu::admin {

// "用户资料": the login users. Only "admin" edits "admin", which is never deleted and is
// drawn highlighted; users are added and edited in TSys_YongHQuanXDlg.
class TSys_YongHQuanXfrm : public AdminListPage {
    Q_OBJECT

public:
    explicit TSys_YongHQuanXfrm(QWidget* parent = nullptr);

    void actInsetExecute() override;
    void actEditExecute() override;
    // Opens the user dialog over MainData in "Insert" or "Edit" mode.
    virtual void OpenUserDialog(const QString& mode);

protected:
    framework::PageStep stepOf(PageAction which) override;
};

} // namespace vadu::admin
