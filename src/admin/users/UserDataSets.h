#pragma once

namespace vadu::framework {
class DataSet;
}

namespace vadu::admin {

// The user list's query: every column the screens show or edit. The stored password is
// never read into the screen: the column comes back empty and is written only when the
// operator sets a new password.
void setUpUserDataSet(framework::DataSet* ds);
// The role list's query, with the role flags the role dialog edits.
void setUpRoleDataSet(framework::DataSet* ds);

} // namespace vadu::admin
