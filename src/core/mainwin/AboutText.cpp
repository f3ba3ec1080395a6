/*
 * Builds the version line from the program's version numbers and the structure version stored in
 * the template database; both forms of the line share one head and differ only in what follows
 * "Table Struct: ".
 */
#include "mainwin/AboutText.h"
#include "inventory/Connection.h"
#include "support/Error.h"
#include "support/VbConversions.h"

#include <QLocale>

namespace brn {

double TemplateStructureVersion(const QString &templatePath)
{
    Connection connection;
    connection.open(templatePath);
    const QVariant value = connection.scalar(QStringLiteral("SELECT TableStructureVersion FROM DBinformation"));
    if (vb::isNull(value))
        throw Error(ErrorNumber::NoCurrentRecord,
                    QStringLiteral("The template holds no table structure version: ") + templatePath);
    return vb::toDouble(value);
}

static QString versionHead(const ProgramVersion &version)
{
    return QStringLiteral("Version: %1.%2.%3, Table Struct: ").arg(version.major).arg(version.minor).arg(version.revision);
}

QString AboutVersionLine(const ProgramVersion &version, double tableStructureVersion)
{
    // QLocale() is the default locale, so 3.4 reads "3,4" where the decimal separator is a comma.
    return versionHead(version) + QLocale().toString(tableStructureVersion);
}

QString AboutVersionLineWithoutStructure(const ProgramVersion &version)
{
    return versionHead(version) + QStringLiteral("unknown");
}

}
