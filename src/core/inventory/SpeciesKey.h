#pragma once
#include <QString>
#include <QVariant>

namespace brn {

// The species a stored piece text names: the text without the white space around it. The
// piece grid stores a species as its text and two blanks, the import and a conversion store
// the text alone, and another tool may leave other blanks; all of them name one species.
// Letter case counts. An empty key (Null, empty or blanks only) names no species.
// Every place that groups, matches or prints piece species by their text goes through it.
QString SpeciesKey(const QString &storedText);
QString SpeciesKey(const QVariant &stored);

}
