#include "TestiDelloStato.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "TestiDisegnati.h"
#include "motore/NomiApp/NomiDelleApp.h"
#include "piattaforma/AppDesktop.h"
#include "piattaforma/Luoghi.h"
#include "piattaforma/Minuscolo.h"
#include "supporto/CifreFuoriFormato.h"
#include "supporto/ParoleNonVere.h"
#include "supporto/PunteggiaturaStorta.h"

namespace velto::prova {
namespace {

// The texts Velto writes whole as markup, the only ones a label may read as such.
const std::set<QString>& testiRicchiFissi() {
    static const std::set<QString> testi{};
    return testi;
}

const char* formato(Qt::TextFormat f) {
    switch (f) {
        case Qt::RichText: return "rich text";
        case Qt::AutoText: return "format guessed from the text";
        case Qt::MarkdownText: return "markdown";
        case Qt::PlainText: break;
    }
    return "plain text";
}

std::vector<QWidget*> mostrate(QWidget& radice) {
    std::vector<QWidget*> w{&radice};
    for (QWidget* f : radice.findChildren<QWidget*>())
        if (f->isVisible()) w.push_back(f);
    return w;
}

}  // namespace

std::vector<std::string> etichetteConMarcatura(QWidget& radice) {
    std::vector<std::string> difetti;
    for (QWidget* w : mostrate(radice)) {
        const auto* l = qobject_cast<const QLabel*>(w);
        if (!l || l->text().isEmpty() || l->textFormat() == Qt::PlainText || testiRicchiFissi().contains(l->text())) continue;
        difetti.push_back("«" + l->text().toStdString() + "» (" + formato(l->textFormat()) + ")");
    }
    return difetti;
}

namespace {

// Every text of `radice` the person and the screen reader meet: drawn, on a label, a tooltip, an accessible name.
std::set<QString> testiDellaVista(QWidget& radice) {
    std::set<QString> testi;
    for (const TestoDisegnato& t : testiDisegnati(radice)) testi.insert(t.testo);
    for (QWidget* w : mostrate(radice)) {
        if (const auto* l = qobject_cast<const QLabel*>(w)) testi.insert(l->text());
        testi.insert(w->toolTip());
        testi.insert(w->accessibleName());
        testi.insert(w->accessibleDescription());
    }
    return testi;
}

// Each text's words not true on Linux, then its figures the byte formatter never writes, as "«text»: what".
std::vector<std::string> difettiDi(const std::string& t) {
    std::vector<std::string> difetti;
    for (const std::string& parola : paroleNonVere(t)) difetti.push_back("«" + t + "»: " + parola);
    for (const std::string& cifra : cifreFuoriFormato(t))
        difetti.push_back("«" + t + "»: " + cifra + " is not a figure of the byte formatter");
    for (const std::string& segno : punteggiaturaStorta(t)) difetti.push_back("«" + t + "»: " + segno);
    return difetti;
}

}  // namespace

std::vector<std::string> testiNonVeri(QWidget& radice) {
    std::vector<std::string> difetti;
    for (const QString& t : testiDellaVista(radice))
        for (std::string& d : difettiDi(t.toStdString())) difetti.push_back(std::move(d));
    return difetti;
}

namespace {

// The names the home's apps may not go by: the name an AppImage's file gives
// it when its entry names it otherwise, and a name two apps share, bare.
std::map<std::string, std::string> nomiDiAppVietati() {
    const auto voci = leggiAppDesktop();
    const NomiDelleApp nomi(voci);
    std::map<std::string, std::string> vietati;
    for (const AppDesktop& v : voci) {
        if (v.nascosta) continue;
        const std::string giusto = nomi.di(v);
        if (giusto != v.nome) vietati.emplace(v.nome, "«" + v.nome + "» without what tells it from its namesakes");
        if (!v.eseguibile || !minuscolo(*v.eseguibile).ends_with(".appimage")) continue;
        const std::string delFile = nomeDelFileDellApp(*v.eseguibile);
        if (!delFile.empty() && delFile != v.nome) vietati.emplace(delFile, "the file's name of «" + giusto + "»");
    }
    return vietati;
}

// `nome` stands in `testo` as a name of its own: not inside a word, a path or
// a longer name ("Note veloci"), and not followed by the tell-apart that
// makes it another name ("Note (Flatpak)").
bool nominato(const QString& testo, const QString& nome) {
    static const QString primaAmmessi = QStringLiteral(" «\"(");
    static const QString dopoAmmessi = QStringLiteral(",.:;»\")!?");
    static const QStringList paroleDopo{QStringLiteral(" è "), QStringLiteral(" e "), QStringLiteral(" · "),
                                        QStringLiteral(" si "), QStringLiteral(" non "), QStringLiteral(" ha ")};
    for (qsizetype i = testo.indexOf(nome); i >= 0; i = testo.indexOf(nome, i + 1)) {
        const qsizetype fine = i + nome.size();
        if (i > 0 && !primaAmmessi.contains(testo[i - 1])) continue;
        const bool finito = fine == testo.size() || dopoAmmessi.contains(testo[fine]) ||
                            std::any_of(paroleDopo.begin(), paroleDopo.end(),
                                        [&](const QString& p) { return testo.mid(fine, p.size()) == p; });
        if (finito) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> nomiDiAppSbagliati(QWidget& radice) {
    std::vector<std::string> difetti;
    const auto vietati = nomiDiAppVietati();
    if (vietati.empty()) return difetti;
    for (const QString& t : testiDellaVista(radice))
        for (const auto& [nome, perche] : vietati)
            if (nominato(t, QString::fromStdString(nome))) difetti.push_back("«" + t.toStdString() + "»: " + perche);
    return difetti;
}

std::vector<std::string> righeNonVereDelRegistro() {
    std::ifstream registro(luoghi().registroPulizie());
    std::vector<std::string> difetti;
    for (std::string riga; std::getline(registro, riga);)
        for (std::string& d : difettiDi(riga)) difetti.push_back(std::move(d));
    return difetti;
}

void controllaTestiDelloStato(QWidget& vista, const std::string& pagina, const std::string& stato) {
    for (const std::string& d : etichetteConMarcatura(vista))
        ADD_FAILURE() << pagina << ", " << stato << ": a label reads its text as markup: " << d;
    for (const std::string& d : testiNonVeri(vista))
        ADD_FAILURE() << pagina << ", " << stato << ": a text not true here: " << d;
    for (const std::string& d : testiTagliatiSenzaPuntini(vista))
        ADD_FAILURE() << pagina << ", " << stato << ": " << d;
    for (const std::string& d : nomiDiAppSbagliati(vista))
        ADD_FAILURE() << pagina << ", " << stato << ": an app named otherwise than on every view: " << d;
    // The log is read as the person reads it: each line the states wrote, told once.
    static std::set<std::string> giaDetti;
    for (const std::string& d : righeNonVereDelRegistro())
        if (giaDetti.insert(luoghi().registroPulizie().string() + d).second)
            ADD_FAILURE() << pagina << ", " << stato << ": a line of the log not true here: " << d;
}

}  // namespace velto::prova
