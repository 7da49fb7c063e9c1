#pragma once
// Rule bundles and files for the antivirus tests, made in fixture folders.
#include <cstdio>
#include <filesystem>
#include <string>

#include "supporto/Fixture.h"

namespace velto::prova {

// The anti-virus test file, put together at run time so that no source file
// of ours is itself a test file.
inline std::string eicar() {
    return std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD") + "-ANTIVIRUS-TEST-FILE!$H+H*";
}

// `quante` rules of hex strings with jumps: a text the library takes a minute
// and more to compile at 40,000 rules, for tests of what happens meanwhile.
inline std::string regoleLente(int quante) {
    std::string t;
    for (int i = 0; i < quante; ++i) {
        char esa[48];
        std::snprintf(esa, sizeof esa, "%02X %02X ?? %02X [2-6] %02X %02X", i & 0xff, (i >> 8) & 0xff, (i * 7) & 0xff,
                      (i * 13) & 0xff, (i * 29) & 0xff);
        t += "rule Lenta_" + std::to_string(i) + " { strings: $a = { " + esa + " } $b = \"lenta-" + std::to_string(i) +
             "\" ascii fullword condition: 2 of them }\n";
    }
    return t;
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
