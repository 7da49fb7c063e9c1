#pragma once
// The timing curves shared by the floating surfaces: cubic Bézier curves from
// (0, 0) to (1, 1) with two control points, over a fixed duration (drawn by
// the interface's animation, curvaQt).
#include <chrono>

namespace velto {

struct CurvaTempo {
    double c0x, c0y, c1x, c1y;
    std::chrono::milliseconds durata;
};

// The entrance of the status-item panel and of the alert pill.
inline constexpr CurvaTempo animazioneEntrata{0.25, 0.46, 0.45, 0.94, std::chrono::milliseconds(260)};
// Their exit.
inline constexpr CurvaTempo animazioneUscita{0.55, 0.06, 0.75, 0.54, std::chrono::milliseconds(200)};

}  // namespace velto
