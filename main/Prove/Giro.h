#pragma once
// The scripted tour of the sections ("--giro" folder): sample states of the
// general check staged one after the other on the shared controller and step
// list, and after each the big window's root rendered off screen at 1200 × 820
// into a numbered picture, some of them light and dark, three of them with the
// close-apps sheet over the window. No window opens; the process ends with
// status 0 after the last picture.
#include <QImage>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "motore/Puntini/Colore.h"

class QWidget;

namespace velto {
class Controlli;
}

namespace velto::Prove {

class ArgomentiProve;

inline constexpr int larghezzaGiroPunti = 1200;
inline constexpr int altezzaGiroPunti = 820;

// The scheme forced on the whole app and given to the content, before a picture.
void impostaSchemaDelGiro(QWidget& contenuto, Schema schema);
// What a big window made for pictures needs before it is made: the window
// counts as already seen, and the desktop's motion is off for the run (sounds
// as they were), so a page changes at once rather than through a fade.
void preparaFinestraPerFoto();
// The big window's root as the tours photograph it, on the window's glass,
// 1200 × 820, in the scheme.
std::unique_ptr<QWidget> radiceDelGiro(Schema schema);

// Lets the views take up what was just staged (their rebuilds wait for the
// event loop), then renders the content at the scale; nothing when it cannot.
// A queue that does not empty in 45 s ends the run (GiraFinche.h).
std::optional<QImage> immagineDelGiro(QWidget& contenuto, double scala);
// The same, written as PNG; on any failure nothing is written and nothing said.
void salvaFotoFinestra(QWidget& contenuto, const std::filesystem::path& file, double scala);

// The close-apps layer: a black veil (0.5 dark, 0.18 light) with the sheet,
// 520 points wide at its natural height, centred on 1200 × 820.
std::unique_ptr<QWidget> veloChiusura(Schema schema, Controlli& c);
// One composite: the window without the close-apps step, then the sheet
// staged with `chiuse` apps closed (still waiting when `fermo`) over it.
void fotografaChiusura(const std::string& nome, Schema schema, std::size_t chiuse, bool fermo, Controlli& c,
                       const std::filesystem::path& cartella);

// The tour; it never returns.
[[noreturn]] void fotografaGiro(const std::filesystem::path& cartella);

// The end of every photo tour: status 0, whatever was written.
[[noreturn]] void esciDalGiro();

// The folder after the switch as the photo tours take it: a file path, an
// empty one being the working folder (as a file URL of "" is).
std::optional<std::filesystem::path> cartellaDelGiro(const ArgomentiProve& argomenti, std::string_view interruttore);
// What "--giro" and "--puntini" do first: that folder created (an error is
// ignored) and the monitor staged for pictures; nothing without a folder.
std::optional<std::filesystem::path> preparaFotoDopo(const ArgomentiProve& argomenti, std::string_view interruttore);

// The dispatcher's entry for "--giro": the tour once the staged monitor's first readings are in.
bool avviaGiro(const ArgomentiProve& argomenti);

}  // namespace velto::Prove
