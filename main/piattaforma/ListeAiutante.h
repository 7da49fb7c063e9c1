#pragma once
// The helper's fixed folder lists, part of its protocol (ProtocolloAiutante):
// only indexes cross the connection, so the app and the helper read the rows
// from here, in this order. Folders are written as the Mac names them; the
// places that stand for them here come from the system root (luoghi().diSistema).
#include <array>
#include <string>
#include <string_view>

namespace velto {

struct ListeAiutante {
    static constexpr std::array<std::string_view, 3> cacheDiSistema{
        "/System/Library/Caches/com.apple.coresymbolicationd",
        "/Library/Caches/com.apple.iconservices.store",
        "/Library/Caches/com.apple.InferenceProviderService",
    };
    static constexpr std::array<std::string_view, 2> cartelleRapporti{
        "/Library/Logs/DiagnosticReports",
        "/private/var/log",
    };
    static constexpr std::array<std::string_view, 3> residuiInstallazione{
        "/macOS Install Data",
        "/System/Volumes/Data/macOS Install Data",
        "/System/Volumes/Data/.adobeTemp",
    };
    static constexpr std::array<std::string_view, 1> versioniDocumenti{
        "/System/Volumes/Data/.DocumentRevisions-V100",
    };
    // The folders whose sizes the weighing returns, in this order.
    static constexpr std::array<std::string_view, 7> cartelleDaPesare{
        cacheDiSistema[0], cacheDiSistema[1], cacheDiSistema[2],
        versioniDocumenti[0],
        residuiInstallazione[0], residuiInstallazione[1], residuiInstallazione[2],
    };
    // The folders under which the helper removes an uninstalled app's
    // leftovers, or moves them to the person's Trash: only paths strictly
    // inside one of them.
    // The folders under which root moves an item into its own quarantine:
    // only paths strictly inside one of them.
    static constexpr std::array<std::string_view, 10> radiciQuarantena{
        "/Library/LaunchAgents/", "/Library/LaunchDaemons/", "/Library/PrivilegedHelperTools/",
        "/Library/StartupItems/", "/Library/Application Support/", "/Users/Shared/",
        "/Applications/", "/usr/local/", "/opt/", "/private/tmp/",
    };
    static constexpr std::array<std::string_view, 26> radiciResti{
        "/Applications/", "/Library/LaunchAgents/", "/Library/LaunchDaemons/", "/Library/PrivilegedHelperTools/",
        "/Library/Application Support/", "/Library/Caches/", "/Library/Preferences/", "/Library/Logs/",
        "/Library/Audio/Plug-Ins/HAL/", "/Library/Audio/Plug-Ins/Components/", "/Library/Internet Plug-Ins/",
        "/Library/Input Methods/", "/Library/PreferencePanes/", "/Library/Screen Savers/", "/Library/StartupItems/",
        "/Library/Frameworks/", "/Library/Fonts/", "/Users/Shared/", "/Library/Audio/Plug-Ins/VST/",
        "/Library/Audio/Plug-Ins/VST3/", "/Library/Audio/Plug-Ins/MAS/", "/Library/ColorPickers/",
        "/Library/InputManagers/", "/Library/PDF Services/", "/Library/QuickLook/", "/Library/Spotlight/",
    };
};

// Whether root's quarantine takes the item at `percorso` (as the root program
// names it, from the system root): the one check root makes and the one Velto
// makes before asking for any password, so that the person is never asked
// for what root will refuse.
bool quarantenaDellaRadiceAmmette(const std::string& percorso);

// The place that stands here for a Mac folder ("/private/tmp/" is "/tmp/"),
// from the system root, with its final "/" kept.
std::string radiceListaSuQuestoSistema(std::string_view percorsoMac);

}  // namespace velto
