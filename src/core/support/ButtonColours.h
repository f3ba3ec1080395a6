#pragma once
#include <QColor>

namespace brn {

// Flat push-button colours: face and edge for each state.
struct ButtonColours {
    QColor face;
    QColor edge;
};

inline ButtonColours hoverButtonColours() { return {QColor(255, 255, 192), QColor(255, 128, 0)}; }
inline ButtonColours normalButtonColours() { return {QColor(192, 192, 255), QColor(0, 0, 0)}; }
inline ButtonColours flashButtonColours() { return {QColor(255, 128, 0), QColor(255, 255, 255)}; }

// Colour numbers as the window system stores them: red in the low byte, blue in the high.
inline QColor colourFromNumber(quint32 number)
{
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

}
