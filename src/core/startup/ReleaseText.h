#pragma once
#include <QString>

namespace brn {

// "Release " and the build's major, minor and revision numbers joined by ".".
QString ReleaseText();

}
