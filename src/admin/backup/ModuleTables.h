#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace vadu::admin {

// One delete of a module reset: all rows of `table`, or only those matching `where` (a fixed
// condition of this program, never operator input).
struct ClearStep {
    QString table;
    QString where;
};

// What a module reset takes back to the state of first use: people, documents and money go,
// catalogues and settings stay. Tables named here that the schema does not hold yet are
// skipped, so a table joins its module's reset as soon as its subsystem creates it.
struct ModuleTables {
    QString code; // 'JS', 'HY', 'HR', 'SP', 'Sys'
    QString name; // 健身中心 ...
    std::vector<ClearStep> clear;
    QStringList counters;       // document codes whose Sys_BillCounter rows go
    QStringList freedResources; // resource tables set back to free (Status 'KX', vouCode NULL)
};

// The five modules in the order of the full reset.
const std::vector<ModuleTables>& moduleTables();
// The module of a code; nullptr for an unknown code.
const ModuleTables* findModule(const QString& code);

// Tables that no reset touches (catalogues, settings, the program's own bookkeeping).
const QStringList& keptTables();

} // namespace vadu::admin
