#pragma once
// Rule bundles and files for the antivirus tests, made in fixture folders.
#include <filesystem>
#include <string>

#include "supporto/Fixture.h"

namespace velto::prova {

// The anti-virus test file, put together at run time so that no source file
// of ours is itself a test file.
inline std::string eicar() {
    return std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD") + "-ANTIVIRUS-TEST-FILE!$H+H*";
}

// A rules bundle with the given XProtect.yara (and XPScripts.yr when not empty) and version.
inline void scriviPacchetto(const std::filesystem::path& pacchetto, const std::string& xprotect,
                            const std::string& copioni, const std::string& versione) {
    scriviFile(pacchetto / "Contents/Resources/XProtect.yara", xprotect);
    if (!copioni.empty()) scriviFile(pacchetto / "Contents/Resources/XPScripts.yr", copioni);
    scriviFile(pacchetto / "Contents/Info.plist",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>CFBundleShortVersionString</key><string>" + versione + "</string></dict></plist>\n");
}

// The places of a test with its resources in a fixture folder of their own
// (the previous places come back when it ends).
class RisorseDiProva {
public:
    RisorseDiProva() {
        Luoghi l = luoghi_.luoghi();
        l.risorse = luoghi_.radice() / "risorse";
        impostaLuoghi(l);
    }
    const std::filesystem::path& casa() const { return luoghi_.casa(); }
    const std::filesystem::path& radice() const { return luoghi_.radice(); }
    std::filesystem::path risorse() const { return luoghi_.radice() / "risorse"; }

private:
    LuoghiDiProva luoghi_;
};

}  // namespace velto::prova
