#pragma once

#include "framework/pages/Refusal.h"

#include <QString>

namespace vadu::staff {

struct DepartmentSaveInput {
    bool inserting = true;
    QString previousCode; // the row's code before the edit
    QString code;
    QString name;
};

// Required code and name, then a code that another department already has.
framework::Check checkDepartmentSave(const DepartmentSaveInput& input);

// Sub-departments first, then the company itself, then a staff record of the department.
framework::Check checkDepartmentDelete(const QString& code, bool hasSubDepartments);

// The company code and name of the system parameters (empty when there is no row).
struct Company {
    QString id;
    QString name;
};
Company companyOfParameters();

// Creates the company as the single root on an empty department table (code cm_id, name
// cm_name, no parent). Nothing happens when the table has rows, also when another
// workstation creates the root at the same moment. Refused with "请输入部门编码!" when the
// company code is empty.
framework::Check createCompanyRoot();

} // namespace vadu::staff
