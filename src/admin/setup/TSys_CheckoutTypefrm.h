#pragma once

#include "framework/pages/SetupGridPage.h"

namespace vadu::admin {

// "结账方式": the payment types. Built-in types (是否缺省值) keep their code and name and are
// never deleted; the types created here have codes of at most two characters.
class TSys_CheckoutTypefrm : public framework::SetupGridPage {
    Q_OBJECT

public:
    explicit TSys_CheckoutTypefrm(QWidget* parent = nullptr);

private:
    bool isBuiltIn(int row) const;
    void MainDataAfterInsert(framework::DataSet& ds);
    void MainDataBeforePost(framework::DataSet& ds);
    void MainDataBeforeDelete(framework::DataSet& ds);
};

} // namespace vadu::admin
