#pragma once
#include <QString>

namespace brn {

// Builds the example photo-series inventory at target: a copy of the template with the
// script's area and plots. Each plot names its source photos in its source label fields;
// the build copies their values and labels into the plot the way the photo dialog's
// choices and Accept do, and a single-book area takes its book's class breaks as the
// creation dialog gives them. A photo or book the photo database lacks fails the build.
// Throws brn::Error.
void BuildPhotoSeriesExample(const QString &target, const QString &templatePath, const QString &photoDbPath,
                             const QString &script);

}
