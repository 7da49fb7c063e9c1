#pragma once
// The model behind the login-items page: the items of the last reading, the
// user's choice, the step and what the last removal did. One shared model,
// so the page keeps its state while the user looks elsewhere.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "interfaccia/PagineAPassi/PannelloAPassi.h"
#include "motore/Servizi/ElementiLogin.h"

namespace velto {

class PannelloAccesso : public PannelloAPassi {
    Q_OBJECT
public:
    using Tolti = std::pair<std::vector<std::string>, std::vector<std::string>>;

    struct Dipendenze {
        std::function<ElementiLogin::Lettura()> leggi;
        std::function<Tolti(const std::vector<ElementoLogin>&)> togli;
        double minimoSecondi;
        // Puts one item taken off back (its entry's file name); nothing when done.
        std::function<std::optional<std::string>(const std::string&)> rimetti;
    };
    static Dipendenze diSistema();
    // Set after the first reading that worked: later visits read by themselves.
    static constexpr const char* chiaveGiaLette = "accesso.giaLette";

    explicit PannelloAccesso(Dipendenze d = diSistema(), QObject* genitore = nullptr);
    ~PannelloAccesso() override;
    static PannelloAccesso& condiviso();

    const std::vector<ElementoLogin>& elementi() const { return elementi_; }
    bool letti() const { return letti_; }
    const std::optional<ElementiLogin::Errore>& errore() const { return errore_; }
    const std::set<std::string>& scelte() const { return scelte_; }
    const std::vector<std::string>& tolti() const { return tolti_; }
    const std::vector<std::string>& saltati() const { return saltati_; }
    std::vector<ElementoLogin> scelti() const;
    // The items that open at login (the header's count).
    std::size_t accesi() const;
    // The entry being put back, until the list read after it; why the last put-back failed.
    const std::optional<std::string>& rimettendo() const { return rimettendo_; }
    const std::optional<std::string>& erroreRimetti() const { return erroreRimetti_; }
    // The done text of the last put-back, from the list read again after it.
    const std::optional<std::string>& fattoRimetti() const { return fattoRimetti_; }

    void alComparire();
    void leggi();
    void invertiScelta(const std::string& id);
    void chiedi();
    void togli();
    void finisci();
    // "Riaccendi" on an item taken off: it opens at login again, then the list is read again.
    void rimetti(const ElementoLogin& e);
    void imposta(std::vector<ElementoLogin> elementi, std::set<std::string> scelte, Passo passo,
                 std::optional<ElementiLogin::Errore> errore);

private:
    template <class T>
    void cambia(T& campo, T valore) {
        PannelloAPassi::imposta(campo, std::move(valore));
    }

    Dipendenze d_;
    std::vector<ElementoLogin> elementi_;
    bool letti_ = false;
    std::optional<ElementiLogin::Errore> errore_;
    std::set<std::string> scelte_;
    std::vector<std::string> tolti_;
    std::vector<std::string> saltati_;
    std::optional<std::string> rimettendo_;
    std::optional<std::string> erroreRimetti_;
    std::optional<std::string> fattoRimetti_;
    // The put-back that answered done, waiting for the list read after it: its entry and name.
    std::optional<std::pair<std::string, std::string>> daRileggere_;
    void diciRimesso(const std::vector<ElementoLogin>& letti);
};

}  // namespace velto
