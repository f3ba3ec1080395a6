// Builds the template, lookup and photo databases (and the example inventories) from
// the scripts and data files of the repository.
//   brn_makedb script TARGET SCHEMA.sql
//   brn_makedb lookup TARGET SCHEMA.sql species.csv ageclass.csv
//   brn_makedb example TARGET TEMPLATE LOOKUP SCRIPT.sql
#include "inventory/DatabaseBuilder.h"
#include "startup/ExampleInventory.h"
#include "support/Error.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 3 && args[0] == QLatin1String("script")) {
            brn::buildDatabaseFromScript(args[1], args[2]);
        } else if (args.size() == 5 && args[0] == QLatin1String("lookup")) {
            brn::buildLookupDatabase(args[1], args[2], args[3], args[4]);
        } else if (args.size() == 5 && args[0] == QLatin1String("example")) {
            brn::buildExampleInventory(args[1], args[2], args[3], args[4]);
        } else {
            std::fprintf(stderr, "usage: brn_makedb script TARGET SCHEMA | lookup TARGET SCHEMA SPECIES AGECLASS"
                                 " | example TARGET TEMPLATE LOOKUP SCRIPT\n");
            return 2;
        }
    } catch (const brn::Error &e) {
        std::fprintf(stderr, "brn_makedb: %s\n", qPrintable(e.errorLine()));
        return 1;
    }
    return 0;
}
