#pragma once
// The app's copies of the helper's folder lists. Only indexes cross the
// connection, so these rows must stay the helper's rows, in the helper's order.
// Folders are written as the Mac names them; the places that stand for them
// here come from the system root (luoghi().diSistema).
#include <array>
#include <string_view>

namespace velto {

struct ListeAiutante {
    static constexpr std::array<std::string_view, 3> cacheDiSistema{
        "/System/Library/Caches/com.apple.coresymbolicationd",
        "/Library/Caches/com.apple.iconservices.store",
        "/Library/Caches/com.apple.InferenceProviderService",
    };
    static constexpr std::array<std::string_view, 3> residuiInstallazione{
        "/macOS Install Data",
        "/System/Volumes/Data/macOS Install Data",
        "/System/Volumes/Data/.adobeTemp",
    };
    static constexpr std::array<std::string_view, 2> cartelleRapporti{
        "/Library/Logs/DiagnosticReports",
        "/private/var/log",
    };
};

}  // namespace velto
