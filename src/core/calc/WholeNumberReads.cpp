/*
 * Classifies a number by whether a 16-bit whole-number read would keep it, words the matching
 * message ending, and tells which fields are read that way. The text is chosen from the same
 * classification, so the two agree.
 */
#include "calc/WholeNumberReads.h"
#include "calc/FieldReads.h"

#include <QStringList>
#include <cmath>

namespace brn::calc {

WholeReadFault WholeReadFaultOf(double value)
{
    // Range is tested before wholeness, so 40000.5 is OutOfRange, not NotWhole. NaN needs the
    // isfinite test because it compares false with both bounds.
    if (!std::isfinite(value) || value < SmallestWholeRead || value > LargestWholeRead)
        return WholeReadFault::OutOfRange;
    return value == std::floor(value) ? WholeReadFault::None : WholeReadFault::NotWhole;
}

QString WholeReadFaultText(double value)
{
    // Taken from the conversion itself, so the message quotes the number it really yields.
    const QString used = QString::number(Int16OrZero(value));
    switch (WholeReadFaultOf(value)) {
    case WholeReadFault::None:
        return {};
    case WholeReadFault::NotWhole:
        return QStringLiteral(", which is not a whole number (the calculation would use %1).").arg(used);
    case WholeReadFault::OutOfRange:
        break;
    }
    return value < 0 ? QStringLiteral(", which is less than %1 (the calculation would use %2).").arg(SmallestWholeRead).arg(used)
                     : QStringLiteral(", which is more than %1 (the calculation would use %2).").arg(LargestWholeRead).arg(used);
}

bool IsReadAsWholeNumber(const QString &field)
{
    // Built on the first call and kept for later ones.
    static const QStringList fields = {
        QStringLiteral("TrnsLen0_25"),       QStringLiteral("TrnsLen25_1"),       QStringLiteral("TrnsLen1_3"),
        QStringLiteral("TrnsLen3"),          QStringLiteral("Lrgebrk1"),          QStringLiteral("Lrgebrk2"),
        QStringLiteral("Lrgebrk3"),          QStringLiteral("SpeciesPercent1"),   QStringLiteral("SpeciesPercent2"),
        QStringLiteral("SpeciesPercent3"),   QStringLiteral("Species1DBH"),       QStringLiteral("Species2DBH"),
        QStringLiteral("Species3DBH"),       QStringLiteral("ParticleCount0_25"), QStringLiteral("ParticleCount25_1"),
        QStringLiteral("ParticleCount1_3"),
    };
    return fields.contains(field, Qt::CaseInsensitive);
}

}
