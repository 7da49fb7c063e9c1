#pragma once
// The process sampler: one reading of every process, grouped under the app or
// system service it belongs to, with each group's processor share since the
// previous reading, its memory and its power.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "motore/NomiApp/NomiDelleApp.h"
#include "motore/Monitor/VoceApp.h"
#include "piattaforma/AppDesktop.h"
#include "piattaforma/Processi.h"

namespace velto {

// Where the sampler reads the system; tests point it at fixtures.
struct FontiProcessi {
    TabellaProcessi tabella{"/proc"};             // the kernel's table
    std::function<std::uint64_t()> adessoNano;    // time since boot in ns; the process clock's when empty
    std::function<std::vector<AppDesktop>()> app; // the desktop's apps; read once per sampler; all when empty
    double core = 0;                              // processors to share among; 0: those online
};

struct CampioneProcessi {
    std::vector<VoceApp> voci;   // one per group with a readable process, in no set order
    double totale = 0;           // the sum of their `cpu`
};

// Not thread-safe: each owner samples from one place at a time.
class Processi {
public:
    struct Gruppo {
        std::string chiave;                   // an app's path, "sistema:<name>" or "processo:<name>"
        std::string nome;
        std::optional<std::string> percorso;  // the app's path when the group is an app
        bool operator==(const Gruppo&) const = default;
    };
    struct Visto {
        std::uint64_t avvio = 0;     // launch time, to tell a reused process id apart
        std::uint64_t tempo = 0;     // cumulative processor time, in units of `unitaInNano_`
        std::uint64_t energia = 0;   // cumulative energy, nJ; Linux keeps no count per process: 0
        Gruppo gruppo;
    };

    explicit Processi(FontiProcessi fonti = FontiProcessi());

    // One reading of every process (see the algorithm in the source). The
    // first reading after creation, or after `ricomincia`, only sets the
    // baseline: every `cpu` and `watt` is 0.
    CampioneProcessi campiona();
    // Forgets the previous reading, so the next one measures afresh.
    void ricomincia();

    // The group a process belongs to; always gives one.
    Gruppo gruppoDelPid(int pid);
    // The group of an app by its path (a bundle or a desktop entry), its name cached for the object's life.
    Gruppo gruppoDaPercorso(const std::string& percorso);

    // The processes of the last reading, and each group's process ids.
    const std::unordered_map<int, Visto>& visti() const { return visti_; }
    const std::map<std::string, std::vector<int>>& pidPerGruppo() const { return pidPerGruppo_; }

private:
    const std::vector<AppDesktop>& appDesktop();
    std::optional<Gruppo> gruppoDiAppDesktop(const AppDesktop& app);

    FontiProcessi fonti_;
    std::optional<std::vector<AppDesktop>> app_;
    std::optional<NomiDelleApp> nomiDesktop_;             // the apps' names, namesakes told apart
    std::unordered_map<int, Visto> visti_;
    std::uint64_t istantePrima_ = 0;                      // ns since boot at the previous reading; 0 before the first
    std::map<std::string, std::vector<int>> pidPerGruppo_;
    std::map<std::string, std::string> nomiApp_;          // app path → name, for the object's life
    double unitaInNano_ = 1;                              // the table already counts in ns
    double core_ = 1;                                     // logical processors online
    // Stands in for the system's lookup of the process responsible for
    // another: the control-group unit the desktop started the process in
    // ("app-<launcher>-<desktop id>-<n>.scope").
    std::function<std::optional<std::string>(int)> responsabile_;
};

// True when a path lies in an app's support or cache data.
bool dentroDatiDiApp(const std::string& percorso);
// The app in "/Applications" that owns a bundle kept in its support data, or
// the bundle unchanged.
std::string appProprietaria(const std::string& bundle);
// The outermost ".app" bundle of a path, nothing when the path has none.
std::optional<std::string> bundleDelPercorso(const std::string& percorso);
// The desktop ids a control-group unit may name, the most specific first:
// "app-gnome-org.a.B-42.scope" gives "gnome-org.a.B", "org.a.B"; nothing
// for a unit the desktop did not start for an app.
std::vector<std::string> idDaUnitaApp(const std::string& unita);
// Known system processes by name, and the readable name they show.
const std::map<std::string, std::string>& nomiDiSistema();

}  // namespace velto
