#pragma once
// A sound output that plays nothing and remembers everything: which files
// were made, started and stopped, and their volumes; plus a clock and a
// scheduler that the test moves by hand. Header only: the programs that use
// it link the engines.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "motore/Suoni/LettoreSuoni.h"

namespace velto::prova {

class SuonoRegistrato final : public SuonoVivo {
public:
    explicit SuonoRegistrato(std::string f, double durata) : file(std::move(f)), durata_(durata) {}
    float volume() const override { return volume_; }
    void impostaVolume(float v) override {
        volume_ = v;
        volumi.push_back(v);
    }
    double tempo() const override { return tempo_; }
    void impostaTempo(double s) override { tempo_ = s; }
    double durata() const override { return durata_; }
    void impostaCiclo(bool c) override { ciclo = c; }
    bool suona() override {
        if (!parte) return false;
        suonando = true;
        return true;
    }
    void ferma() override {
        suonando = false;
        fermato = true;
    }
    void finisci(bool allaFine) {
        suonando = false;
        annunciaFine(allaFine);
    }
    std::string file;
    std::vector<float> volumi;
    bool parte = true, suonando = false, fermato = false, ciclo = false;
    double tempo_ = 0;

private:
    double durata_;
    float volume_ = 1;
};

class UscitaRegistrata final : public UscitaSuoni {
public:
    std::shared_ptr<SuonoVivo> crea(const std::string& file) override {
        if (mancanti.count(file)) return nullptr;
        auto s = std::make_shared<SuonoRegistrato>(file, durata);
        s->parte = partono;
        creati.push_back(s);
        return s;
    }
    // Files of the cues that started (clicks count by their variant).
    std::vector<std::string> suonati() const {
        std::vector<std::string> f;
        for (const auto& s : creati)
            if (s->suonando || s->fermato) f.push_back(s->file);
        return f;
    }
    std::size_t quanti(const std::string& prefisso) const {
        const auto s = suonati();
        return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [&](const std::string& f) {
            return f.rfind(prefisso, 0) == 0;
        }));
    }
    // Ends a sound as the output would: later, told once, kept alive meanwhile.
    void finisci(const std::shared_ptr<SuonoRegistrato>& s, bool allaFine = true) {
        s->finisci(allaFine);
    }

    std::vector<std::shared_ptr<SuonoRegistrato>> creati;
    std::set<std::string> mancanti;
    bool partono = true;
    double durata = 1.0;
};

// Time and scheduled work under the test's hand.
struct TempoAMano {
    double adesso = 1000;
    std::multimap<double, std::function<void()>> lavori;

    void avanza(double secondi) {
        const double fine = adesso + secondi;
        while (!lavori.empty() && lavori.begin()->first <= fine) {
            auto it = lavori.begin();
            adesso = std::max(adesso, it->first);
            auto f = std::move(it->second);
            lavori.erase(it);
            f();
        }
        adesso = fine;
    }
    void collega(AmbienteSuoni& a) {
        a.adesso = [this] { return adesso; };
        a.dopo = [this](double s, std::function<void()> f) { lavori.emplace(adesso + s, std::move(f)); };
    }
};

}  // namespace velto::prova
