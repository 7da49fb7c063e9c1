#pragma once
// The uninstaller's photo tour ("--disinstalla-foto" folder): the installed
// apps read as the uninstaller reads them, a listing of them by vendor
// ("case.txt"), and the uninstaller window rendered off screen in each of its
// four list orders light and dark, with the own apps unfolded, and with two
// apps chosen. The process then ends with status 0. The same window picture
// serves the leftovers photos ("--resti-foto"), only taller.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "interfaccia/Puntini/EsecutoreQt.h"
#include "motore/Disinstalla/AppDaTogliere.h"

namespace velto::Prove {

class ArgomentiProve;

// The window's frame in points, inside the 36-point margin and the 30-point rim.
inline constexpr int larghezzaModaleFotoPunti = 760;
inline constexpr int altezzaModaleFotoPunti = 700;
// The vendor whose first two apps are chosen in the last picture.
inline constexpr const char* casaDueScelte = "Adobe";

// The uninstaller window over the shared panel as it stands, `foto` and
// `inPagina` on, `altezzaPunti` high, light or dark, at one pixel per point;
// written as `nome` + ".png" into the folder. Failures are silent.
void fotografaModale(const std::string& nome, bool scuro, const std::filesystem::path& cartella, int altezzaPunti);
void fotografaModaleDisinstalla(const std::string& nome, bool scuro, const std::filesystem::path& cartella);

// `lavoro` on a thread of its own, then `poi` with its result on the interface thread.
template <typename T, typename Lavoro>
void inFondo(Lavoro lavoro, std::function<void(T)> poi) {
    const auto fondo = suUnFiloNuovo();
    fondo([lavoro = std::move(lavoro), poi = std::move(poi), torna = finoAQuandoEsiste(qApp)]() mutable {
        auto esito = std::make_shared<T>(lavoro());
        torna([poi = std::move(poi), esito] { poi(std::move(*esito)); });
    });
}

// The installed apps as the uninstaller lists them (the bundles, then the
// desktop-entry apps), read on a thread of their own and handed to `poi` on
// the interface thread.
void leggiAppInFondo(std::function<void(std::vector<AppDaTogliere>)> poi);

// The tour's body; `fine` runs after the last picture.
void fotografaDisinstalla(const std::filesystem::path& cartella, std::function<void()> fine);

// The dispatcher's entry: true when the switch has its folder (the tour then
// starts once the launch has returned and ends the process).
bool avviaDisinstallaFoto(const ArgomentiProve& argomenti);

}  // namespace velto::Prove
