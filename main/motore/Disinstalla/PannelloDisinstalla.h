#pragma once
// The model behind the uninstaller window, without Qt: the installed apps,
// what the user ticked, the step shown, the plan and its outcome, and the
// apps the watchdog saw land in the Trash. Every call runs on the interface's
// thread; the readings and the removal run through `sfondo` and come back
// through `principale` before they touch a field.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <string>
#include <vector>

#include "motore/Disinstalla/ElencoApp.h"
#include "motore/Disinstalla/Esecuzione.h"
#include "motore/Disinstalla/Prova.h"
#include "motore/Disinstalla/Resto.h"
#include "motore/Suoni/Suono.h"

namespace velto {

// What the panel needs of the rest of the program; tests replace any of it.
struct ServiziPannelloDisinstalla {
    using Orologio = std::chrono::steady_clock;
    std::function<void(std::function<void()>)> sfondo;       // runs off the interface's thread
    std::function<void(std::function<void()>)> principale;   // hands back to the interface's thread
    // Runs `f` on the interface's thread after the wait.
    std::function<void(std::chrono::milliseconds, std::function<void()>)> dopo;
    std::function<Orologio::time_point()> adesso;
    // Blocks the calling background thread (the removal's minimum length).
    std::function<void(std::chrono::milliseconds)> attendi;
    std::function<std::vector<AppDaTogliere>()> leggiApp;
    // Draws the icons of the apps at the side in points into the shared cache (off the interface's thread).
    std::function<void(const std::vector<AppDaTogliere>&, double)> disegnaIcone;
    std::function<void()> svuotaIcone;
    std::function<std::vector<Disinstalla::Pretendente>()> installate;
    std::function<Disinstallazione(const AppDaTogliere&, const std::vector<Disinstalla::Pretendente>&)> cercaResti;
    std::function<std::optional<Disinstallazione>(const std::string&)> leggiAppCestinata;
    std::function<bool(const std::string&)> appAperta;   // an app of that display name runs now
    // The general check's close-apps step: `poi` runs when the user goes on from it.
    std::function<void(std::vector<std::string>, std::function<void()>)> chiediChiusura;
    std::function<std::optional<bool>()> permesso;
    std::function<Disinstalla::Prova(const std::vector<Disinstallazione>&, const std::set<std::string>&,
                                     const std::set<std::string>&)>
        preparaProva;
    std::function<Disinstalla::Esito(const std::vector<Disinstalla::ElementoProva>&, const std::vector<AppDaTogliere>&)>
        esegui;
    std::function<void(const std::string& titolo, const std::string& testo, const std::string& chiave)> annuncia;
    std::function<void(const Suono&)> suona;

    // The engine's own services (readings, search, plan, executor); the
    // thread hand-offs, sounds, icons, alerts and the close request stay for the caller.
    static ServiziPannelloDisinstalla predefiniti();
};

class PannelloDisinstalla {
public:
    enum class Scheda { togli, aggiornamenti };
    enum class Passo { app, resti, conferma, lavoro, fatta };
    enum class Campo {
        scheda, aperto, leggendo, app, sceltaApp, cerca, trovate, togliApp, resti, tendine, passo, prova, esito,
        gestioneApp, dalCestino, pillolaInArrivo, ordine, tueAperte
    };

    explicit PannelloDisinstalla(ServiziPannelloDisinstalla servizi);
    ~PannelloDisinstalla();
    PannelloDisinstalla(const PannelloDisinstalla&) = delete;
    PannelloDisinstalla& operator=(const PannelloDisinstalla&) = delete;

    // Called for every notified write, with the field written.
    void osserva(std::function<void(Campo)> osservatore) { osservatore_ = std::move(osservatore); }

    Scheda scheda() const { return scheda_; }
    bool aperto() const { return aperto_; }
    bool leggendo() const { return leggendo_; }
    const std::vector<AppDaTogliere>& app() const { return app_; }
    const std::set<std::string>& sceltaApp() const { return sceltaApp_; }
    const std::string& cerca() const { return cerca_; }
    const std::vector<Disinstallazione>& trovate() const { return trovate_; }
    const std::set<std::string>& togliApp() const { return togliApp_; }
    const std::set<std::string>& resti() const { return resti_; }
    const std::set<std::string>& tendine() const { return tendine_; }
    Passo passo() const { return passo_; }
    const std::optional<Disinstalla::Prova>& prova() const { return prova_; }
    const std::optional<Disinstalla::Esito>& esito() const { return esito_; }
    std::optional<bool> gestioneApp() const { return gestioneApp_; }
    const std::vector<Disinstallazione>& dalCestino() const { return dalCestino_; }
    bool annuncioInArrivo() const { return pillolaInArrivo_ != 0; }
    Disinstalla::Ordine ordine() const { return ordine_; }
    bool tueAperte() const { return tueAperte_; }

    // The window's writes: the tab, the search, the order, the own-apps fold and the four sets.
    void impostaScheda(Scheda s);
    void impostaCerca(std::string testo);
    void impostaOrdine(Disinstalla::Ordine o);
    void impostaTueAperte(bool aperte);
    void impostaSceltaApp(std::set<std::string> s);
    void impostaTogliApp(std::set<std::string> s);
    void impostaResti(std::set<std::string> s);
    void impostaTendine(std::set<std::string> s);
    // One path in or out of a set, as a click on a row does.
    static std::set<std::string> inverti(std::set<std::string> insieme, const std::string& chiave);

    // The list of the app step, from `app`, `cerca` and `ordine`.
    std::vector<AppDaTogliere> tue() const;
    std::vector<Disinstalla::Gruppo> gruppi() const;
    void scegliGruppo(const Disinstalla::Gruppo& g);

    void apri();
    void leggi(bool conSuono);
    void chiudi();
    // From any thread: reads an app bundle moved to the Trash and queues it when it qualifies.
    void aggiungiDalCestino(const std::string& percorso);
    void accogliDalCestino(Disinstallazione d);
    void annunciaCestino();

    void trovaResti();
    void indietro();
    bool nienteScelto() const { return togliApp_.empty() && resti_.empty(); }
    void prosegui();
    void vaiAllaConferma();
    void disinstalla();
    bool mancaGestione() const;
    // The screenshot harness and the self-test only.
    void scegliApp(std::vector<AppDaTogliere> app, std::vector<Disinstallazione> trovate, Passo passo);
    void calcolaProva();

    // The leftovers ticked by default: every one that is not personal, not
    // matched by name alone and not used by another app, in order.
    static std::set<std::string> sceltaPredefinita(const std::vector<Disinstallazione>& elenco);

private:
    template <class T>
    void imposta(T& campo, std::type_identity_t<T> valore, Campo c) {
        if (campo == valore) return;
        campo = std::move(valore);
        avvisa(c);
    }
    template <class T>
    void sostituisci(T& campo, std::type_identity_t<T> valore, Campo c) {
        campo = std::move(valore);
        avvisa(c);
    }
    void avvisa(Campo c) const;
    // Hands a change back to the interface's thread, where it runs only while the panel lives.
    using Ritorno = std::function<void(std::function<void(PannelloDisinstalla&)>)>;
    Ritorno ritorno() const;
    void inSfondo(std::function<void()> lavoro) const;
    double secondiDa(ServiziPannelloDisinstalla::Orologio::time_point inizio) const;
    void impostaTendinaUnica(const std::vector<Disinstallazione>& elenco);

    ServiziPannelloDisinstalla servizi_;
    std::function<void(Campo)> osservatore_;
    // Held weakly by every hand-back, so that a late result finds the panel gone and does nothing.
    std::shared_ptr<PannelloDisinstalla*> vivo_;

    Scheda scheda_ = Scheda::togli;
    bool aperto_ = false;
    bool leggendo_ = false;
    std::vector<AppDaTogliere> app_;
    std::set<std::string> sceltaApp_;
    std::string cerca_;
    std::vector<Disinstallazione> trovate_;
    std::set<std::string> togliApp_;
    std::set<std::string> resti_;
    std::set<std::string> tendine_;
    Passo passo_ = Passo::app;
    std::optional<Disinstalla::Prova> prova_;
    std::optional<Disinstalla::Esito> esito_;
    std::optional<bool> gestioneApp_;
    std::vector<Disinstallazione> dalCestino_;
    unsigned pillolaInArrivo_ = 0;   // the pending announcement's number, 0 for none
    unsigned ultimaPillola_ = 0;
    Disinstalla::Ordine ordine_ = Disinstalla::Ordine::alfabetico;
    bool tueAperte_ = false;
};

// The announcement of apps waiting in the Trash: title, text and key.
struct AnnuncioCestino {
    std::string titolo, testo, chiave;
};
AnnuncioCestino testiAnnuncioCestino(const std::vector<Disinstallazione>& inAttesa);

}  // namespace velto
