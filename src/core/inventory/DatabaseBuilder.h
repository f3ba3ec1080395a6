#pragma once
#include <QString>
#include <functional>

namespace brn {

// Builds the program's databases from the scripts and data files kept in the repository.
// Each replaces any file at target and throws brn::Error on failure.
void buildDatabaseFromScript(const QString &target, const QString &schemaScript);
// The lookup database: the schema, then Species and BRNSpecies from species.csv (rows in
// file order) and AgeClass from ageclass.csv.
void buildLookupDatabase(const QString &target, const QString &schemaScript,
                         const QString &speciesCsv, const QString &ageClassCsv);

QString readTextFile(const QString &path);

// Builds target on a staged copy of templatePath: fill works on the copy, which then takes
// target's place. A fill that throws leaves target as it was and removes the copy.
void buildFromTemplate(const QString &target, const QString &templatePath,
                       const std::function<void(const QString &staged)> &fill);

}
