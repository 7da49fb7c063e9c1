#pragma once
// The dot-matrix photos ("--puntini" folder): the menu-bar panel and the big
// window side by side on a plain background, light then dark, rendered off
// screen at 1.4 pixels per point into "puntini-chiaro.png" and
// "puntini-scuro.png". The process then ends with status 0.
#include <QImage>

#include <filesystem>
#include <optional>

#include "motore/Puntini/Colore.h"

namespace velto::Prove {

class ArgomentiProve;

inline constexpr double scalaPuntini = 1.4;
inline constexpr double marginePuntiniPunti = 40;
inline constexpr double spazioPuntiniPunti = 36;
inline constexpr double angoloPannelloPunti = 38;
inline constexpr double angoloFinestraPunti = 14;
// The shadow under both: black at 0.16, blurred 18 points, 8 points down.
inline constexpr double opacitaOmbraPuntini = 0.16;
inline constexpr double sfocaturaOmbraPuntiniPunti = 18;
inline constexpr double caloOmbraPuntiniPunti = 8;

// The row of the panel (its own height, no limit, no scrolling) and the window
// root (1200 × 820) on the scheme's background; nothing when a part cannot be rendered.
std::optional<QImage> galleriaPuntini(Schema schema);

// The two pictures, light first; it never returns.
[[noreturn]] void fotografaPuntini(const std::filesystem::path& cartella);

// The dispatcher's entry for "--puntini": the folder created, the monitor and
// the check staged, the photos 2.4 s later.
bool avviaPuntini(const ArgomentiProve& argomenti);

}  // namespace velto::Prove
