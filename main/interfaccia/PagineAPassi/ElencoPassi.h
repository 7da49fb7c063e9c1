#pragma once
// The step list of a running clean-up: one row per line with its status dot
// (waiting, working, done, skipped), its title, the reason of a skip and its
// figure. Only a window of at most `massimo` rows around the line being
// worked on is built, and only those lines are kept; the lines before and
// after it are counted. The dots of
// working lines pulse on the kit's timed view while something is unfinished.
#include <QWidget>
#include <vector>

#include "motore/Controlli/PassiVelto.h"

class QVariantAnimation;

namespace velto {

class ConTempo;
class TestoTinto;

class PallinoPasso final : public QWidget {
    Q_OBJECT
public:
    explicit PallinoPasso(PassoVelto::Stato stato, QWidget* genitore = nullptr);
    PassoVelto::Stato stato() const { return stato_; }
    // A new state blends from the old one over 0.35 s.
    void impostaStato(PassoVelto::Stato stato);
    // The run's elapsed seconds, which set the pulse of a working dot.
    void impostaTempo(double t);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PassoVelto::Stato stato_, prima_;
    double t_ = 0;
    double mescola_ = 1;   // 0: the old state's look, 1: the new one's
    QVariantAnimation* animazione_;
};

class ElencoPassi final : public QWidget {
    Q_OBJECT
public:
    ElencoPassi(const std::vector<PassoVelto>& passi, std::size_t massimo, QWidget* genitore = nullptr);
    // New lines: the rows of the same window are updated in place, others rebuilt.
    void impostaPassi(const std::vector<PassoVelto>& passi);
    const FinestraPassi& finestra() const { return finestra_; }
    ConTempo* tempo() const { return tempo_; }

private:
    class Riga;
    void ricostruisci(const std::vector<PassoVelto>& passi);
    void suTempo(double t);

    std::size_t massimo_;
    FinestraPassi finestra_;
    ConTempo* tempo_;
    QWidget* contenuto_;
    TestoTinto* prima_;
    TestoTinto* dopo_;
    std::vector<Riga*> righe_;
};

}  // namespace velto
