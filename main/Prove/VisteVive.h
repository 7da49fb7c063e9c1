#pragma once
// "--viste-vive <cartella>" ["scuro"] ["dietro"] ["solo-sicurezza"]: the big
// window's layout photographed at four window sizes at every stage of a
// scripted run of the checks (before any, the space check running and done,
// each leg of the general check, its report, the space choice, back to the
// sections), with a diary of when each picture was taken. With
// "solo-sicurezza" the security check is photographed instead, and the root
// view is also drawn off screen at the four sizes. Ends the process.
#include <QRect>
#include <QSize>

#include <string>

class QScreen;

namespace velto::Prove {

class ArgomentiProve;

struct MisuraVista {
    const char* etichetta;
    int larghezza, altezza;
};
inline constexpr MisuraVista misureViste[] = {
    {"1-minima", 1080, 800}, {"2-media", 1366, 900}, {"3-grande", 1700, 1150}, {"4-intera", 2560, 1410}};

// The dispatcher's entry: true when the switch and its folder were given.
bool avviaVisteVive(const ArgomentiProve& argomenti);

// The screen's area without panels; without a screen, 2560 × 1410 at the origin.
QRect areaDelleViste(const QScreen* schermo);
// The window's frame for a size: centred across the area, its top edge at the area's top.
QRect posizioneVista(const QRect& area, QSize misura);
// "  12.3 s  1-base-1-minima  1080x800": seconds since the start, step, size label, picture size.
std::string rigaDiario(double secondi, const std::string& passo, const std::string& etichetta, QSize immagine);

}  // namespace velto::Prove
