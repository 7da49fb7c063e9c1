/*
 * Checks the signatures of the installed ".app" bundles on several threads and sorts them into
 * intact ones and ones with a reason. controllaSigilli lists the bundles, starts threads that all
 * run lavora on one LavoroSigilli, waits for them and returns the gathered result. The check
 * itself is passed in: given a path, it returns nothing when the app is intact or else the words
 * to show, the form verificaSigilloDellaFirma has.
 */
#include "motore/Antivirus/SigilliApp.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "motore/Analisi/StrumentiFile.h"
#include "motore/Antivirus/LimitiAntivirus.h"
#include "motore/Antivirus/TestiFirme.h"
#include "motore/Antivirus/TestiScansione.h"
#include "piattaforma/FirmaCodice.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/PrioritaFilo.h"

namespace velto {
using namespace limitiAntivirus;

// Only the main executable's code pages can be checked against the signature
// here; the seal of the bundle's other files is the platform's to verify.
std::optional<std::string> verificaSigilloDellaFirma(const std::string& app) {
    // The order matters: the later fields are read only once a signature is known to exist, and a
    // signature that cannot be read is reported as such before its code pages are considered. Only
    // an explicit false on the pages counts as changed files.
    const auto firma = leggiFirmaCodice(app, true);
    if (!firma || !firma->firmato) return sigilloSenzaFirma;
    if (firma->firmaIllegibile) return sigilloFirmaRotta;
    if (firma->codiceIntegro == false) return sigilloFileCambiati;
    return std::nullopt;
}

namespace {

// Each folder is listed one level deep, which is why Utilities is named on its own.
std::vector<std::string> appDaControllare(const std::string& casa) {
    std::vector<std::string> app;
    const Luoghi& l = luoghi();
    for (const std::string& cartella : {l.diSistema("/Applications").string(),
                                        l.diSistema("/Applications/Utilities").string(), casa + "/Applications"})
        for (const std::string& nome : elencaCartella(cartella))
            if (nome.ends_with(".app")) app.push_back(cartella + "/" + nome);
    return app;
}

// The workers share the next index and the findings, both under one lock.
class LavoroSigilli {
public:
    // Only references are kept, so the list and both functions must outlive this object and its
    // threads; controllaSigilli ensures it by joining before it returns.
    LavoroSigilli(const std::vector<std::string>& app, const VerificaSigillo& verifica,
                  const std::function<bool()>& ferma)
        : app_(app), verifica_(verifica), ferma_(ferma) {}

    void lavora() {
        for (;;) {
            std::size_t indice = 0;
            {
                // The lock covers only the taking of a number, so the slow checks run side by
                // side. With three apps and two workers, indices 0, 1 and 2 are worked on, then 3
                // and 4 end the two loops.
                std::lock_guard g(lucchetto_);
                indice = prossimo_++;
            }
            // ferma_ is asked between one app and the next, so a check under way is finished
            // first. It is called outside the lock from several threads, as verifica_ is, so both
            // must allow that.
            if (indice >= app_.size() || ferma_()) return;
            const std::string& percorso = app_[indice];
            const std::optional<std::string> motivo =
                verifica_ ? verifica_(percorso) : std::optional<std::string>("senza firma");
            aggiungi(percorso, motivo);
        }
    }

    SigilliApp esito() {
        std::lock_guard g(lucchetto_);
        esito_.controllate = static_cast<int>(app_.size());
        return esito_;
    }

private:
    void aggiungi(const std::string& percorso, const std::optional<std::string>& motivo) {
        std::lock_guard g(lucchetto_);
        if (!motivo) {
            esito_.sigillate.insert(percorso);
            return;
        }
        // "/Applications/My.Tool.app" becomes "My.Tool". The erase relies on the ".app" ending
        // that appDaControllare requires: with no dot, rfind would give npos and erase would
        // throw.
        std::string nome = percorso.substr(percorso.rfind('/') + 1);
        nome.erase(nome.rfind('.'));
        esito_.nonIntegre.emplace_back(std::move(nome), *motivo);
    }

    const std::vector<std::string>& app_;
    const VerificaSigillo& verifica_;
    const std::function<bool()>& ferma_;
    std::mutex lucchetto_;
    std::size_t prossimo_ = 0;
    SigilliApp esito_;
};

}  // namespace

SigilliApp controllaSigilli(const std::string& casa, const VerificaSigillo& verifica, bool svelta,
                            const std::function<bool()>& ferma, const AvanzamentoScansione& avanzamento) {
    const std::vector<std::string> app = appDaControllare(casa);
    avanzamento(passoControlloTutteLeFirme, 0, 0);
    LavoroSigilli lavoro(app, verifica, ferma);
    // No more threads than apps, up to the maximum. An empty list still starts one, which finds
    // index 0 out of range and returns at once.
    const std::size_t lavoratori = app.empty() ? 1 : std::min<std::size_t>(app.size(), massimoLavoratoriSigilli);
    std::vector<std::thread> fili;
    for (std::size_t i = 0; i < lavoratori; ++i)
        fili.emplace_back([&] {
            // Called inside the new thread, so only the workers slow down and the caller keeps its
            // priority.
            if (!svelta) abbassaPrioritaDelFilo();
            lavoro.lavora();
        });
    // Every thread must be joined before fili and lavoro go: destroying a std::thread that is
    // still joinable ends the program, and the workers use lavoro by reference.
    for (auto& f : fili) f.join();
    return lavoro.esito();
}

}  // namespace velto
