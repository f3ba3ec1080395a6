#pragma once
#include <QString>

namespace brn {

// Builds the program's databases from the scripts and data files kept in the repository.
// Each replaces any file at target and throws brn::Error on failure.
void buildDatabaseFromScript(const QString &target, const QString &schemaScript);
// The lookup database: the schema, then Species and BRNSpecies from species.csv (rows in
// file order) and AgeClass from ageclass.csv.
void buildLookupDatabase(const QString &target, const QString &schemaScript,
                         const QString &speciesCsv, const QString &ageClassCsv);

QString readTextFile(const QString &path);

}
