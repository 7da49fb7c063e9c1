#pragma once
// Running copies of Velto as a person would: in the background, with their own
// home, runtime folder and display, and looking at the screen from outside.
#include <QImage>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "piattaforma/Processo.h"
#include "supporto/ProcessiDiProva.h"

namespace velto::prova {

// The environment of this process without HOME, displays, Qt's platform and VELTO_ variables.
std::vector<std::string> ambientePulito();

// A copy running in the background; stopped (its whole group) when it goes.
std::unique_ptr<ProcessoFiglio> avviaCopia(const std::filesystem::path& eseguibile,
                                           const std::vector<std::string>& argomenti,
                                           const std::vector<std::string>& ambiente);

// An Xvfb server on a free display, or none when Xvfb is missing or does not start.
class ServerX {
public:
    static std::unique_ptr<ServerX> avvia(const std::string& geometria);
    ~ServerX();
    const std::string& display() const { return display_; }

private:
    ServerX() = default;
    std::unique_ptr<ProcessoFiglio> processo_;
    std::string display_;
};

// The whole screen of an X display grabbed from outside, as 32-bit RGB; none
// when the grab fails.
std::optional<QImage> catturaSchermo(const std::string& display, const std::filesystem::path& file);

}  // namespace velto::prova
